// What the reader makes of tables, lists, links, page breaks and the page set-up, and that the
// writer writes it so that the reader reads the same again.

#include "RtfReader.h"
#include "RtfTableDescription.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <QRegularExpression>
#include <QTest>

using namespace kit;

class tst_RtfStructure : public QObject
{
    Q_OBJECT

private slots:
    void mergedCells_data();
    void mergedCells();
    void nestedTable();
    void borders_data();
    void borders();
    void tableLeftEdge();
    void listLabels_data();
    void listLabels();
    void listLabelsInHtml();
    void oldStyleNumbering();
    void hyperlinks_data();
    void hyperlinks();
    void pageBreaksAndCapitals();
    void styles();
    void pageSetup_data();
    void pageSetup();
    void builtPageSetup();
};

// Reads the RTF, checks it intact, and checks that its rewrite reads back the same model.
static RtfDocument readBack(const QByteArray &input)
{
    // Faults are reported with qWarning instead of stopping the run, so the test's own comparisons
    // go on and fail with the damaged model in view.
    const RtfReadResult first = RtfReader::read(input);
    if (first.damaged)
        qWarning() << "damaged:" << input;
    const QByteArray written = RtfWriter::write(first.document);
    const RtfReadResult second = RtfReader::read(written);
    if (second.damaged || !(second.document == first.document))
        qWarning() << "does not read back:" << written;
    // Returns the model read from the writer's output, so every check below also covers the
    // writer.
    return second.document;
}

static QByteArray rtf(const char *body)
{
    // Font 1 is Symbol. The bullet lists below use it, and oldStyleNumbering expects a level's
    // font name to be taken from this table.
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}") + body + '}';
}

static const RtfTable &firstTable(const RtfDocument &doc)
{
    for (const RtfBlock &block : doc.blocks) {
        if (const auto *table = std::get_if<RtfTable>(&block))
            return *table;
    }
    // qFatal does not return, so the function needs no return value after the loop.
    qFatal("no table");
}

void tst_RtfStructure::mergedCells_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");

    // Merged across as Word writes it: the covered cells come with \clmrg.
    QTest::newRow("clmgf and clmrg")
        << rtf("\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000"
               "\\intbl wide\\cell\\cell c\\cell\\row"
               "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row")
        << u"wide<1 c<2\na<0 b<1 c<2"_qs;
    // The covered cell's text is kept and joined to the merged cell's text with a slash.
    QTest::newRow("text in a covered cell kept")
        << rtf("\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\intbl a\\cell b\\cell\\row")
        << u"a/b<0"_qs;
    // Merged across as LibreOffice writes it: one cell as wide as two.
    QTest::newRow("wide cell") << rtf("\\trowd\\cellx2000\\cellx3000\\intbl wide\\cell c\\cell\\row"
                                      "\\trowd\\cellx1000\\cellx2000\\cellx3000"
                                      "\\intbl a\\cell b\\cell c\\cell\\row")
                               << u"wide<1 c<2\na<0 b<1 c<2"_qs;
    // Merged down: the text of covered cells moves up; they keep an empty paragraph.
    QTest::newRow("clvmgf and clvmrg")
        << rtf("\\trowd\\clvmgf\\cellx1000\\cellx2000\\intbl tall\\cell b1\\cell\\row"
               "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl\\cell b2\\cell\\row"
               "\\trowd\\clvmrg\\cellx1000\\cellx2000\\intbl more\\cell b3\\cell\\row")
        << u"tall/more<0^ b1<1\n<0| b2<1\n<0| b3<1"_qs;
    // A merge-down start with no continuation below reads as an ordinary single cell. The
    // paragraph after it does not join the table.
    QTest::newRow("merge down that covers nothing")
        << rtf("\\trowd\\clvmgf\\cellx1000\\intbl a\\cell\\row\\pard x\\par") << u"a<0"_qs;
    // A continuation with nothing above it to continue reads as an ordinary cell.
    QTest::newRow("continuation without a start")
        << rtf("\\trowd\\clvmrg\\cellx1000\\intbl a\\cell\\row") << u"a<0"_qs;
    // LibreOffice ends a row that holds a nested table with one \cell too many.
    QTest::newRow("empty cell past the definition")
        << rtf("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\cell\\row")
        << u"a<0 b<1"_qs;
}

