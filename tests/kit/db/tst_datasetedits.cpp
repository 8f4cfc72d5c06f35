#include <kit/db/Database.h>
#include <kit/db/DbError.h>
#include <kit/db/Field.h>
#include <kit/db/Query.h>
#include <kit/db/Table.h>

#include <FieldDefs.h>
#include <FixtureDatabase.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace kit;

using velmora::test::fieldDef;

// Editing cases at the edges: handlers that fail or meddle, records that go away under an
// edit, moves that follow a post, values the database cannot keep as they are.
class tst_DatasetEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void failingAfterInsertLeavesNoPendingRecord();
    void beforePostCannotLeaveTheRecord_data();
    void beforePostCannotLeaveTheRecord();
    void pickingARowWhileInserting_data();
    void pickingARowWhileInserting();
    void nextAfterRecordLeftTheFilter_data();
    void nextAfterRecordLeftTheFilter();
    void editOfARecordDeletedElsewhere();
    void unstorableValuesAreRefused_data();
    void unstorableValuesAreRefused();
    void rangeValueOfAnotherTypeOnUndeclaredKey();
    void writesUndoneByAFailedPostAreReread_data();
    void writesUndoneByAFailedPostAreReread();
    void integersBeyond32Bits_data();
    void integersBeyond32Bits();
    void storedIntegerBeyond32BitsIsNotWrapped();
    void queryGivenNewTextShowsItsColumns();
    void quotesInNames();
    void failedImplicitPostKeepsRange();
    void databaseInFolderWithUrlCharacters_data();
    void databaseInFolderWithUrlCharacters();
    void filterLiteralOfAnotherType_data();
    void filterLiteralOfAnotherType();
    void readOnlyDatabaseDropsTheRefusedChange_data();
    void readOnlyDatabaseDropsTheRefusedChange();
    void databaseAtRestKeepsTheRollbackJournal();

private:
    std::unique_ptr<Table> steps(const QString &name = QStringLiteral("tblSOPSteps"));
    std::unique_ptr<Table> facility();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

void tst_DatasetEdits::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(QStringLiteral("Velmora.sqlite"));
    velmora::test::createDatabaseFromSchema(path);
    m_db = std::make_unique<Database>();
    m_db->setPath(path);
    m_db->exec(QStringLiteral("INSERT INTO SOPSteps (SortOrder, SOPId, Verification, Completed) "
                              "VALUES (1, 1, 0, 0), (2, 1, 1, 0), (1, 2, 0, 1), (2, 2, 0, 1), "
                              "(3, 2, 1, 0)"));
}

void tst_DatasetEdits::cleanup()
{
    m_db.reset();
    m_dir.reset();
}

std::unique_ptr<Table> tst_DatasetEdits::steps(const QString &name)
{
    auto t = std::make_unique<Table>(m_db.get(), name, QStringLiteral("SOPSteps"));
    t->setIndexName(QStringLiteral("Primary"));
    t->addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer));
    t->addField(fieldDef(QStringLiteral("SOPId"), FieldKind::Integer));
    t->addField(fieldDef(QStringLiteral("SOPStepID"), FieldKind::AutoInc));
    t->addField(fieldDef(QStringLiteral("Verification"), FieldKind::Boolean));
    t->addField(fieldDef(QStringLiteral("Completed"), FieldKind::Boolean));
    return t;
}

std::unique_ptr<Table> tst_DatasetEdits::facility()
{
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblFacility"),
                                     QStringLiteral("Facility"));
    t->addField(fieldDef(QStringLiteral("FacilityName"), FieldKind::String, 40));
    t->addField(fieldDef(QStringLiteral("FontSize"), FieldKind::Float));
    t->addField(fieldDef(QStringLiteral("Address"), FieldKind::Date));
    return t;
}

void tst_DatasetEdits::failingAfterInsertLeavesNoPendingRecord()
{
    // A handler that fails half-way must not leave a record with half of its defaults, which
    // the next move would post.
    auto t = steps();
    t->open();
    t->afterInsert = [](Dataset &d) {
        d.fieldByName(QStringLiteral("Completed"))->setAsBoolean(false);
        throw DbError(QStringLiteral("no current SOP"));
    };
    QVERIFY_THROWS_EXCEPTION(DbError, t->insert());
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->rowCount(), 5);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), 1);
    t->next();
    t->refresh();
    QCOMPARE(t->recordCount(), 5);
}

