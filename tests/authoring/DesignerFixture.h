#pragma once

#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedHelp.h>
#include <kit/services/ScriptedMessages.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;
class QTemporaryDir;
class QWidget;
class TData;
class TfrmSOPMaker;

namespace kit {
class RichEditWindow;
class SpellDialog;
} // namespace kit

// A fixture database for the SOP Designer, in a temporary current directory, with the spell
// checker's files in a temporary configuration folder. Step keys do not follow the steps' order,
// so that a walk in key order would show itself.
//
//   SOP 1 "Washing Hands" (can be modified)       SOP 2 "Cooling Foods" (cannot be modified)
//     order key  kind                 help  text    order key  kind                help  text
//     10    21   text                 1     stored  10    31   verification text  1
//     20    17   list (3 items)       0             20    32   text               0     stored
//     30    30   verification text    1
//     40    12   verification list    1           SOP 3 "No Steps Yet": no step at all
//     50    25   verification text    0
//     60    19   verification text    2           SOP 4 "Receiving"
//                                                   10    41   list (3 items)     0
//                                                   20    42   verification text  1
//
// Every SOP has the creator "Pat Cook"; SOP 1 was created on 2024-03-01. Message boxes and the
// help viewer are scripted for the fixture's life.
class DesignerFixture
{
public:
    DesignerFixture();
    ~DesignerFixture();

    void sql(const QStringList &statements);
    QList<QVariantList> rows(const QString &statement);
    QVariant value(const QString &statement);

    // A new data module, connected, with tblSOPListing on the SOP, as the SOP list leaves it.
    void connect(int sopId, bool authoringAllowed = false);
    // connect(), then the screen, created and shown.
    std::unique_ptr<TfrmSOPMaker> open(int sopId, bool authoringAllowed = false);
    // Frees the data module (free the screen first).
    void disconnect();

    // The stored results, "SOPId/SOPStepId/Verification:plain text" in key order.
    QStringList results();
    // The stored items of a step, "x text" ticked, "- text" not, "- (empty)" for no text.
    QStringList items(int stepId);

    static QString rtf(const QString &plainText);
    static QString plainText(const QVariant &rtf);

    // The step on screen: its key and its page, "21T" on the text page, "17L" on the list page.
    static QString shownStep(const TfrmSOPMaker &form);
    // Next Step until that step shows (a few at most).
    static void nextUntil(TfrmSOPMaker &form, const QString &step);
    // Plays the user in the spell dialog that the next check opens, once the check's own loop
    // runs: for each word shown, `answer` gives the replacement, or a null text to ignore it.
    static void onSpellDialog(
        QObject *context, std::function<QString(kit::SpellDialog *, const QString &word)> answer);
    // The editor window open over a rich-text editor, or nullptr.
    static kit::RichEditWindow *openWindow(QWidget *editor);

    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    kit::ScopedService<kit::Help, kit::ScriptedHelp> help;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    QByteArray m_previousConfig;
    std::unique_ptr<TData> m_data;
};
