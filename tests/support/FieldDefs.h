#pragma once

#include <kit/db/FieldDef.h>

namespace velmora::test {

// A field declaration without display settings, as most dataset tests declare them.
inline kit::FieldDef fieldDef(const QString &name, kit::FieldKind kind, int size = 0)
{
    kit::FieldDef d;
    d.name = name;
    d.kind = kind;
    d.size = size;
    return d;
}

} // namespace velmora::test
