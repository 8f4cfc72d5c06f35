/*
 * Tests the catalogue build chain with Qt Test: inline and block markup parsing, markup-to-RTF
 * output read back through the kit RTF reader, .sop validation, and full CatalogueBuilder runs
 * into temporary folders. Builder tests share helpers that write a one-SOP source folder and an
 * option set aimed at that folder's src, app and out paths. Each builder test opens a named SQLite
 * connection inside an inner scope, so the QSqlDatabase and QSqlQuery objects are gone before
 * removeDatabase is called with that name. Data-driven slots pair a _data function that adds rows
 * with a body that fetches them as columns.
 */
#include "CatalogueBuilder.h"
#include "CatalogueDatabase.h"
#include "MarkupParser.h"
#include "MarkupRtf.h"
#include "SopFileReader.h"

#include "kit/rtf/RtfReader.h"
#include "kit/rtf/RtfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace catalogue;

namespace {

// Creates any missing parent folders, then writes the bytes over the file. A failing QVERIFY here
// returns only from this helper, so the calling test keeps running and usually fails at a later
// check.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Needed for nested paths such as src/sops/ or src/documents/, which do not exist inside a
    // fresh temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A sources folder with one basic SOP and nothing else.
void writeSmallSource(const QString &root)
{
    // The SOP meets each rule readerRejects checks: its list step has exactly four items and help,
    // its verification step has help, and because it is Required it carries no question.
    writeFile(root + QStringLiteral("/sops/01-test.sop"),
              "SOPId: 1\nName: Washing Hands\nPrintTitle: Washing Hands\nSortOrder: 10\n"
              "Required: yes\n\n== Food Law\nSee 2-301.12.\n\n== Print Wording\nWash.\n\n"
              "== Step: list\nWhere\n-- Items\n- a\n- b\n- c\n- d\n-- Help\nHelp\n\n"
              "== Step: verification\nCheck\n-- Help\nThe manager checks.\n");
}

// Fields are positional: sources, schema, program folder, glossary output, and an empty explicit
// database file. As builderRefusesUserData shows, an empty last field makes the builder write its
// staged database under app/Data.
CatalogueBuilder::Options smallOptions(const QTemporaryDir &dir)
{
    return {dir.filePath(QStringLiteral("src")),
            QStringLiteral(VELMORA_CATALOGUE_SOURCE "/../src/data/schema.sql"),
            dir.filePath(QStringLiteral("app")), dir.filePath(QStringLiteral("out/glossary.rtf")),
            QString()};
}

} // namespace

// The builder's parts: the markup and .sop readers, the RTF mapping, and whole builds from
// small source folders.
class tst_CatalogueBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Each slot ending in _data supplies rows to the slot of the same name without the suffix.
    void markupInline_data();
    void markupInline();
    void markupBlocks();
    void markupErrors_data();
    void markupErrors();
    void rtfEscapes();
    void rtfStructure();
    void readerRejects_data();
    void readerRejects();
    void builderRefusesUserData();
    void builderWithoutOptionalFiles();
    void builderIntroPictures();
    void builderHelpDocuments_data();
    void builderHelpDocuments();
};

void tst_CatalogueBuilder::markupInline_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("styles"); // per run: b, i, u or - for plain
    // The texts list and the comma-separated styles string line up by index, one style per
    // expected run.
    QTest::newRow("plain") << "Wash hands" << QStringList{"Wash hands"} << "-";
    QTest::newRow("bold") << "at **41°F** or below" << QStringList{"at ", "41°F", " or below"}
                          << "-,b,-";
    QTest::newRow("italic") << "*Listeria* grows" << QStringList{"Listeria", " grows"} << "i,-";
    QTest::newRow("underline") << "__never__ reuse" << QStringList{"never", " reuse"} << "u,-";
    // The trailing *** closes the inner italic and then the bold, giving a bold run "bold "
    // followed by a bold-and-italic run "both".
    QTest::newRow("nested") << "**bold *both***" << QStringList{"bold ", "both"} << "b,bi";
    // Backslash escapes strip the marker meaning, so "\\*" and "\\_\\_" become literal characters
    // and the whole input stays one plain run.
    QTest::newRow("escaped") << "5 \\* 3 \\_\\_x" << QStringList{"5 * 3 __x"} << "-";
    // Only a doubled underscore marks underline, so a single one inside a word stays literal.
    QTest::newRow("single underscore") << "snake_case" << QStringList{"snake_case"} << "-";
}

