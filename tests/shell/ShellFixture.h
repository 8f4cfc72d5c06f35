#pragma once

#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedMessages.h>

#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// What every shell test stands on: a temporary folder as the current directory with a fixture
// database "Data/Velmora.sqlite" built from the real schema, scripted message boxes, and the
// data module `Data`. Call setUp() in init() and tearDown() in cleanup().
class QWidget;

class ShellFixture
{
public:
    // Creates the folder and the empty database and installs the scripted messages; the data
    // module is created but not connected.
    void setUp();
    // Connects the data module as the main window's start does, with AppPath the folder "app"
    // below the temporary folder (which is made current again after picture dialogs).
    void connect();
    void tearDown();

    // Runs statements on the database through a connection of its own.
    void exec(const QStringList &statements);
    // The JPEG bytes of a picture of one colour.
    static QByteArray jpegBytes(int width, int height, Qt::GlobalColor colour);
    // A JPEG picture of the given size, written below the temporary folder; returns its path.
    QString writeJpeg(const QString &name, int width, int height, Qt::GlobalColor colour);
    QString path() const { return m_dir->path(); }
    QString appPath() const;

    kit::ScriptedMessages *messages = nullptr;

    // A data table of control places: the columns, one row (left, top and width; a width or
    // height of 0 is the control's own), and the check of the current row's control on an open
    // screen: exactly at its design place.
    static void addPlaceColumns();
    static void addPlace(const char *control, int left, int top, int width, int height = 0);
    static void comparePlace(const QWidget &screen);

    // The screen registered under the class name opens through the registry, as the main window
    // opens it.
    static void checkOpensByName(const QString &className);
    // The filter that the required-SOP list sets on tblSOPListing, as later screens find it.
    static void filterToRequiredSops();

    // The controls that Tab visits on a screen, in order.
    static QList<QWidget *> tabStops(QWidget &screen);
    // The help page of a context ships in the program folder's "Help", with a heading.
    static void checkHelpPage(const QString &appDir, int context);

private:
    std::optional<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};
