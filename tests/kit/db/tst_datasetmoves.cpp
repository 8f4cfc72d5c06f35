/*
 * Qt Test cases that check how a dataset's cursor moves and what it reports. Each test works on a
 * fresh database that init() builds and cleanup() removes, and opens its own listing through
 * sopListing() or steps(). The data-driven tests pass a comma-separated list of steps, such as
 * "next", "by-2" or "row0", to the move() helper. They then compare the current SOPName and the
 * bof and eof flags with the expected values in the row.
 */
#include "DatasetTest.h"

#include <kit/db/DataSource.h>
#include <kit/db/DbError.h>

#include <QSignalSpy>
#include <QTest>

using namespace kit;

// Where a dataset stands: its position rules and flags, finding by key, the place a posted or
// vanished record leaves, and what controls hear of a move.
class tst_DatasetMoves : public DatasetTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void positionRules();
    void positionFlags_data();
    void positionFlags();
    void emptyDatasetPosition();
    void fieldLookupIgnoresCase();
    void insertedRecordTakesIndexPlace();
    void findKeyAfterIndexChange();
    void signalsForControls();
    void refreshAfterDeleteElsewhere_data();
    void refreshAfterDeleteElsewhere();
    void moveAnnouncedAfterItsFlags_data();
    void moveAnnouncedAfterItsFlags();
};

// Every test function starts on a freshly built database, so records removed or posted in one test
// never reach the next.
void tst_DatasetMoves::init()
{
    setUpDatabase();
}

void tst_DatasetMoves::cleanup()
{
    tearDownDatabase();
}

// The listing holds three records in index order: Hands, Gloves and Cooling.
void tst_DatasetMoves::positionRules()
{
    auto t = sopListing();
    t->open();
    Field *name = t->fieldByName(QStringLiteral("SOPName"));
    QCOMPARE(name->asString(), QStringLiteral("Hands"));
    QVERIFY(t->bof());
    QVERIFY(!t->eof());
    t->next();
    t->next();
    QCOMPARE(name->asString(), QStringLiteral("Cooling"));
    QVERIFY(!t->eof());
    // A next on the last record stays on Cooling and only then sets eof; arriving on the last
    // record by next does not set it.
    t->next();
    QCOMPARE(name->asString(), QStringLiteral("Cooling"));
    QVERIFY(t->eof());
    // Prior leaves the last record and clears eof.
    t->prior();
    QCOMPARE(name->asString(), QStringLiteral("Gloves"));
    QVERIFY(!t->eof());
    // Unlike stepping onto the last record with next, last sets eof at once.
    t->last();
    QVERIFY(t->eof());
    t->first();
    QVERIFY(t->bof());
    QCOMPARE(t->recordCount(), 3);
    // moveBy returns how far it really went: from Hands only 2 of the 10 steps exist, so it stops
    // on Cooling and returns 2, and -10 from there returns -2.
    QCOMPARE(t->moveBy(10), 2);
    QCOMPARE(name->asString(), QStringLiteral("Cooling"));
    QCOMPARE(t->moveBy(-10), -2);
    QCOMPARE(name->asString(), QStringLiteral("Hands"));
}

// The rows show that bof and eof are set only when a move is cut short or made by first, last or
// row 0. For example, moveBy -2 from the last record lands on Hands with bof false, while moveBy
// -10 lands there with bof true.
void tst_DatasetMoves::positionFlags_data()
{
    // Moves over the records Hands, Gloves, Cooling; then the current record and the flags.
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::newRow("open") << "" << "Hands" << true << false;
    QTest::newRow("prior onto the first") << "next,prior" << "Hands" << false << false;
    QTest::newRow("prior on the first") << "next,prior,prior" << "Hands" << true << false;
    QTest::newRow("next onto the last") << "last,prior,next" << "Cooling" << false << false;
    QTest::newRow("next on the last") << "last,prior,next,next" << "Cooling" << false << true;
    QTest::newRow("moveBy -10 from the last") << "last,by-10" << "Hands" << true << false;
    QTest::newRow("moveBy -2 from the last") << "last,by-2" << "Hands" << false << false;
    QTest::newRow("moveBy -1 on the first") << "next,prior,by-1" << "Hands" << true << false;
    QTest::newRow("moveBy 10 from the first") << "by10" << "Cooling" << false << true;
    QTest::newRow("moveBy 2 from the first") << "by2" << "Cooling" << false << false;
    QTest::newRow("moveBy 0 keeps the flags") << "last,by0" << "Cooling" << false << true;
    QTest::newRow("row 0") << "last,row0" << "Hands" << true << false;
    QTest::newRow("row 2") << "row2" << "Cooling" << false << false;
}

