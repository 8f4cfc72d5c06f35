/*
 * Checks the shipped catalogue database, opened read-only through one named SQLite connection,
 * against the shape and content the application relies on. It covers tables and indexes, one row
 * per SOP with its steps, tick lists, help texts, food law and questions, and the RTF form of
 * every text. initTestCase must run first, because every check reaches the database through the
 * connection it registers, using the run and count helpers. shippedTexts gathers every shipped
 * text once, from the database, the help documents and the glossary, into a cached list of
 * labelled plain texts. Data-driven rows then either forbid patterns in every sentence, clause or
 * paragraph, or require one pattern in the text with a given label, while sourcesMatchDatabase
 * compares the SOP sources read by CatalogueBuilder with the table totals.
 */
#include "CatalogueBuilder.h"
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
#include <QtTest>

using namespace catalogue;

namespace {

// Name under which initTestCase registers the SQLite connection; run, count and cleanupTestCase
// look it up by this name, so all of them share one open database.
const char *const kConnection = "shipped";

// Runs one SQL statement on the shared connection and returns the query positioned before its
// first row. A failing statement is only logged with its text, so the caller gets an empty result
// rather than a test failure here.
QSqlQuery run(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kConnection)));
    if (!query.exec(sql))
        qWarning() << query.lastError().text() << sql;
    return query;
}

// Reads the first column of the first row as an integer, for COUNT, MIN and MAX queries. When
// there is no row, as after a failed statement, it returns -1, which fails comparisons with a
// fixed count of zero or more.
int count(const QString &sql)
{
    QSqlQuery query = run(sql);
    return query.next() ? query.value(0).toInt() : -1;
}

// Reads an RTF text with the project's reader; false when it is damaged or is not RTF.
bool readRtf(const QByteArray &rtf, QString *text)
{
    // Only bytes starting with the RTF 1 header count, and anything else is rejected before the
    // reader runs, so plain text stored in an RTF column fails the check.
    if (!rtf.startsWith("{\\rtf1"))
        return false;
    const kit::RtfReadResult result = kit::RtfReader::read(rtf);
    // text may be null when only the damage check matters, as for help document files;
    // simplified() folds line breaks and runs of spaces into single spaces, so these checks see
    // one line.
    if (text)
        *text = kit::rtfPlainText(result.document).simplified();
    // The plain text is still written for damaged input; only the return value reports the damage.
    return !result.damaged;
}

// One shipped text, named by where a reader meets it ("SOP 6 food law", "document Cooling Log").
struct ShippedText
{
    // Label used by foodCodeStatements to pick texts and by foodCodeRules to point at the
    // offending text in failure messages.
    QString where;
    // Plain text as the checks see it: the checkedText output for RTF sources, otherwise the
    // column value as stored.
    QString text;
};

// The plain text of an RTF text, one line per paragraph or table row, with the Celsius
// equivalents "(24°C)" taken out so that the checks read the Fahrenheit figures side by side.
QString checkedText(const QByteArray &rtf)
{
    // Matches optional whitespace, then a bracketed signed whole or decimal number followed by °C,
    // so '135°F (57°C) or above' becomes '135°F or above' and '(-18°C)' is also removed.
    static const QRegularExpression celsius(QStringLiteral("\\s*\\(-?\\d+(\\.\\d+)?°C\\)"));
    // Unlike readRtf, damage is ignored and the text is not simplified, so paragraph line breaks
    // survive for unitsOf to split on.
    QString text = kit::rtfPlainText(kit::RtfReader::read(rtf).document);
    // Tab stops, as between table cells, become ' | ' so the cells of one row stay apart on that
    // row's single line.
    text.replace(QLatin1Char('\t'), QStringLiteral(" | "));
    return text.remove(celsius);
}

// How finely unitsOf cuts a text before a rule pattern is matched: whole lines, sentences, or
// clauses that also end at a semicolon.
enum class Scope { Paragraph, Sentence, Clause };

// Lines come from newline breaks, with empty ones dropped. For Sentence, each line is cut after
// '.', '!' or '?' followed by whitespace, and Clause also cuts after ';'. For example, 'Wash
// hands. Use soap; dry well.' gives two sentences and three clauses.
QStringList unitsOf(const QString &text, Scope scope)
{
    // The lookbehind keeps the punctuation with the unit before it, and only the whitespace is
    // consumed. A stop without following whitespace, as inside '4-703.11', does not split.
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[.!?])\\s+"));
    static const QRegularExpression clauseEnd(QStringLiteral("(?<=[.!?;])\\s+"));
    QStringList units;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (scope == Scope::Paragraph)
            units << line;
        else
            units << line.split(scope == Scope::Sentence ? sentenceEnd : clauseEnd,
                                Qt::SkipEmptyParts);
    }
    return units;
}

} // namespace

// Registers Scope with the meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Scope)

