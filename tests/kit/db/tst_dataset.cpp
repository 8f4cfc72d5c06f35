/*
 * Checks kit's Dataset, Table, Query and DataSource against a SQLite file built from the real
 * schema. It covers cursor position and the bof/eof flags, the Browse/Edit/Insert states with
 * implicit posts and cancels on moves, ranges, filters and index changes, value round trips per
 * field kind, transactions around BeforePost, and the signals that controls listen to. Before
 * every test, init builds a new database with three SOPs and five steps, and cleanup drops the
 * Database before the directory, so no test sees another's writes. A second table under another
 * component name reads the same file, which is how tests check what was really written.
 */
#include <kit/db/DataSource.h>
#include <kit/db/Database.h>
#include <kit/db/DbError.h>
#include <kit/db/Query.h>
#include <kit/db/Table.h>

#include <FieldDefs.h>
#include <FixtureDatabase.h>

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kit;

namespace {

// Creates a database from the real schema and fills it through plain SQL.
void createDatabase(const QString &path, const QStringList &inserts = {})
{
    velmora::test::createDatabaseFromSchema(path);
    if (!inserts.isEmpty())
        velmora::test::runStatements(path, inserts);
}

// Moves a dataset as a comma-separated list says: next, prior, first, last, rowN
// (setCurrentRow(N)) and byN (moveBy(N)).
void move(Dataset &t, const QString &moves)
{
    // An empty list moves nothing, so a data row with "" checks the state right after open(). The
    // number after row or by is parsed as a signed int, so "by-10" moves back ten.
    for (const QString &step : moves.split(u',', Qt::SkipEmptyParts)) {
        if (step == u"next")
            t.next();
        else if (step == u"prior")
            t.prior();
        else if (step == u"first")
            t.first();
        else if (step == u"last")
            t.last();
        else if (step.startsWith(u"row"))
            t.setCurrentRow(step.mid(3).toInt());
        else if (step.startsWith(u"by"))
            t.moveBy(step.mid(2).toInt());
    }
}

} // namespace

using velmora::test::fieldDef;

class tst_Dataset : public QObject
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
    void writingWhileBrowsingFails();
    void implicitPostOnMove();
    void unchangedEditIsCancelledOnMove();
    void editOnEmptyInserts();
    void defaultsOnlyRecordIsPosted();
    void beforePostFailureKeepsState();
    void postIsOneTransaction();
    void undeclaredColumnsKept();
    void textCutToSize();
    void roundTrip_data();
    void roundTrip();
    void oldValue();
    void rangeOnLeadingKey();
    void rangeOnMissingKey();
    void cancelRangeKeepsRecord();
    void filterWithEmptyBoolean();
    void postedRecordLeavingFilterDisappears();
    void insertedRecordTakesIndexPlace();
    void findKeyAfterIndexChange();
    void otherComponentSeesPostAfterRefresh();
    void queryParameters();
    void missingTableAndIndex();
    void missingDatabaseIsNotCreated();
    void signalsForControls();
    void removeRecord();
    void removeWhileEditing_data();
    void removeWhileEditing();
    void refreshAfterDeleteElsewhere_data();
    void refreshAfterDeleteElsewhere();
    void moveAnnouncedAfterItsFlags_data();
    void moveAnnouncedAfterItsFlags();

private:
    std::unique_ptr<Table> sopListing(const QString &name = QStringLiteral("tblSOPListing"));
    std::unique_ptr<Table> steps();

    // Owns the temporary directory, so every file a test writes is removed when it is reset.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    QString m_path;
};

void tst_Dataset::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Velmora.sqlite"));
    // SOPs are Hands, Gloves and Cooling with sort orders 1 to 3, and Cooling has no required
    // flag. SOP 1 owns two steps with Verification 0,1 and SOP 2 owns three with 0,0,1, which the
    // range and query counts below follow from.
    createDatabase(m_path,
                   {QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder, SOPRequired, "
                                   "PrintTitle, CanBeModified, StepListID) VALUES "
                                   "('Hands', 1, 1, 'Washing Hands', 1, 7), "
                                   "('Gloves', 2, 0, 'Bare Hands', 0, 8), "
                                   "('Cooling', 3, NULL, 'Cooling', 1, 9)"),
                    QStringLiteral("INSERT INTO SOPSteps (SortOrder, SOPId, Verification) VALUES "
                                   "(1, 1, 0), (2, 1, 1), (1, 2, 0), (2, 2, 0), (3, 2, 1)")});
    m_db = std::make_unique<Database>();
    m_db->setPath(m_path);
}

