#pragma once

#include "SopText.h"

#include <QStringList>

namespace catalogue {

struct SopStep
{
    // A list step offers items to tick, a text step takes the facility's own words, a
    // verification step is a text step printed in the closing verification section.
    enum class Kind { List, Text, Verification };

    Kind kind = Kind::Text;
    SopText instruction;
    QStringList items;
    SopText help;
    int line = 0;
};

} // namespace catalogue