class tst_Catalogue : public QObject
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
    void verificationProposals();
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
    void foodCodeRules_data();
    void foodCodeRules();
    void foodCodeStatements_data();
    void foodCodeStatements();

private:
    QList<ShippedText> shippedTexts();

    // Filled on the first call to shippedTexts and reused by every row of foodCodeRules and
    // foodCodeStatements; nothing clears it during the run.
    QList<ShippedText> m_texts;
};

void tst_Catalogue::initTestCase()
{
    // The path comes from a build definition; a missing file fails here with a clear message
    // before any table check runs.
    QVERIFY2(QFile::exists(QStringLiteral(VELMORA_CATALOGUE_DATABASE)),
             "the catalogue database has not been built");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                QLatin1String(kConnection));
    db.setDatabaseName(QStringLiteral(VELMORA_CATALOGUE_DATABASE));
    // Read-only open means no check can write to the shipped database file.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
}

void tst_Catalogue::cleanupTestCase()
{
    {
        // The handle is fetched without reopening and goes out of scope at the end of this block,
        // before removeDatabase. Qt warns when a connection is removed while a QSqlDatabase copy
        // of it still exists.
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnection), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(kConnection));
}

void tst_Catalogue::schema()
{
    // Table names as SQLite reports them; contains() below compares case-sensitively.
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
        // Each index is looked up by its exact name in sqlite_master, so an index with the same
        // columns under another name fails.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' "
                                      "AND name='%1'").arg(QLatin1String(index))),
                 1);
    }
    // SOPData ships with no rows.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPData")), 0);
}

// Makes rows only for SOP ids present in SOPListing, so an SOP left out of the build is skipped
// rather than failing. Names match by position, with id i+1 taking names[i].
void tst_Catalogue::sops_data()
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
    // For example, id 11 takes names[10], 'Specialized Processes Requiring a Variance or HACCP
    // Plan'.
    for (int i = 0; i < names.size(); ++i) {
        if (shipped.contains(i + 1))
            QTest::addRow("%d", i + 1) << i + 1 << names.at(i);
    }
}

void tst_Catalogue::sops()
{
    QFETCH(int, sopId);
    QFETCH(QString, name);
    // Only the first row for the id is read; q.next() must find one.
    QSqlQuery q = run(QStringLiteral("SELECT SOPName, SOPCompleted, CanBeModified, CreateDate, "
                                     "CreatedBy, RevisedDate, RevisedBy, SortOrder, SOPRequired, "
                                     "StepListID, PrintTitle FROM SOPListing WHERE SOPId=%1")
                          .arg(sopId));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), name);
    QCOMPARE(q.value(1).toInt(), 0);
    // SOP 11 alone ships with CanBeModified 0; every other SOP must be 1.
    QCOMPARE(q.value(2).toInt(), sopId == 11 ? 0 : 1);
    // Creation and revision columns 3 to 6 start empty.
    for (int column : {3, 4, 5, 6})
        QVERIFY(q.value(column).toString().isEmpty());
    QVERIFY(q.value(7).toInt() > 0);
    // NULL is rejected first because it would read as 0 in the next check. Ids 1 to 8 are required
    // and the rest are not.
    QCOMPARE(q.value(8).isNull(), false);
    QCOMPARE(q.value(8).toInt(), sopId <= 8 ? 1 : 0);
    // StepListID equals the SOP's own id.
    QCOMPARE(q.value(9).toInt(), sopId);
    const QString title = q.value(10).toString();
    QVERIFY(!title.isEmpty());
    // Column-size limits: up to 100 characters for the print title, up to 150 for the name.
    QVERIFY(title.size() <= 100);
    QVERIFY(name.size() <= 150);
}

void tst_Catalogue::sortOrdersAreDistinct()
{
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing")) >= 11);
    // Sort orders are distinct when the count of distinct values equals the row count.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT SortOrder) FROM SOPListing")),
             count(QStringLiteral("SELECT COUNT(*) FROM SOPListing")));
    // SOP 11 must be there: the SOP list refers the user to the authorities for it.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing WHERE SOPId=11")), 1);
    // The eight basic SOPs come first in the list.
    QVERIFY(count(QStringLiteral("SELECT MAX(SortOrder) FROM SOPListing WHERE SOPId<=8"))
            < count(QStringLiteral("SELECT MIN(SortOrder) FROM SOPListing WHERE SOPId>8")));
}

