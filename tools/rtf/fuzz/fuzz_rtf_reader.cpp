// Feeds arbitrary bytes to the reader and to everything that consumes its model.

#include "RtfReader.h"
#include "RtfText.h"

#include <cstdint>
#include <cstdlib>

using namespace kit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const RtfReadResult result = RtfReader::read(input);
    // The reader repairs unpaired surrogates: its text is always valid UTF-16.
    result.document.forEachParagraph([](const RtfParagraph &p) {
        for (const RtfRun &run : p.runs) {
            const QString &t = run.text;
            for (qsizetype i = 0; i < t.size(); ++i) {
                if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
                    ++i;
                else if (t[i].isSurrogate())
                    std::abort();
            }
        }
    });
    const QString text = rtfPlainText(result.document);
    const QString html = rtfHtml(result.document);
    if (html.size() < text.size())
        std::abort();
    return 0;
}
