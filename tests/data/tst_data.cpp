/*
 * Tests TData, the data module, against a fresh database for each test. init moves into a new
 * temporary folder, creates the database from the schema with its Data folder, seeds a few
 * listings, questions, steps, list items and results, and installs a ScriptedMessages service.
 * That service records the messages TData would show instead of showing them. Each test opens its
 * own TData through connect() and checks table opening, field defaults on insert, the rule that a
 * completed question sets its SOP's SOPRequired flag, and the prepared queries. cleanup drops the
 * service and leaves the folder before it is deleted.
 */
#include <data/SOPData.h>
#include <kit/db/DbError.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/spell/SpellChecker.h>

#include <FixtureDatabase.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using kit::ScriptedMessages;

namespace {

// The messages expected when no table can be opened, one per table in opening order. There are 17,
// matching the count that opensEveryTable checks.
const QStringList kOpeningOrder = {
    "tblFacility - Table: Facility",       "tblOrganization - Table: Organization",
    "tblHelpFile - Table: HelpFile",       "tblFoodCode - Table: FoodCode",
    "tblQuestions - Table: Questions",     "tblSOPListing - Table: SOPListing",
    "tblSOPLists - Table: SOPLists",       "tblSOPSteps - Table: SOPSteps",
    "tblSOPData - Table: SOPData",         "tblSOPIdReq - Table: SOPListing",
    "tblTrainingScreens - Table: Training", "tblCopyList - Table: SOPLists",
    "tblFromStep - Table: SOPSteps",       "tblToStep - Table: SOPSteps",
    "tblOpenQuestions - Table: Questions", "tblNonRequiredSOP - Table: SOPListing",
    "tblHelpDocs - Table: HelpDocs"};

} // namespace

class tst_Data : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensEveryTable();
    void noDataFolderReportsEveryTable();
    void oneMissingTableGivesOneMessage();
    void stepDefaultsWithoutCurrentSop();
    void resultVerificationFromStep();
    void listItemAndHelpDefaults();
    void requiredFlag_data();
    void requiredFlag();
    void lastAnswerDecides();
    void ruleLeavesSopListAlone();
    void questionWithoutSopChangesNothing();
    void reqComponentKeepsUndeclaredColumns();
    void openQuestionsCountAfterReopen();
    void queries();
    void nonRequiredListing();
    void oneSpellChecker();

private:
    void exec(const QStringList &statements);
    std::unique_ptr<TData> connect();

    // Recreated in each init and released in cleanup, after the working folder has moved away from
    // it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    // Emplaced in init and reset in cleanup. m_messages points into it and is valid only between
    // those two calls.
    std::optional<kit::ScopedService<kit::Messages, ScriptedMessages>> m_messagesGuard;
    ScriptedMessages *m_messages = nullptr;
};

void tst_Data::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    // The working folder changes before anything is created, so "Data" and the database are made
    // relative to the temporary folder.
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    velmora::test::createDatabaseFromSchema(TData::databaseFileName());
    // The seed rows: SOP 1 "Hands" is required, SOP 2 "Cooling" is not, and SOP 3 "Thawing" has a
    // NULL flag. Questions 1 and 3 are on SOP 2 and question 2 is on SOP 3. Steps 1 to 3 belong to
    // SOP 1, with Verification 0, NULL and 1. The later tests depend on these numbers.
    exec({QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder, SOPRequired, PrintTitle, "
                         "CanBeModified, StepListID) VALUES ('Hands', 1, 1, 'Washing Hands', 1, 7),"
                         " ('Cooling', 2, 0, 'Cooling Foods', 0, 8), ('Thawing', 3, NULL, 'T', 1, 9)"),
          QStringLiteral("INSERT INTO Questions (SortOrder, Question, Completed, SOPId, Title) "
                         "VALUES (1, '{\\rtf1 Cool?}', 0, 2, 'Cooling'),"
                         " (2, '{\\rtf1 Thaw?}', 0, 3, 'Thawing'),"
                         " (3, '{\\rtf1 Cool again?}', 0, 2, 'Cooling 2')"),
          QStringLiteral("INSERT INTO SOPSteps (SortOrder, SOPId, Verification) VALUES "
                         "(1, 1, 0), (2, 1, NULL), (3, 1, 1)"),
          QStringLiteral("INSERT INTO SOPLists (ItemSelected, ItemListing, SOPStepId) VALUES "
                         "(0, 'Sink by the door', 1), (0, 'Sink in the prep area', 1)"),
          QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, Verification) VALUES "
                         "(1, 3, 'check B', 1), (1, 1, 'text', 0), (1, 2, 'check A', 1)")});
    // The messages service is installed after seeding, so only messages from TData itself are
    // recorded.
    m_messages = m_messagesGuard.emplace().get();
}

