#include "Shell.h"

#include "ServiceSlot.h"

#include <QDesktopServices>

namespace kit {

namespace {

std::unique_ptr<Shell> makeDefault()
{
    return std::make_unique<DesktopShell>();
}

using Slot = ServiceSlot<Shell, makeDefault>;

} // namespace

Shell &Shell::instance()
{
    return Slot::get();
}

std::unique_ptr<Shell> Shell::install(std::unique_ptr<Shell> shell)
{
    return Slot::install(std::move(shell));
}

bool DesktopShell::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace kit
