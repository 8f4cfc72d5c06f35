#pragma once

#include "Help.h"

#include <QPointer>
#include <QString>
#include <QTextBrowser>

namespace kit {

// The help file as HTML pages in a folder shipped with the program: context 70 is
// "<folder>/70.html"; a context without a page of its own opens "index.html". The pages show in
// one non-modal QTextBrowser window, which stays open and follows the next request.
class HelpViewer : public Help
{
public:
    explicit HelpViewer(const QString &folder);
    ~HelpViewer() override;

    void showContext(int context) override;

    QString folder() const { return m_folder; }
    // The page that a context opens (the index page for a context without one).
    QString pageFor(int context) const;
    QTextBrowser *window() const { return m_window; }

private:
    QString m_folder;
    QPointer<QTextBrowser> m_window;
};

} // namespace kit