void tst_Data::cleanup()
{
    m_messagesGuard.reset();
    m_messages = nullptr;
    // Restoring the previous folder first means the temporary folder is no longer the working
    // directory when it is removed.
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void tst_Data::exec(const QStringList &statements)
{
    velmora::test::runStatements(TData::databaseFileName(), statements);
}

std::unique_ptr<TData> tst_Data::connect()
{
    auto data = std::make_unique<TData>();
    // The result of ConnectNexus is ignored here. Tests that need it call ConnectNexus themselves.
    data->ConnectNexus();
    return data;
}

void tst_Data::opensEveryTable()
{
    auto data = connect();
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(int(data->tables().size()), 17);
    for (kit::Table *t : data->tables())
        QVERIFY2(t->isActive(), qPrintable(t->objectName()));
    // The prepared query stays closed until a test sets its parameters and opens it.
    QVERIFY(!data->sqlSelectedLists->isActive());
    QVERIFY(!data->AuthoringAllowed);
    QVERIFY(!data->AuthoringMode);
    QCOMPARE(data->dsrNonReqSOP->dataset(), data->tblNonRequiredSOP);
    QCOMPARE(data->tblSOPIdReqSOPRequired->objectName(), QStringLiteral("tblSOPIdReqSOPRequired"));
}

void tst_Data::noDataFolderReportsEveryTable()
{
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    auto data = std::make_unique<TData>();
    // ConnectNexus still returns true with no Data folder. It reports every table in order and
    // creates nothing, and the tables then throw DbError on first use.
    QVERIFY(data->ConnectNexus());
    QCOMPARE(m_messages->shown, kOpeningOrder);
    QVERIFY(!QDir(empty.path()).exists(QStringLiteral("Data")));
    QVERIFY_THROWS_EXCEPTION(kit::DbError, data->tblFacility->first());
}

void tst_Data::oneMissingTableGivesOneMessage()
{
    // Only the dropped table is reported, and every other table still opens.
    exec({QStringLiteral("DROP TABLE HelpDocs")});
    auto data = connect();
    QCOMPARE(m_messages->shown, QStringList{QStringLiteral("tblHelpDocs - Table: HelpDocs")});
    QVERIFY(data->tblFacility->isActive());
    QVERIFY(!data->tblHelpDocs->isActive());
}

void tst_Data::stepDefaultsWithoutCurrentSop()
{
    auto data = connect();
    // The filter leaves the listing empty, so there is no current SOP. The new step then gets
    // SOPId 0, not NULL.
    data->tblSOPListing->setFilter(QStringLiteral("SOPName = 'nothing'"));
    data->tblSOPListing->setFiltered(true);
    QVERIFY(data->tblSOPListing->isEmpty());
    data->tblSOPSteps->insert();
    QCOMPARE(data->tblSOPSteps->fieldByName(QStringLiteral("SOPId"))->asInteger(), 0);
    QVERIFY(!data->tblSOPSteps->fieldByName(QStringLiteral("SOPId"))->isNull());
    QCOMPARE(data->tblSOPSteps->fieldByName(QStringLiteral("Completed"))->value(), QVariant(false));
    QCOMPARE(data->tblSOPSteps->fieldByName(QStringLiteral("Verification"))->value(),
             QVariant(false));
    // The defaults alone count as a modification of the inserted record.
    QVERIFY(data->tblSOPSteps->isModified());
}

void tst_Data::resultVerificationFromStep()
{
    auto data = connect();
    data->tblSOPSteps->setRange({1});
    // Range {1} holds SOP 1's steps, and next() moves from step 1 to step 2.
    data->tblSOPSteps->next(); // the step whose Verification is empty
    QVERIFY(data->tblSOPSteps->fieldByName(QStringLiteral("Verification"))->isNull());
    data->tblSOPData->setRange({1, 2});
    data->tblSOPData->insert();
    // A new result copies the current step's Verification, so NULL becomes false. After moving to
    // step 3, whose Verification is 1, a new insert gives true. cancel() ends the first insert
    // before the second.
    QCOMPARE(data->tblSOPData->fieldByName(QStringLiteral("Verification"))->value(),
             QVariant(false));
    QCOMPARE(data->tblSOPData->fieldByName(QStringLiteral("SOPStepId"))->asInteger(), 2);
    QCOMPARE(data->tblSOPData->fieldByName(QStringLiteral("SOPId"))->asInteger(), 1);
    data->tblSOPSteps->next();
    data->tblSOPData->cancel();
    data->tblSOPData->insert();
    QCOMPARE(data->tblSOPData->fieldByName(QStringLiteral("Verification"))->value(),
             QVariant(true));
}

void tst_Data::listItemAndHelpDefaults()
{
    auto data = connect();
    data->tblSOPSteps->setRange({1});
    data->tblSOPLists->setRange({1});
    data->tblSOPLists->insert();
    QCOMPARE(data->tblSOPLists->fieldByName(QStringLiteral("SOPStepId"))->asInteger(), 1);
    QCOMPARE(data->tblSOPLists->fieldByName(QStringLiteral("ItemSelected"))->value(),
             QVariant(false));
    data->tblSOPLists->post();
    // Two seeded items for step 1 plus the posted one.
    QCOMPARE(data->tblSOPLists->recordCount(), 3);
    data->tblHelpFile->setRange({1});
    data->tblHelpFile->edit(); // empty range: inserts
    QCOMPARE(data->tblHelpFile->state(), kit::DatasetState::Insert);
    QCOMPARE(data->tblHelpFile->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), 1);
    data->tblFoodCode->insert();
    QCOMPARE(data->tblFoodCode->fieldByName(QStringLiteral("SOPDetailID"))->asInteger(), 1);
    data->tblQuestions->insert();
    QCOMPARE(data->tblQuestions->fieldByName(QStringLiteral("Completed"))->value(), QVariant(false));
}