void tst_CatalogueBuilder::markupInline()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, texts);
    QFETCH(QString, styles);
    QString error;
    // parseInline reports failure through the error string rather than its return value, so an
    // empty string means the parse succeeded.
    const MarkupLine runs = MarkupParser::parseInline(markup, &error);
    QVERIFY(error.isEmpty());
    const QStringList expected = styles.split(QLatin1Char(','));
    // Checking the run count first keeps texts.at(i) in range inside the loop.
    QCOMPARE(runs.size(), texts.size());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs.at(i).text, texts.at(i));
        // Flags are appended in the fixed order b, i, u, so a bold-italic run yields "bi" exactly
        // as the data row writes it.
        QString style;
        if (runs.at(i).bold)
            style += QLatin1Char('b');
        if (runs.at(i).italic)
            style += QLatin1Char('i');
        if (runs.at(i).underline)
            style += QLatin1Char('u');
        QCOMPARE(style.isEmpty() ? QStringLiteral("-") : style, expected.at(i));
    }
}

void tst_CatalogueBuilder::markupBlocks()
{
    // Covers each block kind: two consecutive lines forming one paragraph, a bullet with an
    // indented continuation line, and a table with a header separator row.
    const MarkupDocument doc = MarkupParser::parse(QStringLiteral(
        "# Title\n"
        "first line\njoined line\n"
        "\n"
        "## Sub\n"
        "- one\n"
        "  continued\n"
        "- two\n"
        "\n"
        "| A | B |\n"
        "|---|---|\n"
        "| 1 | **2** |\n"));
    QVERIFY(doc.errors.isEmpty());
    using K = MarkupBlock::Kind;
    QList<K> kinds;
    for (const MarkupBlock &block : doc.blocks)
        kinds << block.kind;
    // Six blocks in all: the separator row creates no block, and both table rows belong to one
    // Table block.
    QCOMPARE(kinds, QList<K>({K::Heading, K::Paragraph, K::SubHeading, K::Bullet, K::Bullet,
                              K::Table}));
    // Consecutive lines without a blank between them join into one paragraph with a single space.
    QCOMPARE(doc.blocks.at(1).plainText(), QStringLiteral("first line joined line"));
    // The indented "continued" line folds into the bullet above instead of starting a paragraph.
    QCOMPARE(doc.blocks.at(3).plainText(), QStringLiteral("one continued"));
    const MarkupBlock &table = doc.blocks.last();
    // Two rows, header and body; the |---| separator is not stored as a row.
    QCOMPARE(table.rows.size(), 2);
    // A cell is a list of runs, so inline markup such as bold is parsed inside table cells too.
    QCOMPARE(table.rows.at(1).at(1).first().text, QStringLiteral("2"));
    QVERIFY(table.rows.at(1).at(1).first().bold);
}

void tst_CatalogueBuilder::markupErrors_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open bold") << "text\n\n**bold" << "line 3: unclosed **";
    QTest::newRow("open italic") << "an *italic" << "line 1: unclosed *";
    // The header row sets two cells, so a row with one cell is reported on its own line.
    QTest::newRow("ragged table") << "| a | b |\n| 1 |" << "line 2: table row has 1 cells";
}

void tst_CatalogueBuilder::markupErrors()
{
    QFETCH(QString, markup);
    QFETCH(QString, expected);
    const MarkupDocument doc = MarkupParser::parse(markup);
    // Each malformed input must yield exactly one error; startsWith allows the message to go on
    // past the expected prefix.
    QCOMPARE(doc.errors.size(), 1);
    QVERIFY2(doc.errors.first().startsWith(expected), qPrintable(doc.errors.first()));
}

