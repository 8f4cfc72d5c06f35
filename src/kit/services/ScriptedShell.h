#pragma once

#include "Shell.h"

#include <QList>

namespace kit {

// A Shell for tests: records every address it is asked to open and every mail it is asked to
// start, and answers with accept (and acceptMail).
class ScriptedShell : public Shell
{
public:
    struct Mail
    {
        QString attachment;
        QString subject;
    };

    bool open(const QUrl &url) override
    {
        opened << url;
        return accept;
    }
    bool mail(const QString &attachment, const QString &subject) override
    {
        mails << Mail{attachment, subject};
        return acceptMail;
    }

    QList<QUrl> opened;
    bool accept = true;
    QList<Mail> mails;
    bool acceptMail = true;
};

} // namespace kit
