#pragma once

#include "RtfModel.h"

class QTextDocument;

namespace kit {

// Lays the plain model into a QTextDocument: the editors show it, the report prints it.
// Distances convert at 15 twips per document pixel (96 dpi), the scale QTextDocument uses when
// no paint device is set, so that the extractor gives back the same twips.
class RtfDocumentBuilder
{
public:
    static constexpr double twipsPerPixel = 15.0;
    // QTextDocument's default list indent (40 px) in twips.
    static constexpr int twipsPerListIndent = 600;
    // Where RTF puts a list label of the editor's lists: this far to the left of the text,
    // which begins at the paragraph's left indent (a first-line indent of minus this).
    static constexpr int listHang = 360;

    static void build(const RtfDocument &model, QTextDocument *document);
};

} // namespace kit