void tst_Dataset::cleanup()
{
    // The Database goes before the directory that holds its file.
    m_db.reset();
    m_dir.reset();
}

std::unique_ptr<Table> tst_Dataset::sopListing(const QString &name)
{
    auto t = std::make_unique<Table>(m_db.get(), name, QStringLiteral("SOPListing"));
    // SOPIndex gives the order Hands, Gloves, Cooling that the position tests rely on.
    t->setIndexName(QStringLiteral("SOPIndex"));
    t->addField(fieldDef(QStringLiteral("SOPName"), FieldKind::String, 150));
    t->addField(fieldDef(QStringLiteral("SOPCompleted"), FieldKind::Boolean));
    t->addField(fieldDef(QStringLiteral("CreateDate"), FieldKind::Date));
    t->addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer));
    t->addField(fieldDef(QStringLiteral("SOPRequired"), FieldKind::Boolean));
    t->addField(fieldDef(QStringLiteral("SOPId"), FieldKind::AutoInc));
    return t;
}

std::unique_ptr<Table> tst_Dataset::steps()
{
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblSOPSteps"),
                                     QStringLiteral("SOPSteps"));
    // As rangeOnLeadingKey shows, Primary leads with SOPId and then SortOrder. A one-value range
    // selects an SOP's steps, and a two-value range selects a single step.
    t->setIndexName(QStringLiteral("Primary"));
    t->addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer));
    t->addField(fieldDef(QStringLiteral("SOPId"), FieldKind::Integer));
    t->addField(fieldDef(QStringLiteral("SOPStepID"), FieldKind::AutoInc));
    t->addField(fieldDef(QStringLiteral("Verification"), FieldKind::Boolean));
    t->addField(fieldDef(QStringLiteral("StepDetail"), FieldKind::Memo));
    return t;
}

void tst_Dataset::positionRules()
{
    auto t = sopListing();
    t->open();
    Field *name = t->fieldByName(QStringLiteral("SOPName"));
    QCOMPARE(name->asString(), QStringLiteral("Hands"));
    QVERIFY(t->bof());
    QVERIFY(!t->eof());
    t->next();
    t->next();
    // Two nexts from Hands land on Cooling, the last record, but eof stays false until a move past
    // it fails.
    QCOMPARE(name->asString(), QStringLiteral("Cooling"));
    QVERIFY(!t->eof());
    t->next();
    QCOMPARE(name->asString(), QStringLiteral("Cooling"));
    QVERIFY(t->eof());
    t->prior();
    QCOMPARE(name->asString(), QStringLiteral("Gloves"));
    QVERIFY(!t->eof());
    // Unlike arriving with next, last() sets eof at once.
    t->last();
    QVERIFY(t->eof());
    t->first();
    QVERIFY(t->bof());
    QCOMPARE(t->recordCount(), 3);
    // moveBy stops at the ends and returns the distance actually moved. From row 0 of 3, a request
    // of 10 stops at row 2 and returns 2, and -10 from there returns -2.
    QCOMPARE(t->moveBy(10), 2);
    QCOMPARE(name->asString(), QStringLiteral("Cooling"));
    QCOMPARE(t->moveBy(-10), -2);
    QCOMPARE(name->asString(), QStringLiteral("Hands"));
}

void tst_Dataset::positionFlags_data()
{
    // Moves over the records Hands, Gloves, Cooling; then the current record and the flags.
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    QTest::newRow("open") << "" << "Hands" << true << false;
    // Arriving on the first record with prior leaves bof false. Only a prior that cannot move sets
    // it.
    QTest::newRow("prior onto the first") << "next,prior" << "Hands" << false << false;
    QTest::newRow("prior on the first") << "next,prior,prior" << "Hands" << true << false;
    QTest::newRow("next onto the last") << "last,prior,next" << "Cooling" << false << false;
    QTest::newRow("next on the last") << "last,prior,next,next" << "Cooling" << false << true;
    // by-10 from the last is cut short at the start and sets bof, while by-2 lands exactly on
    // Hands and leaves both flags clear.
    QTest::newRow("moveBy -10 from the last") << "last,by-10" << "Hands" << true << false;
    QTest::newRow("moveBy -2 from the last") << "last,by-2" << "Hands" << false << false;
    QTest::newRow("moveBy -1 on the first") << "next,prior,by-1" << "Hands" << true << false;
    QTest::newRow("moveBy 10 from the first") << "by10" << "Cooling" << false << true;
    QTest::newRow("moveBy 2 from the first") << "by2" << "Cooling" << false << false;
    // A zero move keeps the eof that last() set instead of recomputing it.
    QTest::newRow("moveBy 0 keeps the flags") << "last,by0" << "Cooling" << false << true;
    // setCurrentRow(0) sets bof as first() does, but row 2 does not set eof the way last() does.
    QTest::newRow("row 0") << "last,row0" << "Hands" << true << false;
    QTest::newRow("row 2") << "row2" << "Cooling" << false << false;
}

