// Lists, tables and pages written by LibreOffice (see tools/rtf/make-fixtures.sh) read back
// after our round trip with the same levels, numbers, start values, merges and page set-up,
// and LibreOffice's reading of what we write shows the same again (the lo-reread files).

#include "RtfReader.h"
#include "RtfTableDescription.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace kit;

class tst_RtfRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void listLevels_data() { files(QStringLiteral("levels")); }
    void listLevels();
    void bulletsAndNumbering_data() { files(QStringLiteral("bullets")); }
    void bulletsAndNumbering();
    void mergedCells_data() { files(QStringLiteral("merged")); }
    void mergedCells();
    void pageSetup_data() { files(QStringLiteral("page")); }
    void pageSetup();
    void longDocumentReadsWhole();

private:
    static void files(const QString &name);
};

static QByteArray bytes(const QString &name)
{
    // RTF_TEST_DATA is a directory path fixed at build time. A missing fixture stops the whole run
    // with qFatal rather than failing a single test.
    QFile file(QStringLiteral(RTF_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The fixture as read, after checking that it reads intact and that our writing of it reads
// back as the same model.
static RtfDocument load(const QString &name)
{
    const RtfReadResult result = RtfReader::read(bytes(name));
    if (result.damaged)
        qFatal("fixture %s reads as damaged", qPrintable(name));
    // The writer's output is read again and must equal the first model. The returned document is
    // what our writing reads back as, so each test checks the round trip and not only the reader.
    const RtfReadResult again = RtfReader::read(RtfWriter::write(result.document));
    if (again.damaged || !(again.document == result.document))
        qFatal("fixture %s does not round-trip", qPrintable(name));
    return again.document;
}

// Gives each data-driven slot two rows. The "lo-" file is LibreOffice's own export, and the
// "lo-reread-" file is LibreOffice's re-save of our output. Both rows must pass the same checks.
void tst_RtfRoundTrip::files(const QString &name)
{
    QTest::addColumn<QString>("file");
    QTest::newRow("LibreOffice") << u"lo-"_qs + name + u".rtf"_qs;
    QTest::newRow("ours reread by LibreOffice") << u"lo-reread-"_qs + name + u".rtf"_qs;
}

// Each list paragraph as "level style start: text", in reading order.
static QStringList listParagraphs(const RtfDocument &doc)
{
    QStringList found;
    doc.forEachParagraph([&](const RtfParagraph &p) {
        const RtfParagraphFormat &f = p.format;
        if (f.listStyle == RtfListStyle::None)
            return;
        // The start value comes from the list's level definition, not from the paragraph's shown
        // number. The list is found by listId and the level by listLevel.
        const RtfListLevel labels = doc.lists.value(f.listId).levels[size_t(f.listLevel)];
        found << u"%1 %2 %3: %4"_qs.arg(f.listLevel).arg(int(f.listStyle)).arg(labels.start)
                     .arg(p.text().trimmed());
    });
    return found;
}

void tst_RtfRoundTrip::listLevels()
{
    QFETCH(QString, file);
    const RtfDocument doc = load(file);
    // As LibreOffice's text export shows it (its symbol-font bullets as that export's).
    QCOMPARE(rtfPlainText(doc),
             u"Numbered from five:\n    5. Five\n    6. Six \n        a. Six a\n"
             "        b. Six b \n            i. Six b i\n    7. Seven\nBullets:\n"
             "    \u2022 Square\n    \u2022 Square two\n        \u25e6 Circle\n"
             "    I. Roman one\n    II. Roman two\n    C. Letter C\n"_qs);
    const int decimal = int(RtfListStyle::Decimal);
    const int lowerAlpha = int(RtfListStyle::LowerAlpha);
    const int lowerRoman = int(RtfListStyle::LowerRoman);
    const int upperRoman = int(RtfListStyle::UpperRoman);
    const int upperAlpha = int(RtfListStyle::UpperAlpha);
    const int bullet = int(RtfListStyle::Bullet);
    // "Six" reports start 5 even though it shows as 6, because start is the level's value. The
    // three lowerAlpha and lowerRoman items use the default start of 1. "Letter C" carries start
    // 3, which is why its label reads "C".
    QCOMPARE(listParagraphs(doc),
             QStringList({u"0 %1 5: Five"_qs.arg(decimal), u"0 %1 5: Six"_qs.arg(decimal),
                          u"1 %1 1: Six a"_qs.arg(lowerAlpha), u"1 %1 1: Six b"_qs.arg(lowerAlpha),
                          u"2 %1 1: Six b i"_qs.arg(lowerRoman), u"0 %1 5: Seven"_qs.arg(decimal),
                          u"0 %1 1: Square"_qs.arg(bullet), u"0 %1 1: Square two"_qs.arg(bullet),
                          u"1 %1 1: Circle"_qs.arg(bullet),
                          u"0 %1 1: Roman one"_qs.arg(upperRoman),
                          u"0 %1 1: Roman two"_qs.arg(upperRoman),
                          u"0 %1 3: Letter C"_qs.arg(upperAlpha)}));
}

void tst_RtfRoundTrip::bulletsAndNumbering()
{
    // Bullets of their own, labels around the number, numbers of two levels.
    QFETCH(QString, file);
    const RtfDocument doc = load(file);
    QCOMPARE(rtfPlainText(doc),
             u"You need:\n    \u2013 Thermometer\n        \u2713 Calibrated this week\n"
             "            \u27a2 Log the reading\n    \u2013 Sanitizer wipes\nThen:\n"
             "    Step 4: Probe the thickest part\n        (a) Away from bone\n"
             "        (b) Wait fifteen seconds\n    Step 5: Record the temperature\nSections:\n"
             "    1. Receiving\n        1.1. Cold food\n        1.2. Frozen food\n"
             "    2. Storage\n"_qs);
    // The labels hang in front of the text, where the list puts them.
    doc.forEachParagraph([](const RtfParagraph &p) {
        // A negative first-line indent with a positive left indent is a hanging indent. Only list
        // paragraphs are checked; plain paragraphs may have any indent.
        if (p.format.listStyle != RtfListStyle::None)
            QVERIFY(p.format.firstLineIndent < 0 && p.format.leftIndent > 0);
    });
}

void tst_RtfRoundTrip::mergedCells()
{
    QFETCH(QString, file);
    const RtfDocument doc = load(file);
    QList<const RtfTable *> tables;
    for (const RtfBlock &block : doc.blocks) {
        if (const auto *table = std::get_if<RtfTable>(&block))
            tables.append(table);
    }
    // The fixture holds exactly three top-level tables. Tables nested in cells are not blocks, so
    // they are not counted here.
    QCOMPARE(tables.size(), 3);
    QCOMPARE(describeTable(*tables[0]),
             u"Food and batch<1 Checks<2\nChili<0^ Batch 1<1 Temperatures:/Initials: MK<2+table\n"
             "<0| Batch 2<1 Done<2"_qs);
    // The third cell of the second row holds a nested table. Position 1 puts it after the cell's
    // first paragraph.
    const RtfTableCell &checks = tables[0]->rows[1].cells[2];
    QCOMPARE(checks.tables[0].position, 1);
    QCOMPARE(describeTable(checks.tables[0].table), u"2 h<0 70 \u00b0F<1\n6 h<0 41 \u00b0F<1"_qs);
    // The columns keep their widths: 1.5, 2 and 2.5 inches.
    const QList<RtfTableCell> &cells = tables[0]->rows[1].cells;
    // Widths are in twips, 1440 to the inch. 1.5 inches is 2160, 2 inches is 2880 and 2.5 inches
    // is 3600. Each boundary is measured from the one before, and the first from the table's left
    // edge, with 20 twips of slack.
    QVERIFY(qAbs(cells[0].rightBoundary - tables[0]->left - 2160) <= 20);
    QVERIFY(qAbs(cells[1].rightBoundary - cells[0].rightBoundary - 2880) <= 20);
    QVERIFY(qAbs(cells[2].rightBoundary - cells[1].rightBoundary - 3600) <= 20);
    // A table without lines, and one with a line under its header only, gain no grid.
    QVERIFY(tables[0]->borders || tables[0]->rows[0].cells[0].borders.top > 0);
    for (const RtfTable *table : {tables[1], tables[2]}) {
        QVERIFY(!table->borders);
        for (const RtfTableCell &cell : table->rows.last().cells)
            QCOMPARE(cell.borders, RtfCellBorders{});
    }
    // The third table's header row keeps only its bottom line: every other side sums to zero.
    for (const RtfTableCell &cell : tables[2]->rows.first().cells) {
        QVERIFY(cell.borders.bottom > 0);
        QCOMPARE(cell.borders.top + cell.borders.left + cell.borders.right, 0);
    }
    QCOMPARE(describeTable(*tables[2]),
             u"Date<0 Time<1 Temperature<2\nMonday<0 9:00<1 38 \u00b0F<2"_qs);
}

void tst_RtfRoundTrip::pageSetup()
{
    // A landscape Letter page with margins of 0.6, 0.4, 0.5 and 0.75 inches.
    QFETCH(QString, file);
    const RtfDocument doc = load(file);
    // The fixture sets a page, so doc.page must hold a value. 15840 by 12240 twips is 11 by 8.5
    // inches, and the margins 864, 576, 720 and 1080 are 0.6, 0.4, 0.5 and 0.75 inches.
    QVERIFY(doc.page);
    QCOMPARE(doc.page->width, 15840);
    QCOMPARE(doc.page->height, 12240);
    QVERIFY(doc.page->landscape);
    QCOMPARE(doc.page->marginLeft, 864);
    QCOMPARE(doc.page->marginRight, 576);
    QCOMPARE(doc.page->marginTop, 720);
    QCOMPARE(doc.page->marginBottom, 1080);
    QCOMPARE(rtfPlainText(doc), u"Cooling Log: Facility Copy and keep for ninety days.\n"
                                "Guidance at the FDA food pages and another site.\n"
                                "Instructions start on page two.\n"_qs);
    // The last paragraph, "Instructions start on page two", must keep the break that puts it on a
    // new page.
    QVERIFY(std::get<RtfParagraph>(doc.blocks.last()).format.pageBreakBefore);
    QStringList links;
    QStringList capitals;
    // Each run is recorded once per property it carries: its link with its text, and its small or
    // all capitals. A run with both kinds of capitals would add two entries.
    doc.forEachParagraph([&](const RtfParagraph &p) {
        for (const RtfRun &run : p.runs) {
            if (!run.format.link.isEmpty())
                links << run.format.link + u' ' + run.text;
            if (run.format.smallCaps)
                capitals << u"small "_qs + run.text;
            if (run.format.allCaps)
                capitals << u"all "_qs + run.text;
        }
    });
    QCOMPARE(links, QStringList({u"https://www.fda.gov/food/ the FDA food pages"_qs,
                                 u"https://example.org/a?b=1&c=2 another site"_qs}));
    QCOMPARE(capitals, QStringList({u"small Facility Copy"_qs, u"all keep for"_qs}));
}

void tst_RtfRoundTrip::longDocumentReadsWhole()
{
    // A LibreOffice document of some 20 MB and far more than 29,000 paragraphs reads whole.
    const QByteArray lo = bytes(u"lo-formats.rtf"_qs);
    // The paragraphs span from the first \pard to the last closing brace. This leaves out the
    // header with its tables and the document's closing brace, which is appended again after the
    // repeats.
    const qsizetype body = lo.indexOf("\\pard");
    const qsizetype end = lo.lastIndexOf('}');
    const QByteArray paragraphs = lo.mid(body, end - body);
    // One more copy than the integer quotient, so the input always exceeds 20 MB. For example,
    // with 40,000 bytes of paragraphs the quotient is 500, so 501 copies are used.
    const int repeats = int(20'000'000 / paragraphs.size()) + 1;
    const QByteArray input = lo.left(body) + paragraphs.repeated(repeats) + '}';
    QElapsedTimer timer;
    timer.start();
    const RtfReadResult result = RtfReader::read(input);
    qInfo("%lld bytes read in %lld ms", qint64(input.size()), timer.elapsed());
    QVERIFY(!result.damaged);
    // For the count to multiply exactly, everything before the first \pard must yield no blocks.
    // Each repeated copy must also read as the same blocks as the whole fixture.
    const qsizetype perCopy = RtfReader::read(lo).document.blocks.size();
    QCOMPARE(result.document.blocks.size(), perCopy * repeats);
    QVERIFY(result.document.blocks.size() > 29000);
    // The last paragraph must match that of a single read of the fixture, so the end of the input
    // was not lost.
    QCOMPARE(std::get<RtfParagraph>(result.document.blocks.last()).text(),
             std::get<RtfParagraph>(RtfReader::read(lo).document.blocks.last()).text());
}

QTEST_APPLESS_MAIN(tst_RtfRoundTrip)
#include "tst_rtfroundtrip.moc"
