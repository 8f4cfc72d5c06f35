/*
 * Qt Test cases that check a dataset's editing states and what a post writes to the database.
 * Tests build listings through sopListing() or steps(), or build Table objects declared with only
 * the columns they need through fieldDef. They then edit, insert, post, cancel or remove records.
 * Results are checked through a second listing opened under another name, after a close and
 * reopen, or with direct SQL on the connection that m_db gives. Handlers such as beforePost and
 * afterInsert are set as lambdas to count calls or to throw.
 */
#include "DatasetTest.h"

#include <kit/db/DbError.h>

#include <FieldDefs.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace kit;

using velmora::test::fieldDef;

// Editing states and what a post writes: implicit posts and cancels, failing handlers, one
// transaction per post, values kept as they were written, deletes.
class tst_DatasetPosting : public DatasetTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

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
    void otherComponentSeesPostAfterRefresh();
    void removeRecord();
    void removeWhileEditing_data();
    void removeWhileEditing();
};

void tst_DatasetPosting::init()
{
    // Each test starts on a freshly built database, so the records the tests change start the same
    // every time.
    setUpDatabase();
}

void tst_DatasetPosting::cleanup()
{
    tearDownDatabase();
}

// Writing a field while browsing throws DbError, and the state stays Browse.
void tst_DatasetPosting::writingWhileBrowsingFails()
{
    auto t = sopListing();
    t->open();
    QVERIFY_THROWS_EXCEPTION(DbError, t->fieldByName(QStringLiteral("SOPName"))->setAsString(
                                          QStringLiteral("x")));
    QCOMPARE(t->state(), DatasetState::Browse);
}

void tst_DatasetPosting::implicitPostOnMove()
{
    auto t = sopListing();
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Hand Washing"));
    // Moving away from an edited record posts it first, which the second listing then reads back.
    t->next();
    QCOMPARE(t->state(), DatasetState::Browse);
    auto other = sopListing(QStringLiteral("tblOther"));
    other->open();
    QCOMPARE(other->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Hand Washing"));
}

// An edit that changes nothing is dropped on a move: beforePost never runs, and the cursor still
// reaches Gloves.
void tst_DatasetPosting::unchangedEditIsCancelledOnMove()
{
    auto t = sopListing();
    t->open();
    int posts = 0;
    t->beforePost = [&posts](Dataset &) { ++posts; };
    t->edit();
    t->next();
    QCOMPARE(posts, 0);
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Gloves"));
}

// Calling edit on an empty dataset starts an insert and runs afterInsert once.
void tst_DatasetPosting::editOnEmptyInserts()
{
    auto t = steps();
    t->open();
    t->setRange({42});
    int inserts = 0;
    t->afterInsert = [&inserts](Dataset &d) {
        ++inserts;
        d.fieldByName(QStringLiteral("SOPId"))->setAsInteger(42);
    };
    t->edit();
    QCOMPARE(t->state(), DatasetState::Insert);
    QCOMPARE(inserts, 1);
    // recordCount counts only posted records, while rowCount includes the pending row: 0 and 1
    // here.
    QCOMPARE(t->recordCount(), 0);
    QCOMPARE(t->rowCount(), 1);
    t->post();
    QCOMPARE(t->recordCount(), 1);
    // The generated step id must exceed 5.
    QVERIFY(t->fieldByName(QStringLiteral("SOPStepID"))->asInteger() > 5);
}

void tst_DatasetPosting::defaultsOnlyRecordIsPosted()
{
    auto t = steps();
    t->open();
    t->setRange({7});
    t->afterInsert = [](Dataset &d) {
        d.fieldByName(QStringLiteral("SOPId"))->setAsInteger(7);
        d.fieldByName(QStringLiteral("Verification"))->setAsBoolean(false);
    };
    // afterInsert only sets field values; the refresh that follows is what writes them.
    t->insert();
    t->refresh(); // ends the edit: the defaults count as changes
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->recordCount(), 1);
}

// A throwing beforePost leaves the dataset in Edit with the typed value. The implicit post on next
// throws too. A cancel then restores Hands, and the database never saw the change.
void tst_DatasetPosting::beforePostFailureKeepsState()
{
    auto t = sopListing();
    t->open();
    t->beforePost = [](Dataset &) { throw DbError(QStringLiteral("refused")); };
    t->edit();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Changed"));
    QVERIFY_THROWS_EXCEPTION(DbError, t->post());
    QCOMPARE(t->state(), DatasetState::Edit);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Changed"));
    QVERIFY_THROWS_EXCEPTION(DbError, t->next());
    QCOMPARE(t->state(), DatasetState::Edit);
    t->cancel();
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Hands"));
    auto other = sopListing(QStringLiteral("tblOther"));
    other->open();
    QCOMPARE(other->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Hands"));
}

void tst_DatasetPosting::postIsOneTransaction()
{
    // A BeforePost that posts through another component and then fails leaves neither written.
    auto t = sopListing();
    // A second listing whose post runs inside t's beforePost. The test expects that post to be
    // undone when the handler throws and t's post fails.
    auto req = sopListing(QStringLiteral("tblReq"));
    t->open();
    req->open();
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
    // SOPRequired is still true, so the inner post's write was undone as well.
    QVERIFY(check->fieldByName(QStringLiteral("SOPRequired"))->asBoolean());
}

void tst_DatasetPosting::undeclaredColumnsKept()
{
    auto t = sopListing(); // does not declare PrintTitle, CanBeModified, StepListID
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("SOPRequired"))->setAsBoolean(false);
    t->post();
    t->insert();
    t->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("New"));
    t->post();
    // Direct SQL reads columns that the dataset never declared. The updated first row keeps its
    // values, and the inserted row, last by SOPId, has them null.
    QSqlDatabase db = m_db->connection();
    QSqlQuery q(db);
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