void tst_Catalogue::stepsOfEverySop()
{
    // Every SOP has at least one step.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t WHERE t.SOPId=s.SOPId)")),
             0);
    // Every SOP also has at least one step flagged as its verification step.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t WHERE t.SOPId=s.SOPId "
                                  "AND t.Verification=1)")),
             0);
    // No step belongs to an SOP that is missing from SOPListing.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps t WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPListing s WHERE s.SOPId=t.SOPId)")),
             0);
    // The inner query lists each (SOPId, SortOrder) pair used more than once, so two steps in one
    // SOP with the same position make the count non-zero.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT SOPId, SortOrder FROM SOPSteps "
                                  "GROUP BY SOPId, SortOrder HAVING COUNT(*) > 1)")),
             0);
    // Steps ship uncompleted, with Completed exactly 0 and not NULL. COALESCE makes a NULL
    // StepDetail count as empty.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps WHERE Completed IS NULL "
                                  "OR Completed <> 0 OR COALESCE(StepDetail,'')=''")),
             0);
}

void tst_Catalogue::verificationIsZeroOrOne()
{
    // NULL is tested separately because NOT IN yields NULL, not true, for a NULL value.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps WHERE Verification IS NULL "
                                  "OR Verification NOT IN (0, 1)")),
             0);
    // A verification step is a text step: the designer pre-fills only text steps.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps t WHERE t.Verification=1 AND "
                                  "EXISTS (SELECT 1 FROM SOPLists l "
                                  "WHERE l.SOPStepId=t.SOPStepID)")),
             0);
}

void tst_Catalogue::listSteps()
{
    // Every step that has a tick list offers at least four items; steps with no items never appear
    // in the grouping.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT SOPStepId FROM SOPLists "
                                  "GROUP BY SOPStepId HAVING COUNT(*) < 4)")),
             0);
    // No item points at a step that does not exist.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPLists l WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t WHERE t.SOPStepID=l.SOPStepId)")),
             0);
    // Items ship unticked, with CreateNewSOP 0 and text that is not blank and at most 150
    // characters. ItemSelected IS NULL is listed explicitly because NULL <> 0 is not true.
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

void tst_Catalogue::helpTextPerStep()
{
    // The correlated count must be exactly 1 for every step, so both a missing help row and a
    // duplicated one fail.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps t WHERE (SELECT COUNT(*) "
                                  "FROM HelpFile h WHERE h.SOPStepID=t.SOPStepID) <> 1")),
             0);
    // No help row refers to a step that does not exist.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HelpFile h WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPSteps t WHERE t.SOPStepID=h.SOPStepID)")),
             0);
}

void tst_Catalogue::verificationProposals()
{
    // The designer proposes a verification step's help text as the SOP's closing section, so it
    // covers what a HACCP-based SOP closes with: checks, corrective action and records.
    QSqlQuery q = run(QStringLiteral("SELECT t.SOPId, h.HelpTopic FROM SOPSteps t JOIN HelpFile h "
                                     "ON h.SOPStepID=t.SOPStepID WHERE t.Verification=1"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        QString text;
        // The help text must be undamaged RTF; its simplified plain text is then searched with
        // case ignored.
        QVERIFY(readRtf(q.value(1).toByteArray(), &text));
        // The SOP id, as bytes, labels any failure message.
        const QByteArray sop = q.value(0).toByteArray();
        QVERIFY2(text.contains(QLatin1String("Corrective action"), Qt::CaseInsensitive), sop);
        // The leading space keeps 'log' from matching inside words such as 'catalog'.
        QVERIFY2(text.contains(QLatin1String("record"), Qt::CaseInsensitive)
                     || text.contains(QLatin1String(" log"), Qt::CaseInsensitive),
                 sop);
        QVERIFY2(text.contains(QLatin1String("kept"), Qt::CaseInsensitive), sop);
    }
    // helpTextPerStep gives each verification step exactly one help row, so rows counts
    // verification steps. With every SOP having at least one of them, a total equal to the SOP
    // count means each SOP has exactly one.
    QCOMPARE(rows, count(QStringLiteral("SELECT COUNT(*) FROM SOPListing")));
}

void tst_Catalogue::foodCode()
{
    // Exactly one FoodCode row per SOP, joined on SOPDetailID.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE (SELECT COUNT(*) "
                                  "FROM FoodCode f WHERE f.SOPDetailID=s.SOPId) <> 1")),
             0);
    // No FoodCode row refers to an SOP that does not exist.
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
        // The section pattern needs a chapter digit from 1 to 8, a hyphen, three digits not
        // starting with 0, a dot and more digits. '3-501.14' matches, but '3-51.14' and '9-501.1'
        // do not.
        QVERIFY2(section.match(law).hasMatch(), qPrintable(q.value(0).toString()));
        // The wording prints under the title: a sentence or two, not the food law again.
        QVERIFY2(!wording.isEmpty() && wording.size() <= 400, qPrintable(q.value(0).toString()));
        // The law must be more than twice the wording's length, so a 400-character wording needs a
        // law of at least 801 characters.
        QVERIFY2(law.size() > 2 * wording.size(), qPrintable(q.value(0).toString()));
    }
}

