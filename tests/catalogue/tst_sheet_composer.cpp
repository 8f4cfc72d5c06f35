#include "MarkupParser.h"
#include "MarkupRtf.h"
#include "SheetComposer.h"
#include "SheetDocument.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QTextTable>
#include <QtTest>

using namespace catalogue;

namespace {

using Kind = MarkupBlock::Kind;
using Layout = PrintedDocument::Layout;

// A log as the catalogue writes one: the sheet, a page break, the notes.
const char *const kLog = "# Hand Log\n\n"
                         "**Limits:** wash for 20 seconds; sinks at 85°F.\n\n"
                         "| Date | Time | Sink | Soap | Towels | Water | Initials |\n"
                         "|---|---|------|---|---|---|--|\n"
                         "| | | | | | | |\n"
                         "| ... |\n\n"
                         "---\n\n"
                         "# Hand Log: instructions\n\n"
                         "Check every sink.\n";

// The sequence of block kinds, which lets a test compare a document's shape in one QCOMPARE.
QList<Kind> kinds(const MarkupDocument &doc)
{
    QList<Kind> result;
    for (const MarkupBlock &block : doc.blocks)
        result << block.kind;
    return result;
}

// Returns a default block when there is no table, so callers can read its rows without a null
// check. Such a block has zero rows, which then fails the tests' row-count compares.
const MarkupBlock &firstTable(const MarkupDocument &doc)
{
    for (const MarkupBlock &block : doc.blocks) {
        if (block.kind == Kind::Table)
            return block;
    }
    // A function-local static lives until the program ends, so the returned reference never
    // dangles.
    static const MarkupBlock none;
    return none;
}

// Lays the composed document out again, as the PDF writer does.
struct Measured
{
    // Members are built in declaration order, so the buffer exists before the writer that is given
    // its address.
    QBuffer buffer;
    QPdfWriter device{&buffer};
    std::unique_ptr<SheetDocument> sheet;

    explicit Measured(const PrintedDocument &printed)
    {
        // Resolution and page layout are set before the SheetDocument is built, so it lays out
        // against the final device settings.
        buffer.open(QIODevice::WriteOnly);
        device.setResolution(SheetDocument::kResolution);
        device.setPageLayout(printed.page);
        sheet = std::make_unique<SheetDocument>(printed.content, printed.page, &device);
    }
};

} // namespace

// Logs and forms as printed sheets: the markup that shapes them, the rows that fill a page,
// the generated lines, and the RTF copy that keeps the same rows.
class tst_SheetComposer : public QObject
{
    Q_OBJECT

private slots:
    void sheetMarkup();
    void sheetMarkupErrors_data();
    void sheetMarkupErrors();
    void logFillsItsFirstPage();
    void logRejects_data();
    void logRejects();
    void formFillsTheRestOfItsPage();
    void guideIsPrintedAsWritten();
    void orientation_data();
    void orientation();
    void rtfKeepsTheRows();
    void rtfKeepsThePage();
};

void tst_SheetComposer::sheetMarkup()
{
    const MarkupDocument doc = MarkupParser::parse(QString::fromUtf8(kLog));
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join(QLatin1Char('\n'))));
    QCOMPARE(kinds(doc), QList<Kind>({Kind::Heading, Kind::Paragraph, Kind::Table,
                                      Kind::PageBreak, Kind::Heading, Kind::Paragraph}));
    const MarkupBlock &table = firstTable(doc);
    // The "| ... |" row sets the fill flag instead of becoming a row.
    QVERIFY(table.fill);
    QCOMPARE(table.rows.size(), 2); // the header and one empty row; "..." is no row
    // The weights are the dash counts of the "|---|" row: "---" is 3, "------" is 6 and "--" is 2,
    // one weight per column.
    QCOMPARE(table.columnWeights, QList<int>({3, 3, 6, 3, 3, 3, 2}));
    QVERIFY(!MarkupBlock::isWritingRow(table.rows.first()));
    QVERIFY(MarkupBlock::isWritingRow(table.rows.last()));
    // A row with one cell to write in is a writing row too; "--" in a text is no page break.
    const MarkupDocument form = MarkupParser::parse(
        QStringLiteral("Dash -- dash\n\n| Item | Present |\n| Gloves | |\n| … |"));
    // Two dashes inside a paragraph leave it a paragraph, and the single-character ellipsis "…"
    // marks a fill row just as "..." does.
    QCOMPARE(kinds(form), QList<Kind>({Kind::Paragraph, Kind::Table}));
    QVERIFY(firstTable(form).fill);
    QVERIFY(MarkupBlock::isWritingRow(firstTable(form).rows.last()));
    // With no "|---|" row there are no weights at all, not equal ones.
    QVERIFY(firstTable(form).columnWeights.isEmpty());
}

