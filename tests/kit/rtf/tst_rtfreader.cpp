/*
 * Tests RtfReader::read on whole inputs. It checks the text rtfPlainText gives, the character and
 * paragraph formats of the runs, tab stops, pictures, and the damaged flag, which is set when the
 * reader had to skip, repair or cut input. Most cases wrap a body in rtf(), which supplies fonts
 * that select code pages and a small colour table, so escapes and indexes in the body resolve
 * against known entries. The limits the reader exposes (maxDepth, maxTabStops, maxTableEntries)
 * are used to build inputs just inside and just past them. Several cases write the result with
 * RtfWriter and read it again to check the model survives the round trip.
 */
#include "RtfReader.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <QTest>

#include <array>

using namespace kit;

class tst_RtfReader : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void characterFormat();
    void groupScopedParagraphProperties();
    void paragraphFormat();
    void tabStops_data();
    void tabStops();
    void colourAndFontIndexesOutOfRange();
    void deepNesting();
    void hugeInputsStayBounded();
    void memoryCap_data();
    void memoryCap();
    void fontTableWithoutGroups();
    void plainText_data();
    void plainText();
    void pictures();
};

// Builds the document around a body. Fonts f1 to f5 select the code pages the tests below rely on:
// 1251, 1250, 1253, Shift-JIS and GBK, with f0 as the default. Colour entry 0 is empty, entry 1 is
// red and entry 2 is blue.
static QByteArray rtf(const char *body)
{
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                      "{\\f1\\fcharset204 Arial Cyr;}{\\f2\\fcharset238 Arial CE;}"
                      "{\\f3\\fcharset161 Arial Greek;}{\\f4\\fcharset128 MS Mincho;}"
                      "{\\f5\\fcharset134 SimSun;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}")
           + body + '}';
}