void tst_Catalogue::questions()
{
    // No question refers to an SOP that does not exist.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Questions q WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPListing s WHERE s.SOPId=q.SOPId)")),
             0);
    // Every SOP the questionnaire decides has exactly one question; the basic SOPs none.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE s.SOPRequired=0 AND "
                                  "(SELECT COUNT(*) FROM Questions q WHERE q.SOPId=s.SOPId) <> 1")),
             0);
    // This check goes by id, while the one above goes by SOPRequired; sops() ties SOPRequired 1 to
    // ids 1 to 8.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE SOPId <= 8")), 0);
    // Questions ship unanswered: Completed exactly 0, Response 0 or NULL, a title that is not
    // blank and at most 150 characters, and a question that is not empty.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE Completed IS NULL "
                                  "OR Completed <> 0 OR COALESCE(Response, 0) <> 0 "
                                  "OR trim(COALESCE(Title,'')) = '' OR length(Title) > 150 "
                                  "OR COALESCE(Question,'') = ''")),
             0);
    // No two questions share a SortOrder.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT SortOrder) FROM Questions")),
             count(QStringLiteral("SELECT COUNT(*) FROM Questions")));
    // The questionnaire follows the order of the SOP list.
    QSqlQuery q = run(QStringLiteral("SELECT s.SortOrder FROM Questions q JOIN SOPListing s "
                                     "ON s.SOPId=q.SOPId ORDER BY q.SortOrder"));
    // Starts at 0 because sops() requires every SOP SortOrder above 0. Each question's SOP must
    // sort strictly after the previous one's, so two questions for one SOP also fail.
    int previous = 0;
    while (q.next()) {
        QVERIFY(q.value(0).toInt() > previous);
        previous = q.value(0).toInt();
    }
}

void tst_Catalogue::facilityStartsEmpty()
{
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Facility")), 0);
}

void tst_Catalogue::organizations()
{
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Organization")) >= 1);
    // length() of NULL is NULL, so NULL optional columns pass; only FacilityName must be present
    // and not blank.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Organization "
                                  "WHERE trim(COALESCE(FacilityName,''))='' "
                                  "OR length(FacilityName) > 40 OR length(State) > 2 "
                                  "OR length(Phone) > 14 OR length(WebSite) > 100")),
             0);
    // The SOP list sends the user of SOP 11 to these two authorities by name.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Organization "
                                 "WHERE FacilityName LIKE '%Health Department%'")) >= 1);
    // Exactly one row carries that agency's name.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Organization "
                                 "WHERE FacilityName = 'Brennick Department of Agriculture'")) == 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Organization WHERE length(Address) > 30 "
                                  "OR length(Address2) > 30 OR length(City) > 30 "
                                  "OR length(ZipCode) > 10 OR length(County) > 30 "
                                  "OR length(FaxNumber) > 14")),
             0);
    // Logos are optional, and each one present must decode with the format fixed as JPEG rather
    // than guessed from the data.
    QSqlQuery q = run(QStringLiteral("SELECT OrgLogo FROM Organization WHERE OrgLogo IS NOT NULL"));
    while (q.next()) {
        QImage logo;
        QVERIFY(logo.loadFromData(q.value(0).toByteArray(), "JPG"));
    }
}

void tst_Catalogue::training()
{
    QSqlQuery q = run(QStringLiteral("SELECT ScreenOrder, Completed, ItemPicture FROM Training "
                                     "ORDER BY ScreenOrder"));
    QList<int> screens;
    while (q.next()) {
        // ScreenOrder values are collected in order and compared at the end, so exactly two rows
        // numbered 1 and 2 must ship.
        screens << q.value(0).toInt();
        QCOMPARE(q.value(1).toInt(), 0);
        const QByteArray jpeg = q.value(2).toByteArray();
        // The JPEG start-of-image bytes must lead the blob before decoding is tried.
        QVERIFY(jpeg.startsWith("\xFF\xD8"));
        QImage picture;
        QVERIFY(picture.loadFromData(jpeg, "JPG"));
        // The picture must be more than 100 pixels wide.
        QVERIFY(picture.width() > 100);
    }
    QCOMPARE(screens, QList<int>({1, 2}));
}

