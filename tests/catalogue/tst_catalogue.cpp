#include "CatalogueBuilder.h"
#include "CatalogueDatabase.h"
#include "MarkupParser.h"
#include "MarkupRtf.h"
#include "SopFileReader.h"

#include "kit/rtf/RtfReader.h"
#include "kit/rtf/RtfText.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace catalogue;

namespace {

const char *const kConnection = "shipped";

QSqlQuery run(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kConnection)));
    if (!query.exec(sql))
        qWarning() << query.lastError().text() << sql;
    return query;
}

int count(const QString &sql)
{
    QSqlQuery query = run(sql);
    return query.next() ? query.value(0).toInt() : -1;
}

// Reads an RTF text with the project's reader; false when it is damaged or is not RTF.
bool readRtf(const QByteArray &rtf, QString *text)
{
    if (!rtf.startsWith("{\\rtf1"))
        return false;
    const kit::RtfReadResult result = kit::RtfReader::read(rtf);
    if (text)
        *text = kit::rtfPlainText(result.document).simplified();
    return !result.damaged;
}

} // namespace

class TstCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void schema();
    void sops_data();
    void sops();
    void sortOrdersAreDistinct();
    void stepsOfEverySop();
    void verificationIsZeroOrOne();
    void listSteps();
    void helpTextPerStep();
    void foodCode();
    void questions();
    void facilityStartsEmpty();
    void organizations();
    void training();
    void helpDocuments();
    void rtfTexts_data();
    void rtfTexts();
    void glossary();
    void sourcesMatchDatabase();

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
};

void TstCatalogue::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral(VELMORA_CATALOGUE_DATABASE)),
             "the catalogue database has not been built");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                QLatin1String(kConnection));
    db.setDatabaseName(QStringLiteral(VELMORA_CATALOGUE_DATABASE));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
}

void TstCatalogue::cleanupTestCase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnection), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(kConnection));
}

void TstCatalogue::schema()
{
    const QStringList tables = QSqlDatabase::database(QLatin1String(kConnection)).tables();
    for (const char *table : {"Facility", "Organization", "HelpFile", "FoodCode", "Questions",
                              "SOPListing", "SOPLists", "SOPSteps", "SOPData", "Training",
                              "HelpDocs"}) {
        QVERIFY2(tables.contains(QLatin1String(table)), table);
    }
    for (const char *index : {"SOPListing.SOPIndex", "SOPListing.SOPIdIndex", "SOPSteps.Primary",
                              "SOPLists.Primary", "HelpFile.PrimaryKey", "FoodCode.PrimaryKey",
                              "Questions.PrimaryKey", "Questions.QuestionId", "HelpDocs.PrimaryKey",
                              "SOPData.PrimaryKey", "Training.Default"}) {
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' "
                                      "AND name='%1'").arg(QLatin1String(index))),
                 1);
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPData")), 0);
}

void TstCatalogue::sops_data()
{
    QTest::addColumn<int>("sopId");
    QTest::addColumn<QString>("name");
    const QStringList names = {
        "Washing Hands", "Personal Hygiene", "Preventing Bare Hand Contact with Ready-to-Eat Foods",
        "Employee Health and Reporting Illness", "Approved Food Sources",
        "Cleaning and Sanitizing Food-Contact Surfaces", "Warewashing",
        "Preventing Cross-Contamination", "Receiving Deliveries", "Thawing Foods",
        "Specialized Processes Requiring a Variance or HACCP Plan", "Cooking Foods",
        "Cooling Foods", "Reheating Foods for Hot Holding", "Hot Holding", "Cold Holding",
        "Date Marking Ready-to-Eat Foods", "Using Time as a Public Health Control",
        "Washing Fruits and Vegetables", "Protecting Ready-to-Eat Foods from Contamination",
        "Serving Food and Self-Service Areas", "Transporting Food and Catering",
        "Controlling Food Allergens", "Consumer Advisory for Raw or Undercooked Foods",
        "Serving Highly Susceptible Populations", "Calibrating Thermometers",
        "Cleaning Up Vomiting and Diarrheal Events", "Storing and Using Chemicals",
        "Controlling Pests", "Water and Ice Safety"};
    QSqlQuery present = run(QStringLiteral("SELECT SOPId FROM SOPListing"));
    QSet<int> shipped;
    while (present.next())
        shipped.insert(present.value(0).toInt());
    for (int i = 0; i < names.size(); ++i) {
        if (shipped.contains(i + 1))
            QTest::addRow("%d", i + 1) << i + 1 << names.at(i);
    }
}

