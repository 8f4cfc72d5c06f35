#pragma once

#include "kit/rtf/RtfModel.h"

#include <QString>

#include <optional>

namespace catalogue {

// The fonts and colours in which a content text is written as RTF. The default is the look of
// the memo texts and help documents: Arial 10 pt throughout, black bold headings.
struct MarkupStyle
{
    QString bodyFont = QStringLiteral("Arial");
    int bodyHalfPoints = 20;
    QString headingFont = QStringLiteral("Arial");
    int headingHalfPoints = 28;
    int subHeadingHalfPoints = 24;
    std::optional<kit::RtfColor> headingColor; // none: the automatic text colour
    QString tableFont = QStringLiteral("Arial");
    int tableHalfPoints = 20;
    int tableWidth = 9360; // twips; 6.5 in, a letter page inside 1 in margins
    int paragraphGap = 120;     // twips after a paragraph, and before a heading
    // The exact height of a row to write in by hand (a body row with an empty cell), in twips;
    // 0: rows as tall as their text.
    int writingRowTwips = 0;

    // The glossary of the resources screen: Times New Roman text under Arial headings in dark
    // blue, its tables in Arial.
    static MarkupStyle glossary();
};

} // namespace catalogue