void tst_Catalogue::helpDocuments()
{
    // No document refers to an SOP that does not exist.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HelpDocs d WHERE NOT EXISTS "
                                  "(SELECT 1 FROM SOPListing s WHERE s.SOPId=d.SOPID)")),
             0);
    // Every SOP comes with at least one form, log or guide.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE NOT EXISTS "
                                  "(SELECT 1 FROM HelpDocs d WHERE d.SOPID=s.SOPId)")),
             0);
    // Documents live under HelpResources in the application folder. DocPath is a subfolder
    // relative to it, either empty or ending in '/', and DocName carries no extension.
    const QDir help(QStringLiteral(VELMORA_APP_DIR "/HelpResources"));
    QSqlQuery q = run(QStringLiteral("SELECT DocName, DocPath FROM HelpDocs"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        const QString folder = q.value(1).toString();
        QVERIFY(!name.isEmpty());
        QVERIFY(folder.isEmpty() || folder.endsWith(QLatin1Char('/')));
        // For example, folder 'Logs/' and name 'Cooling Log' give HelpResources/Logs/Cooling Log,
        // and '.PDF' or '.RTF' is appended below.
        const QString base = help.filePath(folder + name);
        // At least one of the two forms must exist, with upper-case extensions matched exactly as
        // written.
        QVERIFY2(QFile::exists(base + QStringLiteral(".PDF"))
                     || QFile::exists(base + QStringLiteral(".RTF")),
                 qPrintable(base));
        // Each form that opens is checked: a PDF must begin with '%PDF-', and an RTF must read
        // back undamaged. Both are checked when both exist.
        QFile pdf(base + QStringLiteral(".PDF"));
        if (pdf.open(QIODevice::ReadOnly))
            QVERIFY(pdf.read(5) == "%PDF-");
        QFile rtf(base + QStringLiteral(".RTF"));
        if (rtf.open(QIODevice::ReadOnly))
            QVERIFY(readRtf(rtf.readAll(), nullptr));
    }
}

void tst_Catalogue::rtfTexts_data()
{
    // Each query's first column labels failures, and its second holds the RTF text to check.
    QTest::addColumn<QString>("sql");
    QTest::newRow("step instructions") << "SELECT SOPStepID, StepDetail FROM SOPSteps";
    QTest::newRow("help texts") << "SELECT SOPStepID, HelpTopic FROM HelpFile";
    QTest::newRow("food law") << "SELECT SOPDetailID, FoodLaw FROM FoodCode";
    QTest::newRow("print wording") << "SELECT SOPDetailID, PrintVerbiage FROM FoodCode";
    QTest::newRow("questions") << "SELECT QuestionID, Question FROM Questions";
}

void tst_Catalogue::rtfTexts()
{
    QFETCH(QString, sql);
    QSqlQuery q = run(sql);
    int rows = 0;
    while (q.next()) {
        ++rows;
        QString text;
        QVERIFY2(readRtf(q.value(1).toByteArray(), &text), qPrintable(q.value(0).toString()));
        // At least ten characters after simplification, so an empty or near-empty body fails.
        QVERIFY2(text.size() >= 10, qPrintable(q.value(0).toString()));
        // The failure shows the row id and the first 80 characters of the plain text.
        QVERIFY2(!text.contains(QLatin1String("**")) && !text.contains(QLatin1String("__")),
                 qPrintable(q.value(0).toString() + QLatin1Char(' ') + text.left(80)));
    }
    // A query with no rows fails, so an empty table cannot pass by having nothing to check.
    QVERIFY(rows > 0);
}

void tst_Catalogue::glossary()
{
    QFile file(QStringLiteral(VELMORA_GLOSSARY_RTF));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text;
    QVERIFY(readRtf(file.readAll(), &text));
    QVERIFY(text.contains(QLatin1String("Glossary"), Qt::CaseInsensitive) || text.size() > 200);
}

void tst_Catalogue::sourcesMatchDatabase()
{
    QStringList errors;
    // Reads the SOP sources the database is built from; any reported error fails the test, with
    // all messages joined.
    const QList<SopEntry> sops =
        CatalogueBuilder::readSops(QStringLiteral(VELMORA_CATALOGUE_SOURCE "/sops"), &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    // The database must hold one SOPListing row per source SOP, one SOPSteps row per step and one
    // SOPLists row per item. Only totals are compared, not which SOP or step each row belongs to.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing")), int(sops.size()));
    int steps = 0;
    int items = 0;
    // For example, two SOPs with 3 and 4 steps, each step having 5 items, give 7 steps and 35
    // items.
    for (const SopEntry &sop : sops) {
        steps += int(sop.steps.size());
        for (const SopStep &step : sop.steps)
            items += int(step.items.size());
    }
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPSteps")), steps);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPLists")), items);
}