void TstCatalogue::sops()
{
    QFETCH(int, sopId);
    QFETCH(QString, name);
    QSqlQuery q = run(QStringLiteral("SELECT SOPName, SOPCompleted, CanBeModified, CreateDate, "
                                     "CreatedBy, RevisedDate, RevisedBy, SortOrder, SOPRequired, "
                                     "StepListID, PrintTitle FROM SOPListing WHERE SOPId=%1")
                          .arg(sopId));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
    QCOMPARE(q.value(1).toInt(), 0);
    QCOMPARE(q.value(2).toInt(), sopId == 11 ? 0 : 1);
    for (int column : {3, 4, 5, 6})
        QVERIFY(q.value(column).toString().isEmpty());
    QVERIFY(q.value(7).toInt() > 0);
    QCOMPARE(q.value(8).isNull(), false);
    QCOMPARE(q.value(8).toInt(), sopId <= 8 ? 1 : 0);
    QCOMPARE(q.value(9).toInt(), sopId);
    const QString title = q.value(10).toString();
    QVERIFY(!title.isEmpty());
    QVERIFY(title.size() <= 100);
    QVERIFY(name.size() <= 150);
}

void TstCatalogue::sortOrdersAreDistinct()
{
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing")) >= 11);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT SortOrder) FROM SOPListing")),
             count(QStringLiteral("SELECT COUNT(*) FROM SOPListing")));
    // SOP 11 must be there: the SOP list refers the user to the authorities for it.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing WHERE SOPId=11")), 1);
    // The eight basic SOPs come first in the list.
    QVERIFY(count(QStringLiteral("SELECT MAX(SortOrder) FROM SOPListing WHERE SOPId<=8"))
            < count(QStringLiteral("SELECT MIN(SortOrder) FROM SOPListing WHERE SOPId>8")));
}

void TstCatalogue::stepsOfEverySop()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t WHERE t.SOPId=s.SOPId)")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t WHERE t.SOPId=s.SOPId "
                                  "AND t.Verification=1)")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps t WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPListing s WHERE s.SOPId=t.SOPId)")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT SOPId, SortOrder FROM SOPSteps "
                                  "GROUP BY SOPId, SortOrder HAVING COUNT(*) > 1)")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps WHERE Completed IS NULL "
                                  "OR Completed <> 0 OR COALESCE(StepDetail,'')=''")),
             0);
}

void TstCatalogue::verificationIsZeroOrOne()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps WHERE Verification IS NULL "
                                  "OR Verification NOT IN (0, 1)")),
             0);
    // A verification step is a text step: the designer pre-fills only text steps.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps t WHERE t.Verification=1 AND "
                                  "EXISTS (SELECT 1 FROM SOPLists l "
                                  "WHERE l.SOPStepId=t.SOPStepID)")),
             0);
}

void TstCatalogue::listSteps()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT SOPStepId FROM SOPLists "
                                  "GROUP BY SOPStepId HAVING COUNT(*) < 4)")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPLists l WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t WHERE t.SOPStepID=l.SOPStepId)")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPLists WHERE ItemSelected <> 0 "
                                  "OR ItemSelected IS NULL OR CreateNewSOP <> 0 "
                                  "OR length(ItemListing) > 150 OR trim(ItemListing) = ''")),
             0);
    // Every SOP offers at least one list to tick.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t JOIN SOPLists l "
                                  "ON l.SOPStepId=t.SOPStepID WHERE t.SOPId=s.SOPId)")),
             0);
}

void TstCatalogue::helpTextPerStep()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps t WHERE (SELECT COUNT(*) "
                                  "FROM HelpFile h WHERE h.SOPStepID=t.SOPStepID) <> 1")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HelpFile h WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t WHERE t.SOPStepID=h.SOPStepID)")),
             0);
}

