/*
 * Checks that the RTF writer and reader agree, and that refont behaves. A document is either built
 * by hand in builtModel or read from RTF bytes, then written and read back. The tests require the
 * re-read model to equal the source model, and a second write to give the same bytes. The escaping
 * rows pin the exact control words the writer emits for special characters, and require the output
 * to stay printable ASCII. The refont tests pass RTF or plain bytes through refont with a face and
 * a point size, and check that runs and paragraph marks take them, that the damaged flag is set
 * correctly and that accented text survives. The fuzz rows are every file in the fuzz folder under
 * RTF_TEST_DATA.
 */
#include "RtfReader.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace kit;

class tst_RtfWriter : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills a table that Qt Test runs its matching slot over, once per row.
    void escaping_data();
    void escaping();
    void builtModelReadsBack();
    void roundTrip_data();
    void roundTrip();
    void refontSetsEveryRunAndMark();
    void refontWithoutSizeKeepsSizes();
    void refontEmptyFace();
    void refontDamagedInput();
    void refontKeepsAccents_data();
    void refontKeepsAccents();
    void fuzzRegressions_data();
    void fuzzRegressions();
};

// Builds a document that reaches each feature the writer emits: character formats with foreground
// and background colours, alignment, spacing and indents, tab stops of all four kinds with
// leaders, two list styles at two levels each, a 2x3 table, a paragraph with only a mark format,
// and a picture run. refontSetsEveryRunAndMark calls it twice, so the expected model can start
// from a fresh copy.
static RtfDocument builtModel()
{
    // What the catalogue builder does: paragraphs and runs by hand, then the writer.
    RtfDocument doc;
    RtfCharFormat base;
    base.font = QStringLiteral("Arial");
    // Sizes are held in half points: 20 is 10 pt and is written as \fs20, which
    // builtModelReadsBack looks for.
    base.halfPoints = 20;
    RtfCharFormat bold = base;
    bold.bold = true;
    bold.color = RtfColor{0x12, 0x34, 0x56};
    RtfParagraph &title = doc.addParagraph(QStringLiteral("Hand washing"), bold);
    title.format.alignment = RtfAlignment::Center;
    title.format.spaceAfter = 120;
    RtfParagraph &body = doc.addParagraph(QStringLiteral("Wash for "), base);
    RtfCharFormat italic = base;
    italic.italic = true;
    italic.underline = true;
    italic.background = RtfColor{255, 255, 0};
    body.runs.append(RtfRun{italic, QStringLiteral("20 s\u00e9conds"), std::nullopt});
    body.format.leftIndent = 360;
    // The negative first-line indent hangs the first line left of the 360 left indent, like the
    // \fi-30 in the paragraphs round-trip row.
    body.format.firstLineIndent = -180;
    // Paired with lineMultiple, this mirrors \sl with \slmult1 in the paragraphs round-trip row.
    body.format.lineSpacing = 276;
    body.format.lineMultiple = true;
    // Each stop carries a position, a kind and a leader. The string checked in builtModelReadsBack
    // puts the kind and leader words before each \tx, and Left with no leader adds nothing.
    body.format.tabStops = {{1440, RtfTabKind::Left, RtfTabLeader::None},
                            {2880, RtfTabKind::Center, RtfTabLeader::Dots},
                            {4320, RtfTabKind::Right, RtfTabLeader::Hyphens},
                            {5760, RtfTabKind::Decimal, RtfTabLeader::None}};
    for (const RtfListStyle style : {RtfListStyle::Bullet, RtfListStyle::Decimal}) {
        for (int level = 0; level < 2; ++level) {
            RtfParagraph &item = doc.addParagraph(QStringLiteral("item"), base);
            item.format.listStyle = style;
            // A separate list id per style keeps the bullet items and the numbered items in two
            // lists.
            item.format.listId = style == RtfListStyle::Bullet ? 1 : 2;
            item.format.listLevel = level;
        }
    }
    RtfTable &table = doc.addTable();
    for (int r = 0; r < 2; ++r) {
        RtfTableRow row;
        for (int c = 0; c < 3; ++c) {
            RtfTableCell cell;
            // Cell boundaries grow by 2000 per column, giving 2000, 4000 and 6000, like \cellx
            // values.
            cell.rightBoundary = 2000 * (c + 1);
            RtfParagraph p;
            p.markFormat = base;
            if (c == 2)
                p.format.tabStops = {{900, RtfTabKind::Right, RtfTabLeader::Equals}};
            p.runs.append(RtfRun{base, QStringLiteral("r%1c%2").arg(r).arg(c), std::nullopt});
            cell.paragraphs.append(p);
            // The middle cell gets a second copy of the paragraph, so a cell with more than one
            // paragraph is covered.
            if (c == 1)
                cell.paragraphs.append(p);
            row.cells.append(cell);
        }
        table.rows.append(row);
    }
    // A paragraph with no runs and an 18 pt mark format checks that the mark format survives when
    // there is no text to carry it.
    RtfParagraph &empty = doc.addParagraph();
    empty.markFormat = base;
    empty.markFormat.halfPoints = 36;
    RtfParagraph &pic = doc.addParagraph({}, base);
    RtfRun picture;
    picture.format = base;
    // The payload contains a zero byte, so the length is passed explicitly; without it the
    // QByteArray would stop at that byte.
    picture.picture = RtfPicture{RtfPicture::Format::Png, QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10),
                                 1440, 720};
    pic.runs.append(picture);
    return doc;
}