// Collects every text a reader of the application meets, each labelled by where it appears, and
// caches them in m_texts. The many data rows of foodCodeRules and foodCodeStatements then read the
// database and files only once.
QList<ShippedText> tst_Catalogue::shippedTexts()
{
    // A non-empty cache is returned as it is; if nothing was gathered, the next call builds the
    // list again.
    if (!m_texts.isEmpty())
        return m_texts;
    // Each source query gives label arguments in columns 0 and 1 and the text in column 2. rtf
    // decides whether the text is flattened with checkedText or taken as stored. Labels without %2
    // ignore the literal 0 in column 1.
    const struct
    {
        const char *sql;
        const char *where;
        bool rtf;
    } sources[] = {
        {"SELECT SOPDetailID, 0, FoodLaw FROM FoodCode", "SOP %1 food law", true},
        {"SELECT SOPDetailID, 0, PrintVerbiage FROM FoodCode", "SOP %1 print wording", true},
        {"SELECT SOPId, 0, Question FROM Questions", "SOP %1 question", true},
        {"SELECT SOPId, 0, Title FROM Questions", "SOP %1 question title", false},
        {"SELECT SOPId, SortOrder, StepDetail FROM SOPSteps", "SOP %1 step %2", true},
        {"SELECT t.SOPId, t.SortOrder, h.HelpTopic FROM HelpFile h JOIN SOPSteps t "
         "ON t.SOPStepID=h.SOPStepID", "SOP %1 step %2 help", true},
        {"SELECT t.SOPId, t.SortOrder, l.ItemListing FROM SOPLists l JOIN SOPSteps t "
         "ON t.SOPStepID=l.SOPStepId", "SOP %1 step %2 item", false},
    };
    for (const auto &source : sources) {
        QSqlQuery q = run(QLatin1String(source.sql));
        while (q.next()) {
            // Placeholders are replaced literally, so 'SOP %1 step %2 help' with 6 and 3 becomes
            // 'SOP 6 step 3 help', the form foodCodeStatements looks up.
            const QString where = QString::fromLatin1(source.where)
                                      .replace(QStringLiteral("%1"), q.value(0).toString())
                                      .replace(QStringLiteral("%2"), q.value(1).toString());
            m_texts << ShippedText{where, source.rtf
                                                        ? checkedText(q.value(2).toByteArray())
                                                        : q.value(2).toString()};
        }
    }
    // DISTINCT adds a document once even when several SOPs list it. Only RTF files are read, and a
    // document whose file does not open is left out without failing.
    QSqlQuery docs = run(QStringLiteral("SELECT DISTINCT DocName, DocPath FROM HelpDocs"));
    while (docs.next()) {
        // Built like the path in helpDocuments: folder, name, then '.RTF'.
        QFile file(QStringLiteral(VELMORA_APP_DIR "/HelpResources/") + docs.value(1).toString()
                   + docs.value(0).toString() + QStringLiteral(".RTF"));
        if (file.open(QIODevice::ReadOnly))
            m_texts << ShippedText{QStringLiteral("document ") + docs.value(0).toString(),
                                   checkedText(file.readAll())};
    }
    // The glossary is added last under the label 'glossary', and is left out if its file does not
    // open.
    QFile glossary(QStringLiteral(VELMORA_GLOSSARY_RTF));
    if (glossary.open(QIODevice::ReadOnly))
        m_texts << ShippedText{QStringLiteral("glossary"), checkedText(glossary.readAll())};
    return m_texts;
}