void tst_RtfReader::text_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    // damaged is the flag expected from the reader for each input, separate from the text, which
    // is still read as far as it goes.
    QTest::addColumn<bool>("damaged");

    QTest::newRow("plain") << rtf("Hello world\\par") << u"Hello world\n"_qs << false;
    QTest::newRow("last paragraph without par") << rtf("a\\par b") << u"a\nb\n"_qs << false;
    // Empty input gives no paragraphs at all, not one empty paragraph, and is not damage.
    QTest::newRow("empty input") << QByteArray() << QString() << false;
    // A stored text that is not RTF is plain text, read whole.
    QTest::newRow("not rtf") << QByteArray("just text") << u"just text\n"_qs << false;
    // A raw CR LF inside the body is not text, so "a" and "b" join.
    QTest::newRow("cr lf ignored") << rtf("a\r\nb\\par") << u"ab\n"_qs << false;
    QTest::newRow("escaped symbols")
        << rtf("\\{x\\}\\\\ a\\~b\\-c\\_d\\emdash\\endash\\lquote\\rdblquote\\bullet\\par")
        << u"{x}\\ a\u00a0bc\u2011d\u2014\u2013\u2018\u201d\u2022\n"_qs << false;
    QTest::newRow("tab and line") << rtf("a\\tab b\\line c\\par") << u"a\tb\nc\n"_qs << false;
    QTest::newRow("control word delimiter") << rtf("\\b bold\\b0  two\\par")
                                            << u"bold two\n"_qs << false;
    // \uc scoping and fallback skipping
    QTest::newRow("u default skip one") << rtf("a\\u8364?b\\par") << u"a\u20acb\n"_qs << false;
    // A negative value is read as 16 bits: -3913 + 65536 = 61623, which is U+F0B7.
    QTest::newRow("u negative") << rtf("\\u-3913?\\par") << u"\uf0b7\n"_qs << false;
    QTest::newRow("uc2 skips two") << rtf("\\uc2\\u8364xyz\\par") << u"\u20acz\n"_qs << false;
    QTest::newRow("uc0 skips none") << rtf("\\uc0\\u8364 x\\par") << u"\u20acx\n"_qs << false;
    QTest::newRow("uc group scoped")
        << rtf("{\\uc3 \\u8364abc}\\u8364?d\\par") << u"\u20ac\u20acd\n"_qs << false;
    // The escape \'80 counts as one skipped character. The space after it is text, because a hex
    // escape takes no delimiter.
    QTest::newRow("skip counts hex as one")
        << rtf("\\uc1\\u8364\\'80 rest\\par") << u"\u20ac rest\n"_qs << false;
    // The whole control word \emdash counts as one skipped character.
    QTest::newRow("skip counts control word as one")
        << rtf("\\uc1\\u8212\\emdash x\\par") << u"\u2014x\n"_qs << false;
    // Skipping stops at the closing brace even with three of the four characters still to skip, so
    // "b" is kept.
    QTest::newRow("skip stops at group end")
        << rtf("{\\uc4\\u8364 a}b\\par") << u"\u20acb\n"_qs << false;
    // Each of the two hex escapes counts as one of the two skipped characters, and "z" is kept.
    QTest::newRow("skip across tokens")
        << rtf("\\uc2\\u8364\\'80\\'80z\\par") << u"\u20acz\n"_qs << false;
    // \'hh through the code pages
    QTest::newRow("cp1252 hex") << rtf("caf\\'e9 \\'80\\'93\\par") << u"caf\u00e9 \u20ac\u201c\n"_qs
                                << false;
    // The raw byte 0xE9 is not valid UTF-8 here, so the default code page 1252 decodes it.
    QTest::newRow("cp1252 raw high byte") << rtf("caf\xe9\\par") << u"caf\u00e9\n"_qs << false;
    QTest::newRow("cp1251 by font charset")
        << rtf("\\f1 \\'cf\\'f0\\'e8\\par") << u"\u041f\u0440\u0438\n"_qs << false;
    QTest::newRow("cp1250 by font charset")
        << rtf("\\f2 \\'9a\\'e8\\par") << u"\u0161\u010d\n"_qs << false;
    QTest::newRow("cp1253 by font charset")
        << rtf("\\f3 \\'e1\\'e2\\par") << u"\u03b1\u03b2\n"_qs << false;
    // Inside the group, f1 makes 0xE0 the Cyrillic letter. After the group, the code page of f0
    // makes it à.
    QTest::newRow("font code page is group scoped")
        << rtf("{\\f1 \\'e0}\\'e0\\par") << u"\u0430\u00e0\n"_qs << false;
    // A lead and a trail byte, each given as a hex escape, join into one double-byte character.
    QTest::newRow("shift-jis pair") << rtf("\\f4 \\'82\\'a0\\par") << u"\u3042\n"_qs << false;
    // A trail byte may come as a raw character: 'e' (0x65) completes the lead byte 0x83.
    QTest::newRow("shift-jis raw trail byte") << rtf("\\f4 \\'83e\\par") << u"\u30c6\n"_qs
                                              << false;
    QTest::newRow("gbk pair") << rtf("\\f5 \\'c4\\'e3x\\par") << u"\u4f60x\n"_qs << false;
    // A lead byte with no trail before \par is dropped without marking the text damaged.
    QTest::newRow("lead byte without trail") << rtf("\\f4 a\\'82\\par b\\par")
                                             << u"a\nb\n"_qs << false;
    // \ansicpg sets the code page when no font gives one.
    QTest::newRow("ansicpg without font")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\par}") << u"\u041f\n"_qs << false;
    // An unknown code page is not damage. It decodes as 1252.
    QTest::newRow("unknown code page falls back to 1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg99999 \\'e9\\par}") << u"\u00e9\n"_qs << false;
    // A bad hex escape keeps its letters as text but marks the text damaged.
    QTest::newRow("bad hex escape") << rtf("a\\'zzb\\par") << u"azzb\n"_qs << true;
    // surrogates
    QTest::newRow("surrogate pair") << rtf("\\u-10179?\\u-8704?\\par") << u"\U0001F600\n"_qs
                                    << false;
    // -10179 + 65536 = 0xD83D, a high surrogate. With -8704 (0xDE00) after it, as in the row
    // above, the pair forms U+1F600. Either half alone becomes U+FFFD without damage.
    QTest::newRow("lone high surrogate") << rtf("\\u-10179?x\\par") << u"\ufffdx\n"_qs << false;
    QTest::newRow("lone low surrogate") << rtf("x\\u-8704?\\par") << u"x\ufffd\n"_qs << false;
    // destinations
    QTest::newRow("ignorable destination") << rtf("a{\\*\\unknown secret}b\\par") << u"ab\n"_qs
                                           << false;
    // The 4 bytes after "\bin4 " are data, braces included. The fifth brace closes the ignored
    // group, so the braces in the data do not unbalance the groups.
    QTest::newRow("bin inside ignored group")
        << rtf("a{\\*\\unknown \\bin4 }}{{}b\\par") << u"ab\n"_qs << false;
    // \bin also counts in a skipped destination such as \info: the three braces are its data.
    QTest::newRow("bin inside info") << rtf("a{\\info{\\title t}\\bin3 {{{}b\\par") << u"ab\n"_qs
                                     << false;
    // Binary data in the body is skipped, not shown as text.
    QTest::newRow("bin in body ignored") << rtf("a\\bin2 xyb\\par") << u"ab\n"_qs << false;
    // A length past the end of the input stops reading there. Text read before it, "a", is kept,
    // and the text is marked damaged.
    QTest::newRow("bin longer than input") << rtf("a\\bin999999 xy") << u"a\n"_qs << true;
    // Each of these destinations is skipped whole, starred or not, with no damage.
    QTest::newRow("skipped destinations")
        << rtf("{\\info{\\author me}}{\\stylesheet{\\s1 Heading;}}{\\header h}{\\footer f}"
               "x{\\footnote note}{\\*\\themedata 0102}{\\*\\datastore 01}{\\object o}"
               "{\\shp{\\*\\shpinst s}}y\\par")
        << u"xy\n"_qs << false;
    // A field shows only its result, "here". The instruction is dropped.
    QTest::newRow("field result shown")
        << rtf("see {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt here}}.\\par")
        << u"see here.\n"_qs << false;
    QTest::newRow("hidden text dropped") << rtf("a{\\v hid\\'e9\\u8364?}b\\v c\\v0 d\\par")
                                         << u"abd\n"_qs << false;
    // Label text such as \listtext and \pntext is dropped, so a list item's text starts at its own
    // words.
    QTest::newRow("listtext dropped") << rtf("{\\listtext \\'95\\tab}item\\par") << u"item\n"_qs
                                      << false;
    QTest::newRow("pntext dropped") << rtf("{\\pntext 1.\\tab}item\\par") << u"item\n"_qs
                                    << false;
    // broken structure
    QTest::newRow("missing closing brace") << QByteArray("{\\rtf1 abc\\par") << u"abc\n"_qs
                                           << true;
    // Text after the final closing brace is not read, and stray closing braces mark the text
    // damaged.
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 abc\\par}}}x") << u"abc\n"_qs
                                          << true;
    // CR LF and NUL bytes after the final brace count as padding, not damage.
    QTest::newRow("trailing padding") << QByteArray("{\\rtf1 abc\\par}\r\n\0\0", 20)
                                      << u"abc\n"_qs << false;
    // Groups still open at the end of the input keep their text but mark it damaged.
    QTest::newRow("unclosed inner groups") << QByteArray("{\\rtf1 {{{abc\\par}") << u"abc\n"_qs
                                           << true;
    // A backslash or an open destination at the end of the input ends reading with the text so
    // far.
    QTest::newRow("backslash at end") << QByteArray("{\\rtf1 abc\\") << u"abc\n"_qs << true;
    QTest::newRow("unclosed destination") << QByteArray("{\\rtf1 abc{\\*\\x ") << u"abc\n"_qs
                                          << true;
    // An overlong control word is dropped together with its delimiter and marks the text damaged.
    QTest::newRow("overlong control word")
        << rtf("a\\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa b\\par")
        << u"ab\n"_qs << true;
    QTest::newRow("huge parameters")
        << rtf("\\fs99999999999999\\li-99999999999999\\uc99999999999\\u99999999999999 "
               "\\cf-5\\f-7 x\\par")
        << u"\ufffd\n"_qs << true;
    // \u takes a signed 16-bit number: anything else is damage, shown as U+FFFD.
    QTest::newRow("u beyond 65535") << rtf("a\\u70000?b\\par") << u"a\ufffdb\n"_qs << true;
    // Values below -32768 and up to INT_MAX are out of the signed 16-bit range the row above
    // names.
    QTest::newRow("u below -32768") << rtf("a\\u-70000?b\\par") << u"a\ufffdb\n"_qs << true;
    QTest::newRow("u int max") << rtf("a\\u2147483647?b\\par") << u"a\ufffdb\n"_qs << true;
    // 65535 is inside the range, read as U+FFFF without damage.
    QTest::newRow("u 65535 in range") << rtf("a\\u65535?b\\par") << u"a\uffffb\n"_qs << false;
    QTest::newRow("u zero dropped") << rtf("a\\u0?b\\par") << u"ab\n"_qs << true;
    // A negative \bin length skips nothing, so "b" is read as text.
    QTest::newRow("bin negative") << rtf("a\\bin-5 b\\par") << u"ab\n"_qs << true;
    // Paragraph ends
    QTest::newRow("sect ends a paragraph") << rtf("a\\sect b\\par") << u"a\nb\n"_qs << false;
    // A backslash followed by LF, or by CR LF, ends the paragraph as \par does.
    QTest::newRow("backslash newline ends a paragraph")
        << rtf("a\\\nb\\\r\nc\\par") << u"a\nb\nc\n"_qs << false;
    // \page and \sect end a paragraph but add no text of their own.
    QTest::newRow("page break ends a paragraph") << rtf("a\\page b\\par") << u"a\nb\n"_qs
                                                 << false;
    // Raw bytes: the code page, unless they are UTF-8 that the code page would garble.
    QTest::newRow("raw utf-8") << rtf("caf\xc3\xa9 na\xc3\xafve \xe2\x82\xac" "5\\par")
                               << u"caf\u00e9 na\u00efve \u20ac5\n"_qs << false;
    // Raw bytes that form valid UTF-8 are read as UTF-8 even under the cp1251 font, while the
    // escape \'cf still goes through cp1251.
    QTest::newRow("raw utf-8 beside a cp1251 font")
        << rtf("\\f1 \xd0\x9f\xd1\x80\xd0\xb8 \\'cf\\par") << u"\u041f\u0440\u0438 \u041f\n"_qs
        << false;
    // 0xCF 0xF0 0xE8 is not valid UTF-8, so the font's code page decodes it.
    QTest::newRow("raw cp1251 that is no utf-8")
        << rtf("\\f1 \xcf\xf0\xe8\\par") << u"\u041f\u0440\u0438\n"_qs << false;
    // Raw UTF-8 in a font table entry does not mark the text damaged.
    QTest::newRow("raw utf-8 in a font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Caf\xc3\xa9;}}x\\par}") << u"x\n"_qs << false;
}

