#pragma once

#include "RtfModel.h"

#include <QStringList>

#include <algorithm>

// A table in one line per row, for comparing in tests: each cell's paragraphs (joined by "/"),
// "<n" for the column line it ends on (counting the table's distinct right boundaries from 0),
// "+table" for a cell holding tables, "^" for the first cell of a merge down and "|" for one
// that continues it.
inline QString describeTable(const kit::RtfTable &table)
{
    QList<int> lines;
    for (const kit::RtfTableRow &row : table.rows) {
        for (const kit::RtfTableCell &cell : row.cells) {
            if (!lines.contains(cell.rightBoundary))
                lines.append(cell.rightBoundary);
        }
    }
    std::sort(lines.begin(), lines.end());
    QStringList rows;
    for (const kit::RtfTableRow &row : table.rows) {
        QStringList cells;
        for (const kit::RtfTableCell &cell : row.cells) {
            QStringList texts;
            for (const kit::RtfParagraph &p : cell.paragraphs)
                texts << p.text();
            QString word = texts.join(u'/') + u'<'
                           + QString::number(lines.indexOf(cell.rightBoundary));
            if (!cell.tables.empty())
                word += QStringLiteral("+table");
            if (cell.verticalMerge == kit::RtfVerticalMerge::First)
                word += u'^';
            else if (cell.verticalMerge == kit::RtfVerticalMerge::Continue)
                word += u'|';
            cells << word;
        }
        rows << cells.join(u' ');
    }
    return rows.join(u'\n');
}