void tst_Catalogue::foodCodeRules_data()
{
    // Each row is a statement that the 2022 Food Code contradicts, as a pattern no shipped text
    // may match within the given scope (case is ignored). Where two rules are stated in one
    // sentence, the patterns look only at the words that tie a figure to its condition.
    QTest::addColumn<Scope>("scope");
    QTest::addColumn<QString>("pattern");
    // Adds a row named for the rule, holding its scope and its pattern decoded from UTF-8, so '°'
    // in the literal matches '°' in the texts.
    const auto row = [](const char *name, Scope scope, const char *pattern) {
        QTest::newRow(name) << scope << QString::fromUtf8(pattern);
    };
    // 5-202.12(A): 85°F since 2022.
    row("hand sink water at 100°F", Scope::Sentence,
        "^(?=.*\\b(hand ?washing|hands?)\\b)(?=.*\\b(100°F|38°C)\\b)");
    // 4-501.114(A): 50-99 mg/L at 100°F with pH 10 or less, or at 75°F with pH 8 or less.
    row("chlorine pH 10 paired with 75°F", Scope::Clause,
        "pH( of| is)? 10 or less( at| and)( least)? 75°F"
        "|75°F or above( with a|,? \\(|,? when)? ?pH( of| is)? 10");
    // The two alternatives cover both word orders, pH then temperature and temperature then pH.
    // The trailing \b stops 'pH 8' from matching the start of a longer number such as 'pH 80'.
    row("chlorine pH 8 paired with 100°F", Scope::Clause,
        "pH( of| is)? 8 or less( at| and)( least)? 100°F"
        "|100°F or above( with a|,? \\(|,? when)? ?pH( of| is)? 8\\b");
    // Matches any sentence naming chlorine or bleach with 75°F, unless pH 8 sits close to 75°F in
    // either order. Close means up to 30 non-digit characters after 75°F, or up to 12 after 'pH 8
    // or less'.
    row("chlorine at 75°F without pH 8", Scope::Sentence,
        "^(?=.*\\b(chlorine|bleach)\\b)(?=.*\\b75°F)"
        "(?!.*(75°F[^0-9]{0,30}pH( of| is)? 8\\b|pH( of| is)? 8 or less[^0-9]{0,12}75°F))");
    // 4-703.11(C): 7 seconds only for 50 mg/L at those pairs; 10 seconds otherwise.
    row("chlorine 7 seconds without pH", Scope::Sentence,
        "^(?=.*\\b(chlorine|bleach)\\b)(?=.*\\b7 seconds)(?!.*\\bpH\\b)");
    // The 171°F figure and the section reference must both be in one sentence; the escaped
    // brackets match '(B)' literally.
    row("hot-water immersion under 4-703.11(B)", Scope::Sentence,
        "^(?=.*171°F)(?=.*4-703\\.11\\(B\\))");
    // 3-502.12(D): 7 days at 41°F, or 34°F within 48 hours and 30 days.
    row("72-hour cook-chill limit", Scope::Sentence, "\\b72[ -]hours?\\b");
    // 3-501.14(D): shell eggs go straight into 45°F air, not through a 4-hour cooling.
    row("shell eggs cooled within 4 hours", Scope::Clause,
        "^(?=.*shell eggs)(?=.*within 4 hours)");
    // [^.;]* lets any words stand between the pair and 'bottom', but not a stop or semicolon.
    row("shell eggs stored with poultry at the bottom", Scope::Clause,
        "(poultry and shell eggs|shell eggs and poultry)[^.;]*bottom");
    // 3-501.13(E) and 3-501.12.
    row("ROP fish kept packaged for refrigerated thawing", Scope::Sentence,
        "unless thawed under refrigeration");
    // The negative lookahead clears a sentence that ties 'any temperature' to the food staying or
    // remaining frozen later in that sentence.
    row("slacking above 41°F once thawed", Scope::Sentence,
        "^(?=.*slacking)(?=.*any temperature)(?!.*any temperature[^.]*(stays|remains) frozen)");
    // 3-501.18(A)(1): only the time frozen is left out.
    row("date marking restarts after thawing", Scope::Sentence,
        "when thawing is complete|resumes when it is thawed|after thawing does not exceed");
    // 3-801.11(A)(1) and 1-201.10(B).
    row("highly susceptible children aged 5", Scope::Sentence,
        "\\b5 or younger\\b|under the age of 5|aged 5\\b");
    row("highly susceptible by majority", Scope::Sentence, "most of the people you serve");
    // 3-401.15 and 3-403.11(C): 135°F is for ready-to-eat commercially processed food.
    row("packaged frozen entree reheated to 135°F", Scope::Clause,
        "frozen [a-z]+[^.;]{0,40}\\b135°F");
    row("3-304.15 slash-resistant glove exception for produce", Scope::Sentence,
        "^(?=.*slash-resistant)(?=.*fruits)");
    // 2-201.11(A)(1)(e), 2-201.12, 2-201.11(A)(4)-(5).
    row("arm lesion under a bandage", Scope::Clause,
        "^(?=.*\\b(arms?)\\b)(?=.*bandage)(?!.*impermeable)");
    // [^.;]* keeps 'exclude' and 'diagnosed with one of the six' in one stretch, with no stop or
    // semicolon between them.
    row("asymptomatic diagnosis always excluded", Scope::Clause,
        "exclude[^.;]*diagnosed with one of the six");
    row("household exposure to every listed illness", Scope::Clause,
        "(living|live) (with|in the same household as)[^.;]*one of (these illnesses|the "
        "illnesses above)|exposure to one of these illnesses");
    // Paragraph scope is needed because the lookahead must see 'fever' after 'asymptomatic.' on
    // the same line; sentence splitting would put them in separate units.
    row("asymptomatic defined by fever", Scope::Paragraph, "asymptomatic\\.(?=.*fever)");
    // Section numbers.
    row("thermometer cleaning 4-602.11(A)(5)", Scope::Sentence, "4-602\\.11\\(A\\)\\(5\\)");
    row("refrigerated room table 4-602.11(D)(1)", Scope::Sentence, "4-602\\.11\\(D\\)\\(1\\)");
    row("allergen knowledge 2-102.11(C)(8)", Scope::Sentence, "2-102\\.11\\(C\\)\\(8\\)");
    // Matches the section followed by ' (held' or ' (roasts held'.
    row("roast holding cited as 3-401.11(B)", Scope::Sentence, "3-401\\.11\\(B\\) \\((roasts )?held");
    row("1.5 mm probe cited as 4-302.12", Scope::Sentence, "^(?=.*4-302\\.12)(?=.*1\\.5 mm)");
    // Matches any section number followed later in the sentence by 'not used to heat' or 'not used
    // to reheat'.
    row("reheating in holding equipment cited as a section", Scope::Sentence,
        "\\b\\d-\\d{3}\\.\\d+\\b.*\\bnot used to (re)?heat\\b");
    // \W{0,5} allows up to five non-word characters, such as ')' or ', ', after the section
    // number.
    row("certified applicators cited as 7-206.11", Scope::Clause,
        "7-206\\.11\\W{0,5}[^.;]*certified applicator");
    // Matches a sentence citing 8-404.11 and an interruption, unless it also says something is
    // unaffected or does 'not affect' it.
    row("water interruption stops every area", Scope::Sentence,
        "^(?=.*8-404\\.11)(?=.*interruption)(?!.*(unaffected|not affect))");
    // Logs against their SOPs.
    row("cold holding checked twice a day", Scope::Sentence, "twice a day");
    // Both figures must share one clause: 41°F and 'less than 2 hours'.
    row("transported cold food given 2 hours", Scope::Clause,
        "^(?=.*41°F)(?=.*less than 2 hours)");
}