void TstCatalogue::foodCode()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE (SELECT COUNT(*) "
                                  "FROM FoodCode f WHERE f.SOPDetailID=s.SOPId) <> 1")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM FoodCode f WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPListing s WHERE s.SOPId=f.SOPDetailID)")),
             0);
    // The food law cites Food Code sections such as 3-501.14.
    static const QRegularExpression section(QStringLiteral("\\b[1-8]-[1-9]\\d\\d\\.\\d+"));
    QSqlQuery q = run(QStringLiteral("SELECT SOPDetailID, FoodLaw, PrintVerbiage FROM FoodCode"));
    while (q.next()) {
        QString law;
        QString wording;
        QVERIFY(readRtf(q.value(1).toByteArray(), &law));
        QVERIFY(readRtf(q.value(2).toByteArray(), &wording));
        QVERIFY2(section.match(law).hasMatch(), qPrintable(q.value(0).toString()));
        QVERIFY2(!wording.isEmpty(), qPrintable(q.value(0).toString()));
    }
}

void TstCatalogue::questions()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Questions q WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPListing s WHERE s.SOPId=q.SOPId)")),
             0);
    // Every SOP the questionnaire decides has exactly one question; the basic SOPs none.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE s.SOPRequired=0 AND "
                                  "(SELECT COUNT(*) FROM Questions q WHERE q.SOPId=s.SOPId) <> 1")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE SOPId <= 8")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE Completed IS NULL "
                                  "OR Completed <> 0 OR COALESCE(Response, 0) <> 0 "
                                  "OR trim(COALESCE(Title,'')) = '' OR length(Title) > 150 "
                                  "OR COALESCE(Question,'') = ''")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT SortOrder) FROM Questions")),
             count(QStringLiteral("SELECT COUNT(*) FROM Questions")));
    // The questionnaire follows the order of the SOP list.
    QSqlQuery q = run(QStringLiteral("SELECT s.SortOrder FROM Questions q JOIN SOPListing s "
                                     "ON s.SOPId=q.SOPId ORDER BY q.SortOrder"));
    int previous = 0;
    while (q.next()) {
        QVERIFY(q.value(0).toInt() > previous);
        previous = q.value(0).toInt();
    }
}

void TstCatalogue::facilityStartsEmpty()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Facility")), 0);
}

void TstCatalogue::organizations()
{
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Organization")) >= 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Organization "
                                  "WHERE trim(COALESCE(FacilityName,''))='' "
                                  "OR length(FacilityName) > 40 OR length(State) > 2 "
                                  "OR length(Phone) > 14 OR length(WebSite) > 100")),
             0);
    QSqlQuery q = run(QStringLiteral("SELECT OrgLogo FROM Organization WHERE OrgLogo IS NOT NULL"));
    while (q.next()) {
        QImage logo;
        QVERIFY(logo.loadFromData(q.value(0).toByteArray(), "JPG"));
    }
}

void TstCatalogue::training()
{
    QSqlQuery q = run(QStringLiteral("SELECT ScreenOrder, Completed, ItemPicture FROM Training "
                                     "ORDER BY ScreenOrder"));
    QList<int> screens;
    while (q.next()) {
        screens << q.value(0).toInt();
        QCOMPARE(q.value(1).toInt(), 0);
        const QByteArray jpeg = q.value(2).toByteArray();
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QImage picture;
        QVERIFY(picture.loadFromData(jpeg, "JPG"));
        QVERIFY(picture.width() > 100);
    }
    QCOMPARE(screens, QList<int>({1, 2}));
}

void TstCatalogue::helpDocuments()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HelpDocs d WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPListing s WHERE s.SOPId=d.SOPID)")),
             0);
    const QDir help(QStringLiteral(VELMORA_APP_DIR "/HelpResources"));
    QSqlQuery q = run(QStringLiteral("SELECT DocName, DocPath FROM HelpDocs"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QString folder = q.value(1).toString();
        QVERIFY(!name.isEmpty());
        QVERIFY(folder.isEmpty() || folder.endsWith(QLatin1Char('/')));
        const QString base = help.filePath(folder + name);
        QVERIFY2(QFile::exists(base + QStringLiteral(".PDF"))
                     || QFile::exists(base + QStringLiteral(".RTF")),
                 qPrintable(base));
        QFile pdf(base + QStringLiteral(".PDF"));
        if (pdf.open(QIODevice::ReadOnly))
            QVERIFY(pdf.read(5) == "%PDF-");
        QFile rtf(base + QStringLiteral(".RTF"));
        if (rtf.open(QIODevice::ReadOnly))
            QVERIFY(readRtf(rtf.readAll(), nullptr));
    }
}

