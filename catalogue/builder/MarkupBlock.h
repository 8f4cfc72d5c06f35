#pragma once

#include "MarkupRun.h"

#include <QList>

namespace catalogue {

using MarkupLine = QList<MarkupRun>;

// One paragraph-level element of a content text.
struct MarkupBlock
{
    enum class Kind { Paragraph, Heading, SubHeading, Bullet, Table, PageBreak };

    Kind kind = Kind::Paragraph;
    MarkupLine runs;            // every kind but Table and PageBreak
    QList<QList<MarkupLine>> rows; // Table only: rows of cells; the first row is the header
    // Table only: relative column widths from the "|---|------|" row under the header; empty
    // for equal widths.
    QList<int> columnWeights;
    // Table only: a last row of "..." cells asks for empty rows down to the end of the page.
    bool fill = false;

    // Table only: a body row with an empty cell is written in by hand.
    static bool isWritingRow(const QList<MarkupLine> &row);

    QString plainText() const;
};

} // namespace catalogue
