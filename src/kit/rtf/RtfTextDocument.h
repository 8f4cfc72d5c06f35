#pragma once

#include <QByteArray>

class QTextDocument;

// The bridge the rich-text editors and the report use between memo fields and QTextDocument.
namespace kit {

// The document's text and formatting as RTF.
QByteArray documentToRtf(const QTextDocument &document);

// Replaces the document's content with the RTF text. Returns false when the input was
// damaged; the document then holds what could be read. Empty input gives an empty document.
bool rtfToDocument(const QByteArray &rtf, QTextDocument *document);

} // namespace kit