void TstCatalogue::rtfTexts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("step instructions") << "SELECT SOPStepID, StepDetail FROM SOPSteps";
    QTest::newRow("help texts") << "SELECT SOPStepID, HelpTopic FROM HelpFile";
    QTest::newRow("food law") << "SELECT SOPDetailID, FoodLaw FROM FoodCode";
    QTest::newRow("print wording") << "SELECT SOPDetailID, PrintVerbiage FROM FoodCode";
    QTest::newRow("questions") << "SELECT QuestionID, Question FROM Questions";
}

void TstCatalogue::rtfTexts()
{
    QFETCH(QString, sql);
    QSqlQuery q = run(sql);
    int rows = 0;
    while (q.next()) {
        ++rows;
        QString text;
        QVERIFY2(readRtf(q.value(1).toByteArray(), &text), qPrintable(q.value(0).toString()));
        QVERIFY2(text.size() >= 10, qPrintable(q.value(0).toString()));
        QVERIFY2(!text.contains(QLatin1String("**")) && !text.contains(QLatin1String("__")),
                 qPrintable(q.value(0).toString() + QLatin1Char(' ') + text.left(80)));
    }
    QVERIFY(rows > 0);
}

void TstCatalogue::glossary()
{
    QFile file(QStringLiteral(VELMORA_GLOSSARY_RTF));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text;
    QVERIFY(readRtf(file.readAll(), &text));
    QVERIFY(text.contains(QLatin1String("Glossary"), Qt::CaseInsensitive) || text.size() > 200);
}

void TstCatalogue::sourcesMatchDatabase()
{
    QStringList errors;
    const QList<SopEntry> sops =
        CatalogueBuilder::readSops(QStringLiteral(VELMORA_CATALOGUE_SOURCE "/sops"), &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing")), int(sops.size()));
    int steps = 0;
    int items = 0;
    for (const SopEntry &sop : sops) {
        steps += int(sop.steps.size());
        for (const SopStep &step : sop.steps)
            items += int(step.items.size());
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps")), steps);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPLists")), items);
}

void TstCatalogue::markupInline_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("styles"); // per run: b, i, u or - for plain
    QTest::newRow("plain") << "Wash hands" << QStringList{"Wash hands"} << "-";
    QTest::newRow("bold") << "at **41°F** or below" << QStringList{"at ", "41°F", " or below"}
                          << "-,b,-";
    QTest::newRow("italic") << "*Listeria* grows" << QStringList{"Listeria", " grows"} << "i,-";
    QTest::newRow("underline") << "__never__ reuse" << QStringList{"never", " reuse"} << "u,-";
    QTest::newRow("nested") << "**bold *both***" << QStringList{"bold ", "both"} << "b,bi";
    QTest::newRow("escaped") << "5 \\* 3 \\_\\_x" << QStringList{"5 * 3 __x"} << "-";
    QTest::newRow("single underscore") << "snake_case" << QStringList{"snake_case"} << "-";
}

void TstCatalogue::markupInline()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, texts);
    QFETCH(QString, styles);
    QString error;
    const MarkupLine runs = MarkupParser::parseInline(markup, &error);
    QVERIFY(error.isEmpty());
    const QStringList expected = styles.split(QLatin1Char(','));
    QCOMPARE(runs.size(), texts.size());
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs.at(i).text, texts.at(i));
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

void TstCatalogue::markupBlocks()
{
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
    QCOMPARE(kinds, QList<K>({K::Heading, K::Paragraph, K::SubHeading, K::Bullet, K::Bullet,
                              K::Table}));
    QCOMPARE(doc.blocks.at(1).plainText(), QStringLiteral("first line joined line"));
    QCOMPARE(doc.blocks.at(3).plainText(), QStringLiteral("one continued"));
    const MarkupBlock &table = doc.blocks.last();
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows.at(1).at(1).first().text, QStringLiteral("2"));
    QVERIFY(table.rows.at(1).at(1).first().bold);
}

void TstCatalogue::markupErrors_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");
    QTest::newRow("open bold") << "text\n\n**bold" << "line 3: unclosed **";
    QTest::newRow("open italic") << "an *italic" << "line 1: unclosed *";
    QTest::newRow("ragged table") << "| a | b |\n| 1 |" << "line 2: table row has 1 cells";
}

