#include "TextEditSpellTarget.h"

#include "LiveSpelling.h"

#include <QTextDocument>
#include <QTextEdit>

namespace kit {

TextEditSpellTarget::TextEditSpellTarget(QTextEdit *editor)
    : m_editor(editor)
    , m_original(editor->textCursor())
{
}

QString TextEditSpellTarget::text() const
{
    // toPlainText() keeps one character per document position (block ends become '\n').
    return m_editor ? m_editor->document()->toPlainText() : QString();
}

void TextEditSpellTarget::replace(qsizetype position, qsizetype length, const QString &with)
{
    if (!m_editor)
        return;
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(int(position));
    cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
    // Take the format of the word itself, not of the character before it.
    QTextCursor first(m_editor->document());
    first.setPosition(int(position) + 1);
    const QTextCharFormat format = length > 0 ? first.charFormat() : cursor.charFormat();
    cursor.beginEditBlock();
    cursor.insertText(with, format);
    cursor.endEditBlock();
}

void TextEditSpellTarget::showRange(qsizetype position, qsizetype length)
{
    if (!m_editor)
        return;
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(int(position));
    cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
}

void TextEditSpellTarget::finish()
{
    if (!m_editor)
        return;
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(qMin(m_original.position(), m_editor->document()->characterCount() - 1));
    m_editor->setTextCursor(cursor);
}

bool TextEditSpellTarget::isIgnored(qsizetype position, qsizetype length) const
{
    if (!m_editor)
        return false;
    const auto *live = m_editor->findChild<LiveSpelling *>(QString(), Qt::FindDirectChildrenOnly);
    return live && live->isIgnoredAt(position, length);
}

} // namespace kit