void tst_RtfReader::text()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QFETCH(bool, damaged);
    const RtfReadResult result = RtfReader::read(input);
    // rtfPlainText ends every paragraph, the last one included, with "\n".
    QCOMPARE(rtfPlainText(result.document), expected);
    QCOMPARE(result.damaged, damaged);
}

// A new run starts at each change of format, giving 15 runs. \fs28 is 28 half points, that is 14
// points.
void tst_RtfReader::characterFormat()
{
    const RtfReadResult result = RtfReader::read(
        rtf("\\fs28 n{\\b b{\\i bi}}{\\ul u\\ulnone n}{\\strike s}{\\super p}{\\sub q}"
            "{\\cf1 red}{\\highlight2 hl}{\\cb1 cb}{\\f1 cyr}\\b x\\plain y{\\i\\fs40\\fs z}\\par"));
    QVERIFY(!result.damaged);
    // All the runs are in the first block, since the body has only one \par.
    const auto &runs = std::get<RtfParagraph>(result.document.blocks.at(0)).runs;
    QStringList texts;
    for (const RtfRun &run : runs)
        texts << run.text;
    QCOMPARE(texts, QStringList({"n", "b", "bi", "u", "n", "s", "p", "q", "red", "hl", "cb",
                                 "cyr", "x", "y", "z"}));
    QCOMPARE(runs[0].format.halfPoints, 28);
    QCOMPARE(runs[0].format.font, u"Arial"_qs);
    QVERIFY(runs[1].format.bold && !runs[1].format.italic);
    QVERIFY(runs[2].format.bold && runs[2].format.italic);
    QVERIFY(runs[3].format.underline);
    QVERIFY(!runs[4].format.underline);
    QVERIFY(runs[5].format.strike);
    QCOMPARE(runs[6].format.verticalAlignment, RtfVerticalAlignment::Superscript);
    QCOMPARE(runs[7].format.verticalAlignment, RtfVerticalAlignment::Subscript);
    // \cf1 picks entry 1 of the colour table, red.
    QCOMPARE(runs[8].format.color, std::optional(RtfColor{255, 0, 0}));
    QCOMPARE(runs[9].format.background, std::optional(RtfColor{0, 0, 255}));
    // \highlight2 gives blue as the background, and \cb1 gives red through the same field.
    QCOMPARE(runs[10].format.background, std::optional(RtfColor{255, 0, 0}));
    QCOMPARE(runs[11].format.font, u"Arial Cyr"_qs);
    QVERIFY(runs[12].format.bold);
    QCOMPARE(runs[12].format.halfPoints, 28);
    // \plain resets bold and the size to the default of 24 half points, even though \fs28 was set
    // outside any group.
    QVERIFY(!runs[13].format.bold);
    QCOMPARE(runs[13].format.halfPoints, 24);
    // \fs without a number is the default size, 12 points.
    QCOMPARE(runs[14].format.halfPoints, 24);
}

