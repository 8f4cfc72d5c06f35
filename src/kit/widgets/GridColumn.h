#pragma once

#include <QString>

namespace kit {

// One column of a data grid or lookup list. An empty title shows the field's display label;
// a width of 0 the field's display width (both in characters).
struct GridColumn
{
    enum class Style { Auto, Text, CheckBox }; // Auto: a check box for a Boolean field

    QString fieldName;
    int width = 0;
    QString title;
    Style style = Style::Auto;
};

} // namespace kit
