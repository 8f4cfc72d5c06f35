#pragma once

#include "RtfModel.h"

class QTextDocument;

namespace kit {

// Reads a QTextDocument (as an editor left it) back into the plain model, the inverse of
// RtfDocumentBuilder for everything the model holds.
class RtfDocumentExtractor
{
public:
    static RtfDocument extract(const QTextDocument &document);
};

} // namespace kit
