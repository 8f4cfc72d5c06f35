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

void TstCatalogue::verificationProposals()
{
    // The designer proposes a verification step's help text as the SOP's closing section, so it
    // covers what a HACCP-based SOP closes with: checks, corrective action and records.
    QSqlQuery q = run(QStringLiteral("SELECT t.SOPId, h.HelpTopic FROM SOPSteps t JOIN HelpFile h "
                                     "ON h.SOPStepID=t.SOPStepID WHERE t.Verification=1"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        QString text;
        QVERIFY(readRtf(q.value(1).toByteArray(), &text));
        const QByteArray sop = q.value(0).toByteArray();
        QVERIFY2(text.contains(QLatin1String("Corrective action"), Qt::CaseInsensitive), sop);
        QVERIFY2(text.contains(QLatin1String("record"), Qt::CaseInsensitive)
                     || text.contains(QLatin1String(" log"), Qt::CaseInsensitive),
                 sop);
        QVERIFY2(text.contains(QLatin1String("kept"), Qt::CaseInsensitive), sop);
    }
    QCOMPARE(rows, count(QStringLiteral("SELECT COUNT(*) FROM SOPListing")));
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
        // The wording prints under the title: a sentence or two, not the food law again.
        QVERIFY2(!wording.isEmpty() && wording.size() <= 400, qPrintable(q.value(0).toString()));
        QVERIFY2(law.size() > 2 * wording.size(), qPrintable(q.value(0).toString()));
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
    // The SOP list sends the user of SOP 11 to these two authorities by name.
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Organization "
                                 "WHERE FacilityName LIKE '%Health Department%'")) >= 1);
    QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Organization "
                                 "WHERE FacilityName = 'Brennick Department of Agriculture'")) == 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Organization WHERE length(Address) > 30 "
                                  "OR length(Address2) > 30 OR length(City) > 30 "
                                  "OR length(ZipCode) > 10 OR length(County) > 30 "
                                  "OR length(FaxNumber) > 14")),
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
    // Every SOP comes with at least one form, log or guide.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM SOPListing s WHERE NOT EXISTS "
                                  "(SELECT 1 FROM HelpDocs d WHERE d.SOPID=s.SOPId)")),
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

QTEST_MAIN(TstCatalogue)
#include "tst_catalogue.moc"
