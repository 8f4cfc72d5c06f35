#include "HelpContext.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

HelpContextOpener &installed()
{
    static HelpContextOpener opener;
    return opener;
}

} // namespace

void openHelpContext(int context)
{
    if (installed()) {
        installed()(context);
        return;
    }
    const QString page = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("Help/%1.html").arg(context));
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

HelpContextOpener setHelpContextOpener(HelpContextOpener opener)
{
    HelpContextOpener previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}
