#include "FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace kit {

FindReplaceDialog::FindReplaceDialog(QTextEdit *editor)
    : QDialog(editor)
    , m_editor(editor)
    , m_find(new QLineEdit(this))
    , m_replace(new QLineEdit(this))
    , m_matchCase(new QCheckBox(QStringLiteral("Match case"), this))
    , m_wholeWords(new QCheckBox(QStringLiteral("Whole words only"), this))
    , m_replaceLabel(new QLabel(QStringLiteral("Replace with:"), this))
    , m_replaceButton(new QPushButton(QStringLiteral("Replace"), this))
    , m_replaceAllButton(new QPushButton(QStringLiteral("Replace All"), this))
    , m_status(new QLabel(this))
{
    setModal(false);
    m_find->setObjectName(QStringLiteral("findText"));
    m_replace->setObjectName(QStringLiteral("replaceText"));
    auto *next = new QPushButton(QStringLiteral("Find Next"), this);
    next->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    connect(next, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    connect(m_replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceCurrent);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Find what:"), this), 0, 0);
    grid->addWidget(m_find, 0, 1);
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);
    grid->addWidget(m_matchCase, 2, 0, 1, 2);
    grid->addWidget(m_wholeWords, 3, 0, 1, 2);
    grid->addWidget(m_status, 4, 0, 1, 2);
    grid->addWidget(next, 0, 2);
    grid->addWidget(m_replaceButton, 1, 2);
    grid->addWidget(m_replaceAllButton, 2, 2);
    grid->addWidget(close, 3, 2);
    setReplaceMode(false);
}

void FindReplaceDialog::setReplaceMode(bool replace)
{
    m_replaceMode = replace;
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    for (QWidget *w : {static_cast<QWidget *>(m_replace), static_cast<QWidget *>(m_replaceLabel),
                       static_cast<QWidget *>(m_replaceButton),
                       static_cast<QWidget *>(m_replaceAllButton)})
        w->setVisible(replace);
}

void FindReplaceDialog::setFindText(const QString &text)
{
    m_find->setText(text);
}

void FindReplaceDialog::setReplaceText(const QString &text)
{
    m_replace->setText(text);
}

void FindReplaceDialog::setMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}

void FindReplaceDialog::setWholeWords(bool on)
{
    m_wholeWords->setChecked(on);
}

QTextDocument::FindFlags FindReplaceDialog::flags() const
{
    QTextDocument::FindFlags f;
    if (m_matchCase->isChecked())
        f |= QTextDocument::FindCaseSensitively;
    if (m_wholeWords->isChecked())
        f |= QTextDocument::FindWholeWords;
    return f;
}

bool FindReplaceDialog::findNext()
{
    const QString what = m_find->text();
    if (what.isEmpty())
        return false;
    QTextDocument *doc = m_editor->document();
    QTextCursor found = doc->find(what, m_editor->textCursor(), flags());
    if (found.isNull())
        found = doc->find(what, 0, flags());
    if (found.isNull()) {
        m_status->setText(QStringLiteral("\"%1\" was not found.").arg(what));
        return false;
    }
    m_status->clear();
    m_editor->setTextCursor(found);
    return true;
}

bool FindReplaceDialog::selectionMatches() const
{
    const QString selected = m_editor->textCursor().selectedText();
    return !selected.isEmpty()
           && selected.compare(m_find->text(), m_matchCase->isChecked() ? Qt::CaseSensitive
                                                                        : Qt::CaseInsensitive)
                  == 0;
}

bool FindReplaceDialog::replaceCurrent()
{
    if (m_editor->isReadOnly())
        return false;
    if (!selectionMatches())
        return findNext();
    m_editor->textCursor().insertText(m_replace->text());
    findNext();
    return true;
}

int FindReplaceDialog::replaceAll()
{
    const QString what = m_find->text();
    if (what.isEmpty() || m_editor->isReadOnly())
        return 0;
    QTextDocument *doc = m_editor->document();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = doc->find(what, 0, flags());
    while (!found.isNull()) {
        found.insertText(m_replace->text());
        ++count;
        found = doc->find(what, found, flags());
    }
    edit.endEditBlock();
    m_status->setText(QStringLiteral("%1 replacement(s) made.").arg(count));
    return count;
}

} // namespace kit