void tst_Dataset::positionFlags()
{
    QFETCH(QString, moves);
    QFETCH(QString, current);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    auto t = sopListing();
    t->open();
    move(*t, moves);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), current);
    QCOMPARE(t->bof(), bof);
    QCOMPARE(t->eof(), eof);
}

void tst_Dataset::emptyDatasetPosition()
{
    auto t = steps();
    t->open();
    // No step has SOPId 99, so the range leaves the dataset empty with both flags set.
    t->setRange({99});
    QVERIFY(t->isEmpty());
    QVERIFY(t->eof());
    QVERIFY(t->bof());
    t->next();
    QVERIFY(t->eof());
    Field *id = t->fieldByName(QStringLiteral("SOPStepID"));
    // On an empty dataset a field reads as null, giving 0, an empty string and false rather than
    // throwing.
    QCOMPARE(id->asInteger(), 0);
    QCOMPARE(id->asString(), QString());
    QVERIFY(id->isNull());
    QVERIFY(!t->fieldByName(QStringLiteral("Verification"))->asBoolean());
}

void tst_Dataset::fieldLookupIgnoresCase()
{
    auto t = steps();
    // Lookup ignores case but returns the declared spelling. The field's object name is the
    // component name followed by that spelling.
    QCOMPARE(t->fieldByName(QStringLiteral("sopstepid"))->fieldName(), QStringLiteral("SOPStepID"));
    QCOMPARE(t->fieldByName(QStringLiteral("SOPStepId"))->objectName(),
             QStringLiteral("tblSOPStepsSOPStepID"));
    // findField reports a miss with a null pointer, while fieldByName throws DbError.
    QVERIFY(!t->findField(QStringLiteral("NoSuchField")));
    QVERIFY_THROWS_EXCEPTION(DbError, t->fieldByName(QStringLiteral("NoSuchField")));
}

void tst_Dataset::writingWhileBrowsingFails()
{
    auto t = sopListing();
    t->open();
    // A Table in Browse rejects writes and does not start an edit on its own.
    QVERIFY_THROWS_EXCEPTION(DbError, t->fieldByName(QStringLiteral("SOPName"))->setAsString(
                                          QStringLiteral("x")));
    QCOMPARE(t->state(), DatasetState::Browse);
}

void tst_Dataset::implicitPostOnMove()
{
    auto t = sopListing();
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Hand Washing"));
    // Moving while in Edit posts the change first, so a second component reading the file sees the
    // new name.
    t->next();
    QCOMPARE(t->state(), DatasetState::Browse);
    auto other = sopListing(QStringLiteral("tblOther"));
    other->open();
    QCOMPARE(other->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Hand Washing"));
}

void tst_Dataset::unchangedEditIsCancelledOnMove()
{
    auto t = sopListing();
    t->open();
    int posts = 0;
    // BeforePost counts posts, so the test can show that an edit with no change is cancelled on
    // the move, not posted.
    t->beforePost = [&posts](Dataset &) { ++posts; };
    t->edit();
    t->next();
    QCOMPARE(posts, 0);
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Gloves"));
}

void tst_Dataset::editOnEmptyInserts()
{
    auto t = steps();
    t->open();
    t->setRange({42});
    int inserts = 0;
    t->afterInsert = [&inserts](Dataset &d) {
        ++inserts;
        d.fieldByName(QStringLiteral("SOPId"))->setAsInteger(42);
    };
    // On an empty range, edit() turns into an insert and runs afterInsert once, which sets the
    // range key on the new row.
    t->edit();
    QCOMPARE(t->state(), DatasetState::Insert);
    QCOMPARE(inserts, 1);
    // recordCount counts stored records only, while rowCount also counts the pending inserted row:
    // 0 and 1 here.
    QCOMPARE(t->recordCount(), 0);
    QCOMPARE(t->rowCount(), 1);
    t->post();
    QCOMPARE(t->recordCount(), 1);
    // The five seeded steps hold the lower ids, so an AutoInc value above 5 shows the row was
    // given a new key when posted.
    QVERIFY(t->fieldByName(QStringLiteral("SOPStepID"))->asInteger() > 5);
}

void tst_Dataset::defaultsOnlyRecordIsPosted()
{
    auto t = steps();
    t->open();
    t->setRange({7});
    t->afterInsert = [](Dataset &d) {
        d.fieldByName(QStringLiteral("SOPId"))->setAsInteger(7);
        d.fieldByName(QStringLiteral("Verification"))->setAsBoolean(false);
    };
    // afterInsert writes both fields, so the inserted record counts as changed even though nothing
    // else is typed.
    t->insert();
    t->refresh(); // ends the edit: the defaults count as changes
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->recordCount(), 1);
}

