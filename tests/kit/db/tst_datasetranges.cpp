/*
 * Builds a database for each test slot through the DatasetTest helpers and checks which records a
 * dataset shows and which opens it refuses. The steps table is narrowed with setRange on values of
 * its index key and widened again with cancelRange. SOP listings are narrowed by a filter text
 * that setFilter checks when it is set, and that applies only while filtered is on. A Query takes
 * named parameters from its SQL, matched without regard to case, and cannot be edited. A table
 * fails to open with DbError when its table, index or column is absent, or when the database file
 * does not exist.
 */
#include "DatasetTest.h"

#include <kit/db/DbError.h>
#include <kit/db/Query.h>

#include <FieldDefs.h>

#include <QFile>
#include <QTest>

using namespace kit;

using velmora::test::fieldDef;

// Which records a dataset holds: key ranges, filters, query parameters, and the tables, indexes
// and databases it refuses to open.
class tst_DatasetRanges : public DatasetTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rangeOnLeadingKey();
    void rangeOnMissingKey();
    void cancelRangeKeepsRecord();
    void filterWithEmptyBoolean();
    void postedRecordLeavingFilterDisappears();
    void queryParameters();
    void missingTableAndIndex();
    void missingDatabaseIsNotCreated();
};

void tst_DatasetRanges::init()
{
    // init and cleanup bracket every slot, so a record posted in one test does not change the
    // counts another test expects.
    setUpDatabase();
}

void tst_DatasetRanges::cleanup()
{
    tearDownDatabase();
}

void tst_DatasetRanges::rangeOnLeadingKey()
{
    auto t = steps();
    t->open();
    QCOMPARE(t->recordCount(), 5);
    // Moving to the last record first means the field checks after setRange read the record the
    // range puts the cursor on, not one left over from open.
    t->last();
    t->setRange({2});
    QCOMPARE(t->recordCount(), 3);
    QCOMPARE(t->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 1);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPId"))->asInteger(), 2);
    // Two values narrow on the first two key fields together, which leaves a single record of the
    // three.
    t->setRange({1, 2});
    QCOMPARE(t->recordCount(), 1);
    QVERIFY(t->fieldByName(QStringLiteral("Verification"))->asBoolean());
    // Four key values are refused with DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, t->setRange({1, 2, 3, 4}));
}

void tst_DatasetRanges::rangeOnMissingKey()
{
    auto t = steps();
    t->open();
    // A key value that no record holds gives an empty range, with the cursor at eof.
    t->setRange({0});
    QCOMPARE(t->recordCount(), 0);
    QVERIFY(t->eof());
    // On an empty range, edit starts an insert instead of failing, and cancelling that insert
    // leaves both counts at zero.
    t->edit();
    QCOMPARE(t->state(), DatasetState::Insert);
    t->cancel();
    QCOMPARE(t->recordCount(), 0);
    QCOMPARE(t->rowCount(), 0);
}

void tst_DatasetRanges::cancelRangeKeepsRecord()
{
    auto t = steps();
    t->open();
    t->setRange({2});
    t->next();
    const int id = t->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
    // Lifting the range brings back all five records but keeps the cursor on the record it was on,
    // the second one in SOP 2's range.
    t->cancelRange();
    QCOMPARE(t->recordCount(), 5);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), id);
}