void tst_DatasetMoves::positionFlags()
{
    QFETCH(QString, moves);
    QFETCH(QString, current);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    auto t = sopListing();
    t->open();
    // The steps run in order, so each row's flags come from its final step acting on the flags the
    // earlier steps left.
    move(*t, moves);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), current);
    QCOMPARE(t->bof(), bof);
    QCOMPARE(t->eof(), eof);
}

// An empty dataset reports both bof and eof, and a move on it keeps them.
void tst_DatasetMoves::emptyDatasetPosition()
{
    auto t = steps();
    t->open();
    // No record has the range value 99, so the range leaves the dataset empty.
    t->setRange({99});
    QVERIFY(t->isEmpty());
    QVERIFY(t->eof());
    QVERIFY(t->bof());
    t->next();
    QVERIFY(t->eof());
    // With no current record, fields read as null: 0 as an integer, an empty string and false.
    Field *id = t->fieldByName(QStringLiteral("SOPStepID"));
    QCOMPARE(id->asInteger(), 0);
    QCOMPARE(id->asString(), QString());
    QVERIFY(id->isNull());
    QVERIFY(!t->fieldByName(QStringLiteral("Verification"))->asBoolean());
}

// Field names match without regard to case. objectName joins the dataset's name with the field's
// declared spelling. findField returns null for an unknown name, where fieldByName throws DbError.
void tst_DatasetMoves::fieldLookupIgnoresCase()
{
    auto t = steps();
    QCOMPARE(t->fieldByName(QStringLiteral("sopstepid"))->fieldName(), QStringLiteral("SOPStepID"));
    QCOMPARE(t->fieldByName(QStringLiteral("SOPStepId"))->objectName(),
             QStringLiteral("tblSOPStepsSOPStepID"));
    QVERIFY(!t->findField(QStringLiteral("NoSuchField")));
    QVERIFY_THROWS_EXCEPTION(DbError, t->fieldByName(QStringLiteral("NoSuchField")));
}

void tst_DatasetMoves::insertedRecordTakesIndexPlace()
{
    auto t = sopListing();
    t->open();
    t->insert();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Between"));
    t->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(2);
    t->post();
    QCOMPARE(t->currentRow(), 2); // after "Gloves" (same order, lower key)
    // The posted record gets key 4, one above the three records already there.
    QVERIFY(t->fieldByName(QStringLiteral("SOPId"))->asInteger() == 4);
    t->first();
    QStringList names;
    while (!t->eof()) {
        names << t->fieldByName(QStringLiteral("SOPName"))->asString();
        t->next();
    }
    QCOMPARE(names, (QStringList{"Hands", "Gloves", "Between", "Cooling"}));
    // What the database reads back agrees with the place in memory.
    t->refresh();
    t->first();
    t->moveBy(2);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Between"));
}

// findKey searches on the fields of the current index. Changing the index keeps the current record
// in place: after the key 3 search, the current record is still Cooling.
void tst_DatasetMoves::findKeyAfterIndexChange()
{
    auto t = sopListing();
    t->open();
    t->setIndexName(QStringLiteral("SOPIdIndex"));
    QCOMPARE(t->indexFields(), QStringList{QStringLiteral("SOPId")});
    QVERIFY(t->findKey({3}));
    t->setIndexName(QStringLiteral("SOPIndex"));
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Cooling"));
    // A failed search returns false and leaves the position where it was.
    QVERIFY(!t->findKey({99}));
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Cooling"));
    // An unknown index name throws and keeps the index that was set before.
    QVERIFY_THROWS_EXCEPTION(DbError, t->setIndexName(QStringLiteral("NoSuchIndex")));
    QCOMPARE(t->indexName(), QStringLiteral("SOPIndex"));
}