void tst_Dataset::beforePostFailureKeepsState()
{
    auto t = sopListing();
    t->open();
    t->beforePost = [](Dataset &) { throw DbError(QStringLiteral("refused")); };
    t->edit();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Changed"));
    // When BeforePost throws, the post stops with the dataset still in Edit and the typed value
    // kept.
    QVERIFY_THROWS_EXCEPTION(DbError, t->post());
    QCOMPARE(t->state(), DatasetState::Edit);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Changed"));
    // The implicit post on a move runs the same BeforePost and fails the same way, so the cursor
    // cannot leave while the edit is refused.
    QVERIFY_THROWS_EXCEPTION(DbError, t->next());
    QCOMPARE(t->state(), DatasetState::Edit);
    // cancel restores the stored name, and the check through a second component shows nothing
    // reached the file.
    t->cancel();
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Hands"));
    auto other = sopListing(QStringLiteral("tblOther"));
    other->open();
    QCOMPARE(other->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Hands"));
}

void tst_Dataset::postIsOneTransaction()
{
    // A BeforePost that posts through another component and then fails leaves neither written.
    auto t = sopListing();
    auto req = sopListing(QStringLiteral("tblReq"));
    t->open();
    req->open();
    // req's post runs inside t's post, so the later throw must roll back req's write as well as
    // t's.
    t->beforePost = [&req](Dataset &) {
        req->edit();
        req->fieldByName(QStringLiteral("SOPRequired"))->setAsBoolean(false);
        req->post();
        throw DbError(QStringLiteral("late failure"));
    };
    t->edit();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Changed"));
    QVERIFY_THROWS_EXCEPTION(DbError, t->post());
    auto check = sopListing(QStringLiteral("tblCheck"));
    check->open();
    QCOMPARE(check->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Hands"));
    // Hands was seeded with SOPRequired 1, so reading true proves req's inner post was undone.
    QVERIFY(check->fieldByName(QStringLiteral("SOPRequired"))->asBoolean());
}

void tst_Dataset::undeclaredColumnsKept()
{
    auto t = sopListing(); // does not declare PrintTitle, CanBeModified, StepListID
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("SOPRequired"))->setAsBoolean(false);
    t->post();
    t->insert();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("New"));
    t->post();
    QSqlDatabase db = m_db->connection();
    QSqlQuery q(db);
    // Updating a record keeps its undeclared columns, and inserting one leaves them NULL.
    QVERIFY(q.exec(QStringLiteral("SELECT PrintTitle, CanBeModified, StepListID FROM SOPListing "
                                  "ORDER BY SOPId")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("Washing Hands"));
    QCOMPARE(q.value(1).toInt(), 1);
    QCOMPARE(q.value(2).toInt(), 7);
    QVERIFY(q.last());
    QVERIFY(q.value(0).isNull());
    QVERIFY(q.value(2).isNull());
}

void tst_Dataset::textCutToSize()
{
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblFacility"),
                                     QStringLiteral("Facility"));
    // With a declared size of 2, "Ohio" is stored as "Oh".
    t->addField(fieldDef(QStringLiteral("State"), FieldKind::String, 2));
    t->addField(fieldDef(QStringLiteral("FacilityName"), FieldKind::String, 40));
    t->open();
    // Facility has no rows in this fixture, so edit() starts an insert, as in editOnEmptyInserts.
    t->edit();
    t->fieldByName(QStringLiteral("State"))->setAsString(QStringLiteral("Ohio"));
    // A character outside the basic plane is never cut in half.
    t->fieldByName(QStringLiteral("FacilityName"))
        ->setAsString(QString(39, u'x') + QString::fromUtf8("\xF0\x9F\x8D\x95"));
    t->post();
    t->close();
    t->open();
    QCOMPARE(t->fieldByName(QStringLiteral("State"))->asString(), QStringLiteral("Oh"));
    QCOMPARE(t->fieldByName(QStringLiteral("FacilityName"))->asString(), QString(39, u'x'));
}

