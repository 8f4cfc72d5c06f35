#pragma once

#include "RtfModel.h"

#include <QByteArrayView>

namespace kit {

struct RtfReadResult
{
    RtfDocument document;
    // The input was not well-formed RTF (unbalanced braces, bad escapes, characters out of
    // range, a cap reached); document holds what could be read. A stored text that is not RTF
    // at all is plain text, read whole, and not damaged.
    bool damaged = false;
};

// Reads RTF into the plain model. Never recurses on the input; group depth, table nesting,
// font, colour and list tables and tab stops are capped, and so is the memory the model
// takes, so hostile input costs time linear in its size and memory linear in it too.
class RtfReader
{
public:
    static constexpr int maxDepth = 256;
    static constexpr int maxTableEntries = 4096;
    static constexpr int maxTabStops = 64;      // per paragraph, as word processors allow
    // The model may take this many bytes per byte of input, and at least minimumMemory; with
    // what reading needs besides, the heap stays within ten times the input. A LibreOffice
    // text needs some three to four times its size (20 MB of it, 76,000 paragraphs, read whole
    // in 66 MB), while a file of nothing but one-letter formatted runs or empty paragraphs
    // would need up to forty times its size: reading stops at the budget and marks the text
    // damaged.
    static constexpr qsizetype memoryPerInputByte = 8;
    static constexpr qsizetype minimumMemory = 4 << 20;

    static RtfReadResult read(QByteArrayView rtf);
};

} // namespace kit
