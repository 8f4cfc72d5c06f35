#include "VelmoraProgram.h"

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

VelmoraProgram::VelmoraProgram()
{
    TfrmMainMenu::applyApplicationSettings();
    Skin::install();

    // The help file "Velmora": F1 opens the focused window's context in the help viewer.
    kit::Help::install(std::make_unique<kit::HelpViewer>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help"))));
    m_helpKeys = std::make_unique<kit::HelpKeyFilter>();
    qApp->installEventFilter(m_helpKeys.get());

    // The main window comes first and touches no data until it is shown.
    m_mainWindow = std::make_unique<TfrmMainMenu>();
    Data = new TData;
    registerShellScreens();
    registerAuthoringScreens();
    registerReferenceScreens();
}

VelmoraProgram::~VelmoraProgram()
{
    m_mainWindow.reset();
    delete Data;
    Data = nullptr;
}

void VelmoraProgram::start()
{
    StartupProbe::watch(m_mainWindow.get());
    m_mainWindow->show();
}