void tst_DatasetEdits::beforePostCannotLeaveTheRecord_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("inserting");
    for (const char *action : {"first", "next", "refresh", "cancel", "close", "setRange"}) {
        QTest::addRow("%s in edit", action) << QString::fromLatin1(action) << false;
        QTest::addRow("%s in insert", action) << QString::fromLatin1(action) << true;
    }
}

void tst_DatasetEdits::beforePostCannotLeaveTheRecord()
{
    // The record being posted is the current one until the post ends; a handler that moves,
    // re-reads, cancels or closes the same component is refused, and nothing is written.
    QFETCH(QString, action);
    QFETCH(bool, inserting);
    auto t = steps();
    t->open();
    t->next();
    t->beforePost = [&action, &t](Dataset &) {
        if (action == u"first")
            t->first();
        else if (action == u"next")
            t->next();
        else if (action == u"refresh")
            t->refresh();
        else if (action == u"cancel")
            t->cancel();
        else if (action == u"close")
            t->close();
        else
            t->setRange({2});
    };
    if (inserting)
        t->insert();
    else
        t->edit();
    t->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(9);
    t->fieldByName(QStringLiteral("SOPId"))->setAsInteger(1);
    QVERIFY_THROWS_EXCEPTION(DbError, t->post());
    QCOMPARE(t->state(), inserting ? DatasetState::Insert : DatasetState::Edit);
    QCOMPARE(t->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 9);
    QCOMPARE(t->rowCount(), inserting ? 6 : 5);
    t->beforePost = nullptr;
    t->post();
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 9);
    QCOMPARE(t->recordCount(), inserting ? 6 : 5);
    auto check = steps(QStringLiteral("tblCheck"));
    check->open();
    QCOMPARE(check->recordCount(), inserting ? 6 : 5);
    // Every shown record is a distinct stored one.
    QSet<int> ids;
    for (check->first(); !check->eof(); check->next())
        ids << check->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
    QCOMPARE(ids.size(), inserting ? 6 : 5);
    t->refresh();
    QCOMPARE(t->recordCount(), check->recordCount());
}

void tst_DatasetEdits::pickingARowWhileInserting_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("new record left empty") << false;
    QTest::newRow("new record typed into") << true;
}

void tst_DatasetEdits::pickingARowWhileInserting()
{
    // A view picks a row by its place among the rows it shows, the pending new record included;
    // ending that record first must not shift the pick onto a neighbour.
    QFETCH(bool, typed);
    auto t = steps();
    t->open();
    t->setRange({2});
    t->insert(); // before the first step of SOP 2: rows are new, 3, 4, 5
    if (typed) {
        t->fieldByName(QStringLiteral("SOPId"))->setAsInteger(2);
        t->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(7);
    }
    QCOMPARE(t->rowId(2), 4);
    t->setCurrentRow(2);
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), 4);
}

void tst_DatasetEdits::nextAfterRecordLeftTheFilter_data()
{
    QTest::addColumn<bool>("byOne");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("next") << false << false;
    QTest::newRow("moveBy(1)") << true << false;
    QTest::newRow("prior") << false << true;
    QTest::newRow("moveBy(-1)") << true << true;
}

void tst_DatasetEdits::nextAfterRecordLeftTheFilter()
{
    // Walking a filtered component and editing each record so that it no longer passes must
    // visit every record: the one after a record that left is the next to visit.
    QFETCH(bool, byOne);
    QFETCH(bool, backwards);
    auto t = steps();
    t->setFilter(QStringLiteral("Completed = False"));
    t->setFiltered(true);
    t->open();
    QCOMPARE(t->recordCount(), 3);
    int visited = 0;
    QSet<int> ids;
    if (backwards)
        t->last();
    while (backwards ? !t->bof() || visited == 0 : !t->eof()) {
        ++visited;
        ids << t->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
        t->edit();
        t->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
        if (byOne)
            QCOMPARE(t->moveBy(backwards ? -1 : 1), visited < 3 ? (backwards ? -1 : 1) : 0);
        else if (backwards)
            t->prior();
        else
            t->next();
    }
    QCOMPARE(ids, (QSet<int>{1, 2, 5}));
    QCOMPARE(visited, 3);
    QCOMPARE(t->recordCount(), 0);
    t->close();
    t->open();
    QCOMPARE(t->recordCount(), 0);
}