// Text longer than a field's declared size is cut when posted: State holds 2 characters, so "Ohio"
// is stored as "Oh".
void tst_DatasetPosting::textCutToSize()
{
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblFacility"),
                                     QStringLiteral("Facility"));
    t->addField(fieldDef(QStringLiteral("State"), FieldKind::String, 2));
    t->addField(fieldDef(QStringLiteral("FacilityName"), FieldKind::String, 40));
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("State"))->setAsString(QStringLiteral("Ohio"));
    // A character outside the basic plane is never cut in half.
    t->fieldByName(QStringLiteral("FacilityName"))
        ->setAsString(QString(39, u'x') + QString::fromUtf8("\xF0\x9F\x8D\x95"));
    t->post();
    t->close();
    t->open();
    QCOMPARE(t->fieldByName(QStringLiteral("State"))->asString(), QStringLiteral("Oh"));
    // The 39 x's plus a character that takes two UTF-16 units come to 41, over the size of 40. The
    // whole character is dropped, leaving 39.
    QCOMPARE(t->fieldByName(QStringLiteral("FacilityName"))->asString(), QString(39, u'x'));
}

// Each row declares one Facility column of the given kind, writes the value, then reopens and
// reads it back.
void tst_DatasetPosting::roundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");

    const int b = int(FieldKind::Boolean);
    QTest::newRow("Boolean true") << "NoPictures" << b << QVariant(true);
    QTest::newRow("Boolean false") << "NoPictures" << b << QVariant(false);
    QTest::newRow("Boolean null") << "NoPictures" << b << QVariant();
    QTest::newRow("float") << "FontSize" << int(FieldKind::Float) << QVariant(10.5);
    // The sum is compared exactly, so the stored double must come back bit for bit.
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

void tst_DatasetPosting::roundTrip()
{
    QFETCH(QString, column);
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblFacility"),
                                     QStringLiteral("Facility"));
    t->addField(fieldDef(column, FieldKind(kind)));
    t->open();
    t->edit();
    t->fields().first()->setValue(value);
    t->post();
    t->close();
    t->open();
    const QVariant read = t->fields().first()->value();
    // A null must come back null; values are compared only when something was written.
    QCOMPARE(read.isNull(), value.isNull());
    if (!value.isNull())
        QCOMPARE(read, value);
}

// oldValue is null while browsing, holds the stored 1 during an edit even after the field changes,
// and is null again for an inserted record.
void tst_DatasetPosting::oldValue()
{
    auto t = sopListing();
    t->open();
    Field *order = t->fieldByName(QStringLiteral("SortOrder"));
    QVERIFY(order->oldValue().isNull());
    t->edit();
    order->setAsInteger(10);
    QCOMPARE(order->oldValue(), QVariant(1));
    QCOMPARE(order->asInteger(), 10);
    t->cancel();
    t->insert();
    QVERIFY(order->oldValue().isNull());
}

void tst_DatasetPosting::otherComponentSeesPostAfterRefresh()
{
    auto a = sopListing();
    auto b = sopListing(QStringLiteral("tblB"));
    a->open();
    b->open();
    a->edit();
    a->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("Renamed"));
    a->post();
    // b keeps showing the value it read until it is refreshed, even after a's post.
    QCOMPARE(b->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Hands"));
    b->refresh();
    QCOMPARE(b->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Renamed"));
}

void tst_DatasetPosting::removeRecord()
{
    auto t = sopListing();
    t->open();
    t->last();
    t->remove(); // the last record: the one before becomes current
    QCOMPARE(t->recordCount(), 2);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Gloves"));
    t->first();
    // Removing the first record makes the next one current, which is Gloves.
    t->remove();
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Gloves"));
    t->insert();
    t->remove(); // a record being inserted is only cancelled
    QCOMPARE(t->recordCount(), 1);
    // Removing the only record left empties the dataset and sets eof. A further remove throws, and
    // a refresh confirms the delete reached the database.
    t->remove();
    QVERIFY(t->isEmpty());
    QVERIFY(t->eof());
    QVERIFY_THROWS_EXCEPTION(DbError, t->remove());
    t->refresh();
    QVERIFY(t->isEmpty());
}

// Each row chooses whether the changed record is an insert or an edit of Gloves.
void tst_DatasetPosting::removeWhileEditing_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("record being edited") << false;
    QTest::newRow("record being inserted") << true;
}

// A delete in the middle of an edit drops the changes with the record; nothing of them is
// written, then or later.
void tst_DatasetPosting::removeWhileEditing()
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
    name->setAsString(QStringLiteral("Changed"));
    // While inserting, remove only drops the new row, leaving 3 records with Gloves current. While
    // editing, it deletes Gloves and Cooling takes its place.
    t->remove();
    QCOMPARE(t->state(), DatasetState::Browse);
    QVERIFY(!t->isModified());
    QCOMPARE(t->recordCount(), inserting ? 3 : 2);
    QCOMPARE(name->asString(), inserting ? QStringLiteral("Gloves") : QStringLiteral("Cooling"));
    // The post after the remove must write none of the dropped change.
    t->post();
    t->first();
    // Refreshing makes the names below come from the database rather than from memory.
    t->refresh();
    QStringList names;
    for (; !t->eof(); t->next())
        names << name->asString();
    QCOMPARE(names, inserting ? (QStringList{QStringLiteral("Hands"), QStringLiteral("Gloves"),
                                             QStringLiteral("Cooling")})
                              : (QStringList{QStringLiteral("Hands"), QStringLiteral("Cooling")}));
}

QTEST_GUILESS_MAIN(tst_DatasetPosting)
#include "tst_datasetposting.moc"