void tst_RtfWriter::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    // A paragraph added without a format is written as \plain\f0\fs24: font 0 at 24 half points.
    QTest::newRow("ascii") << u"Plain text."_qs << QByteArray("{\\plain\\f0\\fs24 Plain text.}");
    QTest::newRow("braces and backslash")
        << u"{a}\\b"_qs << QByteArray("{\\plain\\f0\\fs24 \\{a\\}\\\\b}");
    QTest::newRow("latin-1") << u"\u00e9"_qs << QByteArray("{\\plain\\f0\\fs24 \\u233?}");
    QTest::newRow("above 32767 negative")
        << u"\uf0b7"_qs << QByteArray("{\\plain\\f0\\fs24 \\u-3913?}");
    QTest::newRow("beyond the basic plane")
        << u"\U0001F600"_qs << QByteArray("{\\plain\\f0\\fs24 \\u-10179?\\u-8704?}");
    QTest::newRow("tab and line") << u"a\tb\u2028c"_qs
                                  << QByteArray("{\\plain\\f0\\fs24 a\\tab b\\line c}");
    QTest::newRow("control character") << u"\u0001"_qs << QByteArray("{\\plain\\f0\\fs24 \\u1?}");
}

void tst_RtfWriter::escaping()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    RtfDocument doc;
    doc.addParagraph(text);
    const QByteArray out = RtfWriter::write(doc);
    QVERIFY2(out.contains(expected), out.constData());
    // Every output byte must be a newline or a printable ASCII character.
    for (const char c : out)
        QVERIFY(c == '\n' || (c >= 0x20 && c < 0x7f));
    // Reading the output back must give the same model, so escaping loses nothing.
    QCOMPARE(RtfReader::read(out).document, doc);
}