// Paragraph properties set inside a group are undone when the group closes, as character
// properties are.
void tst_RtfReader::groupScopedParagraphProperties()
{
    const RtfReadResult result = RtfReader::read(
        rtf("{\\qc\\li720 centred\\par}left\\par\\qr right{\\pard plain\\par}after\\par"));
    const auto &blocks = result.document.blocks;
    QCOMPARE(blocks.size(), 4);
    const auto format = [&](int i) { return std::get<RtfParagraph>(blocks.at(i)).format; };
    QCOMPARE(format(0).alignment, RtfAlignment::Center);
    QCOMPARE(format(0).leftIndent, 720);
    QCOMPARE(format(1).alignment, RtfAlignment::Left);
    QCOMPARE(format(1).leftIndent, 0);
    // The paragraph mark decides: "right" ends inside the group with \pard.
    QCOMPARE(format(2).alignment, RtfAlignment::Left);
    // The last paragraph gets \qr back: closing the group undoes the \pard inside it.
    QCOMPARE(format(3).alignment, RtfAlignment::Right);
}

// Indents, spacing and line spacing are kept in twips as written, including a negative first-line
// indent.
void tst_RtfReader::paragraphFormat()
{
    const RtfReadResult result = RtfReader::read(
        rtf("\\pard\\qj\\li100\\ri200\\fi-300\\sb40\\sa60\\sl360\\slmult1 a\\par"
            "\\pard\\qc\\sl-240\\slmult0 b\\par\\pard\\fs40\\par"));
    const auto &blocks = result.document.blocks;
    QCOMPARE(blocks.size(), 3);
    const RtfParagraphFormat a = std::get<RtfParagraph>(blocks.at(0)).format;
    QCOMPARE(a.alignment, RtfAlignment::Justify);
    QCOMPARE(a.leftIndent, 100);
    QCOMPARE(a.rightIndent, 200);
    QCOMPARE(a.firstLineIndent, -300);
    QCOMPARE(a.spaceBefore, 40);
    QCOMPARE(a.spaceAfter, 60);
    // \sl360 with \slmult1 is stored as 360 with lineMultiple set. The reader does not convert it.
    QCOMPARE(a.lineSpacing, 360);
    QVERIFY(a.lineMultiple);
    const RtfParagraphFormat b = std::get<RtfParagraph>(blocks.at(1)).format;
    QCOMPARE(b.alignment, RtfAlignment::Center);
    // A negative \sl is kept negative with lineMultiple false.
    QCOMPARE(b.lineSpacing, -240);
    QVERIFY(!b.lineMultiple);
    // A paragraph with no text has no runs, but its mark keeps the \fs40 in markFormat.
    const RtfParagraph empty = std::get<RtfParagraph>(blocks.at(2));
    QVERIFY(empty.runs.isEmpty());
    QCOMPARE(empty.markFormat.halfPoints, 40);
}

