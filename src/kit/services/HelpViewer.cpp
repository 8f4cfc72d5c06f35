#include "HelpViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace kit {

HelpViewer::HelpViewer(const QString &folder)
    : m_folder(folder)
{}

HelpViewer::~HelpViewer()
{
    delete m_window;
}

QString HelpViewer::pageFor(int context) const
{
    const QDir dir(m_folder);
    const QString page = dir.filePath(QStringLiteral("%1.html").arg(context));
    if (QFileInfo::exists(page))
        return page;
    return dir.filePath(QStringLiteral("index.html"));
}

void HelpViewer::showContext(int context)
{
    if (!m_window) {
        m_window = new QTextBrowser;
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowTitle(QStringLiteral("Velmora Help"));
        m_window->setOpenExternalLinks(true);
        m_window->setSearchPaths({m_folder});
        m_window->resize(640, 480);
    }
    m_window->setSource(QUrl::fromLocalFile(pageFor(context)));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace kit
