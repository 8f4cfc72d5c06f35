#include "Shell.h"

#include "ServiceSlot.h"

#include <QDesktopServices>
#include <QProcess>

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

bool DesktopShell::mail(const QString &attachment, const QString &subject)
{
    // xdg-email returns once the mail program has the message, or at once with an error when
    // there is none; a mail program that starts up may keep it longer, so it is left to run.
    auto *process = new QProcess;
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start(QStringLiteral("xdg-email"),
                   {QStringLiteral("--attach"), attachment, QStringLiteral("--subject"), subject});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(5000))
        return true;
    return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

} // namespace kit