void tst_CatalogueBuilder::rtfEscapes()
{
    // The input holds a non-ASCII degree sign, literal braces and an escaped backslash: the C++
    // literal gives the markup "\\\\", which the parser reduces to one backslash.
    const QByteArray rtf = MarkupRtf::fromMarkup(
        QStringLiteral("Keep at 41°F {cold} with a back\\\\slash\n\n- **bullet** item\n\n"
                       "| H1 | H2 |\n| c1 | c2 |"));
    const kit::RtfReadResult read = kit::RtfReader::read(rtf);
    QVERIFY(!read.damaged);
    // simplified() collapses the whitespace between paragraphs and cells, so only word order
    // matters in the contains checks.
    const QString text = kit::rtfPlainText(read.document).simplified();
    QVERIFY2(text.contains(QStringLiteral("Keep at 41°F {cold} with a back\\slash")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("bullet item")));
    QVERIFY(text.contains(QStringLiteral("c1")) && text.contains(QStringLiteral("H2")));
    // Every byte of the RTF must be 7-bit ASCII, so the degree sign has to be written as an escape
    // that the reader then decodes back.
    for (const char c : rtf)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
}

void tst_CatalogueBuilder::rtfStructure()
{
    // What the writer wrote, read back: headings, runs, bullets and tables survive.
    const QByteArray rtf = MarkupRtf::fromMarkup(
        QStringLiteral("# Title\n\nKeep **cold** and *dry*.\n\n- one\n- two\n\nafter\n\n"
                       "- three\n\n| H1 | H2 |\n| c1 | c2 |"));
    const kit::RtfReadResult result = kit::RtfReader::read(rtf);
    QVERIFY(!result.damaged);
    const QList<kit::RtfBlock> &blocks = result.document.blocks;
    // Seven blocks: title, body, "one", "two", "after", "three" and the table, at indices 0 to 6.
    QCOMPARE(blocks.size(), 7);
    const auto &title = std::get<kit::RtfParagraph>(blocks.at(0));
    QVERIFY(title.runs.first().format.bold);
    // RTF sizes count half points, so more than 20 means the title is larger than 10 pt.
    QVERIFY(title.runs.first().format.halfPoints > 20);
    const auto &body = std::get<kit::RtfParagraph>(blocks.at(1));
    QCOMPARE(body.text(), QStringLiteral("Keep cold and dry."));
    // Five runs: "Keep ", "cold", " and ", "dry" and ".", with bold on index 1 and italic on index
    // 3.
    QCOMPARE(body.runs.size(), 5);
    QVERIFY(body.runs.at(1).format.bold && !body.runs.at(0).format.bold);
    QVERIFY(body.runs.at(3).format.italic);
    QCOMPARE(body.runs.first().format.font, QStringLiteral("Arial"));
    const auto &one = std::get<kit::RtfParagraph>(blocks.at(2));
    const auto &two = std::get<kit::RtfParagraph>(blocks.at(3));
    const auto &three = std::get<kit::RtfParagraph>(blocks.at(5));
    QCOMPARE(one.format.listStyle, kit::RtfListStyle::Bullet);
    // Adjacent bullets must share one list id so they read back as a single list.
    QCOMPARE(one.format.listId, two.format.listId);
    QVERIFY(three.format.listId != one.format.listId); // a paragraph ended the first list
    // The "after" paragraph between the lists is not a list item, which is why "three" gets a new
    // list id.
    QCOMPARE(std::get<kit::RtfParagraph>(blocks.at(4)).format.listStyle,
             kit::RtfListStyle::None);
    const auto &table = std::get<kit::RtfTable>(blocks.at(6));
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows.at(0).cells.size(), 2);
    // Header row cells are written bold and body cells are not.
    QVERIFY(table.rows.at(0).cells.at(0).paragraphs.first().runs.first().format.bold);
    QVERIFY(!table.rows.at(1).cells.at(1).paragraphs.first().runs.first().format.bold);
    QCOMPARE(table.rows.at(1).cells.at(1).paragraphs.first().text(), QStringLiteral("c2"));
}