void TstCatalogue::markupErrors()
{
    QFETCH(QString, markup);
    QFETCH(QString, expected);
    const MarkupDocument doc = MarkupParser::parse(markup);
    QCOMPARE(doc.errors.size(), 1);
    QVERIFY2(doc.errors.first().startsWith(expected), qPrintable(doc.errors.first()));
}

void TstCatalogue::rtfEscapes()
{
    const QByteArray rtf = MarkupRtf::fromMarkup(
        QStringLiteral("Keep at 41°F {cold} with a back\\\\slash\n\n- **bullet** item\n\n"
                       "| H1 | H2 |\n| c1 | c2 |"));
    QString text;
    QVERIFY(readRtf(rtf, &text));
    QVERIFY2(text.contains(QStringLiteral("Keep at 41°F {cold} with a back\\slash")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("bullet item")));
    QVERIFY(text.contains(QStringLiteral("c1")) && text.contains(QStringLiteral("H2")));
    for (const char c : rtf)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
}

void TstCatalogue::rtfStructure()
{
    // What the writer wrote, read back: headings, runs, bullets and tables survive.
    const QByteArray rtf = MarkupRtf::fromMarkup(
        QStringLiteral("# Title\n\nKeep **cold** and *dry*.\n\n- one\n- two\n\nafter\n\n"
                       "- three\n\n| H1 | H2 |\n| c1 | c2 |"));
    const kit::RtfReadResult result = kit::RtfReader::read(rtf);
    QVERIFY(!result.damaged);
    const QList<kit::RtfBlock> &blocks = result.document.blocks;
    QCOMPARE(blocks.size(), 7);
    const auto &title = std::get<kit::RtfParagraph>(blocks.at(0));
    QVERIFY(title.runs.first().format.bold);
    QVERIFY(title.runs.first().format.halfPoints > 20);
    const auto &body = std::get<kit::RtfParagraph>(blocks.at(1));
    QCOMPARE(body.text(), QStringLiteral("Keep cold and dry."));
    QCOMPARE(body.runs.size(), 5);
    QVERIFY(body.runs.at(1).format.bold && !body.runs.at(0).format.bold);
    QVERIFY(body.runs.at(3).format.italic);
    QCOMPARE(body.runs.first().format.font, QStringLiteral("Arial"));
    const auto &one = std::get<kit::RtfParagraph>(blocks.at(2));
    const auto &two = std::get<kit::RtfParagraph>(blocks.at(3));
    const auto &three = std::get<kit::RtfParagraph>(blocks.at(5));
    QCOMPARE(one.format.listStyle, kit::RtfListStyle::Bullet);
    QCOMPARE(one.format.listId, two.format.listId);
    QVERIFY(three.format.listId != one.format.listId); // a paragraph ended the first list
    QCOMPARE(std::get<kit::RtfParagraph>(blocks.at(4)).format.listStyle,
             kit::RtfListStyle::None);
    const auto &table = std::get<kit::RtfTable>(blocks.at(6));
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows.at(0).cells.size(), 2);
    QVERIFY(table.rows.at(0).cells.at(0).paragraphs.first().runs.first().format.bold);
    QVERIFY(!table.rows.at(1).cells.at(1).paragraphs.first().runs.first().format.bold);
    QCOMPARE(table.rows.at(1).cells.at(1).paragraphs.first().text(), QStringLiteral("c2"));
}

void TstCatalogue::readerRejects_data()
{
    const QString head = QStringLiteral("SOPId: 40\nName: Test\nPrintTitle: Test\nSortOrder: 400\n"
                                        "QuestionTitle: Do you test?\n\n== Food Law\nLaw 3-501.14\n"
                                        "\n== Print Wording\nWording\n\n== Question\nDo you?\n\n");
    const QString list = QStringLiteral("== Step: list\nPick\n-- Items\n- a\n- b\n- c\n- d\n"
                                        "-- Help\nExample\n\n");
    const QString verification = QStringLiteral("== Step: verification\nCheck\n-- Help\nText\n");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("accepted") << head + list + verification << QString();
    QTest::newRow("three items") << head + QString(list).remove(QStringLiteral("- d\n"))
                                        + verification
                                 << "at least 4 items";
    QTest::newRow("no verification") << head + list << "no verification step";
    QTest::newRow("items on text step")
        << head + list + verification + QStringLiteral("-- Items\n- x\n") << "only list steps";
    QTest::newRow("no help") << head + list + QStringLiteral("== Step: verification\nCheck\n")
                             << "help is empty";
    QTest::newRow("long item") << head + list + QStringLiteral("-- Items\n- ") + QString(151, 'x')
                                      + QLatin1Char('\n') + verification
                               << "longer than 150";
    QTest::newRow("required with question")
        << QString(head).replace(QStringLiteral("SortOrder: 400\n"),
                                 QStringLiteral("SortOrder: 400\nRequired: yes\n"))
               + list + verification
        << "a required SOP has no question";
    QTest::newRow("unknown step kind") << head + QStringLiteral("== Step: table\nx\n-- Help\ny\n")
                                              + verification
                                       << "unknown step kind";
    QTest::newRow("bad markup") << head + list
                                       + QStringLiteral("== Step: verification\n**Check\n-- Help\nT\n")
                                << "unclosed **";
}