// One word per stop: kind letter (l, c, r, d), position, then the leader's mark if any.
static QString describe(const QList<RtfTabStop> &stops)
{
    // The kind indexes the four letters "lcrd" and the leader indexes the array below, so both
    // stay within 0..3 and 0..6 for the stops tested here.
    QStringList words;
    for (const RtfTabStop &stop : stops) {
        // Leader 0, no leader, adds nothing. "m" stands for the middle dot and "t" for the thick
        // line.
        static constexpr std::array leaders{"", ".", "m", "-", "_", "t", "="};
        words << QLatin1Char("lcrd"[int(stop.kind)]) + QString::number(stop.position)
                     + QLatin1String(leaders[size_t(stop.leader)]);
    }
    return words.join(u' ');
}

void tst_RtfReader::tabStops_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("expected");    // describe() of each paragraph's stops
    QTest::addColumn<bool>("damaged");

    // \tqr applies only to the next \tx, so 5760 is a left stop.
    QTest::newRow("right then left") << rtf("\\tqr\\tx2880\\tx5760 a\\tab b\\par")
                                     << QStringList{"r2880 l5760"} << false;
    // \tlmdot and \tlul both come before \tx5000, and the later one, underline, is the one kept.
    QTest::newRow("centre, decimal, leaders")
        << rtf("\\tqc\\tldot\\tx1440\\tqdec\\tx3000\\tlhyph\\tx4000\\tlmdot\\tlul\\tx5000"
               "\\tlth\\tx6000\\tleq\\tx7000 a\\par")
        << QStringList{"c1440. d3000 l4000- l5000_ l6000t l7000="} << false;
    // Stops are sorted by position. A second stop at 5760 replaces the first, so it is
    // right-aligned.
    QTest::newRow("kept in position order, one per position")
        << rtf("\\tx5760\\tx2880\\tqr\\tx5760 a\\par") << QStringList{"l2880 r5760"} << false;
    // \tb takes the pending \tqr, so the \tx2000 after it is left-aligned.
    QTest::newRow("bar tab ignored, its kind not passed on")
        << rtf("\\tqr\\tb1000\\tx2000 a\\par") << QStringList{"l2000"} << false;
    // Positions are clamped to 0..316800 twips without marking damage.
    QTest::newRow("out of range positions clamped")
        << rtf("\\tx-50\\tx99999999 a\\par") << QStringList{"l0 l316800"} << false;
    // Stops carry over to the next paragraph across \par and are cleared only by \pard.
    QTest::newRow("kept until pard") << rtf("\\tx720 a\\par b\\par\\pard c\\par")
                                     << QStringList{"l720", "l720", ""} << false;
    // \pard also clears a kind given before it.
    QTest::newRow("pard drops a pending kind") << rtf("\\tqr\\pard\\tx720 a\\par")
                                               << QStringList{"l720"} << false;
    // Stops set inside a group are gone after it closes.
    QTest::newRow("group scoped") << rtf("{\\tqc\\tx720 a\\par}b\\par")
                                  << QStringList{"c720", ""} << false;
    // forEachParagraph also visits the paragraph inside the table cell, which gives "r2000". The
    // \pard after \row clears it for "b".
    QTest::newRow("in table cells")
        << rtf("\\trowd\\cellx3000\\pard\\intbl\\tqr\\tx2000 a\\cell\\row\\pard b\\par")
        << QStringList{"r2000", ""} << false;
    // Builds maxTabStops + 6 stops at 10, 20, 30 … twips. Only the first maxTabStops are expected,
    // and the text is marked damaged.
    QByteArray many;
    for (int i = 1; i <= RtfReader::maxTabStops + 6; ++i)
        many += "\\tx" + QByteArray::number(i * 10);
    QStringList capped;
    for (int i = 1; i <= RtfReader::maxTabStops; ++i)
        capped << u"l"_qs + QString::number(i * 10);
    QTest::newRow("capped per paragraph") << rtf(many + " a\\par") << QStringList{capped.join(u' ')}
                                          << true;
}