void tst_DatasetEdits::editOfARecordDeletedElsewhere()
{
    // A record deleted through another component cannot take an edit: the post says so
    // instead of reporting success for a change that went nowhere.
    auto t = steps();
    auto other = steps(QStringLiteral("tblOther"));
    t->open();
    other->open();
    other->remove();
    t->edit();
    t->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(5);
    QVERIFY_THROWS_EXCEPTION(DbError, t->post());
    QCOMPARE(t->state(), DatasetState::Edit);
    t->cancel();
    t->refresh();
    QCOMPARE(t->recordCount(), 4);
}

void tst_DatasetEdits::unstorableValuesAreRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("NaN") << "FontSize" << QVariant(std::numeric_limits<double>::quiet_NaN());
    QTest::newRow("NaN as text") << "FontSize" << QVariant(QStringLiteral("nan"));
    QTest::newRow("year 10000") << "Address" << QVariant(QDate(10000, 1, 1));
    QTest::newRow("year before 1") << "Address" << QVariant(QDate(-5, 1, 1));
    QTest::newRow("date and time of year 10000")
        << "Address" << QVariant(QDateTime(QDate(10000, 1, 1), QTime(12, 0)));
}

void tst_DatasetEdits::unstorableValuesAreRefused()
{
    // SQLite keeps a NaN as NULL and a date outside years 0..9999 has no ISO text: writing
    // either would silently store something else than the record shows.
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    auto t = facility();
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("FacilityName"))->setAsString(QStringLiteral("Diner"));
    QVERIFY_THROWS_EXCEPTION(DbError, t->fieldByName(field)->setValue(value));
    QVERIFY(t->fieldByName(field)->isNull());
    t->post();
    t->close();
    t->open();
    QCOMPARE(t->fieldByName(QStringLiteral("FacilityName"))->asString(), QStringLiteral("Diner"));
    QVERIFY(t->fieldByName(field)->isNull());
}

void tst_DatasetEdits::rangeValueOfAnotherTypeOnUndeclaredKey()
{
    // A component that does not declare its index's key column still ranges and searches on it
    // with a value given as text, and a record posted inside the range stays in it.
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblStepOrder"),
                                     QStringLiteral("SOPSteps"));
    t->setIndexName(QStringLiteral("Primary"));
    t->addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer));
    t->open();
    t->setRange({QStringLiteral("2")});
    QCOMPARE(t->recordCount(), 3);
    QVERIFY(t->findKey({QStringLiteral("2"), 3}));
    QCOMPARE(t->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 3);
    t->first();
    t->edit();
    t->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(4);
    t->post();
    QCOMPARE(t->recordCount(), 3);
    QCOMPARE(t->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 4);
    t->setRange({2.0});
    QCOMPARE(t->recordCount(), 3);
}

void tst_DatasetEdits::writesUndoneByAFailedPostAreReread_data()
{
    QTest::addColumn<bool>("removing");
    QTest::newRow("edit posted inside") << false;
    QTest::newRow("record deleted inside") << true;
}

void tst_DatasetEdits::writesUndoneByAFailedPostAreReread()
{
    // A BeforePost handler writes through another component, then the post fails: the database
    // undoes both writes, and the other component must not go on showing its undone one.
    QFETCH(bool, removing);
    auto t = steps();
    auto other = steps(QStringLiteral("tblOther"));
    t->open();
    other->open();
    t->beforePost = [&other, removing](Dataset &) {
        if (removing) {
            other->remove();
        } else {
            other->edit();
            other->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(42);
            other->post();
        }
        throw DbError(QStringLiteral("late failure"));
    };
    t->last();
    t->edit();
    t->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
    QVERIFY_THROWS_EXCEPTION(DbError, t->post());
    QCOMPARE(other->recordCount(), 5);
    other->first();
    QCOMPARE(other->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), 1);
    QCOMPARE(other->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 1);
    // Once the rule has passed, nothing is re-read any more.
    t->beforePost = nullptr;
    t->post();
    other->edit();
    other->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(6);
    other->post();
    QCOMPARE(other->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 6);
}

