/*
 * Tests the bridge between the RTF model and Qt's QTextDocument. rtfToDocument loads RTF into an
 * editor document, documentToRtf writes one back, and pageSetup and pageLayout convert page set-up
 * to and from QPageLayout. Most tests build a reference RtfDocument with RtfReader, pass the same
 * input through a QTextDocument, then read the written RTF again and compare blocks, lists and
 * page. Other tests build documents the way an editor does, through HTML, cursor edits and image
 * resources, and check what RTF comes out. The expected numbers rest on 1440 twips per inch and 96
 * document pixels per inch, which gives 15 twips per pixel and 20 twips per point.
 */
#include "RtfDocumentBuilder.h"
#include "RtfReader.h"
#include "RtfTextDocument.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using namespace kit;

// Qt Test fixture. Each private slot runs as its own test, and each slot ending in _data supplies
// the rows for the slot of the same name without that suffix.
class tst_RtfTextDocument : public QObject
{
    Q_OBJECT

private slots:
    void formatsReachTheDocument();
    void documentRoundTrip_data();
    void documentRoundTrip();
    void editorDocumentToRtf();
    void tabStopsThroughTheDocument();
    void pictureSurvives();
    void emptyAndDamagedInput();
    void pastedImageIsStoredAsPng();
    void libreOfficeFilesThroughTheEditor_data();
    void libreOfficeFilesThroughTheEditor();
    void mergedCellsInTheEditor();
    void editorListsHangTheirLabels();
    void pageSetupWithTheDocument();
    void pageLayouts_data();
    void pageLayouts();
    void transparentColoursWriteNone();
};

