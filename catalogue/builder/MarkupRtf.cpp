#include "MarkupRtf.h"

#include "MarkupParser.h"

namespace catalogue {

// TEMPORARY: a minimal private RTF emitter, to be replaced by the project's writer
// (kit::RtfWriter from src/kit/rtf) as soon as that library is on main.
namespace {

constexpr int kBodyHalfPoints = 20;
constexpr int kHeadingHalfPoints = 28;
constexpr int kSubHeadingHalfPoints = 24;
constexpr int kPageTwips = 9360; // 6.5 in of text width

QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray runs(const MarkupLine &line)
{
    QByteArray out;
    for (const MarkupRun &run : line) {
        if (!run.bold && !run.italic && !run.underline) {
            out += escaped(run.text);
            continue;
        }
        out += '{';
        if (run.bold)
            out += "\\b";
        if (run.italic)
            out += "\\i";
        if (run.underline)
            out += "\\ul";
        out += ' ' + escaped(run.text) + '}';
    }
    return out;
}

QByteArray table(const MarkupBlock &block)
{
    QByteArray out;
    for (qsizetype r = 0; r < block.rows.size(); ++r) {
        const QList<MarkupLine> &cells = block.rows.at(r);
        const int columns = int(qMax<qsizetype>(1, cells.size()));
        out += "\\trowd\\trgaph108\\trleft0";
        for (int c = 1; c <= columns; ++c) {
            out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                   "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            out += "\\cellx" + QByteArray::number(kPageTwips * c / columns);
        }
        out += '\n';
        for (const MarkupLine &cell : cells) {
            out += "\\pard\\intbl\\plain\\f0\\fs" + QByteArray::number(kBodyHalfPoints) + ' ';
            out += r == 0 ? "{\\b " + runs(cell) + '}' : runs(cell);
            out += "\\cell\n";
        }
        out += "\\row\n";
    }
    out += "\\pard\n";
    return out;
}

} // namespace

QByteArray MarkupRtf::toRtf(const MarkupDocument &doc)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033"
                     "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                     "\\viewkind4\\uc1\n";
    const QByteArray body = "\\fs" + QByteArray::number(kBodyHalfPoints);
    for (const MarkupBlock &block : doc.blocks) {
        switch (block.kind) {
        case MarkupBlock::Kind::Paragraph:
            out += "\\pard\\sa120\\plain\\f0" + body + ' ' + runs(block.runs) + "\\par\n";
            break;
        case MarkupBlock::Kind::Heading:
        case MarkupBlock::Kind::SubHeading: {
            const int size = block.kind == MarkupBlock::Kind::Heading ? kHeadingHalfPoints
                                                                      : kSubHeadingHalfPoints;
            out += "\\pard\\sb120\\sa120\\keepn\\plain\\f0\\b\\fs" + QByteArray::number(size) + ' '
                   + runs(block.runs) + "\\par\n";
            break;
        }
        case MarkupBlock::Kind::Bullet:
            out += "\\pard\\fi-360\\li360\\sa60\\plain\\f0" + body + " \\bullet\\tab "
                   + runs(block.runs) + "\\par\n";
            break;
        case MarkupBlock::Kind::Table:
            out += table(block);
            break;
        }
    }
    out += "}";
    return out;
}

QByteArray MarkupRtf::fromMarkup(const QString &markup)
{
    return toRtf(MarkupParser::parse(markup));
}

} // namespace catalogue
