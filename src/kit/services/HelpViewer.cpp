#include "HelpViewer.h"

#include <QApplication>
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
    // Every screen is modal, and a modal screen blocks every window that is not its own: the
    // help window belongs to the screen it was asked from, so that it can be read and scrolled.
    QWidget *owner = QApplication::activeModalWidget();
    if (m_window && m_window->parentWidget() != owner)
        delete m_window;
    if (!m_window) {
        m_window = new QTextBrowser(owner);
        m_window->setWindowFlag(Qt::Window);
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
