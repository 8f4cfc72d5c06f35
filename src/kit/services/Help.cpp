#include "Help.h"

#include "HelpViewer.h"
#include "ServiceSlot.h"

#include <QCoreApplication>
#include <QDir>

namespace kit {

namespace {

std::unique_ptr<Help> makeDefault()
{
    return std::make_unique<HelpViewer>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Help")));
}

using Slot = ServiceSlot<Help, makeDefault>;

} // namespace

Help &Help::instance()
{
    return Slot::get();
}

std::unique_ptr<Help> Help::install(std::unique_ptr<Help> help)
{
    return Slot::install(std::move(help));
}

} // namespace kit