void tst_DatasetMoves::signalsForControls()
{
    auto t = sopListing();
    DataSource source(t.get());
    QSignalSpy moved(t.get(), &Dataset::recordMoved);
    QSignalSpy record(&source, &DataSource::recordChanged);
    QSignalSpy state(&source, &DataSource::stateChanged);
    QSignalSpy changed(&source, &DataSource::fieldChanged);
    t->open();
    // Opening announces the first record through the DataSource.
    QVERIFY(record.count() > 0);
    // The count is cleared so that only the moves below are counted.
    moved.clear();
    t->first(); // already there: no move
    QCOMPARE(moved.count(), 0);
    t->next();
    QCOMPARE(moved.count(), 1);
    state.clear();
    // edit() through the source succeeds and raises exactly one state change.
    QVERIFY(source.edit());
    QCOMPARE(state.count(), 1);
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("x"));
    QCOMPARE(changed.count(), 1);
    // With autoEdit off, the source's edit() returns false.
    source.setAutoEdit(false);
    t->cancel();
    QVERIFY(!source.edit());
}

// Each row gives the row whose record is deleted elsewhere, the record expected to be current
// after the refresh, and its bof flag.
void tst_DatasetMoves::refreshAfterDeleteElsewhere_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("bof");
    QTest::newRow("the first: the next one, now first") << 0 << "Gloves" << true;
    QTest::newRow("in the middle: the next one") << 1 << "Cooling" << false;
    QTest::newRow("the last: the one before, now last") << 2 << "Gloves" << false;
}

// The current record deleted through another component: a refresh makes current the record
// that took its place.
void tst_DatasetMoves::refreshAfterDeleteElsewhere()
{
    QFETCH(int, row);
    QFETCH(QString, current);
    QFETCH(bool, bof);
    auto t = sopListing();
    t->open();
    // The second listing reads the same records, so its remove deletes the record t is showing.
    t->setCurrentRow(row);
    auto other = sopListing(QStringLiteral("tblOther"));
    other->open();
    other->setCurrentRow(row);
    other->remove();
    t->refresh();
    QCOMPARE(t->recordCount(), 2);
    // The row number stays, clamped to the two records left. Row 2 becomes row 1, which is Gloves;
    // row 0 stays 0, which is now Gloves.
    QCOMPARE(t->currentRow(), std::min(row, 1));
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), current);
    QCOMPARE(t->bof(), bof);
    QVERIFY(!t->eof());
}

// Each row gives a step list and the flags that the one announcement of its final step must carry.
void tst_DatasetMoves::moveAnnouncedAfterItsFlags_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::newRow("next from the first") << "next" << false << false;
    QTest::newRow("row 1 from the first") << "row1" << false << false;
    QTest::newRow("moveBy 1 from the first") << "by1" << false << false;
    QTest::newRow("last") << "last" << false << true;
    QTest::newRow("prior from the last") << "last,prior" << false << false;
    QTest::newRow("row 1 from the last") << "last,row1" << false << false;
    QTest::newRow("moveBy -1 from the last") << "last,by-1" << false << false;
    QTest::newRow("first from the last") << "last,first" << true << false;
    QTest::newRow("row 0 from the last") << "last,row0" << true << false;
}

// Whoever hears of a move (a navigator enabling its buttons) sees the flags of the new place.
void tst_DatasetMoves::moveAnnouncedAfterItsFlags()
{
    QFETCH(QString, moves);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    auto t = sopListing();
    t->open();
    QList<std::pair<bool, bool>> heard;
    // The handler reads the flags at the moment of the signal, so it records what a listener would
    // see.
    connect(t.get(), &Dataset::recordMoved, this, [&] { heard << std::pair(t->bof(), t->eof()); });
    for (const QString &step : moves.split(u',')) {
        // Clearing before each step keeps only what the final step announced.
        heard.clear();
        move(*t, step);
    }
    // Exactly one announcement per move, and it already carries the new flags.
    QCOMPARE(heard, (QList<std::pair<bool, bool>>{{bof, eof}}));
    QCOMPARE(t->bof(), bof);
    QCOMPARE(t->eof(), eof);
}

QTEST_GUILESS_MAIN(tst_DatasetMoves)
#include "tst_datasetmoves.moc"