void tst_DatasetRanges::filterWithEmptyBoolean()
{
    auto required = sopListing();
    // True is read as a Boolean keyword, and only the one SOP flagged required passes.
    required->setFilter(QStringLiteral("SOPRequired = True"));
    required->setFiltered(true);
    required->open();
    QCOMPARE(required->recordCount(), 1);
    auto optional = sopListing(QStringLiteral("tblNonRequiredSOP"));
    // Field names in a filter are matched without regard to case: SopRequired reads the
    // SOPRequired column.
    optional->setFilter(QStringLiteral("SopRequired = False"));
    optional->setFiltered(true);
    optional->open();
    // An SOP that was never given a required flag counts as not required.
    QCOMPARE(optional->recordCount(), 2);
    QCOMPARE(optional->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Gloves"));
    // Turning filtered off shows every record again but keeps the filter text.
    optional->setFiltered(false);
    QCOMPARE(optional->recordCount(), 3);
    // A filter that names an unknown field, or that lacks a value, is refused when it is set, and
    // the previous filter stays in place, as the last check shows.
    QVERIFY_THROWS_EXCEPTION(DbError, optional->setFilter(QStringLiteral("NoSuchField = True")));
    QVERIFY_THROWS_EXCEPTION(DbError, optional->setFilter(QStringLiteral("SOPRequired = ")));
    QCOMPARE(optional->filter(), QStringLiteral("SopRequired = False"));
}

void tst_DatasetRanges::postedRecordLeavingFilterDisappears()
{
    auto optional = sopListing(QStringLiteral("tblNonRequiredSOP"));
    optional->setFilter(QStringLiteral("SopRequired = False"));
    optional->setFiltered(true);
    optional->open();
    // Flagging the current record as required and posting it takes the record out of the filtered
    // set, so two records become one and the cursor lands on the one that is left.
    optional->edit();
    optional->fieldByName(QStringLiteral("SOPRequired"))->setAsBoolean(true);
    optional->post();
    QCOMPARE(optional->recordCount(), 1);
    QCOMPARE(optional->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Cooling"));
}

void tst_DatasetRanges::queryParameters()
{
    Query q(m_db.get(), QStringLiteral("sqlSteps"));
    // The SQL is given as a list of lines, and :SOPListingID in it becomes the query's only
    // parameter.
    q.setSql({QStringLiteral("Select * from SOPSteps"),
              QStringLiteral("Where (Verification <> True) and (SOPID = :SOPListingID)"),
              QString()});
    QCOMPARE(q.paramNames(), QStringList{QStringLiteral("SOPListingID")});
    // Parameter names match without regard to case, so SOPListingId sets SOPListingID.
    q.setParamValue(QStringLiteral("SOPListingId"), 2);
    q.open();
    QCOMPARE(q.recordCount(), 2);
    // Result columns are also found by name without regard to case.
    QCOMPARE(q.fieldByName(QStringLiteral("sortorder"))->asInteger(), 1);
    // A query is read-only: edit raises DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, q.edit());
    // The query is closed before the new value is set and then reopened, so that it runs again
    // with SOP 1.
    q.close();
    q.setParamValue(QStringLiteral("SOPLISTINGID"), 1);
    q.open();
    QCOMPARE(q.recordCount(), 1);
    // A name that is not a parameter of the SQL is refused.
    QVERIFY_THROWS_EXCEPTION(DbError, q.setParamValue(QStringLiteral("Other"), 1));
}

void tst_DatasetRanges::missingTableAndIndex()
{
    Table noTable(m_db.get(), QStringLiteral("tblX"), QStringLiteral("NoSuchTable"));
    QVERIFY_THROWS_EXCEPTION(DbError, noTable.open());
    // A failed open leaves the table inactive.
    QVERIFY(!noTable.isActive());
    Table noIndex(m_db.get(), QStringLiteral("tblY"), QStringLiteral("SOPSteps"));
    noIndex.setIndexName(QStringLiteral("Missing"));
    QVERIFY_THROWS_EXCEPTION(DbError, noIndex.open());
    Table noColumn(m_db.get(), QStringLiteral("tblZ"), QStringLiteral("SOPSteps"));
    // A field defined on the table with no column of that name in SOPSteps makes open fail, and
    // first then fails on the table that never opened.
    noColumn.addField(fieldDef(QStringLiteral("Nope"), FieldKind::Integer));
    QVERIFY_THROWS_EXCEPTION(DbError, noColumn.open());
    QVERIFY_THROWS_EXCEPTION(DbError, noColumn.first());
}

void tst_DatasetRanges::missingDatabaseIsNotCreated()
{
    // The database file does not exist in the temporary directory, so the open must fail with
    // DbError and must not leave a new file at the path.
    const QString path = m_dir->filePath(QStringLiteral("Data/Velmora.sqlite"));
    Database db;
    db.setPath(path);
    Table t(&db, QStringLiteral("tblFacility"), QStringLiteral("Facility"));
    QVERIFY_THROWS_EXCEPTION(DbError, t.open());
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_DatasetRanges)
#include "tst_datasetranges.moc"
