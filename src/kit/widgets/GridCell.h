#pragma once

#include <QColor>
#include <QFont>
#include <QVariant>

namespace kit {

class Dataset;
class Field;

// A cell being painted, handed to a grid's cell-colour handler. The handler reads the painted
// row's values through value() and may change the background and the font.
struct GridCell
{
    const Dataset *dataset = nullptr;
    int row = -1;
    int column = -1;
    const Field *field = nullptr;
    bool highlighted = false;
    QColor background;   // invalid: the grid's own
    QFont font;

    QVariant value(const QString &fieldName) const;
    bool boolValue(const QString &fieldName) const { return value(fieldName).toBool(); }
};

} // namespace kit
