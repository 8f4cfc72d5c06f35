#pragma once

#include "Help.h"

#include <QList>

namespace kit {

// A Help for tests: records the contexts asked for.
class ScriptedHelp : public Help
{
public:
    void showContext(int context) override { contexts << context; }

    QList<int> contexts;
};

} // namespace kit
