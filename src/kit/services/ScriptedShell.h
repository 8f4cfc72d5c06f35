#pragma once

#include "Shell.h"

#include <QList>

namespace kit {

// A Shell for tests: records every address it is asked to open and reports success.
class ScriptedShell : public Shell
{
public:
    bool open(const QUrl &url) override
    {
        opened << url;
        return accept;
    }

    QList<QUrl> opened;
    bool accept = true;
};

} // namespace kit
