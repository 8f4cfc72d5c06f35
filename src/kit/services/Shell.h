#pragma once

#include <QUrl>

#include <memory>

namespace kit {

// The desktop's default action for a document or web address.
class Shell
{
public:
    virtual ~Shell() = default;

    // Hands the address to the desktop; returns whether the desktop accepted it.
    virtual bool open(const QUrl &url) = 0;
    bool openFile(const QString &path) { return open(QUrl::fromLocalFile(path)); }

    static Shell &instance();
    static std::unique_ptr<Shell> install(std::unique_ptr<Shell> shell);
};

// QDesktopServices::openUrl.
class DesktopShell : public Shell
{
public:
    bool open(const QUrl &url) override;
};

} // namespace kit
