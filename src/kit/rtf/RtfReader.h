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
// list tables are capped, so hostile input costs time and memory linear in its size.
class RtfReader
{
public:
    static constexpr int maxDepth = 256;
    static constexpr int maxTableEntries = 4096;
    static constexpr int maxTabStops = 64;      // per paragraph, as word processors allow

    static RtfReadResult read(QByteArrayView rtf);
};

} // namespace kit
