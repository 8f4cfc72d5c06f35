#pragma once

#include "SpellIssue.h"
#include "SpellOptionsDialog.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kit {

class SpellChecker;
class SpellTarget;

// The non-modal dialog that walks through a text word by word. It never blocks: start() shows
// it on the first issue and every button acts at once. The checker's checkString/checkEditor
// wait for the end of the check through ModalScreens::wait(), where tests press its buttons.
class SpellDialog : public QDialog
{
    Q_OBJECT

public:
    SpellDialog(SpellChecker *checker, std::unique_ptr<SpellTarget> target,
                QWidget *parent = nullptr);
    ~SpellDialog() override;

    // Shows the dialog on the first issue; false when there was none (the check is over).
    bool start();

    bool isFinished() const { return m_finished; }
    bool wasCancelled() const { return m_cancelled; }
    std::optional<SpellIssue> currentIssue() const { return m_issue; }
    QStringList suggestions() const;
    QString replacementText() const;
    void setReplacementText(const QString &text);
    void chooseSuggestion(int row);
    SpellOptionsDialog *optionsDialog() const { return m_optionsDialog; }

public slots:
    void ignore();
    void ignoreAll();
    void change();
    void changeAll();
    void addWord();
    void undo();
    void cancel();
    void showOptions();
    void reject() override;

private:
    struct Step
    {
        enum class Action { Ignore, IgnoreAll, Change, ChangeAll, AutoChange, Add };
        Action action;
        SpellIssue issue;
        QString original;    // the replaced text
        QString replacement; // what replaced it
    };

    void advance(qsizetype from);
    void present(const SpellIssue &issue);
    void replaceCurrent(Step::Action action);
    void revert(const Step &step);
    void finishCheck(bool cancelled);
    QPushButton *addButton(const QString &name, const QString &caption);

    SpellChecker *m_checker;
    std::unique_ptr<SpellTarget> m_target;
    std::optional<SpellIssue> m_issue;
    QString m_issueText; // the issue's text when it was shown
    QHash<QString, QString> m_changeAll;
    QList<Step> m_steps;
    bool m_finished = false;
    bool m_cancelled = false;

    QLabel *m_caption;
    QLabel *m_context;
    QLineEdit *m_replacement;
    QListWidget *m_suggestions;
    QPushButton *m_undo = nullptr;
    QPushButton *m_ignoreAll = nullptr;
    QPushButton *m_add = nullptr;
    QPointer<SpellOptionsDialog> m_optionsDialog;
};

} // namespace kit
