#include "RtfBenchInput.h"

#include "RtfModel.h"
#include "RtfWriter.h"

using namespace kit;

namespace {

const char16_t *const words[] = {
    u"Wash", u"hands", u"with", u"soap", u"and", u"warm", u"water", u"for", u"twenty",
    u"seconds", u"before", u"handling", u"food", u"caf\u00e9", u"cr\u00e8me", u"\u20ac5",
    u"\u043f\u0438\u0449\u0430", u"sanitize", u"surfaces", u"at", u"165\u00b0F", u"daily."};

RtfParagraph makeParagraph(int n)
{
    RtfParagraph p;
    p.markFormat.font = n % 3 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
    p.markFormat.halfPoints = 20 + 2 * (n % 4);
    p.format.alignment = static_cast<RtfAlignment>(n % 4);
    p.format.spaceAfter = 120;
    if (n % 7 < 3) {
        p.format.listStyle = n % 2 ? RtfListStyle::Bullet : RtfListStyle::Decimal;
        p.format.listId = 1 + n % 2;
        p.format.leftIndent = 720;
        p.format.firstLineIndent = -360;
    }
    for (int r = 0; r < 4; ++r) {
        RtfRun run;
        run.format = p.markFormat;
        run.format.bold = r == 1;
        run.format.italic = r == 2 && n % 2;
        if (r == 3)
            run.format.color = RtfColor{std::uint8_t(n % 5 * 50), 0, 128};
        for (int w = 0; w < 8; ++w) {
            run.text += QString::fromUtf16(words[(n * 7 + r * 3 + w) % std::size(words)]);
            run.text += u' ';
        }
        p.runs.append(run);
    }
    return p;
}

RtfDocument makeModel(int paragraphs)
{
    RtfDocument doc;
    for (int n = 0; n < paragraphs; ++n) {
        if (n % 40 == 39) {
            RtfTable &table = doc.addTable();
            for (int r = 0; r < 3; ++r) {
                RtfTableRow row;
                for (int c = 0; c < 3; ++c) {
                    RtfTableCell cell;
                    cell.rightBoundary = 2000 * (c + 1);
                    cell.paragraphs.append(makeParagraph(n + r + c));
                    row.cells.append(cell);
                }
                table.rows.append(row);
            }
            continue;
        }
        doc.blocks.append(makeParagraph(n));
    }
    return doc;
}

} // namespace

QByteArray rtfBenchDocument(qsizetype approximateBytes)
{
    const qsizetype perParagraph = RtfWriter::write(makeModel(200)).size() / 200;
    return RtfWriter::write(makeModel(int(approximateBytes / perParagraph)));
}

QList<QByteArray> rtfBenchSmallTexts(int count)
{
    QList<QByteArray> texts;
    for (int i = 0; i < count; ++i) {
        RtfDocument doc;
        for (int n = 0; n < 1 + i % 4; ++n)
            doc.blocks.append(makeParagraph(i + n));
        texts.append(RtfWriter::write(doc));
    }
    return texts;
}