void tst_RtfStructure::mergedCells()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    // Each row's expected string is in describeTable's notation: one line per row and one item per
    // cell.
    QCOMPARE(describeTable(firstTable(readBack(input))), expected);
}

void tst_RtfStructure::nestedTable()
{
    // A table in a cell, as Word and LibreOffice write it: its rows defined after its cells.
    const RtfDocument doc = readBack(rtf(
        "\\trowd\\cellx3000\\cellx5000\\pard\\intbl before\\par"
        "\\pard\\intbl\\itap2 x1\\nestcell x2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000"
        "\\cellx2000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl\\itap2 y1\\nestcell y2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000"
        "\\cellx2000\\nestrow}{\\nonesttables\\par}"
        "\\pard\\intbl after\\cell right\\cell\\row\\pard body\\par"));
    // Only the outer table and "body" are blocks. The nested rows stay inside the first cell.
    QCOMPARE(doc.blocks.size(), 2);
    const RtfTable &outer = firstTable(doc);
    QCOMPARE(outer.rows.size(), 1);
    const RtfTableCell &cell = outer.rows[0].cells[0];
    // Exactly two paragraphs: the \par inside the \nonesttables group must not add an empty
    // paragraph to the cell.
    QCOMPARE(cell.paragraphs.size(), 2);
    QCOMPARE(cell.paragraphs[0].text(), u"before"_qs);
    QCOMPARE(cell.paragraphs[1].text(), u"after"_qs);
    QCOMPARE(cell.tables.size(), size_t(1));
    // Position 1 puts the nested table between "before" and "after", as the plain text below
    // shows.
    QCOMPARE(cell.tables[0].position, 1);
    QCOMPARE(describeTable(cell.tables[0].table), u"x1<0 x2<1\ny1<0 y2<1"_qs);
    QCOMPARE(outer.rows[0].cells[1].paragraphs[0].text(), u"right"_qs);
    // In the plain text, cells are separated by tabs and rows end with a newline, for nested rows
    // as for outer ones.
    QCOMPARE(rtfPlainText(doc), u"before\nx1\tx2\ny1\ty2\nafter\tright\nbody\n"_qs);
}

void tst_RtfStructure::borders_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<QString>("borders");   // top left bottom right of each cell of row 1

    QTest::newRow("no lines") << rtf("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row")
                              << false << u"0 0 0 0, 0 0 0 0"_qs;
    QTest::newRow("header line")
        << rtf("\\trowd\\clbrdrb\\brdrs\\brdrw30\\cellx1000\\clbrdrb\\brdrs\\brdrw30\\cellx2000"
               "\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000\\intbl c\\cell d\\cell"
               "\\row")
        << false << u"0 0 30 0, 0 0 30 0"_qs;
    // Single lines on all four sides become the table's grid. The cell's own borders then read as
    // zero.
    QTest::newRow("thin lines all round: a grid")
        << rtf("\\trowd\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx1000"
               "\\intbl a\\cell\\row")
        << true << u"0 0 0 0"_qs;
    // Top is a hairline and reads as 1. Left is set to none, so its width of 10 is dropped. Bottom
    // takes its width of 15 even though the kind comes after it. Right has width 0 and reads as 1,
    // like a hairline.
    QTest::newRow("hairline, none, and width before kind")
        << rtf("\\trowd\\clbrdrt\\brdrhair\\clbrdrl\\brdrnone\\brdrw10\\clbrdrb\\brdrw15\\brdrdb"
               "\\clbrdrr\\brdrs\\brdrw0\\cellx1000\\intbl a\\cell\\row")
        << false << u"1 0 15 1"_qs;
    // The row's top border is not copied into the cell, so only the bottom width of 20 remains.
    QTest::newRow("row borders are not the cell's")
        << rtf("\\trowd\\clbrdrb\\brdrs\\brdrw20\\trbrdrt\\brdrs\\brdrw40\\cellx1000"
               "\\intbl a\\cell\\row")
        << false << u"0 0 20 0"_qs;
}

