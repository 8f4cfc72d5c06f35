#pragma once

#include <kit/media/ScriptedAudioPlayers.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedFileDialogs.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/services/ScriptedShell.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <deque>
#include <functional>
#include <memory>

class QAbstractButton;
class QDialog;
class QWidget;
class VelmoraProgram;

namespace kit {
class DataGrid;
}

// The program as a new user meets it: a working folder made from the shipped program folder (a
// fresh copy of the shipped database in "Data", the narration in "Audio"), the program started
// as main() starts it, and the user's part played through the program's services: message
// boxes, modal screens, file dialogs and the desktop are scripted, every screen is played by
// the handler the test queued for its name.
//
// The program folder of the test (its AppPath) is the test's own folder, where the build links
// the shipped help documents, help pages and glossary.
class ProgramFixture
{
public:
    using Play = std::function<void(QDialog &)>;

    // The shipped files are copied into a new working folder, made the current directory.
    // With realAudio the introduction plays through the program's own audio players.
    explicit ProgramFixture(bool realAudio = false);
    ~ProgramFixture();

    QString workingFolder() const { return m_dir.path(); }
    QString databasePath() const;
    static QString shippedFolder();

    // Statements on the working folder's database, through a connection of its own.
    void sql(const QStringList &statements) const;
    QList<QVariantList> rows(const QString &statement) const;
    QVariant value(const QString &statement) const;

    // Creates the program (main window, data module, screens registered) and shows the main
    // window, which runs the start-up.
    void start();
    // Ends the program, as closing it does.
    void stop();
    VelmoraProgram *program() const { return m_program.get(); }

    // The next opening of the screen (by its class name) is played by the handler. A screen
    // opened with no handler left is closed at once and noted in unplayed.
    void on(const QString &screen, Play play);
    QStringList unplayed;

    // What the user does. Each fails the running test when the control cannot be used.
    static void activate(QWidget *window);
    static void click(QAbstractButton *button);
    static void clickAt(QWidget *widget, const QPoint &position);
    static void typeInto(QWidget *control, const QString &text);
    // Types into whatever has the keyboard focus, as a user types into an opened cell.
    static void type(const QString &text);
    // Clicks the cell of the grid's row (scrolled into view first).
    static void clickCell(kit::DataGrid *grid, int row, int column);
    // Clicks the check box of a check-box cell.
    static void clickCheck(kit::DataGrid *grid, int row, int column);
    // The row of the grid whose cell in the column shows the text; -1 when none does.
    static int rowShowing(const kit::DataGrid *grid, int column, const QString &text);
    // Clicks an item of the main window's menu.
    void clickMenuItem(int index) const;

    // The text of a PDF file, as pdftotext gives it, with every run of white space one blank.
    static QString pdfText(const QString &path);

    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs> fileDialogs;
    kit::ScopedService<kit::Shell, kit::ScriptedShell> shell;
    // Null with the real audio players.
    std::unique_ptr<kit::ScopedService<kit::AudioPlayers, kit::ScriptedAudioPlayers>> audio;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    QByteArray m_previousConfig;
    std::unique_ptr<VelmoraProgram> m_program;
    QHash<QString, std::deque<Play>> m_plays;
};