void tst_Data::requiredFlag_data()
{
    QTest::addColumn<QVariant>("completed");
    QTest::addColumn<QVariant>("response");
    QTest::addColumn<QVariant>("expected"); // SOPRequired of SOP 2 afterwards

    // Each row sets Completed and Response on question 1, which is on SOP 2. Only a completed
    // question with a true answer sets the flag, and an empty answer leaves it false.
    QTest::newRow("not completed: untouched") << QVariant(false) << QVariant(true) << QVariant(false);
    QTest::newRow("yes") << QVariant(true) << QVariant(true) << QVariant(true);
    QTest::newRow("no") << QVariant(true) << QVariant(false) << QVariant(false);
    QTest::newRow("empty answer counts as no") << QVariant(true) << QVariant() << QVariant(false);
}

void tst_Data::requiredFlag()
{
    QFETCH(QVariant, completed);
    QFETCH(QVariant, response);
    QFETCH(QVariant, expected);
    // SOP 2 is seeded with 0 already, and this makes the starting value explicit.
    exec({QStringLiteral("UPDATE SOPListing SET SOPRequired = 0 WHERE SOPId = 2")});
    auto data = connect();
    data->tblQuestions->edit();
    data->tblQuestions->fieldByName(QStringLiteral("Completed"))->setValue(completed);
    data->tblQuestions->fieldByName(QStringLiteral("Response"))->setValue(response);
    data->tblQuestions->post();
    data->tblSOPListing->refresh();
    // next() moves from the first listing to the second, and the compare confirms it is SOP 2.
    data->tblSOPListing->next();
    QCOMPARE(data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), 2);
    QCOMPARE(data->tblSOPListing->fieldByName(QStringLiteral("SOPRequired"))->value(), expected);
}