void tst_DatasetEdits::integersBeyond32Bits_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("fits");
    QTest::newRow("qint64 small") << QVariant(qint64(12)) << true;
    QTest::newRow("qint64 above") << QVariant(qint64(5000000000)) << false;
    QTest::newRow("qint64 below") << QVariant(qint64(-5000000000)) << false;
    QTest::newRow("quint64 huge") << QVariant(std::numeric_limits<quint64>::max()) << false;
    QTest::newRow("uint above int") << QVariant(3000000000u) << false;
    QTest::newRow("double huge") << QVariant(1e300) << false;
    QTest::newRow("double infinite") << QVariant(std::numeric_limits<double>::infinity())
                                     << false;
}

void tst_DatasetEdits::integersBeyond32Bits()
{
    // A 32-bit field given a wider integer says so instead of keeping a wrapped number.
    QFETCH(QVariant, value);
    QFETCH(bool, fits);
    auto t = steps();
    t->open();
    t->edit();
    Field *order = t->fieldByName(QStringLiteral("SortOrder"));
    auto write = [&] {
        switch (value.typeId()) {
        case QMetaType::LongLong:
            order->setAsInteger(value.toLongLong());
            break;
        case QMetaType::ULongLong:
            order->setAsInteger(value.toULongLong());
            break;
        case QMetaType::UInt:
            order->setAsInteger(value.toUInt());
            break;
        default:
            order->setValue(value);
        }
    };
    if (fits) {
        write();
        QCOMPARE(order->asInteger(), value.toInt());
    } else {
        QVERIFY_THROWS_EXCEPTION(DbError, write());
        QCOMPARE(order->asInteger(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, order->setValue(value));
    }
}

void tst_DatasetEdits::storedIntegerBeyond32BitsIsNotWrapped()
{
    // A stored number too wide for its 32-bit field reads as itself; asInteger() refuses it.
    m_db->exec(QStringLiteral("UPDATE SOPSteps SET SortOrder = 5000000000 WHERE SOPStepID = 1"));
    auto t = steps();
    t->open();
    t->next(); // in index order it follows the SOP's other step
    Field *order = t->fieldByName(QStringLiteral("SortOrder"));
    QCOMPARE(order->asString(), QStringLiteral("5000000000"));
    QVERIFY_THROWS_EXCEPTION(DbError, order->asInteger());
    QCOMPARE(t->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), 1);
    // An edit of another field leaves it as stored.
    t->edit();
    t->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
    t->post();
    t->close();
    t->open();
    t->next();
    QCOMPARE(order->asString(), QStringLiteral("5000000000"));
}

void tst_DatasetEdits::queryGivenNewTextShowsItsColumns()
{
    // Fields that a query took from its result belong to that text: a new text brings its own.
    Query q(m_db.get(), QStringLiteral("sqlSteps"));
    q.setSql({QStringLiteral("Select SOPStepID, SortOrder from SOPSteps where SOPId = :SOPId")});
    q.setParamValue(QStringLiteral("SOPId"), 2);
    q.open();
    QCOMPARE(q.fieldCount(), 2);
    QCOMPARE(q.recordCount(), 3);
    q.setSql({QStringLiteral("Select SOPId, Completed, Verification from SOPSteps "
                             "where SOPStepID = :StepID")});
    q.setParamValue(QStringLiteral("StepID"), 3);
    q.open();
    QCOMPARE(q.fieldCount(), 3);
    QVERIFY(!q.findField(QStringLiteral("SortOrder")));
    QCOMPARE(q.fieldByName(QStringLiteral("SOPId"))->asInteger(), 2);
    QVERIFY(q.fieldByName(QStringLiteral("Completed"))->asBoolean());
    // Declared fields stay declared.
    Query declared(m_db.get(), QStringLiteral("sqlDeclared"));
    declared.addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer));
    declared.setSql({QStringLiteral("Select SortOrder from SOPSteps")});
    declared.open();
    declared.setSql({QStringLiteral("Select SortOrder, SOPId from SOPSteps")});
    declared.open();
    QCOMPARE(declared.fieldCount(), 1);
}