void TstCatalogue::readerRejects()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QStringList errors;
    const SopEntry sop = SopFileReader::parse(text, QStringLiteral("test.sop"), &errors);
    if (problem.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QCOMPARE(sop.steps.size(), 2);
        QCOMPARE(sop.steps.first().items.size(), 4);
        return;
    }
    QVERIFY2(errors.join(QLatin1Char('\n')).contains(problem),
             qPrintable(errors.join(QLatin1Char('\n'))));
}

void TstCatalogue::builderRefusesUserData()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("app/Data/Velmora.sqlite"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("app/Data"))));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_CATALOGUE_DATABASE), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(!CatalogueDatabase::holdsUserData(target));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("user"));
        db.setDatabaseName(target);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Cafe')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("user"));
    QVERIFY(CatalogueDatabase::holdsUserData(target));
    const QByteArray before = [&] {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // Written to an explicit file, the builder leaves a facility's work alone...
    CatalogueBuilder builder({QStringLiteral(VELMORA_CATALOGUE_SOURCE),
                              QStringLiteral(VELMORA_CATALOGUE_SOURCE "/../src/data/schema.sql"),
                              dir.filePath(QStringLiteral("app")), QString(), target});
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
    QVERIFY2(staged.run(), qPrintable(staged.errors().join(QLatin1Char('\n'))));
    QVERIFY(!CatalogueDatabase::holdsUserData(target));
}

void TstCatalogue::builderWithoutOptionalFiles()
{
    // A sources folder with one SOP and none of the reference files still yields a complete
    // database: drawn introduction pictures, two placeholder authorities, a glossary.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("src/sops"))));
    QFile sop(dir.filePath(QStringLiteral("src/sops/01-test.sop")));
    QVERIFY(sop.open(QIODevice::WriteOnly));
    sop.write("SOPId: 1\nName: Washing Hands\nPrintTitle: Washing Hands\nSortOrder: 10\n"
              "Required: yes\n\n== Food Law\nSee 2-301.12.\n\n== Print Wording\nWash.\n\n"
              "== Step: list\nWhere\n-- Items\n- a\n- b\n- c\n- d\n-- Help\nHelp\n\n"
              "== Step: verification\nCheck\n-- Help\nThe manager checks.\n");
    sop.close();
    const QString app = dir.filePath(QStringLiteral("app"));
    const QString glossary = dir.filePath(QStringLiteral("out/glossary.rtf"));
    CatalogueBuilder builder({dir.filePath(QStringLiteral("src")),
                              QStringLiteral(VELMORA_CATALOGUE_SOURCE "/../src/data/schema.sql"),
                              app, glossary, QString()});
    QVERIFY2(builder.run(), qPrintable(builder.errors().join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(glossary));
    const QString path = app + QStringLiteral("/Data/Velmora.sqlite");
    QVERIFY(QFile::exists(path));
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
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 2);
        QCOMPARE(q.value(2).toInt(), 2);
        QCOMPARE(q.value(3).toInt(), 4);
        QCOMPARE(q.value(4).toInt(), 0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("small"));
    // A second run replaces the catalogue in place.
    CatalogueBuilder again({dir.filePath(QStringLiteral("src")),
                            QStringLiteral(VELMORA_CATALOGUE_SOURCE "/../src/data/schema.sql"),
                            app, glossary, QString()});
    QVERIFY2(again.run(), qPrintable(again.errors().join(QLatin1Char('\n'))));
}

QTEST_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
