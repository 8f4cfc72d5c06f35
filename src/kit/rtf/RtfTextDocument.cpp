#include "RtfTextDocument.h"

#include "RtfDocumentBuilder.h"
#include "RtfDocumentExtractor.h"
#include "RtfReader.h"
#include "RtfWriter.h"

namespace kit {

QByteArray documentToRtf(const QTextDocument &document)
{
    return RtfWriter::write(RtfDocumentExtractor::extract(document));
}

bool rtfToDocument(const QByteArray &rtf, QTextDocument *document)
{
    const RtfReadResult result = RtfReader::read(rtf);
    RtfDocumentBuilder::build(result.document, document);
    return !result.damaged;
}

} // namespace kit
