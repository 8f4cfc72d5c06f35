#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QStringList>

// The texts a grid shows in one column, top to bottom: what a user reads off the screen.
inline QStringList gridColumnTexts(const QAbstractItemView &grid, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        texts << grid.model()->index(row, column).data().toString();
    return texts;
}
