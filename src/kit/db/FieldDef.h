#pragma once

#include <QString>

namespace kit {

enum class FieldKind {
    String,   // text of at most `size` characters
    Integer,  // 32-bit signed integer
    AutoInc,  // 32-bit key assigned by the database when an inserted record is posted
    Boolean,
    Date,     // calendar date without time, stored as 'YYYY-MM-DD'
    Float,    // double
    Memo,     // text of any length
    Blob,     // bytes
    Graphic,  // bytes declared as a picture
    Variant   // a query column whose kind nobody declared: the value as the database gives it
};

// One declared field of a component: its column, kind and display settings.
struct FieldDef
{
    QString name;
    FieldKind kind = FieldKind::String;
    int size = 0;         // characters, for String
    QString label;        // display label; empty shows the field name
    int width = 0;        // display width in characters; 0 means the size for strings
    bool visible = true;
};

} // namespace kit