void tst_RtfReader::tabStops()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, expected);
    QFETCH(bool, damaged);
    const RtfReadResult result = RtfReader::read(input);
    QStringList found;
    // One describe() string per paragraph, so the list length also checks how many paragraphs were
    // read.
    result.document.forEachParagraph(
        [&](const RtfParagraph &p) { found << describe(p.format.tabStops); });
    QCOMPARE(found, expected);
    QCOMPARE(result.damaged, damaged);
}

void tst_RtfReader::colourAndFontIndexesOutOfRange()
{
    // Out-of-range indexes are ignored without damage. \cf99 is past the colour table,
    // \highlight-1 is negative, and \f12345 names no font, which leaves the default Arial.
    const RtfReadResult result = RtfReader::read(
        rtf("{\\cf99\\highlight-1\\f12345 a}{\\cf0 b}\\par"));
    QVERIFY(!result.damaged);
    const auto &runs = std::get<RtfParagraph>(result.document.blocks.at(0)).runs;
    // \cf0 is the table's empty entry, meaning no colour. Both parts therefore have the same
    // format and merge into one run.
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].text, u"ab"_qs);
    QCOMPARE(runs[0].format.color, std::nullopt);
    QCOMPARE(runs[0].format.background, std::nullopt);
    QCOMPARE(runs[0].format.font, u"Arial"_qs);
}

void tst_RtfReader::deepNesting()
{
    // The depths tried are just inside maxDepth, just past it, and far past it. All three must
    // keep "deep" and the plain text after it.
    for (const int depth : {RtfReader::maxDepth - 2, RtfReader::maxDepth + 5, 200000}) {
        QByteArray input = "{\\rtf1 ";
        input += QByteArray(depth, '{') + "\\b deep" + QByteArray(depth, '}') + " x\\par}";
        const RtfReadResult result = RtfReader::read(input);
        QCOMPARE(rtfPlainText(result.document), u"deep x\n"_qs);
        // Only the depth just inside the limit reads without damage.
        QCOMPARE(result.damaged, depth > RtfReader::maxDepth - 2);
        // The bold of the innermost group must not leak out of it.
        const auto &runs = std::get<RtfParagraph>(result.document.blocks.at(0)).runs;
        // Two runs: bold "deep" and plain " x". The groups past the limit still close for
        // formatting.
        QCOMPARE(runs.size(), 2);
    }
}