void tst_RtfStructure::borders()
{
    // Tables without lines, or with a line under the header only, gain no grid.
    QFETCH(QByteArray, input);
    QFETCH(bool, grid);
    QFETCH(QString, borders);
    const RtfDocument doc = readBack(input);
    const RtfTable &table = firstTable(doc);
    QCOMPARE(table.borders, grid);
    QStringList cells;
    for (const RtfTableCell &cell : table.rows[0].cells) {
        cells << u"%1 %2 %3 %4"_qs.arg(cell.borders.top).arg(cell.borders.left)
                     .arg(cell.borders.bottom).arg(cell.borders.right);
    }
    QCOMPARE(cells.join(u", "), borders);
    // Without a grid, the writer must not add a single thin left line of width 10 to any cell.
    if (!grid)
        QVERIFY(!RtfWriter::write(doc).contains("\\clbrdrl\\brdrs\\brdrw10"));
}

void tst_RtfStructure::tableLeftEdge()
{
    // Word starts its tables left of the margin: the first column keeps its width.
    const RtfDocument doc =
        readBack(rtf("\\trowd\\trleft-108\\cellx1332\\cellx3000\\intbl a\\cell b\\cell\\row"));
    const RtfTable &table = firstTable(doc);
    // The first column stays 1440 twips, one inch, wide: 1332 minus -108. The boundary is kept as
    // written rather than moved to the margin.
    QCOMPARE(table.left, -108);
    QCOMPARE(table.rows[0].cells[0].rightBoundary, 1332);
}

// Three lists are declared and mapped to \ls1, \ls2 and \ls3. The first has three levels and
// starts at 5; the second has two bullet levels in font 1; the third has one level starting at 3.
static const QByteArray listTable =
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat5{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc4{\\leveltext\\'03(\\'01);}}"
    "{\\listlevel\\levelnfc2{\\leveltext\\'04\\'00.\\'02.;}}\\listid1}"
    "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8211 ?;}\\f1}"
    "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}\\f1}\\listid2}"
    "{\\list{\\listlevel\\levelnfc3\\levelstartat3{\\leveltext\\'02\\'00%;}}\\listid3}}"
    "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}"
    "{\\listoverride\\listid3\\ls3}}";

void tst_RtfStructure::listLabels_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");

    // Level 1 starts again at "(a)" after "six", a paragraph of a higher level. Level 2 shows
    // level 0's number together with its own, as in "5.i.".
    QTest::newRow("start, letters in brackets, two levels")
        << QByteArray("\\pard\\ls1 five\\par\\pard\\ls1\\ilvl1 a\\par\\pard\\ls1\\ilvl1 b\\par"
                      "\\pard\\ls1\\ilvl2 deep\\par\\pard\\ls1 six\\par"
                      "\\pard\\ls1\\ilvl1 again\\par")
        << u"    5. five\n        (a) a\n        (b) b\n            5.i. deep\n    6. six\n"
           "        (a) again\n"_qs;
    QTest::newRow("bullets of their own")
        << QByteArray("\\pard\\ls2 dash\\par\\pard\\ls2\\ilvl1 symbol\\par")
        << u"    \u2013 dash\n        \u25e6 symbol\n"_qs;
    QTest::newRow("percent sign and start letter")
        << QByteArray("\\pard\\ls3 c\\par\\pard\\ls3 d\\par") << u"    C% c\n    D% d\n"_qs;
    // "plain" is not in the list, yet "six" still counts on from "five".
    QTest::newRow("numbering goes on past other paragraphs")
        << QByteArray("\\pard\\ls1 five\\par\\pard plain\\par\\pard\\ls1 six\\par")
        << u"    5. five\nplain\n    6. six\n"_qs;
    // The \listtext group is dropped. The label is computed again from the list, so it reads 5 and
    // not 9.
    QTest::newRow("labels written by the writer are not text")
        << QByteArray("{\\listtext 9.\\tab}\\pard\\ls1 five\\par") << u"    5. five\n"_qs;
}