void tst_Data::lastAnswerDecides()
{
    auto data = connect();
    kit::Table *q = data->tblQuestions;
    q->edit();
    q->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
    q->fieldByName(QStringLiteral("Response"))->setAsBoolean(true);
    q->post();
    // Questions 1 and 3 are both on SOP 2: the first answers yes, this one answers no, and the
    // flag ends false.
    q->last(); // the second question on the same SOP
    q->edit();
    q->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
    q->fieldByName(QStringLiteral("Response"))->setAsBoolean(false);
    q->post();
    data->tblSOPListing->refresh();
    data->tblSOPIdReq->refresh();
    // tblSOPIdReq holds one record, the SOP of the question posted last.
    QCOMPARE(data->tblSOPIdReq->recordCount(), 1);
    QCOMPARE(data->tblSOPIdReq->fieldByName(QStringLiteral("SOPId"))->asInteger(), 2);
    QCOMPARE(data->tblSOPIdReq->fieldByName(QStringLiteral("SOPRequired"))->value(),
             QVariant(false));
}

void tst_Data::ruleLeavesSopListAlone()
{
    auto data = connect();
    data->tblSOPListing->setFilter(QStringLiteral("SOPRequired = True"));
    data->tblSOPListing->setFiltered(true);
    // Only "Hands" is required at the start.
    QCOMPARE(data->tblSOPListing->recordCount(), 1);
    data->tblQuestions->next(); // Thawing, SOP 3
    data->tblQuestions->edit();
    data->tblQuestions->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
    data->tblQuestions->fieldByName(QStringLiteral("Response"))->setAsBoolean(true);
    data->tblQuestions->post();
    // Answering the Thawing question moves tblSOPIdReq to SOP 3.
    QCOMPARE(data->tblSOPIdReq->recordCount(), 1);
    QCOMPARE(data->tblSOPIdReq->fieldByName(QStringLiteral("SOPId"))->asInteger(), 3);
    // The list sees the new flag only after a refresh, and keeps its filter.
    QCOMPARE(data->tblSOPListing->recordCount(), 1);
    QCOMPARE(data->tblSOPListing->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Hands"));
    data->tblSOPListing->refresh();
    // After the refresh, "Thawing" joins the filtered list, the cursor stays on "Hands" and the
    // filter text is unchanged.
    QCOMPARE(data->tblSOPListing->recordCount(), 2);
    QCOMPARE(data->tblSOPListing->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Hands"));
    QCOMPARE(data->tblSOPListing->filter(), QStringLiteral("SOPRequired = True"));
}

void tst_Data::questionWithoutSopChangesNothing()
{
    // Question 1 now points at an SOP that does not exist.
    exec({QStringLiteral("UPDATE Questions SET SOPId = 99 WHERE SortOrder = 1")});
    auto data = connect();
    data->tblQuestions->edit();
    data->tblQuestions->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
    data->tblQuestions->fieldByName(QStringLiteral("Response"))->setAsBoolean(true);
    data->tblQuestions->post();
    // Posting still returns both tables to Browse, and no listing row is added or lost.
    QCOMPARE(data->tblQuestions->state(), kit::DatasetState::Browse);
    QCOMPARE(data->tblSOPIdReq->state(), kit::DatasetState::Browse);
    data->tblSOPListing->refresh();
    QCOMPARE(data->tblSOPListing->recordCount(), 3);
    data->tblOpenQuestions->close();
    data->tblOpenQuestions->open();
    // Question 1 is completed, so only the other two remain open.
    QCOMPARE(data->tblOpenQuestions->recordCount(), 2); // the answer itself is recorded
}

void tst_Data::reqComponentKeepsUndeclaredColumns()
{
    auto data = connect();
    // Range {2} makes tblSOPIdReq show SOP 2, and the flag is set through its SOPRequired field
    // component.
    data->tblSOPIdReq->setRange({2});
    data->tblSOPIdReq->edit();
    data->tblSOPIdReqSOPRequired->setAsBoolean(true);
    data->tblSOPIdReq->post();
    data->tblSOPListing->refresh();
    data->tblSOPListing->next();
    // PrintTitle, CanBeModified and StepListID keep their seeded values after that post.
    QCOMPARE(data->tblSOPListing->fieldByName(QStringLiteral("PrintTitle"))->asString(),
             QStringLiteral("Cooling Foods"));
    QCOMPARE(data->tblSOPListing->fieldByName(QStringLiteral("CanBeModified"))->value(),
             QVariant(false));
    QCOMPARE(data->tblSOPListing->fieldByName(QStringLiteral("StepListID"))->asInteger(), 8);
    QVERIFY(data->tblSOPListing->fieldByName(QStringLiteral("SOPRequired"))->asBoolean());
}

void tst_Data::openQuestionsCountAfterReopen()
{
    auto data = connect();
    QCOMPARE(data->tblOpenQuestions->recordCount(), 3);
    kit::Table *q = data->tblQuestions;
    for (q->first(); !q->eof(); q->next()) {
        q->edit();
        q->fieldByName(QStringLiteral("Completed"))->setAsBoolean(true);
        q->fieldByName(QStringLiteral("Response"))->setAsBoolean(true);
        q->post();
    }
    // The open-questions table keeps its three records until it is closed and reopened.
    QCOMPARE(data->tblOpenQuestions->recordCount(), 3);
    data->tblOpenQuestions->close();
    data->tblOpenQuestions->open();
    QCOMPARE(data->tblOpenQuestions->recordCount(), 0);
}

void tst_Data::queries()
{
    auto data = connect();
    kit::Query *selected = data->sqlSelectedLists;
    selected->setParamValue(QStringLiteral("StepId"), 1);
    selected->open();
    // Both of step 1's items have ItemSelected 0, so none is selected.
    QCOMPARE(selected->recordCount(), 0);

    kit::Query *verification = data->sqlSOPDataVerification;
    verification->setParamValue(QStringLiteral("SOPListingId"), 1);
    verification->open();
    // SOP 1 has two results with Verification 1. The first row is "check A" from step 2, although
    // "check B" was inserted before it.
    QCOMPARE(verification->recordCount(), 2);
    QCOMPARE(verification->fieldByName(QStringLiteral("Result"))->asString(),
             QStringLiteral("check A"));

    kit::Query *nonVer = data->sqlSOPDataNonVer;
    nonVer->setParamValue(QStringLiteral("StepId"), 1);
    nonVer->open();
    // Only "text" has Verification 0.
    QCOMPARE(nonVer->recordCount(), 1);
    QCOMPARE(nonVer->fieldByName(QStringLiteral("Result"))->asString(), QStringLiteral("text"));

    data->sqlAllHelpDocs->open();
    QCOMPARE(data->sqlAllHelpDocs->fieldByName(QStringLiteral("DocName"))->displayLabel(),
             QStringLiteral("Name"));
}

void tst_Data::nonRequiredListing()
{
    auto data = connect();
    kit::Table *t = data->tblNonRequiredSOP;
    QStringList names;
    for (t->first(); !t->eof(); t->next())
        names << t->fieldByName(QStringLiteral("SOPName"))->asString();
    // Thawing's NULL flag counts as not required, alongside Cooling's 0.
    QCOMPARE(names, (QStringList{"Cooling", "Thawing"}));
    // The display label keeps its trailing space as it stands.
    QCOMPARE(t->fieldByName(QStringLiteral("SOPName"))->displayLabel(), QStringLiteral("SOP "));
}

void tst_Data::oneSpellChecker()
{
    // Test mode points Qt's writable standard locations at test folders, so the spell checker does
    // not touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    auto data = connect();
    kit::SpellChecker *checker = data->AddictSpell31();
    // A second call returns the same checker, not a new one.
    QCOMPARE(data->AddictSpell31(), checker);
    QVERIFY(checker->isValid());
    QVERIFY(checker->isWordAccepted(QStringLiteral("sanitizer")));
}

// The tests need no GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_Data)
#include "tst_data.moc"
