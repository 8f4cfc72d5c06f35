#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace kit {

// The desktop's default action for a document or web address, and its mail program.
class Shell
{
public:
    virtual ~Shell() = default;

    // Hands the address to the desktop; returns whether the desktop accepted it.
    virtual bool open(const QUrl &url) = 0;
    bool openFile(const QString &path) { return open(QUrl::fromLocalFile(path)); }

    // Opens a new message in the desktop's mail program with the file attached and the
    // subject filled in; the user sends it from there. Returns whether a mail program took it.
    virtual bool mail(const QString &attachment, const QString &subject) = 0;

    static Shell &instance();
    static std::unique_ptr<Shell> install(std::unique_ptr<Shell> shell);
};

// The real desktop. A local file goes to the desktop's opener program (xdg-open), web and mail
// addresses to QDesktopServices. Where the desktop cannot open a file (it does not exist, no
// program is set up for its kind, the opener cannot be started) the user is told so in one
// message naming the file, instead of nothing happening.
//
// The opener runs in the background: it may stay until the viewer it started is closed, and
// its failure is reported when it ends. open() returns true once the file is handed over.
// Mail goes to the desktop's mail program through xdg-email (xdg-utils).
class DesktopShell : public Shell
{
public:
    // opener: the program that opens a local file with the desktop's default action; empty
    // means QDesktopServices.
    explicit DesktopShell(const QString &opener = defaultOpener());

    bool open(const QUrl &url) override;
    bool mail(const QString &attachment, const QString &subject) override;

    // xdg-open where it is installed, otherwise empty.
    static QString defaultOpener();

    static QString missingFileMessage(const QString &path);
    static QString noViewerMessage(const QString &path);

private:
    bool openLocalFile(const QString &path);

    QString m_opener;
};

} // namespace kit