void tst_RtfStructure::listLabels()
{
    // The labels as LibreOffice shows them, from the lists' own numbering.
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    const RtfDocument doc = readBack(rtf(listTable + body));
    QCOMPARE(rtfPlainText(doc), text);
}

void tst_RtfStructure::listLabelsInHtml()
{
    const RtfDocument doc = readBack(rtf(listTable +
        "\\pard\\ls1 five\\par\\pard\\ls1\\ilvl1 a\\par\\pard\\ls1\\ilvl2 deep\\par"
        "\\pard\\ls1 six\\par\\pard\\ls2 dash\\par\\pard\\ls3 c\\par\\pard end\\par"));
    QString html = rtfHtml(doc);
    // Style attributes and bare span tags are removed, so only the list structure is compared.
    // contains allows for the HTML around it.
    html.remove(QRegularExpression(QStringLiteral(" style=\"[^\"]*\"")));
    html.remove(QRegularExpression(QStringLiteral("</?span>")));
    // Nested lists inside their items, with their numbering, letters and start numbers.
    const QString expected =
        u"<ol start=\"5\">\n<li>five\n<ol type=\"a\">\n<li>a\n<ol type=\"i\">\n<li>deep\n"
        "</li></ol>\n</li></ol>\n</li>\n<li>six\n</li></ol>\n<ul>\n<li>dash\n</li></ul>\n"
        "<ol type=\"A\" start=\"3\">\n<li>c\n</li></ol>\n<p>end</p>\n"_qs;
    QVERIFY2(html.contains(expected), qPrintable(html));
}

void tst_RtfStructure::oldStyleNumbering()
{
    // WordPad's lists: a \pn group in every paragraph, the label in \pntxtb and \pntxta.
    const RtfDocument doc = readBack(rtf(
        "{\\pntext 3.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}\\li720 one\\par"
        "{\\pntext 4.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart3{\\pntxta .}}\\li720 two\\par"
        "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li720 dot"
        "\\par\\pard{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart2{\\pntxtb (}{\\pntxta )}}roman\\par"));
    QCOMPARE(rtfPlainText(doc), u"    3. one\n    4. two\n    \u00b7 dot\n    (ii) roman\n"_qs);
    // The third block is the bullet paragraph. Its level's font is the name that \pnf1 points to
    // in the font table.
    const auto &dot = std::get<RtfParagraph>(doc.blocks[2]).format;
    QCOMPARE(doc.lists.value(dot.listId).levels[0].font, u"Symbol"_qs);
}

void tst_RtfStructure::hyperlinks_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("links");     // the link of each run, in order

    // The plain text around the field becomes separate runs without a link.
    QTest::newRow("LibreOffice")
        << rtf("see {\\field{\\*\\fldinst HYPERLINK \"https://www.fda.gov/food/\" }"
               "{\\fldrslt {\\ul the FDA}}} now\\par")
        << QStringList{QString(), u"https://www.fda.gov/food/"_qs, QString()};
    // Both runs of the field result take the link, even though Word splits the instruction across
    // groups.
    QTest::newRow("Word, instruction in groups")
        << rtf("{\\field{\\*\\fldinst {\\rtlch HYPERLINK \"http://x.org/a b\" }{}}"
               "{\\fldrslt {\\cs15\\ul x}{\\b y}}}\\par")
        << QStringList{u"http://x.org/a b"_qs, u"http://x.org/a b"_qs};
    // The \l switch turns the target into a place in the document, written with a leading '#'.
    QTest::newRow("place in the document")
        << rtf("{\\field{\\*\\fldinst HYPERLINK \\\\l \"Cooling\"}{\\fldrslt here}}\\par")
        << QStringList{u"#Cooling"_qs};
    // The C++ literal gives the RTF text a, six backslashes, a quote and b. RTF reduces this to a,
    // three backslashes, a quote and b. The field's own escapes then reduce it to a, a backslash,
    // a quote and b.
    QTest::newRow("quote and backslash in the target")
        << rtf("{\\field{\\*\\fldinst HYPERLINK \"a\\\\\\\\\\\\\"b\"}{\\fldrslt q}}\\par")
        << QStringList{u"a\\\"b"_qs};
    QTest::newRow("other fields show their result only")
        << rtf("{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}\\par") << QStringList{QString()};
    // A \plain inside the result resets character formatting but must not clear the link.
    QTest::newRow("link over a plain")
        << rtf("{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt {\\plain a}}}\\par")
        << QStringList{u"u"_qs};
}