void tst_CatalogueBuilder::readerRejects_data()
{
    // This head has a QuestionTitle and a Question section but no Required line, which is valid
    // for a SOP that is not required.
    const QString head = QStringLiteral("SOPId: 40\nName: Test\nPrintTitle: Test\nSortOrder: 400\n"
                                        "QuestionTitle: Do you test?\n\n== Food Law\nLaw 3-501.14\n"
                                        "\n== Print Wording\nWording\n\n== Question\nDo you?\n\n");
    // Exactly four items, the smallest list the reader accepts.
    const QString list = QStringLiteral("== Step: list\nPick\n-- Items\n- a\n- b\n- c\n- d\n"
                                        "-- Help\nExample\n\n");
    const QString verification = QStringLiteral("== Step: verification\nCheck\n-- Help\nText\n");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    // An empty problem marks the row that must parse without errors.
    QTest::newRow("accepted") << head + list + verification << QString();
    // QString(list) makes a copy because remove() changes its string in place; dropping "- d"
    // leaves three items.
    QTest::newRow("three items") << head + QString(list).remove(QStringLiteral("- d\n"))
                                        + verification
                                 << "at least 4 items";
    QTest::newRow("no verification") << head + list << "no verification step";
    // The items section is appended after the verification step, so it lands on a step that is not
    // a list.
    QTest::newRow("items on text step")
        << head + list + verification + QStringLiteral("-- Items\n- x\n") << "only list steps";
    QTest::newRow("no help") << head + list + QStringLiteral("== Step: verification\nCheck\n")
                             << "help is empty";
    // An extra items section on the list step holds a 151-character item, one past the limit the
    // message names.
    QTest::newRow("long item") << head + list + QStringLiteral("-- Items\n- ") + QString(151, 'x')
                                      + QLatin1Char('\n') + verification
                               << "longer than 150";
    // Adding Required: yes to a head that already has a question breaks the rule that required
    // SOPs carry none.
    QTest::newRow("required with question")
        << QString(head).replace(QStringLiteral("SortOrder: 400\n"),
                                 QStringLiteral("SortOrder: 400\nRequired: yes\n"))
               + list + verification
        << "a required SOP has no question";
    // "table" is neither list nor verification, the two kinds the other rows use.
    QTest::newRow("unknown step kind") << head + QStringLiteral("== Step: table\nx\n-- Help\ny\n")
                                              + verification
                                       << "unknown step kind";
    // Step text passes through the markup parser, so an unclosed ** in a step surfaces as a reader
    // error.
    QTest::newRow("bad markup") << head + list
                                       + QStringLiteral("== Step: verification\n**Check\n-- Help\nT\n")
                                << "unclosed **";
}

void tst_CatalogueBuilder::readerRejects()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QStringList errors;
    // parse returns an entry even when the text is rejected, and it appends each problem to the
    // list.
    const SopEntry sop = SopFileReader::parse(text, QStringLiteral("test.sop"), &errors);
    if (problem.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        // The accepted text yields the list step and the verification step, with all four items
        // kept.
        QCOMPARE(sop.steps.size(), 2);
        QCOMPARE(sop.steps.first().items.size(), 4);
        return;
    }
    // The errors are joined before the search, so the problem may sit in any one of them.
    QVERIFY2(errors.join(QLatin1Char('\n')).contains(problem),
             qPrintable(errors.join(QLatin1Char('\n'))));
}

void tst_CatalogueBuilder::builderRefusesUserData()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The explicit target is the same file the staged build writes, which lets the second half of
    // the test show that a staged run overwrites it.
    const QString target = dir.filePath(QStringLiteral("app/Data/Velmora.sqlite"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("app/Data"))));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_CATALOGUE_DATABASE), target));
    // Gives the owner read and write access so the insert below can change the copied file.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    // A fresh copy of the catalogue counts as holding no user data.
    QVERIFY(!CatalogueDatabase::holdsUserData(target));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("user"));
        db.setDatabaseName(target);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // A single Facility row is enough to make holdsUserData true.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Cafe')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("user"));
    QVERIFY(CatalogueDatabase::holdsUserData(target));
    // Snapshot of the file before the refused run; a failed open gives an empty array, which the
    // later comparison would then reject.
    const QByteArray before = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // Written to an explicit file, the builder leaves a facility's work alone...
    CatalogueBuilder builder({QStringLiteral(VELMORA_CATALOGUE_SOURCE),
                              QStringLiteral(VELMORA_CATALOGUE_SOURCE "/../src/data/schema.sql"),
                              dir.filePath(QStringLiteral("app")), QString(), target});
    // With an explicit target that holds user data, run() fails, reports "not replaced" and leaves
    // the file byte for byte as it was.
    QVERIFY(!builder.run());
    QVERIFY(builder.errors().join(QLatin1Char(' ')).contains(QLatin1String("not replaced")));
    QFile after(target);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
    after.close();

    // ...while the staged build output below the program folder is always built afresh.
    CatalogueBuilder staged({QStringLiteral(VELMORA_CATALOGUE_SOURCE),
                             QStringLiteral(VELMORA_CATALOGUE_SOURCE "/../src/data/schema.sql"),
                             dir.filePath(QStringLiteral("app")), QString(), QString()});
    // A staged build overwrites the same path regardless, so the Facility row is gone afterwards.
    QVERIFY2(staged.run(), qPrintable(staged.errors().join(QLatin1Char('\n'))));
    QVERIFY(!CatalogueDatabase::holdsUserData(target));
}