void tst_DatasetEdits::quotesInNames()
{
    // Table, column and index names are quoted wherever SQL is built from them.
    m_db->exec(QStringLiteral("CREATE TABLE \"We\"\"ird\" (\"Na\"\"me\" TEXT, \"K'ey\" INTEGER)"));
    m_db->exec(QStringLiteral("CREATE INDEX \"We\"\"ird.By'Key\" ON \"We\"\"ird\" (\"K'ey\")"));
    Table t(m_db.get(), QStringLiteral("tblWeird"), QStringLiteral("We\"ird"));
    t.setIndexName(QStringLiteral("By'Key"));
    t.addField(fieldDef(QStringLiteral("Na\"me"), FieldKind::String, 20));
    t.addField(fieldDef(QStringLiteral("K'ey"), FieldKind::Integer));
    t.open();
    t.insert();
    t.fieldByName(QStringLiteral("na\"me"))->setAsString(QStringLiteral("it's \"quoted\""));
    t.fieldByName(QStringLiteral("K'ey"))->setAsInteger(3);
    t.post();
    t.setRange({3});
    QCOMPARE(t.recordCount(), 1);
    t.edit();
    t.fieldByName(QStringLiteral("K'ey"))->setAsInteger(4);
    t.post();
    QCOMPARE(t.recordCount(), 0);
    t.cancelRange();
    t.close();
    t.open();
    QVERIFY(t.findKey({4}));
    QCOMPARE(t.fieldByName(QStringLiteral("Na\"me"))->asString(),
             QStringLiteral("it's \"quoted\""));
}

void tst_DatasetEdits::failedImplicitPostKeepsRange()
{
    // Cancelling a range first ends the pending edit; when that post fails, the range is
    // still in place, and a record posted later out of it still leaves the shown records.
    auto t = steps();
    t->open();
    t->setRange({2});
    bool refuse = true;
    t->beforePost = [&refuse](Dataset &) {
        if (refuse)
            throw DbError(QStringLiteral("refused"));
    };
    t->edit();
    t->fieldByName(QStringLiteral("SOPId"))->setAsInteger(1);
    QVERIFY_THROWS_EXCEPTION(DbError, t->cancelRange());
    QVERIFY(t->hasRange());
    QCOMPARE(t->state(), DatasetState::Edit);
    refuse = false;
    t->post();
    QCOMPARE(t->recordCount(), 2);
    t->refresh();
    QCOMPARE(t->recordCount(), 2);
    t->cancelRange();
    QCOMPARE(t->recordCount(), 5);
}

void tst_DatasetEdits::databaseInFolderWithUrlCharacters_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("blank") << "My Programs";
    QTest::newRow("hash") << "Velmora #2";
    QTest::newRow("question mark") << "what?";
    QTest::newRow("percent") << "100%25 done";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Jos\xc3\xa9 \xe2\x82\xac");
}

void tst_DatasetEdits::databaseInFolderWithUrlCharacters()
{
    // The program runs from wherever it was installed: the database path is a path, not a URL.
    QFETCH(QString, folder);
    QVERIFY(QDir(m_dir->path()).mkpath(folder));
    const QString path = m_dir->filePath(folder + QStringLiteral("/Velmora.sqlite"));
    velmora::test::createDatabaseFromSchema(path);
    Database db;
    db.setPath(path);
    Table t(&db, QStringLiteral("tblFacility"), QStringLiteral("Facility"));
    t.addField(fieldDef(QStringLiteral("FacilityName"), FieldKind::String, 40));
    t.open();
    t.edit();
    t.fieldByName(QStringLiteral("FacilityName"))->setAsString(QStringLiteral("Diner"));
    t.post();
    QCOMPARE(QDir(m_dir->filePath(folder)).entryList({QStringLiteral("*.sqlite")}),
             QStringList{QStringLiteral("Velmora.sqlite")});
    t.close();
    t.open();
    QCOMPARE(t.fieldByName(QStringLiteral("FacilityName"))->asString(), QStringLiteral("Diner"));
}

void tst_DatasetEdits::filterLiteralOfAnotherType_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("declared");
    QTest::addColumn<int>("count");
    QTest::newRow("text for a number") << "SortOrder = '2'" << true << 2;
    QTest::newRow("text for a number, undeclared") << "SortOrder = '2'" << false << 2;
    QTest::newRow("text for a number, ordered") << "SortOrder < '10'" << true << 5;
    QTest::newRow("text for a Boolean") << "Completed = 'True'" << true << 2;
    QTest::newRow("text for a Boolean, undeclared") << "Completed = 'true'" << false << 2;
    QTest::newRow("text that is no number") << "SortOrder = 'two'" << true << 0;
}