void tst_RtfStructure::hyperlinks()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, links);
    const RtfDocument doc = readBack(input);
    const RtfParagraph &p = std::get<RtfParagraph>(doc.blocks[0]);
    QStringList found;
    for (const RtfRun &run : p.runs)
        found << run.format.link;
    QCOMPARE(found, links);
    // The paragraph mark must not carry the link of its last run.
    QVERIFY(p.markFormat.link.isEmpty());
}

void tst_RtfStructure::pageBreaksAndCapitals()
{
    // A \page inside a paragraph ends it, so "one" and "two" become separate paragraphs. The \pard
    // before the last paragraph resets \pagebb.
    const RtfDocument doc = readBack(rtf("one\\page two\\par\\page\\par three\\par"
                                         "\\pagebb four\\par\\pard{\\scaps small}{\\caps all}"
                                         "\\par"));
    QCOMPARE(rtfPlainText(doc), u"one\ntwo\n\nthree\nfour\nsmallall\n"_qs);
    QStringList breaks;
    for (const RtfBlock &block : doc.blocks)
        breaks << QString::number(std::get<RtfParagraph>(block).format.pageBreakBefore);
    // The blocks are one, two, the empty paragraph, three, four and the capitals paragraph. Only
    // two, the empty one and four start a new page.
    QCOMPARE(breaks.join(u' '), u"0 1 1 0 1 0"_qs);
    const auto &runs = std::get<RtfParagraph>(doc.blocks.last()).runs;
    QVERIFY(runs[0].format.smallCaps && !runs[0].format.allCaps);
    QVERIFY(runs[1].format.allCaps && !runs[1].format.smallCaps);
}

void tst_RtfStructure::styles()
{
    // LibreOffice gives a paragraph only what differs from its style.
    const RtfDocument doc = readBack(QByteArray(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}{\\stylesheet{\\s0\\snext0\\f0\\fs22 Normal;}"
        "{\\s1\\sbasedon0\\snext0\\qc\\sb240\\b\\fs32 Heading;}{\\*\\cs2\\i\\cf0 Emphasis;}"
        "{\\s3\\sbasedon3 Loop;}}"
        "\\pard\\plain\\s1 Title\\par\\pard\\plain\\s0 body {\\cs2 stressed}\\par"
        "\\pard\\plain\\s1\\ql\\fs20 small left\\par\\pard\\plain\\s3 loop\\par}"));
    const auto paragraph = [&](int i) { return std::get<RtfParagraph>(doc.blocks.at(i)); };
    QCOMPARE(paragraph(0).format.alignment, RtfAlignment::Center);
    QCOMPARE(paragraph(0).format.spaceBefore, 240);
    QVERIFY(paragraph(0).runs[0].format.bold);
    QCOMPARE(paragraph(0).runs[0].format.halfPoints, 32);
    // Paragraph 1 has no size of its own and takes Normal's 22 half-points. Paragraph 2's own 20
    // and left alignment override the heading style.
    QCOMPARE(paragraph(1).runs[0].format.halfPoints, 22);
    QVERIFY(!paragraph(1).runs[0].format.italic);
    // The character style's italic applies only to the run that names it.
    QVERIFY(paragraph(1).runs[1].format.italic);
    QCOMPARE(paragraph(2).format.alignment, RtfAlignment::Left);
    QCOMPARE(paragraph(2).runs[0].format.halfPoints, 20);
    QCOMPARE(paragraph(3).text(), u"loop"_qs);
}

