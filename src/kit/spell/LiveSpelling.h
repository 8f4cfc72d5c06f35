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
// is replaced by one with suggestions, "Ignore", "Ignore All", "Add to Dictionary", "Change All"
// and the spell dialog. Read-only editors are not checked.
class LiveSpelling : public QObject
{
    Q_OBJECT

public:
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

    void ignoreHere(const QString &word);
    void replaceAll(const QString &word, const QString &with);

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

    void scheduleRecheck();
    void replaceMark(const Mark &mark, const QString &with);
    bool isActive() const;
    std::optional<Mark> markAt(int documentPosition) const;

    SpellChecker *m_checker;
    // Not QPointer<QTextEdit>: this object dies as a child of the editor, when the editor is no
    // longer a QTextEdit; qobject_cast in editor() notices that, a static cast would not.
    QPointer<QObject> m_editor;
    QTimer m_timer;
    QList<Mark> m_marks;
    QSet<QString> m_ignoredHere;
    bool m_enabled = true;
};

} // namespace kit