// Returns the character format in force at a zero-based character position.
// QTextCursor::charFormat gives the format of the character just before the cursor, so the cursor
// goes to position + 1. The const_cast is there because QTextCursor takes a non-const document,
// and this cursor only reads.
static QTextCharFormat charAt(const QTextDocument &doc, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Loads RTF with fonts, colours, scripts, indents, spacing and every kind of tab stop, then checks
// that each setting reaches the Qt formats in document units.
void tst_RtfTextDocument::formatsReachTheDocument()
{
    QTextDocument doc;
    QVERIFY(rtfToDocument("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;}"
                          "\\qc\\fs28{\\b B}{\\i\\f1 I}{\\cf1\\ul U}{\\super S}\\par"
                          "\\pard\\li1440\\ri720\\fi-360\\sb120\\sa240\\sl360\\slmult1"
                          "\\tqr\\tx2880\\tqc\\tx4320\\tqdec\\tx5760\\tx7200 x\\par}",
                          &doc));
    // The \super S group yields the character S, and the two \par controls give two blocks, so the
    // plain text is BIUS, a newline, then x.
    QCOMPARE(doc.toPlainText(), u"BIUS\nx"_qs);
    QCOMPARE(doc.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignHCenter);
    QVERIFY(charAt(doc, 0).fontWeight() >= QFont::Bold);
    // \fs28 counts half-points, so 28 / 2 = 14 pt.
    QCOMPARE(charAt(doc, 0).fontPointSize(), 14.0);
    QVERIFY(charAt(doc, 1).fontItalic());
    QCOMPARE(charAt(doc, 1).fontFamilies().toStringList().value(0), u"Courier New"_qs);
    QCOMPARE(charAt(doc, 2).foreground().color(), QColor(255, 0, 0));
    QVERIFY(charAt(doc, 2).fontUnderline());
    QCOMPARE(charAt(doc, 3).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    const QTextBlockFormat second = doc.lastBlock().blockFormat();
    // \li1440 is one inch, which is 96 document pixels. Likewise \ri720 gives 48, \fi-360 gives
    // -24, \sb120 gives 8 and \sa240 gives 16, always at 15 twips per pixel.
    QCOMPARE(second.leftMargin(), 96.0);
    QCOMPARE(second.rightMargin(), 48.0);
    QCOMPARE(second.textIndent(), -24.0);
    QCOMPARE(second.topMargin(), 8.0);
    QCOMPARE(second.bottomMargin(), 16.0);
    // \sl360 with \slmult1 is a multiple of single spacing (240 twips), so 360 / 240 = 150 percent
    // proportional height.
    QCOMPARE(second.lineHeight(), 150.0);
    QCOMPARE(second.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // Tab stops in document pixels, like the indents, from where the first line starts (one
    // inch less a quarter), as Qt counts them; the hanging first line stops at the left indent
    // first.
    const QList<QTextOption::Tab> tabs{{24, QTextOption::LeftTab},
                                       {120, QTextOption::RightTab},
                                       {216, QTextOption::CenterTab},
                                       {312, QTextOption::DelimiterTab, u'.'},
                                       {408, QTextOption::LeftTab}};
    // Worked positions: the first line starts at 1440 - 360 = 1080 twips. So \tx2880 lands at
    // (2880 - 1080) / 15 = 120 px, and \tx7200 lands at 408 px. The implicit stop at the left
    // indent lands at (1440 - 1080) / 15 = 24 px.
    QCOMPARE(second.tabPositions(), tabs);
    // The first paragraph set no stops, so none may leak in from the second paragraph's \tx
    // controls.
    QVERIFY(doc.firstBlock().blockFormat().tabPositions().isEmpty());
}

// Each row is one RTF input. The shared head declares two fonts and two colours, which the rows
// refer to by \f and \cf numbers.
void tst_RtfTextDocument::documentRoundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    // The colour table starts with an empty entry, so \cf1 is red and \highlight2 is green.
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";
    QTest::newRow("character formats")
        << head + "\\fs20{\\b\\i\\ul\\strike\\cf1 a}{\\super b}{\\sub c}{\\highlight2\\f1 d}"
                  "\\tab e\\line f\\u8364?\\par}";
    QTest::newRow("paragraph formats")
        << head + "\\qr\\li100\\ri200\\fi-100\\sb20\\sa40 a\\par\\pard\\qj\\sl-300\\slmult0 b"
                  "\\par\\pard\\sl300\\slmult0 c\\par\\pard\\fs44\\par}";
    QTest::newRow("tab stops")
        << head + "\\tqr\\tx2880\\tx5760 a\\tab b\\tab c\\par b\\par"
                  "\\pard\\tqc\\tx105\\tqdec\\tx210 d\\par\\pard e\\par"
                  "\\trowd\\cellx3000\\pard\\intbl\\tx1005 f\\cell\\row\\pard g\\par}";
    QTest::newRow("tab stops and indents")
        << head + "\\li720\\tx1440 c\\tab d\\par\\pard\\li1440\\fi-720\\tx2160 e\\tab f\\tab g"
                  "\\par\\pard\\li720\\fi-360\\tx720 h\\tab i\\par\\pard\\li1440\\fi-1080\\tx100"
                  "\\tx1440 j\\par\\pard\\fi360\\tqr\\tx4320 k\\tab l\\par}";
    QTest::newRow("lists")
        << head + "{\\*\\listtable{\\list{\\listlevel\\levelnfc23}{\\listlevel\\levelnfc0}"
                  "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                  "\\pard\\ls1\\li720 one\\par\\pard\\ls1\\ilvl1\\li1440 sub\\par"
                  "\\pard\\ls1\\li720 two\\par\\pard plain\\par}";
    QTest::newRow("table")
        << head + "before\\par\\trowd\\cellx1500\\cellx4500\\pard\\intbl{\\b a}\\cell b\\par "
                  "b2\\cell\\row\\trowd\\cellx1500\\cellx4500\\pard\\intbl c\\cell d\\cell\\row"
                  "\\pard after\\par}";
    QTest::newRow("table first and last")
        << head + "\\trowd\\cellx1500\\intbl a\\cell\\row\\pard\\par"
                  "\\trowd\\cellx1500\\intbl b\\cell\\row}";
    // The second row's \clvmrg cell continues the tall cell above it, and the row has one more
    // \cellx boundary than the first row.
    QTest::newRow("merged cells")
        << head + "\\trowd\\trleft-108\\clvmgf\\cellx1500\\cellx4500\\intbl tall\\cell b\\cell"
                  "\\row\\trowd\\trleft-108\\clvmrg\\cellx1500\\cellx3000\\cellx4500\\intbl\\cell"
                  " c\\cell d\\cell\\row\\pard after\\par}";
    // \itap2 marks paragraphs at nesting depth two. The nested row ends at \nestrow inside
    // \nesttableprops, before the outer \cell closes.
    QTest::newRow("nested tables")
        << head + "\\trowd\\cellx3000\\cellx5000\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
                  "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\pard\\intbl after"
                  "\\cell\\pard\\intbl\\itap2 z\\nestcell{\\*\\nesttableprops\\trowd\\cellx900"
                  "\\nestrow}\\pard\\intbl\\cell\\row\\pard\\par}";
    QTest::newRow("cell borders")
        << head + "\\trowd\\clbrdrb\\brdrs\\brdrw30\\cellx1500\\clbrdrt\\brdrhair\\clbrdrl"
                  "\\brdrs\\brdrw20\\cellx3000\\intbl a\\cell b\\cell\\row"
                  "\\trowd\\cellx1500\\cellx3000\\intbl c\\cell d\\cell\\row}";
    QTest::newRow("list labels")
        << head + "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat5"
                  "{\\leveltext\\'03(\\'00);}}{\\listlevel\\levelnfc23{\\leveltext\\'01\\u10003 ?;}"
                  "\\f1}{\\listlevel\\levelnfc2{\\leveltext\\'04\\'00.\\'02.;}}\\listid1}}"
                  "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                  "\\pard\\ls1\\li720\\fi-360 five\\par\\pard\\ls1\\ilvl1\\li360\\fi0 tick\\par"
                  "\\pard\\ls1\\ilvl2\\li2000\\fi-500 deep\\par}";
    QTest::newRow("links, capitals, page breaks")
        << head + "{\\field{\\*\\fldinst HYPERLINK \"https://x.org/\"}{\\fldrslt {\\ul link}}}"
                  "{\\scaps small}{\\caps all}\\page next\\par}";
    // Paper size is A4 turned sideways, given in twips, with left/right and top/bottom margins
    // that differ.
    QTest::newRow("page set-up")
        << head + "\\paperw16838\\paperh11906\\margl567\\margr567\\margt850\\margb850"
                  "\\landscape x\\par}";
}

// Reads the input straight into a reference model. It then sends the same input through a
// QTextDocument and back to RTF, and requires the reread output to match the model in text, each
// block, lists and page set-up.
void tst_RtfTextDocument::documentRoundTrip()
{
    QFETCH(QByteArray, input);
    const RtfDocument model = RtfReader::read(input).document;
    QTextDocument doc;
    rtfToDocument(input, &doc);
    const QByteArray out = documentToRtf(doc);
    const RtfReadResult back = RtfReader::read(out);
    // The writer's output must parse without damage even when the input used controls that the
    // editor document cannot show directly.
    QVERIFY(!back.damaged);
    QCOMPARE(rtfPlainText(back.document), rtfPlainText(model));
    // Block counts are compared first, so the index loop below can use model.blocks[i] and
    // back.document.blocks[i] without going out of range.
    QCOMPARE(back.document.blocks.size(), model.blocks.size());
    for (qsizetype i = 0; i < model.blocks.size(); ++i) {
        if (back.document.blocks[i] != model.blocks[i]) {
            RtfDocument expected;
            expected.blocks = {model.blocks[i]};
            RtfDocument found;
            found.blocks = {back.document.blocks[i]};
            // When a block differs, each side is written alone as a one-block RTF document. The
            // warning then shows readable RTF rather than raw structure dumps.
            qWarning() << "block" << i << "differs:" << RtfWriter::write(expected)
                       << RtfWriter::write(found);
            QFAIL("block differs");
        }
    }
    QCOMPARE(back.document.lists, model.lists);
    QCOMPARE(back.document.page, model.page);
    QTextDocument again;
    rtfToDocument(out, &again);
    // Loading the written RTF and writing it again must give identical bytes, so a second pass
    // through the editor changes nothing.
    QCOMPARE(documentToRtf(again), out);
}

// Builds a document the way an editor does, through HTML, and checks the RTF that documentToRtf
// writes for it.
void tst_RtfTextDocument::editorDocumentToRtf()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    doc.setHtml(QStringLiteral(
        "<p align=center><b>Title</b> <span style='color:#0000ff'>blue</span></p>"
        "<ul><li>first</li><li>second</li></ul><ol><li>one</li></ol>"
        "<table border=1><tr><td>a</td><td>b</td></tr></table><p><i>end</i> caf\u00e9</p>"));
    const QByteArray rtf = documentToRtf(doc);
    const RtfReadResult back = RtfReader::read(rtf);
    QVERIFY(!back.damaged);
    // rtfPlainText renders list labels with four spaces per level and joins table cells with tabs.
    // That is why the bullets and the number show indented, and the table reads as a, tab, b.
    QCOMPARE(rtfPlainText(back.document),
             u"Title blue\n    \u2022 first\n    \u2022 second\n    1. one\na\tb\n"
             "end caf\u00e9\n"_qs);
    const auto &blocks = back.document.blocks;
    const auto &title = std::get<RtfParagraph>(blocks[0]);
    QCOMPARE(title.format.alignment, RtfAlignment::Center);
    QVERIFY(title.runs[0].format.bold);
    // The 11 pt default font is written as \fs22, in half-points.
    QCOMPARE(title.runs[0].format.halfPoints, 22);
    QCOMPARE(title.runs[0].format.font, u"Arial"_qs);
    QCOMPARE(title.runs.last().format.color, std::optional(RtfColor{0, 0, 255}));
    QCOMPARE(std::get<RtfParagraph>(blocks[1]).format.listStyle, RtfListStyle::Bullet);
    QCOMPARE(std::get<RtfParagraph>(blocks[3]).format.listStyle, RtfListStyle::Decimal);
    // The bulleted and numbered HTML lists are separate QTextLists, so they must keep separate RTF
    // list ids.
    QVERIFY(std::get<RtfParagraph>(blocks[1]).format.listId
            != std::get<RtfParagraph>(blocks[3]).format.listId);
    // Block order follows the HTML: the title, the two bullets, the numbered item, the table, then
    // the closing paragraph, so index 4 is the table.
    QVERIFY(std::holds_alternative<RtfTable>(blocks[4]));
    QVERIFY(std::get<RtfParagraph>(blocks[5]).runs[0].format.italic);
}

void tst_RtfTextDocument::tabStopsThroughTheDocument()
{
    // Stops as the editor's ruler and tab dialog set them, in document pixels.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(u"Item\tQty\tPrice"_qs);
    QTextBlockFormat format;
    // Positions are in document pixels. 72, 200 and 300 px are 1080, 3000 and 4500 twips. 400.5 px
    // is 6007.5 twips, which rounds to the 6008 checked below.
    const QList<QTextOption::Tab> tabs{{72, QTextOption::LeftTab},
                                       {200, QTextOption::CenterTab},
                                       {300, QTextOption::RightTab},
                                       {400.5, QTextOption::DelimiterTab, u','}};
    format.setTabPositions(tabs);
    cursor.mergeBlockFormat(format);
    // The new block is given an empty format so it does not inherit the stops. That gives a second
    // paragraph the test can check has none.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(u"no stops"_qs);
    const QByteArray rtf = documentToRtf(doc);
    // The first stop is a left tab and needs no type control. The delimiter stop is written as
    // \tqdec, which carries no delimiter character.
    QVERIFY2(rtf.contains("\\tx1080\\tqc\\tx3000\\tqr\\tx4500\\tqdec\\tx6008"), rtf.constData());
    QTextDocument back;
    QVERIFY(rtfToDocument(rtf, &back));
    QCOMPARE(back.blockCount(), 2);
    const QList<QTextOption::Tab> expected{{72, QTextOption::LeftTab},
                                           {200, QTextOption::CenterTab},
                                           {300, QTextOption::RightTab},
                                           {400.5333333333333, QTextOption::DelimiterTab, u'.'}};
    const QList<QTextOption::Tab> read = back.firstBlock().blockFormat().tabPositions();
    QCOMPARE(read.size(), expected.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        QCOMPARE(read[i].type, expected[i].type);
        QCOMPARE(read[i].delimiter, expected[i].delimiter);
        // A tolerance is used because the position comes from dividing twips by 15 and is not
        // exact in floating point.
        QVERIFY(qAbs(read[i].position - expected[i].position) < 1e-9);
    }
    QVERIFY(back.lastBlock().blockFormat().tabPositions().isEmpty());
    // The rounded positions are now whole twips, so writing the reloaded document reproduces the
    // same bytes.
    QCOMPARE(documentToRtf(back), rtf);

    // No more stops are stored than are read back.
    QList<QTextOption::Tab> many;
    // Five more stops than the reader accepts. The cursor still sits in the last block, so they
    // are merged into that block's format.
    for (int i = 1; i <= RtfReader::maxTabStops + 5; ++i)
        many.append(QTextOption::Tab(i * 10, QTextOption::LeftTab));
    format.setTabPositions(many);
    cursor.mergeBlockFormat(format);
    const RtfReadResult capped = RtfReader::read(documentToRtf(doc));
    QVERIFY(!capped.damaged);
    // The writer drops the surplus, so the output neither exceeds the reader's limit nor gets
    // flagged as damaged.
    QCOMPARE(std::get<RtfParagraph>(capped.document.blocks.last()).format.tabStops.size(),
             RtfReader::maxTabStops);
}

void tst_RtfTextDocument::pictureSurvives()
{
    // Encodes a small solid image to PNG in memory, giving bytes that can be compared exactly
    // after the trip.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    RtfDocument model;
    RtfParagraph &p = model.addParagraph(QStringLiteral("pic: "));
    RtfRun run;
    // Size is given in twips: 600 x 450 is 40 x 30 document pixels at 15 twips per pixel.
    run.picture = RtfPicture{RtfPicture::Format::Png, png, 600, 450};
    p.runs.append(run);
    QTextDocument doc;
    QVERIFY(rtfToDocument(RtfWriter::write(model), &doc));
    const RtfDocument back = RtfReader::read(documentToRtf(doc)).document;
    const auto &runs = std::get<RtfParagraph>(back.blocks[0]).runs;
    // The paragraph holds the "pic: " text run and then the picture run, so the picture must come
    // back as the second run.
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs[1].picture);
    QCOMPARE(runs[1].picture->data, png);
    QCOMPARE(runs[1].picture->widthTwips, 600);
    QCOMPARE(runs[1].picture->heightTwips, 450);
}