void tst_CatalogueBuilder::builderWithoutOptionalFiles()
{
    // A sources folder with one SOP and none of the reference files still yields a complete
    // database: drawn introduction pictures, two placeholder authorities, a glossary.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeSmallSource(dir.filePath(QStringLiteral("src")));
    const QString app = dir.filePath(QStringLiteral("app"));
    const QString glossary = dir.filePath(QStringLiteral("out/glossary.rtf"));
    CatalogueBuilder builder(smallOptions(dir));
    QVERIFY2(builder.run(), qPrintable(builder.errors().join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(glossary));
    const QString path = app + QStringLiteral("/Data/Velmora.sqlite");
    QVERIFY(QFile::exists(path));
    // No file matching *.building-* may remain in the Data folder after a successful build.
    QVERIFY(QDir(app + QStringLiteral("/Data")).entryList({QStringLiteral("*.building-*")},
                                                          QDir::Files).isEmpty());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("small"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Training), "
                                      "(SELECT COUNT(*) FROM Organization), "
                                      "(SELECT COUNT(*) FROM SOPSteps), "
                                      "(SELECT COUNT(*) FROM SOPLists), "
                                      "(SELECT COUNT(*) FROM Questions)")));
        QVERIFY(q.next());
        // The expected counts trace back to the single SOP: two Training rows for the two drawn
        // pictures, two placeholder Organization rows, two steps, four list items, and no
        // questions because the SOP is Required.
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 2);
        QCOMPARE(q.value(2).toInt(), 2);
        QCOMPARE(q.value(3).toInt(), 4);
        QCOMPARE(q.value(4).toInt(), 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("small"));
    // A second run replaces the catalogue in place.
    CatalogueBuilder again(smallOptions(dir));
    QVERIFY2(again.run(), qPrintable(again.errors().join(QLatin1Char('\n'))));
}

