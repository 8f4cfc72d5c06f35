#include "StartupProbe.h"

#include <authoring/AuthoringScreens.h>
#include <data/SOPData.h>
#include <kit/services/Help.h>
#include <kit/services/HelpKeyFilter.h>
#include <kit/services/HelpViewer.h>
#include <reference/ReferenceScreens.h>
#include <shell/SOPMainMenu.h>
#include <shell/ShellScreens.h>
#include <shell/Skin.h>

#include <QApplication>
#include <QDir>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TfrmMainMenu::applyApplicationSettings();
    Skin::install();

    // The help file "Velmora": F1 opens the focused window's context in the help viewer.
    kit::Help::install(std::make_unique<kit::HelpViewer>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help"))));
    app.installEventFilter(new kit::HelpKeyFilter(&app));

    // The main window comes first and touches no data until it is shown.
    auto frmMainMenu = std::make_unique<TfrmMainMenu>();
    Data = new TData;
    registerShellScreens();
    registerAuthoringScreens();
    registerReferenceScreens();

    StartupProbe::watch(frmMainMenu.get());
    frmMainMenu->show();
    const int result = QApplication::exec();

    frmMainMenu.reset();
    delete Data;
    Data = nullptr;
    return result;
}