void tst_Dataset::roundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");

    // Each row names a Facility column, the kind it is declared as, and the value to write and
    // read back.
    const int b = int(FieldKind::Boolean);
    QTest::newRow("Boolean true") << "NoPictures" << b << QVariant(true);
    QTest::newRow("Boolean false") << "NoPictures" << b << QVariant(false);
    QTest::newRow("Boolean null") << "NoPictures" << b << QVariant();
    QTest::newRow("float") << "FontSize" << int(FieldKind::Float) << QVariant(10.5);
    // 0.1 + 0.2 gives 0.30000000000000004, which a rounded decimal form would not bring back
    // exactly.
    QTest::newRow("float exact") << "FontSize" << int(FieldKind::Float) << QVariant(0.1 + 0.2);
    QTest::newRow("float null") << "FontSize" << int(FieldKind::Float) << QVariant();
    QTest::newRow("memo") << "SystemFont" << int(FieldKind::Memo)
                          << QVariant(QStringLiteral("{\\rtf1 caf\\'e9}\r\nline 2 \u00e9"));
    QTest::newRow("blob") << "FacilityLogo" << int(FieldKind::Blob)
                          << QVariant(QByteArray("\xff\xd8\x00\x01\xff", 5));
    QTest::newRow("blob null") << "FacilityLogo" << int(FieldKind::Blob) << QVariant();
    QTest::newRow("date") << "Address" << int(FieldKind::Date) << QVariant(QDate(2011, 3, 5));
    QTest::newRow("date null") << "Address" << int(FieldKind::Date) << QVariant();
}

void tst_Dataset::roundTrip()
{
    QFETCH(QString, column);
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblFacility"),
                                     QStringLiteral("Facility"));
    // The table declares just the one column under test, and fields().first() is that column.
    t->addField(fieldDef(column, FieldKind(kind)));
    t->open();
    // Facility is empty here, so edit() inserts the row that is then written and read back.
    t->edit();
    t->fields().first()->setValue(value);
    t->post();
    t->close();
    t->open();
    const QVariant read = t->fields().first()->value();
    // A null must come back null, so a NULL boolean may not read back as false. Only non-null
    // values are compared.
    QCOMPARE(read.isNull(), value.isNull());
    if (!value.isNull())
        QCOMPARE(read, value);
}

void tst_Dataset::oldValue()
{
    auto t = sopListing();
    t->open();
    Field *order = t->fieldByName(QStringLiteral("SortOrder"));
    // In Browse there is no old value.
    QVERIFY(order->oldValue().isNull());
    t->edit();
    order->setAsInteger(10);
    // During an edit, oldValue holds the stored value (Hands's sort order 1) while the field shows
    // the new one.
    QCOMPARE(order->oldValue(), QVariant(1));
    QCOMPARE(order->asInteger(), 10);
    t->cancel();
    t->insert();
    // A record being inserted has no stored version, so its old value is null.
    QVERIFY(order->oldValue().isNull());
}

void tst_Dataset::rangeOnLeadingKey()
{
    auto t = steps();
    t->open();
    QCOMPARE(t->recordCount(), 5);
    // Moving to the last step first shows that setRange moves the cursor to the first record of
    // the new range.
    t->last();
    t->setRange({2});
    // SOP 2 owns three steps, and the first in Primary order has SortOrder 1.
    QCOMPARE(t->recordCount(), 3);
    QCOMPARE(t->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 1);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPId"))->asInteger(), 2);
    // Key (1, 2) is SOP 1's second step, seeded with Verification 1.
    t->setRange({1, 2});
    QCOMPARE(t->recordCount(), 1);
    QVERIFY(t->fieldByName(QStringLiteral("Verification"))->asBoolean());
    QVERIFY_THROWS_EXCEPTION(DbError, t->setRange({1, 2, 3, 4}));
}

void tst_Dataset::rangeOnMissingKey()
{
    auto t = steps();
    t->open();
    // No step has SOPId 0, so the range is empty and edit() must insert.
    t->setRange({0});
    QCOMPARE(t->recordCount(), 0);
    QVERIFY(t->eof());
    t->edit();
    QCOMPARE(t->state(), DatasetState::Insert);
    t->cancel();
    // Cancelling that insert leaves neither a stored record nor a pending row behind.
    QCOMPARE(t->recordCount(), 0);
    QCOMPARE(t->rowCount(), 0);
}