// Checks how loading handles empty and broken input, and what writing an empty document gives.
void tst_RtfTextDocument::emptyAndDamagedInput()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("old"));
    // Empty input counts as success and replaces the old text with nothing.
    QVERIFY(rtfToDocument(QByteArray(), &doc));
    QVERIFY(doc.isEmpty());
    // An unclosed group reports failure, but the text read before the break is still loaded into
    // the document.
    QVERIFY(!rtfToDocument("{\\rtf1 {\\b broken", &doc));
    QCOMPARE(doc.toPlainText(), u"broken"_qs);
    const RtfDocument back = RtfReader::read(documentToRtf(QTextDocument())).document;
    // An empty QTextDocument still has one block, so it is written as one empty paragraph and
    // reads back as a single newline.
    QCOMPARE(rtfPlainText(back), u"\n"_qs);
}

void tst_RtfTextDocument::pastedImageIsStoredAsPng()
{
    // An editor holds pasted pictures as QImage resources, without encoded bytes.
    QTextDocument doc;
    QImage image(10, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    // The image lives only as a document resource under the name "pasted". The image format below
    // refers to it by that name, so the writer must encode the pixels itself.
    doc.addResource(QTextDocument::ImageResource, QUrl(u"pasted"_qs), image);
    QTextCursor cursor(&doc);
    cursor.insertText(u"x"_qs);
    QTextImageFormat format;
    format.setName(u"pasted"_qs);
    cursor.insertImage(format);
    const RtfDocument back = RtfReader::read(documentToRtf(doc)).document;
    const auto &runs = std::get<RtfParagraph>(back.blocks.at(0)).runs;
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs[1].picture);
    QCOMPARE(runs[1].picture->format, RtfPicture::Format::Png);
    QCOMPARE(QImage::fromData(runs[1].picture->data).size(), QSize(10, 4));
    // 10 x 4 document pixels at 15 twips each gives 150 x 60 twips.
    QCOMPARE(runs[1].picture->widthTwips, 150);
    QCOMPARE(runs[1].picture->heightTwips, 60);
}