// The input has three times maxTableEntries font and colour entries and a font name of 100000
// bytes. The text is marked damaged, but the x still comes through.
void tst_RtfReader::hugeInputsStayBounded()
{
    // A font and a colour table far beyond the caps, and a very long font name.
    QByteArray input = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 3 * RtfReader::maxTableEntries; ++i)
        input += "{\\f" + QByteArray::number(i) + " F;}";
    input += "{\\f99999 " + QByteArray(100000, 'N') + ";}}{\\colortbl";
    for (int i = 0; i < 3 * RtfReader::maxTableEntries; ++i)
        input += "\\red1;";
    // \f99999 and \cf9000 refer to entries beyond the caps, and must not stop the x from being
    // read.
    input += "}\\f99999\\cf9000 x\\par}";
    const RtfReadResult result = RtfReader::read(input);
    QVERIFY(result.damaged);
    QCOMPARE(rtfPlainText(result.document), u"x\n"_qs);
}

void tst_RtfReader::memoryCap_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("word");      // repeated after the head
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("damaged");

    // Each of these costs the model far more than its bytes in the file: a short one reads
    // whole, a long one stops at the memory budget.
    const QByteArray par = "\\par ";
    // 10000 repeats fit within the budget, while 200000 of the same word exceed it.
    QTest::newRow("empty paragraphs, short") << QByteArray() << par << 10000 << false;
    QTest::newRow("empty paragraphs, long") << QByteArray() << par << 200000 << true;
    QTest::newRow("table paragraphs, long")
        << QByteArray() << QByteArray("\\intbl\\par ") << 200000 << true;
    QTest::newRow("one-cell rows, long")
        << QByteArray() << QByteArray("\\cell\\row ") << 200000 << true;
    // Reached inside a cell: the cell's earlier paragraph is kept, in a row of its own.
    QTest::newRow("two-paragraph cells, long")
        << QByteArray("x\\par ") << QByteArray("\\intbl a\\par b\\cell\\row ") << 100000
        << true;
    // The short formatted case uses groups while the long one toggles bold. Both make one run per
    // few bytes.
    QTest::newRow("formatted runs, short") << QByteArray() << QByteArray("{\\b x}") << 10000
                                           << false;
    QTest::newRow("formatted runs, long") << QByteArray() << QByteArray("\\b x\\b0 y")
                                          << 200000 << true;
}

// The input has no font or colour table, so everything falls back to defaults.
void tst_RtfReader::memoryCap()
{
    // What is kept stops at the budget (tst_rtfmemory measures it) and is whole: a text that
    // fits reads back as it is, and one cut at the budget gives a document that writes and
    // reads back, up to the same budget.
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, word);
    QFETCH(int, repeats);
    QFETCH(bool, damaged);
    const QByteArray input = "{\\rtf1 " + head + word.repeated(repeats) + '}';
    const RtfReadResult result = RtfReader::read(input);
    QCOMPARE(result.damaged, damaged);
    QVERIFY(!result.document.blocks.isEmpty());
    // The result is written with RtfWriter and read again, to check what was kept stays whole.
    const RtfReadResult again = RtfReader::read(RtfWriter::write(result.document));
    // A text that fits must come back equal to the first model.
    if (!damaged) {
        QVERIFY(!again.damaged);
        QVERIFY(again.document == result.document);
        return;
    }
    // For a cut text, the re-read keeps at most as many blocks. chopped(1) drops the re-read's
    // final "\n", so its text still matches as a prefix when its last paragraph ends early.
    QVERIFY(again.document.blocks.size() <= result.document.blocks.size());
    QVERIFY(rtfPlainText(result.document).startsWith(rtfPlainText(again.document).chopped(1)));
}