void tst_Dataset::cancelRangeKeepsRecord()
{
    auto t = steps();
    t->open();
    // Range {2} holds SOP 2's three steps, and next makes the second of them current.
    t->setRange({2});
    t->next();
    const int id = t->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
    // Widening back to all five steps keeps the same record current instead of jumping to the
    // first.
    t->cancelRange();
    QCOMPARE(t->recordCount(), 5);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), id);
}

void tst_Dataset::filterWithEmptyBoolean()
{
    auto required = sopListing();
    // Filters compare against the words True and False.
    required->setFilter(QStringLiteral("SOPRequired = True"));
    required->setFiltered(true);
    required->open();
    QCOMPARE(required->recordCount(), 1);
    auto optional = sopListing(QStringLiteral("tblNonRequiredSOP"));
    // The field name in a filter is matched without regard to case.
    optional->setFilter(QStringLiteral("SopRequired = False"));
    optional->setFiltered(true);
    optional->open();
    // An SOP that was never given a required flag counts as not required.
    QCOMPARE(optional->recordCount(), 2);
    // Gloves comes before Cooling in SOPIndex order, so it is current after open.
    QCOMPARE(optional->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Gloves"));
    // Turning the filter off shows all three records without a reopen.
    optional->setFiltered(false);
    QCOMPARE(optional->recordCount(), 3);
    QVERIFY_THROWS_EXCEPTION(DbError, optional->setFilter(QStringLiteral("NoSuchField = True")));
    QVERIFY_THROWS_EXCEPTION(DbError, optional->setFilter(QStringLiteral("SOPRequired = ")));
    // A filter that is rejected, whether for an unknown field or a missing value, leaves the
    // previous filter in place.
    QCOMPARE(optional->filter(), QStringLiteral("SopRequired = False"));
}

void tst_Dataset::postedRecordLeavingFilterDisappears()
{
    auto optional = sopListing(QStringLiteral("tblNonRequiredSOP"));
    optional->setFilter(QStringLiteral("SopRequired = False"));
    optional->setFiltered(true);
    optional->open();
    optional->edit();
    optional->fieldByName(QStringLiteral("SOPRequired"))->setAsBoolean(true);
    // Setting SOPRequired to true makes Gloves fail the filter, so the post removes it from the
    // dataset and Cooling becomes current.
    optional->post();
    QCOMPARE(optional->recordCount(), 1);
    QCOMPARE(optional->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Cooling"));
}

void tst_Dataset::insertedRecordTakesIndexPlace()
{
    auto t = sopListing();
    t->open();
    t->insert();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Between"));
    // Sort order 2 ties with Gloves. The index then places the new record after it.
    t->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(2);
    t->post();
    QCOMPARE(t->currentRow(), 2); // after "Gloves" (same order, lower key)
    // The three seeded SOPs hold ids 1 to 3, so the new record takes 4.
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
    // After refresh re-reads from the file, row 2 must still be "Between", so memory and database
    // agree on the order.
    t->moveBy(2);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Between"));
}

void tst_Dataset::findKeyAfterIndexChange()
{
    auto t = sopListing();
    t->open();
    // The index can change on an open table. indexFields then lists the new index's key columns.
    t->setIndexName(QStringLiteral("SOPIdIndex"));
    QCOMPARE(t->indexFields(), QStringList{QStringLiteral("SOPId")});
    QVERIFY(t->findKey({3}));
    // Switching the index back keeps the record found by findKey current.
    t->setIndexName(QStringLiteral("SOPIndex"));
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Cooling"));
    // A failed findKey returns false and leaves the cursor where it was.
    QVERIFY(!t->findKey({99}));
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Cooling"));
    // An unknown index name throws and keeps the previous index.
    QVERIFY_THROWS_EXCEPTION(DbError, t->setIndexName(QStringLiteral("NoSuchIndex")));
    QCOMPARE(t->indexName(), QStringLiteral("SOPIndex"));
}

void tst_Dataset::otherComponentSeesPostAfterRefresh()
{
    auto a = sopListing();
    auto b = sopListing(QStringLiteral("tblB"));
    a->open();
    b->open();
    a->edit();
    a->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Renamed"));
    a->post();
    // b holds its own copy of the record, so a's post is invisible to it until b refreshes.
    QCOMPARE(b->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Hands"));
    b->refresh();
    QCOMPARE(b->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Renamed"));
}

void tst_Dataset::queryParameters()
{
    Query q(m_db.get(), QStringLiteral("sqlSteps"));
    // The SQL is given as a list of lines, and the empty last line adds nothing.
    q.setSql({QStringLiteral("Select * from SOPSteps"),
              QStringLiteral("Where (Verification <> True) and (SOPID = :SOPListingID)"),
              QString()});
    // Parameters are found from the :Name markers and keep the spelling used in the SQL.
    QCOMPARE(q.paramNames(), QStringList{QStringLiteral("SOPListingID")});
    // Parameter names are matched without regard to case on assignment.
    q.setParamValue(QStringLiteral("SOPListingId"), 2);
    q.open();
    // SOP 2's steps have Verification 0,0,1, so two pass the filter. SOP 1's have 0,1, so one
    // passes after the reopen.
    QCOMPARE(q.recordCount(), 2);
    QCOMPARE(q.fieldByName(QStringLiteral("sortorder"))->asInteger(), 1);
    // A Query is read-only, so edit() throws.
    QVERIFY_THROWS_EXCEPTION(DbError, q.edit());
    q.close();
    q.setParamValue(QStringLiteral("SOPLISTINGID"), 1);
    q.open();
    QCOMPARE(q.recordCount(), 1);
    // Setting a parameter the SQL does not name throws DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, q.setParamValue(QStringLiteral("Other"), 1));
}

void tst_Dataset::missingTableAndIndex()
{
    Table noTable(m_db.get(), QStringLiteral("tblX"), QStringLiteral("NoSuchTable"));
    // A failed open leaves the table inactive.
    QVERIFY_THROWS_EXCEPTION(DbError, noTable.open());
    QVERIFY(!noTable.isActive());
    Table noIndex(m_db.get(), QStringLiteral("tblY"), QStringLiteral("SOPSteps"));
    noIndex.setIndexName(QStringLiteral("Missing"));
    QVERIFY_THROWS_EXCEPTION(DbError, noIndex.open());
    Table noColumn(m_db.get(), QStringLiteral("tblZ"), QStringLiteral("SOPSteps"));
    noColumn.addField(fieldDef(QStringLiteral("Nope"), FieldKind::Integer));
    // A declared column that the SQL table lacks also fails the open.
    QVERIFY_THROWS_EXCEPTION(DbError, noColumn.open());
    // Moving on a table that could not be opened throws instead of acting on an empty dataset.
    QVERIFY_THROWS_EXCEPTION(DbError, noColumn.first());
}

void tst_Dataset::missingDatabaseIsNotCreated()
{
    // The Data subfolder does not exist in the temporary directory, so the database file is
    // missing.
    const QString path = m_dir->filePath(QStringLiteral("Data/Velmora.sqlite"));
    Database db;
    db.setPath(path);
    Table t(&db, QStringLiteral("tblFacility"), QStringLiteral("Facility"));
    QVERIFY_THROWS_EXCEPTION(DbError, t.open());
    // The open must fail without leaving a new empty database file at the path.
    QVERIFY(!QFile::exists(path));
}

void tst_Dataset::signalsForControls()
{
    auto t = sopListing();
    DataSource source(t.get());
    QSignalSpy moved(t.get(), &Dataset::recordMoved);
    QSignalSpy record(&source, &DataSource::recordChanged);
    QSignalSpy state(&source, &DataSource::stateChanged);
    QSignalSpy changed(&source, &DataSource::fieldChanged);
    t->open();
    // Opening announces the first record to the data source.
    QVERIFY(record.count() > 0);
    moved.clear();
    // first() on the record that is already current emits no recordMoved.
    t->first(); // already there: no move
    QCOMPARE(moved.count(), 0);
    t->next();
    QCOMPARE(moved.count(), 1);
    state.clear();
    // The source's edit() puts the table in Edit, reports success and emits stateChanged once.
    QVERIFY(source.edit());
    QCOMPARE(state.count(), 1);
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("x"));
    // Each write to a field emits one fieldChanged.
    QCOMPARE(changed.count(), 1);
    source.setAutoEdit(false);
    t->cancel();
    // With autoEdit off, edit() on the source returns false.
    QVERIFY(!source.edit());
}

void tst_Dataset::removeRecord()
{
    auto t = sopListing();
    t->open();
    t->last();
    // 3 records become 2, and Gloves, the one before the deleted record, becomes current.
    t->remove(); // the last record: the one before becomes current
    QCOMPARE(t->recordCount(), 2);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Gloves"));
    t->first();
    // Deleting the first record makes the next one, Gloves, current.
    t->remove();
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Gloves"));
    t->insert();
    t->remove(); // a record being inserted is only cancelled
    QCOMPARE(t->recordCount(), 1);
    // Removing the only stored record leaves the dataset empty with eof set, and a further remove
    // throws.
    t->remove();
    QVERIFY(t->isEmpty());
    QVERIFY(t->eof());
    QVERIFY_THROWS_EXCEPTION(DbError, t->remove());
    // The refresh re-reads the file and shows the deletes were written.
    t->refresh();
    QVERIFY(t->isEmpty());
}

void tst_Dataset::removeWhileEditing_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("record being edited") << false;
    QTest::newRow("record being inserted") << true;
}

// A delete in the middle of an edit drops the changes with the record; nothing of them is
// written, then or later.
void tst_Dataset::removeWhileEditing()
{
    QFETCH(bool, inserting);
    auto t = sopListing();
    t->open();
    t->next();
    if (inserting)
        t->insert();
    else
        t->edit();
    Field *name = t->fieldByName(QStringLiteral("SOPName"));
    // Changes a field before the delete, so the test can show the change is not written.
    name->setAsString(QStringLiteral("Changed"));
    t->remove();
    QCOMPARE(t->state(), DatasetState::Browse);
    QVERIFY(!t->isModified());
    // When editing, Gloves itself is deleted, leaving 2 and making Cooling current. When
    // inserting, only the pending row goes, leaving 3 with Gloves current.
    QCOMPARE(t->recordCount(), inserting ? 3 : 2);
    QCOMPARE(name->asString(), inserting ? QStringLiteral("Gloves") : QStringLiteral("Cooling"));
    // A post after the delete finds nothing left to write.
    t->post();
    t->first();
    t->refresh();
    QStringList names;
    for (; !t->eof(); t->next())
        names << name->asString();
    QCOMPARE(names, inserting ? (QStringList{QStringLiteral("Hands"), QStringLiteral("Gloves"),
                                             QStringLiteral("Cooling")})
                              : (QStringList{QStringLiteral("Hands"), QStringLiteral("Cooling")}));
}

void tst_Dataset::refreshAfterDeleteElsewhere_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("bof");
    // Deleting Hands leaves Gloves at row 0, so bof is set after the refresh.
    QTest::newRow("the first: the next one, now first") << 0 << "Gloves" << true;
    QTest::newRow("in the middle: the next one") << 1 << "Cooling" << false;
    QTest::newRow("the last: the one before, now last") << 2 << "Gloves" << false;
}

// The current record deleted through another component: a refresh makes current the record
// that took its place.
void tst_Dataset::refreshAfterDeleteElsewhere()
{
    QFETCH(int, row);
    QFETCH(QString, current);
    QFETCH(bool, bof);
    auto t = sopListing();
    t->open();
    t->setCurrentRow(row);
    auto other = sopListing(QStringLiteral("tblOther"));
    other->open();
    other->setCurrentRow(row);
    // The other component deletes the record that t has current, and t only learns of it by
    // refreshing.
    other->remove();
    t->refresh();
    QCOMPARE(t->recordCount(), 2);
    // The current row is kept unless it now runs past the end: with row 2 deleted from 3 rows,
    // only rows 0 and 1 remain, so it becomes 1.
    QCOMPARE(t->currentRow(), std::min(row, 1));
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), current);
    QCOMPARE(t->bof(), bof);
    // No case leaves eof set, even when the last record is the one that went.
    QVERIFY(!t->eof());
}

void tst_Dataset::moveAnnouncedAfterItsFlags_data()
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
void tst_Dataset::moveAnnouncedAfterItsFlags()
{
    QFETCH(QString, moves);
    QFETCH(bool, bof);
    QFETCH(bool, eof);
    auto t = sopListing();
    t->open();
    QList<std::pair<bool, bool>> heard;
    // Records the flags as they stand at the moment each recordMoved is received.
    connect(t.get(), &Dataset::recordMoved, this, [&] { heard << std::pair(t->bof(), t->eof()); });
    for (const QString &step : moves.split(u',')) {
        // Clearing before each step keeps only what the final step announced.
        heard.clear();
        move(*t, step);
    }
    // Exactly one announcement carrying the final flags. A second emission, or one sent before the
    // flags are updated, fails the comparison.
    QCOMPARE(heard, (QList<std::pair<bool, bool>>{{bof, eof}}));
    QCOMPARE(t->bof(), bof);
    QCOMPARE(t->eof(), eof);
}

// The test needs no GUI application, only the event loop that QTest provides.
QTEST_GUILESS_MAIN(tst_Dataset)
#include "tst_dataset.moc"