void tst_CatalogueBuilder::builderIntroPictures()
{
    // The introduction's screen shots are PNG files; the Training rows hold them as JPEG.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString src = dir.filePath(QStringLiteral("src"));
    writeSmallSource(src);
    // One solid colour keeps the JPEG-compressed centre close to the source, so a small tolerance
    // is enough.
    QImage shot(400, 230, QImage::Format_RGB32);
    shot.fill(QColor(0x20, 0x60, 0xa0));
    QDir().mkpath(src + QStringLiteral("/intro"));
    // Only training-1.png is supplied; the absent training-2.png should produce exactly one
    // warning and a drawn picture.
    QVERIFY(shot.save(src + QStringLiteral("/intro/training-1.png"), "PNG"));
    CatalogueBuilder builder(smallOptions(dir));
    QVERIFY2(builder.run(), qPrintable(builder.errors().join(QLatin1Char('\n'))));
    // filter keeps only the warnings that mention training- pictures, so other warnings do not
    // affect the comparison.
    QCOMPARE(builder.warnings().filter(QStringLiteral("training-")),
             QStringList{"intro/training-2.png is absent: drawn title picture"});
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("intro"));
        db.setDatabaseName(dir.filePath(QStringLiteral("app/Data/Velmora.sqlite")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT ItemPicture FROM Training ORDER BY ScreenOrder")));
        QVERIFY(q.next());
        const QByteArray jpeg = q.value(0).toByteArray();
        // FF D8 is the JPEG start-of-image marker, so the stored bytes were converted from PNG.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QImage stored;
        QVERIFY(stored.loadFromData(jpeg, "JPG"));
        QCOMPARE(stored.size(), shot.size());
        // (200, 115) is the middle of the 400 by 230 image; a difference of under 6 per channel
        // absorbs JPEG loss, and green is not checked.
        const QColor centre = stored.pixelColor(200, 115);
        QVERIFY(qAbs(centre.red() - 0x20) < 6 && qAbs(centre.blue() - 0xa0) < 6);
        // The second row holds the drawn picture, which is also stored as JPEG.
        QVERIFY(q.next());
        QVERIFY(q.value(0).toByteArray().startsWith("\xFF\xD8"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("intro"));

    // A file that holds no picture stops the build and is named.
    writeFile(src + QStringLiteral("/intro/training-2.png"), "not a picture");
    CatalogueBuilder broken(smallOptions(dir));
    QVERIFY(!broken.run());
    QVERIFY2(broken.errors().join(QLatin1Char('\n')).contains(QStringLiteral("training-2.png")),
             qPrintable(broken.errors().join(QLatin1Char('\n'))));
}

void tst_CatalogueBuilder::builderHelpDocuments_data()
{
    QTest::addColumn<QByteArray>("tsv");
    QTest::addColumn<QString>("problem");
    // Tab-separated with a header row; a missing column is reported by its name, as the last row
    // shows.
    const QByteArray header = "DocName\tDocPath\tSOPIds\tSource\n";
    // The Guide row has an empty DocPath, which places it directly in HelpResources.
    QTest::newRow("accepted") << header + "Hand Log\tLogs/\t1\tlog.md\nGuide\t\t1\tlog.md\n"
                              << QString();
    // SOPIds is a comma-separated list, and 99 matches no SOP because the source holds only SOP 1.
    QTest::newRow("unknown SOP") << header + "Hand Log\tLogs/\t1, 99\tlog.md\n"
                                 << "no SOP 99";
    // A non-empty DocPath has to end in a slash.
    QTest::newRow("folder without slash") << header + "Hand Log\tLogs\t1\tlog.md\n"
                                          << "DocPath lacks";
    // The source is looked up beside documents.tsv, and there is no none.md there.
    QTest::newRow("missing source") << header + "Hand Log\tLogs/\t1\tnone.md\n" << "none.md";
    QTest::newRow("missing column") << QByteArray("DocName\tDocPath\tSOPIds\nA\tLogs/\t1\n")
                                    << "no column Source";
}

void tst_CatalogueBuilder::builderHelpDocuments()
{
    QFETCH(QByteArray, tsv);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeSmallSource(dir.filePath(QStringLiteral("src")));
    writeFile(dir.filePath(QStringLiteral("src/documents/documents.tsv")), tsv);
    // A heading plus a seven-column table with one empty row; the column count is what turns the
    // page to landscape.
    writeFile(dir.filePath(QStringLiteral("src/documents/log.md")),
              "# Hand Log\n\n| Date | Time | Sink | Soap | Towels | Water | Initials |\n"
              "|  |  |  |  |  |  |  |\n");
    CatalogueBuilder builder(smallOptions(dir));
    const bool ok = builder.run();
    const QString errors = builder.errors().join(QLatin1Char('\n'));
    if (!problem.isEmpty()) {
        QVERIFY(!ok);
        QVERIFY2(errors.contains(problem), qPrintable(errors));
        return;
    }
    QVERIFY2(ok, qPrintable(errors));
    // Output path is HelpResources, then DocPath, then DocName, with upper-case .PDF and .RTF
    // extensions added.
    const QString base = dir.filePath(QStringLiteral("app/HelpResources/Logs/Hand Log"));
    QFile pdf(base + QStringLiteral(".PDF"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Seven columns do not fit across a portrait letter page: the log is landscape.
    QVERIFY(bytes.contains("/MediaBox [0 0 792.000000 612.000000]"));
    QFile rtf(base + QStringLiteral(".RTF"));
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    QVERIFY(!kit::RtfReader::read(rtf.readAll()).damaged);
    // The Guide's empty DocPath puts its PDF at the root of HelpResources.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("app/HelpResources/Guide.PDF"))));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("docs"));
        db.setDatabaseName(dir.filePath(QStringLiteral("app/Data/Velmora.sqlite")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT DocPath, DocName, SOPID FROM HelpDocs "
                                      "ORDER BY DocPath, DocName")));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + q.value(1).toString() + QLatin1Char('@')
                        + q.value(2).toString();
        // One HelpDocs row for each document and SOP pair.
        QCOMPARE(rows, QStringList({QStringLiteral("Guide@1"), QStringLiteral("Logs/Hand Log@1")}));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("docs"));
}

// QTEST_MAIN provides main() and runs the private slots; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_CatalogueBuilder)
#include "tst_catalogue_builder.moc"
