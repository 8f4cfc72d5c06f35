#pragma once

#include <QByteArrayView>

namespace kit {

class RtfDocumentAssembler;

// True when the bytes hold at least one character beyond ASCII and are well-formed UTF-8
// throughout: such bytes are UTF-8 text, whatever code page an RTF file names.
bool isUtf8Text(QByteArrayView bytes);

// Reads a stored text that is not RTF: plain text, UTF-8 when it is well-formed UTF-8 and
// Windows-1252 otherwise, one paragraph per line.
void readPlainText(QByteArrayView text, RtfDocumentAssembler &assembler);

} // namespace kit