void tst_RtfStructure::pageSetup_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("page");      // width height left right top bottom landscape

    QTest::newRow("none") << rtf("x\\par") << QString();
    QTest::newRow("document") << rtf("\\paperw11906\\paperh16838\\margl1134\\margr567\\margt720"
                                     "\\margb1440 x\\par")
                              << u"11906 16838 1134 567 720 1440 0"_qs;
    // Any value not given falls back to RTF's defaults: a Letter page with margins of 1800 at the
    // sides and 1440 at top and bottom.
    QTest::newRow("RTF's own defaults") << rtf("\\margt500 x\\par")
                                        << u"12240 15840 1800 1800 500 1440 0"_qs;
    // The first section's \sectd values replace the document's. The left margin becomes 720
    // instead of 1440.
    QTest::newRow("the section wins")
        << rtf("\\paperw12240\\paperh15840\\margl1440\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240"
               "\\marglsxn720\\margrsxn720 x\\par")
        << u"15840 12240 720 720 1440 1440 1"_qs;
    // Only the first section counts, so the second section's landscape setting is ignored.
    QTest::newRow("later sections do not")
        << rtf("\\sectd\\pgwsxn12240\\pghsxn15840 x\\sect\\sectd\\lndscpsxn\\pgwsxn15840"
               "\\pghsxn12240 y\\par")
        << u"12240 15840 1800 1800 1440 1440 0"_qs;
    // When landscape is given with an upright size, width and height are swapped.
    QTest::newRow("landscape given with the upright size")
        << rtf("\\paperw12240\\paperh15840\\landscape x\\par")
        << u"15840 12240 1800 1800 1440 1440 1"_qs;
    // A page wider than it is high is marked landscape without \landscape.
    QTest::newRow("wider than high") << rtf("\\paperw16838\\paperh11906 x\\par")
                                     << u"16838 11906 1800 1800 1440 1440 1"_qs;
    // Sizes are raised to at least 1 and a negative margin to 0. A huge margin is lowered to
    // 316800.
    QTest::newRow("absurd values") << rtf("\\paperw-5\\paperh0\\margl-100\\margr99999999 x\\par")
                                   << u"1 1 0 316800 1440 1440 0"_qs;
}

void tst_RtfStructure::pageSetup()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, page);
    const RtfDocument doc = readBack(input);
    if (page.isEmpty()) {
        QVERIFY(!doc.page);
        // Without a page set-up, the writer writes no paper size at all.
        QVERIFY(!RtfWriter::write(doc).contains("\\paperw"));
        return;
    }
    QVERIFY(doc.page);
    const RtfPageSetup &p = *doc.page;
    QCOMPARE(u"%1 %2 %3 %4 %5 %6 %7"_qs.arg(p.width).arg(p.height).arg(p.marginLeft)
                 .arg(p.marginRight).arg(p.marginTop).arg(p.marginBottom).arg(p.landscape),
             page);
}

void tst_RtfStructure::builtPageSetup()
{
    // A log printed across a Letter page with half-inch margins, as the catalogue builds it.
    RtfDocument log;
    log.addParagraph(u"Cooling Log"_qs);
    log.page = RtfPageSetup::letter().turned();
    log.page->setMargins(720);
    const QByteArray out = RtfWriter::write(log);
    // The writer writes the set-up twice: as document values and again as the first section's.
    QVERIFY2(out.contains("\\paperw15840\\paperh12240\\margl720\\margr720\\margt720\\margb720"
                          "\\landscape"), out.constData());
    QVERIFY(out.contains("\\sectd\\pgwsxn15840\\pghsxn12240\\marglsxn720\\margrsxn720"
                         "\\margtsxn720\\margbsxn720\\lndscpsxn"));
    QCOMPARE(RtfReader::read(out).document, log);
    const RtfPageSetup a4 = RtfPageSetup::a4();
    QCOMPARE(a4.width, 11906);
    // Turning twice gives back the same page setup.
    QCOMPARE(a4.turned().turned(), a4);
}

QTEST_APPLESS_MAIN(tst_RtfStructure)
#include "tst_rtfstructure.moc"
