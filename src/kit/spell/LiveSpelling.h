#pragma once

#include "SpellIssue.h"
#include "SpellMarks.h"

#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>

#include <optional>

class QMenu;
class QTextBlock;
#include <QTextEdit>

namespace kit {

class SpellChecker;

// Underlines the words of an editor that the checker does not accept, a short pause after the
// last change. The underlines are extra selections of the view: they never enter the document,
// so nothing of them is saved with its text. Over an underlined word the editor's context menu
// is replaced by one with suggestions, the spell dialog, "Auto-correct", "Change All", "Add to
// Dictionary", "Ignore All" and "Ignore" (over a repeated word: delete it, the spell dialog and
// "Ignore"). Read-only editors are not checked.
//
// "Ignore" holds for the occurrences in the text when it is chosen, not for the same word typed
// later: it marks those places. The editor window of a rich edit and the spell dialog run on the
// editor respect the marks. An auto-correction replaces its misspelling as soon as the word is
// ended by a blank or a punctuation mark.
//
// The check after a pause looks only at the paragraphs edited since the last one; the whole
// text is checked when the checker's dictionary or options change. The view holds underlines
// for the part of the text on screen and some way around it, however long the text.
class LiveSpelling : public QObject
{
    Q_OBJECT

public:
    // A place the user told to ignore, and the text it held then.
    struct IgnoredRange
    {
        int position = 0;
        QString text;
    };

    LiveSpelling(SpellChecker *checker, QTextEdit *editor);
    ~LiveSpelling() override;

    SpellChecker *checker() const { return m_checker; }
    QTextEdit *editor() const { return qobject_cast<QTextEdit *>(m_editor.data()); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setDelay(int milliseconds);

    // Checks the whole text now.
    void recheckNow();
    // Runs now the check that the pause after typing runs: of the paragraphs edited since the
    // last check, or of the whole text when the checker has changed since.
    void recheckEdits();
    QList<SpellIssue> issues() const;
    std::optional<SpellIssue> issueAt(int documentPosition) const;

    // The menu for an underlined word at a document position, or nullptr when none is there.
    // The caller shows it (popup/exec) and owns it.
    QMenu *createMenu(int documentPosition, QWidget *parent);

    // Ignores the occurrences of the word that the text holds now.
    void ignoreHere(const QString &word);
    void replaceAll(const QString &word, const QString &with);

    QList<IgnoredRange> ignoredRanges() const;
    // Takes places to ignore from another copy of the text; those whose text differs here are
    // left out.
    void addIgnoredRanges(const QList<IgnoredRange> &ranges);
    bool isIgnoredAt(qsizetype position, qsizetype length) const;

signals:
    void rechecked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Ignored
    {
        QTextCursor cursor;
        QString text;
    };

    void scheduleRecheck();
    void checkerChanged();
    void checkEditedBlocks();
    void appendIssues(const QTextBlock &block, std::vector<SpellIssue> &issues) const;
    void showMarks();
    QTextCursor cursorOver(const SpellIssue &issue) const;
    void replaceMark(const QTextCursor &range, const QString &with);
    void ignore(const QTextCursor &range);
    void contentsChange(int from, int removed, int added);
    void autoCorrect(const QTextCursor &word, const QString &typed);
    bool isActive() const;

    SpellChecker *m_checker;
    // Not QPointer<QTextEdit>: this object dies as a child of the editor, when the editor is no
    // longer a QTextEdit; qobject_cast in editor() notices that, a static cast would not.
    QPointer<QObject> m_editor;
    QTimer m_timer;
    SpellMarks m_marks;
    bool m_checkAll = true;
    // The places that the view underlines now: an index range of m_marks, and its revision.
    qsizetype m_shownFirst = 0;
    qsizetype m_shownLast = 0;
    quint64 m_shownRevision = ~quint64(0);
    QList<QTextEdit::ExtraSelection> m_shown;
    bool m_showQueued = false;
    QList<Ignored> m_ignored;
    bool m_enabled = true;
};

} // namespace kit