void tst_Catalogue::foodCodeRules()
{
    QFETCH(Scope, scope);
    QFETCH(QString, pattern);
    // An invalid pattern fails with the engine's message, rather than silently matching nothing.
    const QRegularExpression rule(pattern, QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(rule.isValid(), qPrintable(rule.errorString()));
    QStringList found;
    const QList<ShippedText> texts = shippedTexts();
    for (const ShippedText &shipped : texts) {
        // Each text is cut to the row's scope, so a ^-anchored pattern with lookaheads needs all
        // its parts in one unit. 'Wash hands at 100°F.' matches the hand-sink rule, but 'Wash
        // hands.' followed by 'Water is 100°F.' does not.
        for (const QString &unit : unitsOf(shipped.text, scope)) {
            if (rule.match(unit).hasMatch())
                found << shipped.where + QStringLiteral(": ") + unit.left(160);
        }
    }
    // More than 200 texts must have been gathered, so a missing table or file cannot let a rule
    // pass by leaving nothing to search.
    QVERIFY(texts.size() > 200);
    // All matches across all texts are reported in one failure, each labelled and cut to 160
    // characters.
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void tst_Catalogue::foodCodeStatements_data()
{
    // What must be said, and where: the rules a kitchen needs in the text it reads.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("pattern");
    // Row names join the label and the pattern, so two checks on one label get distinct names.
    const auto row = [](const char *where, const char *pattern) {
        QTest::addRow("%s: %s", where, pattern) << QString::fromUtf8(where)
                                                << QString::fromUtf8(pattern);
    };
    row("SOP 1 food law", "at least 85°F");
    row("document Handwashing Guide", "at least 85°F");
    row("SOP 6 food law", "100 mg/L at 55°F");
    row("SOP 6 food law", "at least 10 seconds");
    row("SOP 7 food law", "at least 10 seconds");
    row("SOP 11 food law", "41°F or less for no more than 7 days");
    row("SOP 11 food law", "34°F within 48 hours");
    row("SOP 11 food law", "within 30 days");
    // Patterns are regular expressions matched with case significant, so dots and brackets are
    // escaped to match literally.
    row("SOP 13 food law", "3-501\\.14\\(D\\)");
    row("document Cooling Log", "45°F or below \\(3-501\\.14\\(D\\)\\)");
    row("SOP 14 food law", "3-401\\.15");
    row("SOP 22 food law", "6 hours as long as the food stays at 70°F");
    row("SOP 22 food law", "waived");
    row("SOP 23 food law", "3-602\\.12");
    row("SOP 25 question", "aged 9 or younger");
    row("SOP 25 food law", "3-801\\.11\\(A\\)\\(1\\)");
    row("SOP 30 food law", "8-404\\.11\\(B\\)");
    row("document Cold Holding Temperature Log", "every 4 hours");
    row("document Food Transport Temperature Log", "41°F or below less than 4 hours ago");
    // [^\n]* keeps the match within one line, so the definition must follow its glossary term in
    // the same paragraph.
    row("glossary", "Intact meat\\.[^\\n]*vacuum-tumbled");
    row("glossary", "Certification number\\.[^\\n]*tag");
    row("glossary", "children aged 9 or less");
}

void tst_Catalogue::foodCodeStatements()
{
    QFETCH(QString, where);
    QFETCH(QString, pattern);
    // Unlike foodCodeRules, case matters here.
    const QRegularExpression statement(pattern);
    QVERIFY2(statement.isValid(), qPrintable(statement.errorString()));
    bool seen = false;
    // Several texts can share one label, as the items of one step all carry 'SOP n step m item'.
    // The test passes on the first text with that label that matches.
    for (const ShippedText &shipped : shippedTexts()) {
        if (shipped.where != where)
            continue;
        seen = true;
        if (statement.match(shipped.text).hasMatch())
            return;
    }
    // Reaching this point means no labelled text matched. The test fails first when no text
    // carried the label at all, and otherwise reports the missing statement.
    QVERIFY2(seen, qPrintable(where + QStringLiteral(" is not shipped")));
    QFAIL(qPrintable(where + QStringLiteral(" does not say ") + pattern));
}

QTEST_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
