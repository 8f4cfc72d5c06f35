#include "RtfTableGrid.h"

#include <algorithm>

namespace kit {

RtfTableGrid::RtfTableGrid(const RtfTable &table)
    : m_left(table.left)
{
    QList<int> boundaries;
    for (const RtfTableRow &row : table.rows) {
        for (const RtfTableCell &cell : row.cells)
            boundaries.append(cell.rightBoundary);
    }
    std::sort(boundaries.begin(), boundaries.end());
    for (const int b : boundaries) {
        if (m_lines.isEmpty() || b - m_lines.last() > tolerance)
            m_lines.append(b);
    }
    m_places.resize(table.rows.size());
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        int column = 0;
        for (const RtfTableCell &cell : table.rows[r].cells) {
            Place place;
            place.column = std::min(column, columns() - 1);
            const int last = std::max(line(cell.rightBoundary), place.column);
            place.columnSpan = last - place.column + 1;
            column = last + 1;
            m_places[r].append(place);
        }
    }
    // A cell that continues a vertical merge is covered by the cell above it, which reaches
    // down over it; one with nothing above it to continue stands on its own.
    std::vector<std::pair<qsizetype, qsizetype>> above(size_t(columns()), {-1, -1});
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        for (qsizetype c = 0; c < table.rows[r].cells.size(); ++c) {
            Place &place = m_places[r][c];
            const auto [topRow, topCell] = above[size_t(place.column)];
            if (table.rows[r].cells[c].verticalMerge == RtfVerticalMerge::Continue
                && topRow >= 0) {
                place.covered = true;
                place.originRow = topRow;
                place.originCell = topCell;
                m_places[topRow][topCell].rowSpan = int(r - topRow) + 1;
                continue;
            }
            for (int k = 0; k < place.columnSpan; ++k)
                above[size_t(place.column + k)] = {-1, -1};
            above[size_t(place.column)] = {r, c};
        }
    }
}

int RtfTableGrid::line(int boundary) const
{
    // The line nearest to the boundary: lines are more than the tolerance apart.
    const auto it = std::lower_bound(m_lines.begin(), m_lines.end(), boundary - tolerance);
    return int(std::min<qsizetype>(it - m_lines.begin(), m_lines.size() - 1));
}

int RtfTableGrid::width(int column) const
{
    const int left = column == 0 ? m_left : m_lines[column - 1];
    return std::max(m_lines[column] - left, 1);
}

} // namespace kit
