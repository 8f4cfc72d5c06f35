#pragma once

#include "RtfModel.h"

#include <QByteArray>

namespace kit {

// Writes the plain model as RTF that Word and LibreOffice open faithfully. Two passes: the
// first collects fonts, colours and lists, the second emits. Only printable ASCII is written
// raw; everything else as \uN? (characters beyond the basic plane as two \u). The output
// depends only on the model, so writing the same model twice gives the same bytes.
class RtfWriter
{
public:
    static QByteArray write(const RtfDocument &document);
};

} // namespace kit
