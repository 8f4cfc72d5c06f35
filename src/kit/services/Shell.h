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

// QDesktopServices::openUrl, and xdg-email (xdg-utils) for mail.
class DesktopShell : public Shell
{
public:
    bool open(const QUrl &url) override;
    bool mail(const QString &attachment, const QString &subject) override;
};

} // namespace kit