void tst_RtfWriter::builtModelReadsBack()
{
    const RtfDocument doc = builtModel();
    const QByteArray out = RtfWriter::write(doc);
    // The header declares code page 1252 and font 0 as the default.
    QVERIFY(out.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QVERIFY(out.contains("\\fs20"));        // half points
    QVERIFY(out.contains("\\tx1440\\tqc\\tldot\\tx2880\\tqr\\tlhyph\\tx4320\\tqdec\\tx5760"));
    const RtfReadResult back = RtfReader::read(out);
    // The writer's own output must never read as damaged.
    QVERIFY(!back.damaged);
    QCOMPARE(back.document.blocks.size(), doc.blocks.size());
    for (qsizetype i = 0; i < doc.blocks.size(); ++i)
        QVERIFY2(back.document.blocks[i] == doc.blocks[i], qPrintable(QString::number(i)));
    // Writing the re-read model must give the same bytes, so the writer's output is a fixed point.
    QCOMPARE(RtfWriter::write(back.document), out);
}

void tst_RtfWriter::roundTrip_data()
{
    QTest::addColumn<QByteArray>("input");
    // The header declares a second font with charset 204 and a colour table whose first entry is
    // empty, so \cf1 and \highlight1 both refer to the red entry.
    const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Cyr;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;}";
    QTest::newRow("formats") << head + "{\\b\\i\\ul\\strike\\cf1 a}{\\super b}{\\sub c}"
                                       "{\\highlight1\\fs40 d}\\par}";
    // The \' bytes under font f1 are read through that font's charset; the row only requires that
    // whatever text results survives the round trip.
    QTest::newRow("code page") << head + "\\f1 \\'cf\\'f0\\par}";
    QTest::newRow("paragraphs") << head + "\\qc\\li10\\ri20\\fi-30\\sb40\\sa50\\sl-300 a\\par"
                                          "\\pard\\qj\\sl360\\slmult1\\par\\pard\\fs8\\par}";
    QTest::newRow("tab stops")
        << head + "\\tqr\\tldot\\tx2880\\tx5760 a\\tab b\\tab c\\par b\\par"
                  "\\pard\\tqc\\tx100\\tqdec\\tlth\\tx200 d\\par\\pard e\\par"
                  "\\trowd\\cellx3000\\pard\\intbl\\tlul\\tx1000 f\\cell\\row}";
    QTest::newRow("old-style bullets")
        << head + "{\\*\\pn\\pnlvlblt}{\\pntext x}one\\par{\\pntext x}two\\par\\pard three\\par}";
    QTest::newRow("table") << head + "\\trowd\\cellx100\\cellx300\\intbl a\\cell b\\par c\\cell"
                                     "\\row\\pard after\\par}";
    // Cells that never reach \row must still be read into a model the writer can write.
    QTest::newRow("table without row end") << head + "\\intbl a\\cell b\\cell}";
    // Here the first read may be damaged, or may not be RTF at all, but the written and re-read
    // result must not be.
    QTest::newRow("damaged") << QByteArray("{\\rtf1 {\\b a\\par");
    QTest::newRow("plain text") << QByteArray("no rtf {at} all\\");
    // The last high surrogate has no low half after it.
    QTest::newRow("surrogates") << head + "\\u-10179?\\u-8704?x\\u-10179?\\par}";
}

void tst_RtfWriter::roundTrip()
{
    QFETCH(QByteArray, input);
    // The first model can come from any input. Only the model written from it and read back must
    // be undamaged, equal to it and stable on a second write.
    const RtfDocument first = RtfReader::read(input).document;
    const QByteArray written = RtfWriter::write(first);
    const RtfReadResult second = RtfReader::read(written);
    QVERIFY(!second.damaged);
    // Plain text is compared with QCOMPARE first, so a mismatch prints readable text before the
    // model comparison, which prints nothing useful.
    QCOMPARE(rtfPlainText(second.document), rtfPlainText(first));
    QVERIFY(second.document == first);
    QCOMPARE(RtfWriter::write(second.document), written);
}

void tst_RtfWriter::refontSetsEveryRunAndMark()
{
    const QByteArray in = RtfWriter::write(builtModel());
    bool damaged = true;
    // 14 points becomes 28 half points in every run and mark.
    const QByteArray out = refont(in, QStringLiteral("Times New Roman"), 14, &damaged);
    QVERIFY(!damaged);
    RtfDocument expected = builtModel();
    expected.forEachParagraph([](RtfParagraph &p) {
        p.markFormat.font = QStringLiteral("Times New Roman");
        p.markFormat.halfPoints = 28;
        for (RtfRun &run : p.runs) {
            run.format.font = QStringLiteral("Times New Roman");
            run.format.halfPoints = 28;
        }
    });
    QCOMPARE(RtfReader::read(out).document, expected);
    // The old face name must disappear from the whole output, font table included.
    QVERIFY(!out.contains("Arial"));
}

void tst_RtfWriter::refontWithoutSizeKeepsSizes()
{
    const QByteArray in =
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\fs20 small{\\fs48 big}\\par\\fs30\\par}";
    // An empty size leaves every size as stored: 20 and 48 for the runs, 30 for the second
    // paragraph's mark.
    const RtfDocument doc = RtfReader::read(refont(in, QStringLiteral("Courier"), {})).document;
    QCOMPARE(doc.blocks.size(), 2);
    const auto &first = std::get<RtfParagraph>(doc.blocks[0]);
    QCOMPARE(first.runs[0].format.halfPoints, 20);
    QCOMPARE(first.runs[1].format.halfPoints, 48);
    QCOMPARE(first.runs[1].format.font, u"Courier"_qs);
    QCOMPARE(std::get<RtfParagraph>(doc.blocks[1]).markFormat.halfPoints, 30);
}

