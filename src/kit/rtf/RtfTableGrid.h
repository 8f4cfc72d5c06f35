#pragma once

#include "RtfModel.h"

namespace kit {

// The grid under a table: its columns are the right boundaries of all its cells, so that a
// cell as wide as two cells of another row spans their two columns, and cells merged down a
// column span rows.
class RtfTableGrid
{
public:
    // Boundaries closer than this fall on one column line.
    static constexpr int tolerance = 20;

    struct Place
    {
        int column = 0;
        int columnSpan = 1;
        int rowSpan = 1;        // of the first of a vertical merge: the rows it covers
        bool covered = false;   // continues the vertical merge of a cell above
        qsizetype originRow = -1;   // of a covered cell: the cell that covers it
        qsizetype originCell = -1;
    };

    explicit RtfTableGrid(const RtfTable &table);

    int columns() const { return int(m_lines.size()); }
    // The width of a column in twips.
    int width(int column) const;
    // Where a cell sits: places()[row][cell].
    const QList<QList<Place>> &places() const { return m_places; }

private:
    int line(int boundary) const;

    int m_left = 0;
    QList<int> m_lines;         // right edges of the columns, ascending
    QList<QList<Place>> m_places;
};

} // namespace kit
