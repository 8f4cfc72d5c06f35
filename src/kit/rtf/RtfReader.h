#pragma once

#include "RtfModel.h"

#include <QByteArrayView>

namespace kit {

struct RtfReadResult
{
    RtfDocument document;
    // The input was not well-formed RTF (unbalanced braces, bad escapes, a cap reached, not
    // RTF at all); document holds what could be read.
    bool damaged = false;
};

// Reads RTF into the plain model. Never recurses on the input; group depth, font, colour and
// list tables, tab stops and the number of paragraphs are capped, so hostile input costs time
// linear in its size and memory bounded by the caps.
class RtfReader
{
public:
    static constexpr int maxDepth = 256;
    static constexpr int maxTableEntries = 4096;
    static constexpr int maxTabStops = 64;      // per paragraph, as word processors allow
    // Paragraphs kept, those in table cells included; every cell holds at least one and every
    // row at least one cell, so this caps cells and rows as well. Some 1,000 pages: a hundred
    // times the longest text the program ships. In the model an empty paragraph costs about
    // 170 bytes and a one-letter paragraph in a table row about 600, so a file of nothing but
    // paragraph marks stays under 10 MB, and one of tiny table rows near 30 MB. Reading stops
    // at the cap.
    static constexpr int maxParagraphs = 50000;

    static RtfReadResult read(QByteArrayView rtf);
};

} // namespace kit