void tst_RtfWriter::refontEmptyFace()
{
    const QByteArray in = "{\\rtf1{\\fonttbl{\\f0 Arial;}}x\\par}";
    // With an empty face and 10 pt, the font reads back empty, the size reads back as 20 half
    // points, and refonting the result again changes nothing.
    const QByteArray out = refont(in, QString(), 10);
    const RtfReadResult back = RtfReader::read(out);
    QVERIFY(!back.damaged);
    QCOMPARE(rtfPlainText(back.document), u"x\n"_qs);
    const auto &p = std::get<RtfParagraph>(back.document.blocks[0]);
    QCOMPARE(p.runs[0].format.font, QString());
    QCOMPARE(p.runs[0].format.halfPoints, 20);
    QCOMPARE(refont(out, QString(), 10), out);
}

void tst_RtfWriter::refontDamagedInput()
{
    bool damaged = false;
    // Truncated input sets the damaged flag, yet the output is still readable: the text is
    // recovered and ends in a paragraph break.
    const QByteArray out = refont("{\\rtf1 {\\b half", QStringLiteral("Arial"), 12, &damaged);
    QVERIFY(damaged);
    QCOMPARE(rtfPlainText(RtfReader::read(out).document), u"half\n"_qs);
}

void tst_RtfWriter::refontKeepsAccents_data()
{
    QTest::addColumn<QByteArray>("stored");
    // The same text arrives three ways: as bare bytes, as the same bytes inside an RTF header
    // declaring code page 1252, and as \' escapes. All three must give the text expected below.
    const QByteArray text = "caf\xc3\xa9 na\xc3\xafve \xe2\x82\xac" "5";
    QTest::newRow("plain text") << text;
    QTest::newRow("rtf with raw utf-8") << "{\\rtf1\\ansi\\ansicpg1252 " + text + "\\par}";
    QTest::newRow("rtf with escapes") << QByteArray("{\\rtf1\\ansi caf\\'e9 na\\'efve \\'80" "5}");
}

void tst_RtfWriter::refontKeepsAccents()
{
    // A facility save re-fonts every stored text; accented letters must come through.
    QFETCH(QByteArray, stored);
    bool damaged = true;
    const QByteArray out = refont(stored, QStringLiteral("Arial"), 11, &damaged);
    QVERIFY(!damaged);
    QCOMPARE(rtfPlainText(RtfReader::read(out).document), u"caf\u00e9 na\u00efve \u20ac5\n"_qs);
    // Refont must be idempotent on its own output.
    QCOMPARE(refont(out, QStringLiteral("Arial"), 11), out);
}

void tst_RtfWriter::fuzzRegressions_data()
{
    // Inputs on which the fuzzers once found a fault; they must meet the fuzzers' invariants.
    QTest::addColumn<QString>("file");
    // Each file in the fuzz folder becomes a row named after it. An empty folder fails in the data
    // function, before any row runs.
    const QDir dir(QStringLiteral(RTF_TEST_DATA "/fuzz"));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void tst_RtfWriter::fuzzRegressions()
{
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray input = f.readAll();
    const RtfReadResult first = RtfReader::read(input);
    const QByteArray written = RtfWriter::write(first.document);
    const RtfReadResult second = RtfReader::read(written);
    QVERIFY(!second.damaged);
    QVERIFY(second.document == first.document);
    QCOMPARE(RtfWriter::write(second.document), written);
    bool damaged = false;
    // The face name contains a semicolon, which ends a font table entry in RTF, so the writer's
    // escaping of font names is exercised too.
    const RtfReadResult refonted = RtfReader::read(refont(input, u"F;x"_qs, 9, &damaged));
    // Refont must report damage exactly when the reader reports it for the same input.
    QCOMPARE(damaged, first.damaged);
    QVERIFY(!refonted.damaged);
    QCOMPARE(rtfPlainText(refonted.document), rtfPlainText(first.document));
}

QTEST_APPLESS_MAIN(tst_RtfWriter)
#include "tst_rtfwriter.moc"
