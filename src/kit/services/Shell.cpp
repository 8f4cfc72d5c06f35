#include "Shell.h"

#include "Messages.h"
#include "ServiceSlot.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kit {

namespace {

std::unique_ptr<Shell> makeDefault()
{
    return std::make_unique<DesktopShell>();
}

using Slot = ServiceSlot<Shell, makeDefault>;

// xdg-open's exit status when the file it was given does not exist.
constexpr int kOpenerNoSuchFile = 2;

void say(const QString &text)
{
    Messages::instance().showMessage(text);
}

} // namespace

Shell &Shell::instance()
{
    return Slot::get();
}

std::unique_ptr<Shell> Shell::install(std::unique_ptr<Shell> shell)
{
    return Slot::install(std::move(shell));
}

DesktopShell::DesktopShell(const QString &opener)
    : m_opener(opener)
{
}

QString DesktopShell::defaultOpener()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

QString DesktopShell::missingFileMessage(const QString &path)
{
    return QStringLiteral("Velmora cannot open the file \"%1\": the file does not exist.")
        .arg(QDir::toNativeSeparators(path));
}

QString DesktopShell::noViewerMessage(const QString &path)
{
    return QStringLiteral("Velmora cannot open the file \"%1\": no program on this computer is "
                          "set up to open files of this kind.")
        .arg(QDir::toNativeSeparators(path));
}

bool DesktopShell::open(const QUrl &url)
{
    if (url.isLocalFile())
        return openLocalFile(url.toLocalFile());
    if (QDesktopServices::openUrl(url))
        return true;
    say(QStringLiteral("Velmora cannot open \"%1\": the desktop has no program for it.")
            .arg(url.toDisplayString()));
    return false;
}

bool DesktopShell::openLocalFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        say(missingFileMessage(path));
        return false;
    }
    if (m_opener.isEmpty()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return true;
        say(noViewerMessage(path));
        return false;
    }
    // The process belongs to the application, not to the screen that asked: the screen may be
    // gone long before the viewer is closed.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(m_opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, path](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         say(noViewerMessage(path));
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, path](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || exitCode == 0)
                             return;
                         say(exitCode == kOpenerNoSuchFile ? missingFileMessage(path)
                                                           : noViewerMessage(path));
                     });
    process->start();
    return true;
}

bool DesktopShell::mail(const QString &attachment, const QString &subject)
{
    // xdg-email returns once the mail program has the message, or at once with an error when
    // there is none; a mail program that starts up may keep it longer, so it is left to run,
    // owned by the application like the opener.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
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
