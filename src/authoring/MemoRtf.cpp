#include "MemoRtf.h"

#include <QTextDocument>

#ifdef VELMORA_HAVE_KIT_RTF
#include <kit/rtf/RtfTextDocument.h>

bool memoToDocument(const QByteArray &rtf, QTextDocument *document)
{
    return kit::rtfToDocument(rtf, document);
}

QByteArray documentToMemo(const QTextDocument &document)
{
    return kit::documentToRtf(document);
}

#else
#include <QStringDecoder>

#include <cctype>

namespace {

// Destinations whose text is not part of the document.
bool skippedDestination(const QByteArray &word)
{
    static const QList<QByteArray> words = {"fonttbl", "colortbl", "stylesheet", "info",
                                            "pict", "header", "footer", "*"};
    return words.contains(word);
}

} // namespace

bool memoToDocument(const QByteArray &rtf, QTextDocument *document)
{
    QString text;
    QStringDecoder cp1252("windows-1252");
    int depth = 0;
    int skipUntil = -1; // depth at which a skipped destination ends
    bool groupStart = false;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
            groupStart = true;
            continue;
        }
        if (c == '}') {
            if (depth-- == skipUntil)
                skipUntil = -1;
            continue;
        }
        const bool first = groupStart;
        groupStart = false;
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (skipUntil < 0)
                text += QLatin1Char(c);
            continue;
        }
        if (++i >= rtf.size())
            break;
        const char n = rtf.at(i);
        if (n == '\'' && i + 2 < rtf.size()) {
            const QByteArray byte = QByteArray::fromHex(rtf.mid(i + 1, 2));
            i += 2;
            if (skipUntil < 0)
                text += cp1252.decode(byte);
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(n))) {
            if (n == '*' && first && skipUntil < 0)
                skipUntil = depth;
            else if (skipUntil < 0 && n != '*')
                text += QLatin1Char(n);
            continue;
        }
        QByteArray word;
        while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(i))))
            word += rtf.at(i++);
        QByteArray number;
        while (i < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf.at(i)))
                                  || (number.isEmpty() && rtf.at(i) == '-')))
            number += rtf.at(i++);
        if (i < rtf.size() && rtf.at(i) != ' ')
            --i;
        if (first && skipUntil < 0 && skippedDestination(word))
            skipUntil = depth;
        if (skipUntil >= 0)
            continue;
        if (word == "par" || word == "line")
            text += QLatin1Char('\n');
        else if (word == "tab")
            text += QLatin1Char('\t');
        else if (word == "u") {
            text += QChar(char16_t(number.toInt()));
            if (i + 1 < rtf.size() && rtf.at(i + 1) == '?')
                ++i;
        }
    }
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    document->setPlainText(text);
    return depth == 0;
}

QByteArray documentToMemo(const QTextDocument &document)
{
    QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    const QString text = document.toPlainText();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += '\\' + QByteArray(1, char(u));
        else if (u == '\n' || u == QChar::ParagraphSeparator)
            out += "\\par ";
        else if (u < 0x80)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out + '}';
}

#endif
