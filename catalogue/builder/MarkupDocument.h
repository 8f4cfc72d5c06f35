#pragma once

#include "MarkupBlock.h"

#include <QStringList>

namespace catalogue {

// A content text after parsing: the plain model that the RTF and PDF writers map from.
struct MarkupDocument
{
    QList<MarkupBlock> blocks;
    QStringList errors; // "line N: ..." for markup that cannot be read unambiguously

    bool isEmpty() const { return blocks.isEmpty(); }
    QString plainText() const;
};

} // namespace catalogue
