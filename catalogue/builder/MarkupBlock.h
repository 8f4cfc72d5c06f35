#pragma once

#include "MarkupRun.h"

#include <QList>

namespace catalogue {

using MarkupLine = QList<MarkupRun>;

// One paragraph-level element of a content text.
struct MarkupBlock
{
    enum class Kind { Paragraph, Heading, SubHeading, Bullet, Table };

    Kind kind = Kind::Paragraph;
    MarkupLine runs;            // every kind but Table
    QList<QList<MarkupLine>> rows; // Table only: rows of cells; the first row is the header

    QString plainText() const;
};

} // namespace catalogue
