// Read, write, read again: the written RTF must be intact, give the same model, be printable
// ASCII only, and writing that model again must give the same bytes. The re-font must give
// intact RTF with the requested face and size everywhere.

#include "RtfReader.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <cstdint>
#include <cstdlib>

using namespace kit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const RtfReadResult first = RtfReader::read(input);
    const QByteArray written = RtfWriter::write(first.document);
    for (const char c : written) {
        if (c != '\n' && (c < 0x20 || c > 0x7e))
            std::abort();
    }
    const RtfReadResult second = RtfReader::read(written);
    if (second.damaged || !(second.document == first.document))
        std::abort();
    if (RtfWriter::write(second.document) != written)
        std::abort();

    bool damaged = false;
    const QByteArray refonted = refont(input, QStringLiteral("Face;Name"), 11, &damaged);
    if (damaged != first.damaged)
        std::abort();
    const RtfReadResult third = RtfReader::read(refonted);
    if (third.damaged || rtfPlainText(third.document) != rtfPlainText(first.document))
        std::abort();
    third.document.forEachParagraph([](const RtfParagraph &p) {
        if (p.markFormat.font != u"Face;Name" || p.markFormat.halfPoints != 22)
            std::abort();
        for (const RtfRun &run : p.runs) {
            if (run.format.font != u"Face;Name" || run.format.halfPoints != 22)
                std::abort();
        }
    });
    return 0;
}
