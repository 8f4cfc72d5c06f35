#include "RtfPlainText.h"

#include "RtfCodePage.h"
#include "RtfDocumentAssembler.h"

#include <QString>

namespace kit {

bool isUtf8Text(QByteArrayView bytes)
{
    bool beyondAscii = false;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        int more = 0;
        unsigned char low = 0x80;   // the range of the second byte, to refuse overlong forms,
        unsigned char high = 0xBF;  // surrogates and code points beyond U+10FFFF
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (i + more >= n)
            return false;
        if (b[i + 1] < low || b[i + 1] > high)
            return false;
        for (int k = 2; k <= more; ++k) {
            if (b[i + k] < 0x80 || b[i + k] > 0xBF)
                return false;
        }
        i += more + 1;
    }
    return beyondAscii;
}

void readPlainText(QByteArrayView bytes, RtfDocumentAssembler &assembler)
{
    QString text;
    if (isUtf8Text(bytes)) {
        text = QString::fromUtf8(bytes);
    } else {
        const RtfCodePage &page = RtfCodePage::get(1252);
        text.reserve(bytes.size());
        for (const char b : bytes)
            text += QChar(page.decode(static_cast<unsigned char>(b)));
    }
    const RtfCharFormat format;
    const RtfParagraphFormat paragraph;
    QString line;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && !assembler.full(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            if (!line.isEmpty())
                assembler.appendText(line, format);
            assembler.endParagraph(paragraph, format, 0);
            line.clear();
        } else if (c.unicode() >= 0x20 || c == u'\t') {
            line += c;
        }
    }
    if (!line.isEmpty() && !assembler.full()) {
        assembler.appendText(line, format);
        assembler.endParagraph(paragraph, format, 0);
    }
}

} // namespace kit