void tst_SheetComposer::sheetMarkupErrors_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");
    // Each expected text is a prefix of the one error the parser gives, line number included.
    QTest::newRow("widths under a body row") << "| a | b |\n| 1 | 2 |\n|---|---|"
                                             << "line 3: a \"|---|\" row belongs right under";
    QTest::newRow("widths of too few columns") << "| a | b |\n|---|\n| 1 | 2 |"
                                               << "line 2: the \"|---|\" row has 1 cells";
    QTest::newRow("row after the fill") << "| a | b |\n| 1 | 2 |\n| ... |\n| 3 | 4 |"
                                        << "line 4: a \"...\" row ends its table";
}

void tst_SheetComposer::sheetMarkupErrors()
{
    QFETCH(QString, markup);
    QFETCH(QString, expected);
    const MarkupDocument doc = MarkupParser::parse(markup);
    QCOMPARE(doc.errors.size(), 1);
    QVERIFY2(doc.errors.first().startsWith(expected), qPrintable(doc.errors.first()));
}

void tst_SheetComposer::logFillsItsFirstPage()
{
    QStringList errors;
    const PrintedDocument printed =
        SheetComposer::compose(MarkupParser::parse(QString::fromUtf8(kLog)), Layout::Log, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    const MarkupDocument &doc = printed.content;
    // Composing a log inserts the facility line after the title and the review line after the
    // table. That moves the table to index 3 and the review line to index 4.
    QCOMPARE(kinds(doc), QList<Kind>({Kind::Heading, Kind::Paragraph, Kind::Paragraph,
                                      Kind::Table, Kind::Paragraph, Kind::PageBreak,
                                      Kind::Heading, Kind::Paragraph}));
    QVERIFY(doc.blocks.at(1).plainText().startsWith(QStringLiteral("Facility: ")));
    QVERIFY(doc.blocks.at(1).plainText().contains(QStringLiteral("Week of: ")));
    QVERIFY(doc.blocks.at(4).plainText().startsWith(
        QStringLiteral("Reviewed by (person in charge): ")));
    // The blanks to write on are underlined.
    QVERIFY(doc.blocks.at(4).runs.size() >= 4 && doc.blocks.at(4).runs.at(1).underline);
    QCOMPARE(printed.page.orientation(), QPageLayout::Landscape);
    QCOMPARE(printed.page.margins(QPageLayout::Inch), QMarginsF(0.5, 0.5, 0.5, 0.5));

    // As many rows as fit: the table and the line under it end on page 1, and one row more
    // would not.
    const MarkupBlock &table = doc.blocks.at(3);
    // Composing clears fill and replaces it with as many empty writing rows as page 1 holds, more
    // than 15 here.
    QVERIFY(!table.fill);
    QVERIFY2(table.rows.size() > 15, qPrintable(QString::number(table.rows.size())));
    Measured measured(printed);
    QTextTable *laidOut = measured.sheet->tables().first();
    QCOMPARE(laidOut->rows(), int(table.rows.size()));
    // The whole table starts and ends on page 0, and the notes make page 1.
    QCOMPARE(measured.sheet->firstPage(laidOut), 0);
    QCOMPARE(measured.sheet->endPage(laidOut), 0);
    QCOMPARE(measured.sheet->pageCount(), 2);
    // One extra row pushes the table's end to page 1, which shows that the composed row count is
    // the largest that fits.
    measured.sheet->appendWritingRows(laidOut, 1);
    QCOMPARE(measured.sheet->endPage(laidOut), 1);
}

void tst_SheetComposer::logRejects_data()
{
    // A valid log table with a fill row, shared by the rows below. Each row drops or breaks one
    // part, and problem only has to appear somewhere in the joined errors.
    const QString table = QStringLiteral("| Date | Food |\n| | |\n| ... |\n\n");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("problem");
    QTest::newRow("no title") << "Limits: none.\n\n" + table + "---\n\nNotes."
                              << "begins with its \"# \" title";
    QTest::newRow("no limits") << "# Log\n\n" + table + "---\n\nNotes." << "page 1 of a log";
    QTest::newRow("table not filled")
        << "# Log\n\nLimits.\n\n| Date | Food |\n| | |\n\n---\n\nNotes." << "page 1 of a log";
    QTest::newRow("no page break") << "# Log\n\nLimits.\n\n" + table + "Notes."
                                   << "page 1 of a log";
    QTest::newRow("limits on two lines")
        << "# Log\n\n" + QStringLiteral("Keep the food cold. ").repeated(12) + "\n\n" + table
               + "---\n\nNotes."
        << "the limits of a log fit on one line";
}

void tst_SheetComposer::logRejects()
{
    QFETCH(QString, markup);
    QFETCH(QString, problem);
    QStringList errors;
    // The composed document is discarded, and only the reported errors are checked.
    SheetComposer::compose(MarkupParser::parse(markup), Layout::Log, &errors);
    QVERIFY2(errors.join(QLatin1Char('\n')).contains(problem),
             qPrintable(errors.join(QLatin1Char('\n'))));
}

void tst_SheetComposer::formFillsTheRestOfItsPage()
{
    // A form: its checklist, then a table of checks that takes the rest of the page.
    QString markup = QStringLiteral("# Kit Checklist\n\n| Item | Present |\n");
    for (int i = 0; i < 10; ++i)
        markup += QStringLiteral("| Item %1 | |\n").arg(i);
    // The second table's fill row makes it the last block and the one that grows to the page
    // bottom.
    markup += QStringLiteral("\n## Checks\n\n| Date | Checked by |\n| | |\n| ... |\n");
    QStringList errors;
    const PrintedDocument printed =
        SheetComposer::compose(MarkupParser::parse(markup), Layout::Form, &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(printed.page.orientation(), QPageLayout::Portrait);
    const QString facility = printed.content.blocks.at(1).plainText();
    QVERIFY(facility.startsWith(QStringLiteral("Facility: ")));
    // A form's facility line has no "Week of" field, unlike a log's.
    QVERIFY(!facility.contains(QStringLiteral("Week of")));
    QCOMPARE(printed.content.blocks.last().kind, Kind::Table);
    QCOMPARE(printed.content.blocks.at(2).rows.size(), 11); // the checklist keeps its rows
    Measured measured(printed);
    const QList<QTextTable *> tables = measured.sheet->tables();
    // The form stays on one page with more than ten rows in its last table. One more row moves
    // that table's end to page index 1.
    QCOMPARE(measured.sheet->pageCount(), 1);
    QVERIFY(tables.last()->rows() > 10);
    measured.sheet->appendWritingRows(tables.last(), 1);
    QCOMPARE(measured.sheet->endPage(tables.last()), 1);
}

void tst_SheetComposer::guideIsPrintedAsWritten()
{
    const MarkupDocument source = MarkupParser::parse(QString::fromUtf8(kLog));
    QStringList errors;
    const PrintedDocument printed = SheetComposer::compose(source, Layout::Guide, &errors);
    QVERIFY(errors.isEmpty());
    // A guide is not reshaped: the block kinds are unchanged and the fill table keeps only its
    // header and its one empty row.
    QCOMPARE(kinds(printed.content), kinds(source));
    QCOMPARE(firstTable(printed.content).rows.size(), 2);
    QCOMPARE(printed.page.margins(QPageLayout::Millimeter), QMarginsF(18, 18, 18, 18));
}

void tst_SheetComposer::orientation_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("orientation");
    QTest::newRow("six columns") << 6 << int(QPageLayout::Portrait);
    QTest::newRow("seven columns") << 7 << int(QPageLayout::Landscape);
}

void tst_SheetComposer::orientation()
{
    QFETCH(int, columns);
    QFETCH(int, orientation);
    // Two identical rows of the given width. Six columns give portrait and seven give landscape,
    // and every layout must agree on that.
    const QString row = QStringLiteral("| a ").repeated(columns) + QLatin1Char('|');
    const MarkupDocument doc = MarkupParser::parse(row + QLatin1Char('\n') + row);
    for (Layout layout : {Layout::Guide, Layout::Log, Layout::Form})
        QCOMPARE(int(SheetComposer::pageFor(doc, layout).orientation()), orientation);
}

void tst_SheetComposer::rtfKeepsTheRows()
{
    QStringList errors;
    const PrintedDocument printed =
        SheetComposer::compose(MarkupParser::parse(QString::fromUtf8(kLog)), Layout::Log, &errors);
    const kit::RtfDocument rtf = MarkupRtf::toDocument(printed);
    const kit::RtfTable *record = nullptr;
    for (const kit::RtfBlock &block : rtf.blocks) {
        if (const auto *table = std::get_if<kit::RtfTable>(&block)) {
            record = table;
            break;
        }
    }
    QVERIFY(record);
    // Every composed row, the expanded writing rows included, becomes one RTF row.
    QCOMPARE(record->rows.size(), firstTable(printed.content).rows.size());
    // The table spans the 10 inches between the margins of a landscape page, in the markup's
    // proportions, and its empty rows are as tall as in the PDF but for a point of slack.
    const kit::RtfTableRow &row = record->rows.last();
    // Right boundaries are cumulative twips, with 14400 being 10 inches times 1440. The weights
    // 3,3,6,3,3,3,2 total 23, so cell 0 ends at 3/23 and cell 2 ends at (3+3+6)/23 = 12/23.
    // Integer division makes these 1878 and 7513.
    QCOMPARE(row.cells.last().rightBoundary, 14400);
    QCOMPARE(row.cells.at(0).rightBoundary, 14400 * 3 / 23);
    QCOMPARE(row.cells.at(2).rightBoundary, 14400 * 12 / 23);
    for (const kit::RtfTableCell &cell : row.cells)
        QCOMPARE(cell.paragraphs.first().format.lineSpacing,
                 -int((SheetDocument::kWritingRowPoints - 1) * 20));
    // The header row keeps the default spacing, 0, so only empty writing rows are fixed in height.
    QCOMPARE(record->rows.first().cells.first().paragraphs.first().format.lineSpacing, 0);
}

void tst_SheetComposer::rtfKeepsThePage()
{
    QStringList errors;
    const MarkupDocument source = MarkupParser::parse(QString::fromUtf8(kLog));
    const kit::RtfDocument log =
        MarkupRtf::toDocument(SheetComposer::compose(source, Layout::Log, &errors));
    QVERIFY(log.page.has_value());
    QCOMPARE(log.page->width, 15840); // 11 x 8.5 inches, lying on its long side
    QCOMPARE(log.page->height, 12240);
    QVERIFY(log.page->landscape);
    // 720 twips is the half-inch log margin on every side.
    for (int margin : {log.page->marginLeft, log.page->marginRight, log.page->marginTop,
                       log.page->marginBottom})
        QCOMPARE(margin, 720);
    // The notes start on a page of their own, and only they.
    QStringList breaks;
    // Collects the text of every paragraph that starts a new page. Only the notes heading may be
    // among them.
    for (const kit::RtfBlock &block : log.blocks) {
        const auto *paragraph = std::get_if<kit::RtfParagraph>(&block);
        if (paragraph && paragraph->format.pageBreakBefore)
            breaks << paragraph->text();
    }
    QCOMPARE(breaks, QStringList({QStringLiteral("Hand Log: instructions")}));

    // A page break before a table: an empty paragraph carries it.
    const kit::RtfDocument form = MarkupRtf::toDocument(SheetComposer::compose(
        MarkupParser::parse(QStringLiteral("# Form\n\nText.\n\n---\n\n| A | B |\n| | |\n")),
        Layout::Form, &errors));
    // The five blocks are the title, the added facility line, the text, an empty paragraph
    // carrying the break, and the table.
    QCOMPARE(form.blocks.size(), 5);
    const auto &breaker = std::get<kit::RtfParagraph>(form.blocks.at(3));
    QVERIFY(breaker.format.pageBreakBefore && breaker.runs.isEmpty());
    QVERIFY(std::holds_alternative<kit::RtfTable>(form.blocks.at(4)));

    // A guide's RTF takes the guide PDF's text area: the page margins and the 2 cm that the
    // print-out adds, with 11-point text.
    const kit::RtfDocument guide = MarkupRtf::toDocument(SheetComposer::compose(
        MarkupParser::parse(QStringLiteral("# Guide\n\nRead this.\n")), Layout::Guide, &errors));
    QVERIFY(guide.page.has_value() && !guide.page->landscape);
    QCOMPARE(guide.page->width, 12240);
    // 18 mm of margin plus the 2 cm print-out inset make 38 mm. That is 38/25.4 inches times 1440,
    // rounded to 2154 twips.
    QCOMPARE(guide.page->marginLeft, qRound(38 / 25.4 * 1440));
    // 22 half-points is 11-point text. Block 1 is "Read this." because a guide gets no added
    // lines.
    QCOMPARE(std::get<kit::RtfParagraph>(guide.blocks.at(1)).runs.first().format.halfPoints, 22);
    QVERIFY(errors.isEmpty());
}

QTEST_MAIN(tst_SheetComposer)
#include "tst_sheet_composer.moc"
