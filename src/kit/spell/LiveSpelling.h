#pragma once

#include "SpellIssue.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTextCursor>
#include <QTimer>

#include <optional>

class QMenu;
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

    // Runs the check now instead of after the pause.
    void recheckNow();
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
    struct Mark
    {
        QTextCursor cursor;
        SpellIssue issue;
    };

    struct Ignored
    {
        QTextCursor cursor;
        QString text;
    };

    void scheduleRecheck();
    void replaceMark(const Mark &mark, const QString &with);
    void ignore(const QTextCursor &range);
    void contentsChange(int from, int removed, int added);
    void autoCorrect(const QTextCursor &word, const QString &typed);
    bool isActive() const;
    std::optional<Mark> markAt(int documentPosition) const;

    SpellChecker *m_checker;
    // Not QPointer<QTextEdit>: this object dies as a child of the editor, when the editor is no
    // longer a QTextEdit; qobject_cast in editor() notices that, a static cast would not.
    QPointer<QObject> m_editor;
    QTimer m_timer;
    QList<Mark> m_marks;
    QList<Ignored> m_ignored;
    bool m_enabled = true;
};

} // namespace kit
