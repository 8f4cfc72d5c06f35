/*
 * Builds and frees the shared editor fixture: scripted messages, a spell checker rooted in a
 * temporary folder, and an editor holding two unmodified paragraphs; select() moves the editor's
 * cursor onto a word.
 */
#include "RichEditTest.h"

#include <QTest>

using kit::RichEdit;

void RichEditTest::setUpEditor()
{
    m_messages.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    m_checker = std::make_unique<kit::SpellChecker>(m_dir->path(),
                                                    kit::SpellChecker::defaultDictionaryBase());
    m_edit = std::make_unique<RichEdit>();
    m_edit->setHtml(QStringLiteral("<p>Wash your hands.</p><p>Rinse the sink.</p>"));
    m_edit->document()->setModified(false);
    m_edit->resize(400, 200);
}

void RichEditTest::tearDownEditor()
{
    // Freed in reverse order of creation, so the folder the checker was given outlives the
    // checker.
    m_edit.reset();
    m_checker.reset();
    m_dir.reset();
    m_messages.reset();
}

void RichEditTest::select(const QString &word)
{
    QTextCursor c = m_edit->document()->find(word);
    QVERIFY(!c.isNull());
    m_edit->setTextCursor(c);
}
