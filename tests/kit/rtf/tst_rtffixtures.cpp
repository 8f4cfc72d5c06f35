// RTF written by LibreOffice (see tools/rtf/make-fixtures.sh) reads back with its text and its
// main formatting, and LibreOffice reads what our writer makes of it.

#include "RtfReader.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <QFile>
#include <QTest>

using namespace kit;

// Each fixture test runs over two files: LibreOffice's own export ("lo-") and our writer's output
// after LibreOffice read and saved it ("lo-reread-").
class tst_RtfFixtures : public QObject
{
    Q_OBJECT

private slots:
    void formats_data() { files(QStringLiteral("formats")); }
    void formats();
    void table_data() { files(QStringLiteral("table")); }
    void table();
    void lists_data() { files(QStringLiteral("lists")); }
    void lists();
    void picture_data() { files(QStringLiteral("picture")); }
    void picture();
    void libreOfficeReadsOurs_data();
    void libreOfficeReadsOurs();

private:
    static void files(const QString &name);
};

static RtfDocument load(const QString &name)
{
    // RTF_TEST_DATA is a string literal naming the fixture directory, joined with "/" at compile
    // time.
    QFile file(QStringLiteral(RTF_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    const QByteArray bytes = file.readAll();
    const RtfReadResult result = RtfReader::read(bytes);
    if (result.damaged)
        qFatal("fixture %s reads as damaged", qPrintable(name));
    // Whatever we read must survive our own write and read unchanged.
    if (!(RtfReader::read(RtfWriter::write(result.document)).document == result.document))
        qFatal("fixture %s does not round-trip", qPrintable(name));
    return result.document;
}

static const RtfParagraph &paragraph(const RtfDocument &doc, int i)
{
    // std::get throws std::bad_variant_access when block i is a table, so indices count tables as
    // blocks too.
    return std::get<RtfParagraph>(doc.blocks.at(i));
}

// The format of the run holding the text, which must lie within one run.
static RtfCharFormat formatOf(const RtfDocument &doc, const QString &text)
{
    RtfCharFormat found;
    int hits = 0;
    doc.forEachParagraph([&](const RtfParagraph &p) {
        for (const RtfRun &run : p.runs) {
            if (run.text.contains(text)) {
                found = run.format;
                ++hits;
            }
        }
    });
    // Text found in no run or in several is only warned about; the result is then a default format
    // or the last match.
    if (hits != 1)
        qWarning() << text << "found in" << hits << "runs";
    return found;
}

void tst_RtfFixtures::files(const QString &name)
{
    QTest::addColumn<QString>("file");
    // Row names tell the two files apart in failure reports; both use the same checks.
    QTest::newRow("LibreOffice") << u"lo-"_qs + name + u".rtf"_qs;
    QTest::newRow("ours reread by LibreOffice") << u"lo-reread-"_qs + name + u".rtf"_qs;
}

void tst_RtfFixtures::formats()
{
    QFETCH(QString, file);
    const RtfDocument doc = load(file);
    // rtfPlainText ends every paragraph with a newline, including the last.
    QCOMPARE(rtfPlainText(doc),
             u"Cleaning and Sanitizing\n"
             "Plain, bold, italic, underlined, struck, x2 and H2O.\n"
             "Serif at fourteen points and mono at ten.\n"
             "Red text, blue text and highlighted.\n"
             "Right aligned\n"
             "Justified: wash hands with soap and warm water for at least twenty seconds before "
             "handling food, after using the restroom and after touching raw meat.\n"
             "Indented paragraph with a hanging first line and space before and after.\n"
             "Caf\u00e9 \u20ac 5 \u2013 \u201eGr\u00fc\u00dfe\u201c \u2013 "
             "\u041f\u0440\u0438\u0432\u0435\u0442 \u2013 \u03b1\u03b2\u03b3 \u2013 "
             "\u65e5\u672c \u2013 \U0001F600\n"_qs);
    const RtfCharFormat title = formatOf(doc, u"Cleaning"_qs);
    QVERIFY(title.bold);
    // 40 half-points is 20 pt; the body text below is 24 half-points, 12 pt.
    QCOMPARE(title.halfPoints, 40);
    QCOMPARE(title.font, u"Liberation Sans"_qs);
    QCOMPARE(paragraph(doc, 0).format.alignment, RtfAlignment::Center);
    const RtfCharFormat plain = formatOf(doc, u"Plain"_qs);
    QVERIFY(!plain.bold && !plain.italic && !plain.underline && !plain.strike);
    QCOMPARE(plain.halfPoints, 24);
    QVERIFY(formatOf(doc, u"bold"_qs).bold);
    QVERIFY(formatOf(doc, u"italic"_qs).italic);
    QVERIFY(formatOf(doc, u"underlined"_qs).underline);
    QVERIFY(formatOf(doc, u"struck"_qs).strike);
    // Paragraph 1 holds "x2 and H2O": its first "2" run must be superscript and the next one
    // subscript.
    const auto &runs = paragraph(doc, 1).runs;
    const auto two = std::find_if(runs.begin(), runs.end(),
                                  [](const RtfRun &r) { return r.text == u"2"; });
    QVERIFY(two != runs.end());
    QCOMPARE(two->format.verticalAlignment, RtfVerticalAlignment::Superscript);
    QCOMPARE(std::find_if(two + 1, runs.end(), [](const RtfRun &r) { return r.text == u"2"; })
                 ->format.verticalAlignment,
             RtfVerticalAlignment::Subscript);
    const RtfCharFormat serif = formatOf(doc, u"Serif"_qs);
    QCOMPARE(serif.font, u"Liberation Serif"_qs);
    QCOMPARE(serif.halfPoints, 28);
    const RtfCharFormat mono = formatOf(doc, u"mono"_qs);
    QCOMPARE(mono.font, u"Liberation Mono"_qs);
    QCOMPARE(mono.halfPoints, 20);
    // Colours compare as red, green and blue bytes; an absent colour would be an empty optional.
    QCOMPARE(formatOf(doc, u"Red"_qs).color, std::optional(RtfColor{0xc0, 0, 0}));
    QCOMPARE(formatOf(doc, u"blue text"_qs).color, std::optional(RtfColor{0, 0x70, 0xc0}));
    QCOMPARE(formatOf(doc, u"highlighted"_qs).background, std::optional(RtfColor{255, 255, 0}));
    QCOMPARE(paragraph(doc, 4).format.alignment, RtfAlignment::Right);
    QCOMPARE(paragraph(doc, 5).format.alignment, RtfAlignment::Justify);
    const RtfParagraphFormat indented = paragraph(doc, 6).format;
    // Twips: 1440 is an inch of left indent, -720 a half-inch hanging first line, 240 and 120 are
    // 12 pt and 6 pt of space.
    QCOMPARE(indented.leftIndent, 1440);
    QCOMPARE(indented.firstLineIndent, -720);
    QCOMPARE(indented.spaceBefore, 240);
    QCOMPARE(indented.spaceAfter, 120);
}

void tst_RtfFixtures::table()
{
    QFETCH(QString, file);
    const RtfDocument doc = load(file);
    // Table cells show in the plain text separated by tabs, one row per line.
    QCOMPARE(rtfPlainText(doc), u"Temperatures\nFood\tMinimum\tHold\nPoultry\t165 \u00b0F\t"
                                "15 seconds\nGround beef\t155 \u00b0F\t17 seconds\n"
                                "After the table\n"_qs);
    const auto table = std::find_if(doc.blocks.begin(), doc.blocks.end(), [](const RtfBlock &b) {
        return std::holds_alternative<RtfTable>(b);
    });
    QVERIFY(table != doc.blocks.end());
    const RtfTable &t = std::get<RtfTable>(*table);
    QCOMPARE(t.rows.size(), 3);
    for (const RtfTableRow &row : t.rows) {
        QCOMPARE(row.cells.size(), 3);
        QVERIFY(row.cells[0].rightBoundary < row.cells[1].rightBoundary);
        QVERIFY(row.cells[1].rightBoundary < row.cells[2].rightBoundary);
    }
    // The widths given in the page: 200, 150 and 250 of 600.
    const int total = t.rows[0].cells[2].rightBoundary;
    // The first column must be within a thirtieth of a third of the width. With a total of 9000
    // twips, its boundary must lie between 2700 and 3300.
    QVERIFY(qAbs(t.rows[0].cells[0].rightBoundary * 600 - 200 * total) < 20 * total);
    QVERIFY(formatOf(doc, u"Minimum"_qs).bold);
    QVERIFY(!formatOf(doc, u"Poultry"_qs).bold);
    QVERIFY(formatOf(doc, u"17 seconds"_qs).italic);
}

void tst_RtfFixtures::lists()
{
    QFETCH(QString, file);
    const RtfDocument doc = load(file);
    // The labels as LibreOffice's text export shows them: indented by level.
    QCOMPARE(rtfPlainText(doc),
             u"Before you start:\n    \u2022 Wash hands \n    \u2022 Put on gloves \n"
             "        \u2022 Single use only\n    \u2022 Tie back hair \nSteps:\n    1. Clean \n"
             "    2. Rinse \n    3. Sanitize \n"_qs);
    // Paragraphs 1 to 4 are the bulleted items, 3 being the nested one; 5 is "Steps:"; 6 to 8 are
    // numbered.
    const auto format = [&](int i) { return paragraph(doc, i).format; };
    QCOMPARE(format(0).listStyle, RtfListStyle::None);
    for (const int i : {1, 2, 4}) {
        QCOMPARE(format(i).listStyle, RtfListStyle::Bullet);
        QCOMPARE(format(i).listLevel, 0);
        QCOMPARE(format(i).listId, format(1).listId);
    }
    QCOMPARE(format(3).listStyle, RtfListStyle::Bullet);
    QCOMPARE(format(3).listLevel, 1);
    QVERIFY(format(3).leftIndent > format(1).leftIndent);
    QCOMPARE(format(5).listStyle, RtfListStyle::None);
    for (const int i : {6, 7, 8}) {
        QCOMPARE(format(i).listStyle, RtfListStyle::Decimal);
        QCOMPARE(format(i).listId, format(6).listId);
    }
    // The numbered list must get a list id of its own.
    QVERIFY(format(6).listId != format(1).listId);
}

void tst_RtfFixtures::picture()
{
    QFETCH(QString, file);
    const RtfDocument doc = load(file);
    // The picture run adds no character to the plain text, which leaves two spaces around it.
    QCOMPARE(rtfPlainText(doc), u"Logo:  end\n"_qs);
    const auto &runs = paragraph(doc, 0).runs;
    const auto pic = std::find_if(runs.begin(), runs.end(),
                                  [](const RtfRun &r) { return r.picture.has_value(); });
    QVERIFY(pic != runs.end());
    // LibreOffice also stores a metafile copy for old readers; that one is not shown twice.
    QCOMPARE(std::count_if(runs.begin(), runs.end(),
                           [](const RtfRun &r) { return r.picture.has_value(); }), 1);
    QCOMPARE(pic->picture->format, RtfPicture::Format::Png);
    QVERIFY(pic->picture->data.startsWith("\x89PNG\r\n\x1a\n"));
    // 96 x 72 pixels at 96 dpi: one inch by three quarters.
    QVERIFY(qAbs(pic->picture->widthTwips - 1440) <= 20);
    QVERIFY(qAbs(pic->picture->heightTwips - 1080) <= 20);
}

void tst_RtfFixtures::libreOfficeReadsOurs_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"formats", "table", "lists", "picture"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_RtfFixtures::libreOfficeReadsOurs()
{
    // LibreOffice's reading of our RTF, saved again, has the text and the character formats
    // (face, size, style, colours) of what we wrote, character by character.
    QFETCH(QString, name);
    // Both files of one name are compared with each other rather than with fixed values.
    const RtfDocument ours = load(u"lo-"_qs + name + u".rtf"_qs);
    const RtfDocument back = load(u"lo-reread-"_qs + name + u".rtf"_qs);
    QCOMPARE(rtfPlainText(back), rtfPlainText(ours));
    // Flattening to one entry per character makes the check ignore how the two documents split
    // their runs.
    const auto characters = [](const RtfDocument &doc) {
        QList<std::pair<QChar, RtfCharFormat>> result;
        doc.forEachParagraph([&](const RtfParagraph &p) {
            for (const RtfRun &run : p.runs) {
                for (const QChar c : run.text)
                    result.append({c, run.format});
            }
        });
        return result;
    };
    const auto a = characters(ours);
    const auto b = characters(back);
    QCOMPARE(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        // The first differing character is reported by its index and the character itself.
        if (!(a[i].second == b[i].second))
            QFAIL(qPrintable(u"format differs at character "_qs + QString::number(i) + u" '"_qs
                             + a[i].first + u'\''));
    }
}

// Runs without creating a QApplication.
QTEST_APPLESS_MAIN(tst_RtfFixtures)
#include "tst_rtffixtures.moc"
