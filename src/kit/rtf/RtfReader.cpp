#include "RtfReader.h"

#include "RtfParser.h"

#include <algorithm>

namespace kit {

RtfReadResult RtfReader::read(QByteArrayView rtf)
{
    const qsizetype budget = std::max(minimumMemory, memoryPerInputByte * rtf.size());
    // A UTF-8 byte order mark before the text says nothing more than the bytes do.
    if (rtf.startsWith("\xEF\xBB\xBF"))
        rtf = rtf.sliced(3);
    return RtfParser(rtf, budget).run();
}

} // namespace kit