void tst_DatasetEdits::filterLiteralOfAnotherType()
{
    // A literal is taken as a value of the field's kind, the same way when SQLite reads the
    // records as when a posted record is checked in memory.
    QFETCH(QString, expression);
    QFETCH(bool, declared);
    QFETCH(int, count);
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblSteps"),
                                     QStringLiteral("SOPSteps"));
    t->setIndexName(QStringLiteral("Primary"));
    t->addField(fieldDef(QStringLiteral("SOPStepID"), FieldKind::AutoInc));
    t->addField(fieldDef(QStringLiteral("StepDetail"), FieldKind::Memo));
    if (declared) {
        t->addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer));
        t->addField(fieldDef(QStringLiteral("Completed"), FieldKind::Boolean));
    }
    t->setFilter(expression);
    t->setFiltered(true);
    t->open();
    QCOMPARE(t->recordCount(), count);
    for (t->first(); !t->eof(); t->next()) {
        // Posting a record that passes keeps it shown, as a re-read does.
        t->edit();
        t->fieldByName(QStringLiteral("StepDetail"))->setAsString(QStringLiteral("seen"));
        t->post();
        QCOMPARE(t->recordCount(), count);
    }
    t->refresh();
    QCOMPARE(t->recordCount(), count);
}

void tst_DatasetEdits::readOnlyDatabaseDropsTheRefusedChange_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("edit") << false;
    QTest::newRow("insert") << true;
}

void tst_DatasetEdits::readOnlyDatabaseDropsTheRefusedChange()
{
    // A database that cannot be written at all refuses the change at every try: it is dropped
    // with the refusal, so that no later move or close posts it again. Any other refusal keeps
    // the edit for the user to try again or cancel (failedImplicitPostKeepsRange).
    QFETCH(bool, inserting);
    auto t = steps();
    t->open();
    t->next();
    const int current = t->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
    // SQLite refuses writes as it does for a read-only file.
    m_db->exec(QStringLiteral("PRAGMA query_only = ON"));
    if (inserting)
        t->insert();
    else
        t->edit();
    t->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(9);
    try {
        t->post();
        QFAIL("the read-only database took the change");
    } catch (const DbError &error) {
        QVERIFY2(error.isReadOnly(), qPrintable(error.message()));
        QVERIFY2(error.message().startsWith(QStringLiteral("tblSOPSteps: ")),
                 qPrintable(error.message()));
    }
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(t->recordCount(), 5);
    QCOMPARE(t->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), current);
    QCOMPARE(t->fieldByName(QStringLiteral("SortOrder"))->asInteger(), 2);
    t->next();
    t->refresh();
    t->close();

    // A refusal for another cause is not taken for it.
    m_db->exec(QStringLiteral("PRAGMA query_only = OFF"));
    m_db->exec(QStringLiteral("CREATE TRIGGER Locked BEFORE UPDATE ON SOPSteps "
                              "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(9);
    try {
        t->post();
        QFAIL("the trigger let the change through");
    } catch (const DbError &error) {
        QVERIFY(!error.isReadOnly());
    }
    QCOMPARE(t->state(), DatasetState::Edit);
}

void tst_DatasetEdits::databaseAtRestKeepsTheRollbackJournal()
{
    // Written in WAL mode while connected; left in it, the database could not even be read
    // from a folder that has since become read-only.
    auto t = facility();
    t->open();
    t->edit();
    t->fieldByName(QStringLiteral("FacilityName"))->setAsString(QStringLiteral("Diner"));
    t->post();
    const QString path = m_db->path();
    QCOMPARE(velmora::test::queryValue(path, QStringLiteral("PRAGMA journal_mode")).toString(),
             QStringLiteral("wal"));
    t.reset();
    m_db->disconnect();
    QCOMPARE(velmora::test::queryValue(path, QStringLiteral("PRAGMA journal_mode")).toString(),
             QStringLiteral("delete"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList{QStringLiteral("Velmora.sqlite")});
    QCOMPARE(velmora::test::queryValue(path, QStringLiteral("SELECT FacilityName FROM Facility"))
                 .toString(),
             QStringLiteral("Diner"));
}

QTEST_GUILESS_MAIN(tst_DatasetEdits)
#include "tst_datasetedits.moc"