// Input that does not start as RTF is taken as plain text, split into paragraphs at CR LF, CR or
// LF.
void tst_RtfReader::plainText_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("paragraphs");

    // A text stored as typed: its characters, braces and backslashes included, one paragraph
    // per line.
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 na\xc3\xafve \xe2\x82\xac" "5")
                           << QStringList{u"caf\u00e9 na\u00efve \u20ac5"_qs};
    // Bytes that are not valid UTF-8 are read as code page 1252, so 0x80 becomes €.
    QTest::newRow("windows-1252") << QByteArray("caf\xe9 \x80" "5")
                                  << QStringList{u"caf\u00e9 \u20ac5"_qs};
    // Braces and backslashes in plain text are characters, not RTF syntax.
    QTest::newRow("rtf-like characters") << QByteArray("a {b} \\par c\\")
                                         << QStringList{u"a {b} \\par c\\"_qs};
    // A blank line gives an empty paragraph, but the final "\n" does not add one: five lines, five
    // paragraphs.
    QTest::newRow("lines") << QByteArray("one\r\ntwo\rthree\n\nfive\n")
                           << QStringList{u"one"_qs, u"two"_qs, u"three"_qs, QString(),
                                          u"five"_qs};
    // The 6 bytes include 0x01 and a NUL, which are dropped, while the tab is kept.
    QTest::newRow("tabs kept, control characters dropped")
        << QByteArray("a\tb\x01\0c", 6) << QStringList{u"a\tbc"_qs};
    // A UTF-8 byte order mark before "{\rtf" still lets the input be read as RTF.
    QTest::newRow("byte order mark before rtf") << QByteArray("\xef\xbb\xbf{\\rtf1 x\\par}")
                                                << QStringList{u"x"_qs};
}

void tst_RtfReader::plainText()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, paragraphs);
    const RtfReadResult result = RtfReader::read(input);
    QVERIFY(!result.damaged);
    QStringList found;
    // forEachParagraph gives each paragraph's text without the "\n" rtfPlainText adds.
    result.document.forEachParagraph([&](const RtfParagraph &p) { found << p.text(); });
    QCOMPARE(found, paragraphs);
    // Written as RTF, as a re-font does, it keeps every character.
    QCOMPARE(RtfReader::read(RtfWriter::write(result.document)).document, result.document);
}

// The font table entries here have no braces of their own and are separated by ";".
void tst_RtfReader::fontTableWithoutGroups()
{
    const RtfReadResult result = RtfReader::read(QByteArray(
        "{\\rtf1{\\fonttbl\\f0\\fnil Times;\\f1\\fcharset204 Cyr;}\\f1 \\'e0{\\f0 b}\\par}"));
    const auto &runs = std::get<RtfParagraph>(result.document.blocks.at(0)).runs;
    // The Cyrillic run and the run in the inner group differ in font, so they stay two runs.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].text, u"\u0430"_qs);
    QCOMPARE(runs[0].format.font, u"Cyr"_qs);
    QCOMPARE(runs[1].format.font, u"Times"_qs);
}

// Two pictures are kept as runs: the JPEG and the PNG inside \shppict. The metafile, the
// \nonshppict alternative and the empty \pict give no run, so there are exactly four runs.
void tst_RtfReader::pictures()
{
    // The JPEG's hex digits are read as bytes in either letter case, and CR LF between them is
    // skipped. The PNG's two bytes come raw through \bin2, and \blipuid inside its \pict is not
    // taken as data.
    const RtfReadResult result = RtfReader::read(
        rtf("a{\\pict\\jpegblip\\picwgoal100\\pichgoal50\\picscalex200 ffd8\r\nFFe0}"
            "{\\pict\\wmetafile8\\picwgoal9 0102}"
            "{\\*\\shppict{\\pict{\\*\\blipuid 00}\\pngblip\\bin2 \x89P}}"
            "{\\nonshppict{\\pict\\wmetafile8 01}}{\\pict\\pngblip}b\\par"));
    QVERIFY(!result.damaged);
    const auto &runs = std::get<RtfParagraph>(result.document.blocks.at(0)).runs;
    QCOMPARE(runs.size(), 4);
    QCOMPARE(runs[0].text, u"a"_qs);
    QVERIFY(runs[1].picture);
    QCOMPARE(runs[1].picture->format, RtfPicture::Format::Jpeg);
    QCOMPARE(runs[1].picture->data, QByteArray("\xff\xd8\xff\xe0"));
    // The width is \picwgoal scaled by \picscalex: 100 × 200 / 100 = 200 twips. The height has no
    // scale and stays 50.
    QCOMPARE(runs[1].picture->widthTwips, 200);
    QCOMPARE(runs[1].picture->heightTwips, 50);
    QVERIFY(runs[2].picture);
    QCOMPARE(runs[2].picture->format, RtfPicture::Format::Png);
    QCOMPARE(runs[2].picture->data, QByteArray("\x89P"));
    QCOMPARE(runs[3].text, u"b"_qs);
}

QTEST_APPLESS_MAIN(tst_RtfReader)
#include "tst_rtfreader.moc"
