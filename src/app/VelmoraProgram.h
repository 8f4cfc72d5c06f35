#pragma once

#include <memory>

class QObject;
class TfrmMainMenu;

// The program as main() starts it, in the order it has always started: the application's own
// settings, the skin, the help file, the main window (which touches no data until it is shown),
// the data module `Data` and every screen registered by its class name. start() shows the main
// window, which connects the database and runs the start-up sequence of screens before it
// becomes visible; the caller then runs the message loop.
//
// Needs the QApplication. One program at a time: it owns `Data` and frees it, after the main
// window, when it ends.
class VelmoraProgram
{
public:
    VelmoraProgram();
    ~VelmoraProgram();

    VelmoraProgram(const VelmoraProgram &) = delete;
    VelmoraProgram &operator=(const VelmoraProgram &) = delete;

    void start();

    TfrmMainMenu *mainWindow() const { return m_mainWindow.get(); }

private:
    std::unique_ptr<QObject> m_helpKeys;
    std::unique_ptr<TfrmMainMenu> m_mainWindow;
};