// Each row names a sample file in RTF_TEST_DATA and gives how many top-level tables, list
// paragraphs and images the editor document should hold.
void tst_RtfTextDocument::libreOfficeFilesThroughTheEditor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tables");
    QTest::addColumn<int>("listItems");
    QTest::addColumn<int>("images");
    QTest::newRow("formats") << u"lo-formats.rtf"_qs << 0 << 0 << 0;
    QTest::newRow("table") << u"lo-table.rtf"_qs << 1 << 0 << 0;
    QTest::newRow("lists") << u"lo-lists.rtf"_qs << 0 << 7 << 0;
    QTest::newRow("picture") << u"lo-picture.rtf"_qs << 0 << 0 << 1;
    QTest::newRow("list levels") << u"lo-levels.rtf"_qs << 0 << 12 << 0;
    QTest::newRow("bullets and numbering") << u"lo-bullets.rtf"_qs << 0 << 12 << 0;
    QTest::newRow("merged cells") << u"lo-merged.rtf"_qs << 3 << 0 << 0;
    QTest::newRow("page") << u"lo-page.rtf"_qs << 0 << 0 << 0;
}

void tst_RtfTextDocument::libreOfficeFilesThroughTheEditor()
{
    // What an editor shows of a stored text, and stores again untouched, keeps text and form.
    QFETCH(QString, name);
    QFETCH(int, tables);
    QFETCH(int, listItems);
    QFETCH(int, images);
    QFile file(QStringLiteral(RTF_TEST_DATA "/") + name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    QTextDocument doc;
    QVERIFY(rtfToDocument(rtf, &doc));
    int foundTables = 0;
    // Only direct children of the root frame are counted, so a table nested inside a cell does not
    // raise the count.
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        foundTables += qobject_cast<QTextTable *>(frame) ? 1 : 0;
    QCOMPARE(foundTables, tables);
    int foundItems = 0;
    int foundImages = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        foundItems += b.textList() ? 1 : 0;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isImageFormat()) {
                ++foundImages;
                // An image counts only if its name resolves to a loaded resource, so the editor
                // can actually display it.
                QVERIFY(!doc.resource(QTextDocument::ImageResource,
                                      QUrl(f.toImageFormat().name())).isNull());
            }
        }
    }
    QCOMPARE(foundItems, listItems);
    QCOMPARE(foundImages, images);
    const RtfDocument original = RtfReader::read(rtf).document;
    const RtfDocument stored = RtfReader::read(documentToRtf(doc)).document;
    QCOMPARE(rtfPlainText(stored), rtfPlainText(original));
    // Writing the untouched editor document must reproduce the file's model block for block, not
    // just its text.
    QCOMPARE(stored.blocks, original.blocks);
    QCOMPARE(stored.lists, original.lists);
    QCOMPARE(stored.page, original.page);
}

// Inspects how the merged-cells sample maps onto QTextTable structure.
void tst_RtfTextDocument::mergedCellsInTheEditor()
{
    QFile file(QStringLiteral(RTF_TEST_DATA "/lo-merged.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QTextDocument doc;
    QVERIFY(rtfToDocument(file.readAll(), &doc));
    QList<QTextTable *> tables;
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.append(table);
    }
    QCOMPARE(tables.size(), 3);
    // Cells merged across and down are QTextTable's spans, not cells shifted along the row.
    QTextTable *log = tables[0];
    QCOMPARE(log->columns(), 3);
    // The first row's leading cell spans two columns, so the next real cell is column 2.
    QCOMPARE(log->cellAt(0, 0).columnSpan(), 2);
    QCOMPARE(log->cellAt(0, 2).firstCursorPosition().block().text(), u"Checks"_qs);
    QCOMPARE(log->cellAt(1, 0).rowSpan(), 2);
    // The cell at (1,0) spans two rows, so the text of row 2 begins in column 1.
    QCOMPARE(log->cellAt(2, 1).firstCursorPosition().block().text(), u"Batch 2"_qs);
    // The table inside a cell stays a table.
    const QTextTableCell checks = log->cellAt(1, 2);
    QTextTable *inner = nullptr;
    // Walks the cell's contents and keeps the first frame that is a QTextTable, ignoring later
    // ones.
    for (auto it = checks.begin(); !it.atEnd(); ++it)
        inner = inner ? inner : qobject_cast<QTextTable *>(it.currentFrame());
    QVERIFY(inner);
    QCOMPARE(inner->rows(), 2);
    QCOMPARE(inner->cellAt(1, 1).firstCursorPosition().block().text(), u"41 \u00b0F"_qs);
    // No grid for the tables that had none: a line under the header at most.
    for (QTextTable *table : {tables[1], tables[2]}) {
        QCOMPARE(table->format().border(), 0.0);
        const QTextTableCellFormat body =
            table->cellAt(table->rows() - 1, 0).format().toTableCellFormat();
        // The last row's first cell has no bottom border, so no grid is drawn under the body.
        QCOMPARE(body.bottomBorderStyle(), QTextFrameFormat::BorderStyle_None);
    }
    const QTextTableCellFormat header = tables[2]->cellAt(0, 1).format().toTableCellFormat();
    // The third table's header cell keeps a solid line underneath it but no line on top.
    QCOMPARE(header.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(header.topBorderStyle(), QTextFrameFormat::BorderStyle_None);
}

// Builds lists through cursor calls the way an editor does, then checks the indents, labels and
// list ids that come back from RTF.
void tst_RtfTextDocument::editorListsHangTheirLabels()
{
    // Lists as the editor makes them: under a line with tab stops (the new block takes them
    // over), and a bulleted list inside a numbered one.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat tabs;
    tabs.setTabPositions({QTextOption::Tab(288, QTextOption::LeftTab)});
    cursor.setBlockFormat(tabs);
    cursor.insertText(u"Item\tQty"_qs);
    // insertBlock() without a format copies the current block format, so the "bullet" paragraph
    // takes over the 288 px stop.
    cursor.insertBlock();
    cursor.insertText(u"bullet"_qs);
    cursor.createList(QTextListFormat::ListDisc);
    // An empty block format here stops "one" from inheriting the bullet list membership.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(u"one"_qs);
    cursor.createList(QTextListFormat::ListDecimal);
    cursor.insertBlock();
    cursor.insertText(u"sub"_qs);
    QTextListFormat sub;
    sub.setStyle(QTextListFormat::ListLowerAlpha);
    sub.setIndent(2);
    cursor.createList(sub);
    cursor.insertBlock();
    cursor.insertText(u"two"_qs);
    // The third block is "one". Adding the "two" block to its decimal list resumes the numbering
    // at 2 after the nested "sub" item.
    doc.firstBlock().next().next().textList()->add(cursor.block());
    cursor.insertBlock();
    cursor.insertText(u"dot"_qs);
    QTextListFormat dots;
    dots.setStyle(QTextListFormat::ListCircle);
    dots.setIndent(2);
    cursor.createList(dots);
    const RtfReadResult back = RtfReader::read(documentToRtf(doc));
    QVERIFY(!back.damaged);
    // The label hangs in front of the text, ahead of any tab stop of the paragraph.
    const RtfParagraphFormat bullet = std::get<RtfParagraph>(back.document.blocks[1]).format;
    QCOMPARE(bullet.leftIndent, 600);
    QCOMPARE(bullet.firstLineIndent, -RtfDocumentBuilder::listHang);
    // The inherited stop is kept as the one tab stop, and the hanging label must not need a stop
    // of its own in front of the text.
    QCOMPARE(bullet.tabStops.size(), 1);
    // "sub" and "dot" use list indent 2, so they show at the second level with eight leading
    // spaces.
    QCOMPARE(rtfPlainText(back.document),
             u"Item\tQty\n    \u2022 bullet\n    1. one\n        a. sub\n    2. two\n"
             "        \u25e6 dot\n"_qs);
    // The circles under "two" are a list of their own, not more letters of "sub"'s.
    const auto format = [&](int i) {
        return std::get<RtfParagraph>(back.document.blocks[i]).format;
    };
    QCOMPARE(format(5).listStyle, RtfListStyle::Bullet);
    QCOMPARE(format(5).listLevel, 1);
    // Blocks run: 0 tab line, 1 bullet, 2 one, 3 sub, 4 two, 5 dot. The circle list gets its own
    // id, while "sub" shares the id of the decimal list at a deeper level.
    QVERIFY(format(5).listId != format(3).listId);
    QCOMPARE(format(4).listId, format(2).listId);
    QCOMPARE(format(3).listId, format(2).listId);
}

// Checks that page set-up travels with the QTextDocument: read, kept through edits, overridable on
// write, and clearable.
void tst_RtfTextDocument::pageSetupWithTheDocument()
{
    RtfDocument model;
    model.addParagraph(u"log"_qs);
    // Letter paper turned to landscape, with all four margins at 720 twips, which is half an inch.
    RtfPageSetup landscape = RtfPageSetup::letter().turned();
    landscape.setMargins(720);
    model.page = landscape;
    QTextDocument doc;
    QVERIFY(rtfToDocument(RtfWriter::write(model), &doc));
    QCOMPARE(documentPageSetup(doc), std::optional(landscape));
    // Reading the page is part of reading the text: no step of its own to undo.
    const int steps = doc.availableUndoSteps();
    QTextDocument without;
    QVERIFY(rtfToDocument("{\\rtf1 log\\par}", &without));
    // Loading text with a page set-up must leave the same number of undo steps as loading text
    // without one.
    QCOMPARE(steps, without.availableUndoSteps());
    // Typing keeps it; the text written again carries it.
    QTextCursor(&doc).insertText(u"Cooling "_qs);
    QCOMPARE(RtfReader::read(documentToRtf(doc)).document.page, std::optional(landscape));
    // A page given when writing wins; the document's own stays.
    const RtfPageSetup a4 = RtfPageSetup::a4();
    // An explicit page given to documentToRtf is written instead of the stored one, without
    // replacing it in the document.
    QCOMPARE(RtfReader::read(documentToRtf(doc, a4)).document.page, std::optional(a4));
    QCOMPARE(documentPageSetup(doc), std::optional(landscape));
    // A text without a page set-up leaves none behind.
    QVERIFY(rtfToDocument("{\\rtf1 x\\par}", &doc));
    QCOMPARE(documentPageSetup(doc), std::nullopt);
    QVERIFY(!documentToRtf(doc).contains("\\paperw"));
    setDocumentPageSetup(&doc, a4);
    QCOMPARE(documentPageSetup(doc), std::optional(a4));
    setDocumentPageSetup(&doc, std::nullopt);
    QCOMPARE(documentPageSetup(doc), std::nullopt);
}

void tst_RtfTextDocument::pageLayouts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("Letter") << int(QPageSize::Letter) << false << 12240 << 15840;
    QTest::newRow("Letter landscape") << int(QPageSize::Letter) << true << 15840 << 12240;
    QTest::newRow("A4") << int(QPageSize::A4) << false << 11906 << 16838;
    QTest::newRow("A4 landscape") << int(QPageSize::A4) << true << 16838 << 11906;
    QTest::newRow("Legal") << int(QPageSize::Legal) << false << 12240 << 20160;
}

// Converts a QPageLayout to an RtfPageSetup and back, checking twip sizes and margins, and that
// the round trip is exact.
void tst_RtfTextDocument::pageLayouts()
{
    // Qt's page set-up dialog and printer speak QPageLayout.
    QFETCH(int, id);
    QFETCH(bool, landscape);
    QFETCH(int, width);
    QFETCH(int, height);
    const QPageLayout layout(QPageSize(QPageSize::PageSizeId(id)),
                             landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(36, 18, 72, 54), QPageLayout::Point);
    const RtfPageSetup page = pageSetup(layout);
    // Landscape swaps the reported width and height. For example, Letter is 12240 x 15840 twips
    // upright and 15840 x 12240 turned.
    QCOMPARE(page.width, width);
    QCOMPARE(page.height, height);
    QCOMPARE(page.landscape, landscape);
    QCOMPARE(page.marginLeft, 720);
    QCOMPARE(page.marginTop, 360);
    QCOMPARE(page.marginRight, 1440);
    QCOMPARE(page.marginBottom, 1080);
    const QPageLayout back = pageLayout(page);
    QCOMPARE(int(back.pageSize().id()), id);
    QCOMPARE(back.orientation(), layout.orientation());
    QCOMPARE(back.margins(QPageLayout::Point), layout.margins(QPageLayout::Point));
    // Converting the rebuilt layout again must give the identical page set-up, so no rounding
    // drift builds up.
    QCOMPARE(pageSetup(back), page);
}

void tst_RtfTextDocument::transparentColoursWriteNone()
{
    // LibreOffice's HTML gives every paragraph "background: transparent": pasted, its list
    // items and table cells must not come back black on black.
    QTextDocument doc;
    // The style sheet gives every paragraph, including those inside list items and table cells, a
    // transparent background.
    doc.setHtml(u"<html><head><style>p { background: transparent } "
                "td p { background: transparent }</style></head><body>"
                "<p>plain</p><ul><li><p>item</p></li></ul>"
                "<table><tr><td><p>cell</p></td></tr></table></body></html>"_qs);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    QTextCharFormat none;
    none.setBackground(Qt::NoBrush);
    // No brush and a fully transparent foreground must both be written as no colour at all.
    none.setForeground(QColor(0, 0, 0, 0));
    cursor.insertText(u"none"_qs, none);
    QTextCharFormat half;
    half.setBackground(QColor(255, 255, 0, 128));
    half.setForeground(QColor(200, 0, 0, 255));
    cursor.insertText(u"half"_qs, half);
    const QByteArray rtf = documentToRtf(doc);
    // No black colour table entry may appear, since transparent colours written as black would
    // turn the text black on black.
    QVERIFY2(!rtf.contains("\\red0\\green0\\blue0;"), rtf.constData());
    QHash<QString, RtfCharFormat> formats;
    // Collects each run's format keyed by its text. Every text here is unique, so no run
    // overwrites another's entry.
    RtfReader::read(rtf).document.forEachParagraph([&](const RtfParagraph &p) {
        for (const RtfRun &run : p.runs)
            formats.insert(run.text, run.format);
    });
    for (const QString &text : {u"plain"_qs, u"item"_qs, u"cell"_qs, u"none"_qs}) {
        QVERIFY2(formats.contains(text), qPrintable(text));
        QCOMPARE(formats[text].background, std::nullopt);
        QCOMPARE(formats[text].color, std::nullopt);
    }
    // A translucent colour is the one it shows on white paper.
    QCOMPARE(formats[u"half"_qs].background, std::optional(RtfColor{255, 255, 127}));
    QCOMPARE(formats[u"half"_qs].color, std::optional(RtfColor{200, 0, 0}));
}

// QTEST_MAIN supplies main(), and the moc include provides the meta-object code for the Q_OBJECT
// class defined in this .cpp file.
QTEST_MAIN(tst_RtfTextDocument)
#include "tst_rtftextdocument.moc"
