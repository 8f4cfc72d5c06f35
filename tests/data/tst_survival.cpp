#include <data/SOPData.h>
#include <kit/db/DbError.h>
#include <kit/db/Field.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedMessages.h>

#include <FixtureDatabase.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <map>
#include <memory>

// What the program must survive: being killed in the middle of its work, a disk that fills up,
// and a database file that is not one.
class tst_Survival : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void killedWhilePosting();
    void fullDiskKeepsTheEdit_data();
    void fullDiskKeepsTheEdit();
    void damagedDatabaseFile_data();
    void damagedDatabaseFile();

private:
    QSqlDatabase openCheck();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

namespace {

const QString kCheckConnection = QStringLiteral("survival-check");

qlonglong lineNumber(const QByteArray &line)
{
    return line.mid(2).trimmed().toLongLong();
}

} // namespace

void tst_Survival::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    velmora::test::createDatabaseFromSchema(TData::databaseFileName());
    velmora::test::runStatements(
        TData::databaseFileName(),
        {QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder, SOPRequired) "
                        "VALUES ('Hands', 1, 1)"),
         QStringLiteral("INSERT INTO SOPSteps (SortOrder, SOPId, Verification) VALUES (1, 1, 0)"),
         QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Cafe')"),
         QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, Verification) "
                        "VALUES (1, 1, '{\\rtf1 stored}', 0)")});
}

void tst_Survival::cleanup()
{
    QSqlDatabase::removeDatabase(kCheckConnection);
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

QSqlDatabase tst_Survival::openCheck()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCheckConnection);
    db.setDatabaseName(QDir(m_dir->path()).filePath(TData::databaseFileName()));
    if (!db.open())
        qFatal("cannot open the database to check it");
    return db;
}

// A child process posts in a loop and is killed with SIGKILL at random moments. Every post it
// reported as done must be in the database afterwards, and the file must be sound.
void tst_Survival::killedWhilePosting()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("kill test seed %u", seed);
    QRandomGenerator random(seed);
    constexpr int Kills = 50;

    std::map<char, QList<qlonglong>> reported;
    qlonglong lastFacilityReported = -1;
    int kills = 0;
    for (int run = 0; run < Kills; ++run) {
        QProcess child;
        child.setProgram(QStringLiteral(VELMORA_SURVIVAL_CHILD));
        const qlonglong first = qlonglong(run) * 1000000;
        child.setArguments({m_dir->path(), QString::number(first)});
        child.start();
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        // Killed once it works, at a random moment of its posting.
        QElapsedTimer started;
        started.start();
        while (!child.canReadLine() && started.elapsed() < 30000)
            child.waitForReadyRead(100);
        QVERIFY2(child.canReadLine(), child.readAllStandardError().constData());
        QTest::qWait(int(random.bounded(1, 120)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        ++kills;
        lastFacilityReported = -1;
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            if (line.size() < 3)
                continue;
            reported[line.at(0)] << lineNumber(line);
            if (line.at(0) == 'F')
                lastFacilityReported = lineNumber(line);
        }
    }
    qInfo("killed %d times; %lld results, %lld items, %lld facility saves reported", kills,
          qlonglong(reported['R'].size()), qlonglong(reported['L'].size()),
          qlonglong(reported['F'].size()));
    QCOMPARE(kills, Kills);
    QVERIFY(!reported['R'].isEmpty());

    QSqlDatabase db = openCheck();
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));

    QSet<qlonglong> results;
    QVERIFY(q.exec(QStringLiteral("SELECT Result FROM SOPData")));
    while (q.next()) {
        const QString text = q.value(0).toString();
        if (text.startsWith(QStringLiteral("{\\rtf1 kill-")))
            results << text.mid(12).chopped(1).toLongLong();
    }
    for (qlonglong n : reported['R'])
        QVERIFY2(results.contains(n), qPrintable(QStringLiteral("result %1 lost").arg(n)));

    QSet<qlonglong> items;
    QVERIFY(q.exec(QStringLiteral("SELECT ItemListing FROM SOPLists")));
    while (q.next())
        items << q.value(0).toString().mid(5).toLongLong();
    for (qlonglong n : reported['L'])
        QVERIFY2(items.contains(n), qPrintable(QStringLiteral("item %1 lost").arg(n)));

    // The facility is one record: it holds the last save reported, or the one after it that
    // was written but not yet reported when the kill came.
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), MAX(FacilityName) FROM Facility")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    if (lastFacilityReported >= 0) {
        const qlonglong stored = q.value(1).toString().mid(1).toLongLong();
        QVERIFY2(stored == lastFacilityReported || stored == lastFacilityReported + 1,
                 qPrintable(q.value(1).toString()));
    }
}

void tst_Survival::fullDiskKeepsTheEdit_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::newRow("a new result") << true;
    QTest::newRow("an edited result") << false;
}

// A post that fails for lack of space reports the database's message and leaves the record in
// its edit state with what was typed, so the user can try again or cancel; nothing stored moves.
void tst_Survival::fullDiskKeepsTheEdit()
{
    QFETCH(bool, inserting);
    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    TData data;
    Data = &data;
    QVERIFY(data.ConnectNexus());
    QVERIFY(messages->shown.isEmpty());

    QSqlQuery pages(data.nxDatabase->connection());
    QVERIFY(pages.exec(QStringLiteral("PRAGMA page_count")) && pages.next());
    const int used = pages.value(0).toInt();
    data.nxDatabase->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(used));

    // Far more than fits in the pages left.
    const QString typed = QStringLiteral("{\\rtf1 ") + QString(200000, u'x') + u'}';
    kit::Table *results = data.tblSOPData;
    results->first();
    if (inserting)
        results->insert();
    else
        results->edit();
    results->fieldByName(QStringLiteral("Result"))->setAsString(typed);
    QString error;
    try {
        results->post();
    } catch (const kit::DbError &e) {
        error = QString::fromUtf8(e.what());
    }
    QVERIFY2(error.contains(QStringLiteral("full"), Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(results->state(), inserting ? kit::DatasetState::Insert : kit::DatasetState::Edit);
    QCOMPARE(results->fieldByName(QStringLiteral("Result"))->asString(), typed);

    // Nothing of the failed post reached the file.
    QSqlDatabase db = openCheck();
    QSqlQuery q(db);
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), MAX(Result) FROM SOPData")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QStringLiteral("{\\rtf1 stored}"));

    // Space again: the same post goes through.
    data.nxDatabase->exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    results->post();
    QCOMPARE(results->state(), kit::DatasetState::Browse);
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM SOPData WHERE Result = '%1'").arg(typed))
            && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    Data = nullptr;
}

void tst_Survival::damagedDatabaseFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("keepHead");
    QTest::newRow("not a database") << QByteArray("This is not a database.\n").repeated(400)
                                    << false;
    QTest::newRow("cut in half") << QByteArray() << true;
    QTest::newRow("empty") << QByteArray() << false;
}

// A damaged database file: every table that cannot be opened is named, as at a start without the
// database, the start goes on, and nothing crashes or replaces the file.
void tst_Survival::damagedDatabaseFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, keepHead);
    QFile file(TData::databaseFileName());
    if (keepHead) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        content = file.readAll();
        content.truncate(content.size() / 2);
        file.close();
    }
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    kit::ScopedService<kit::Messages, kit::ScriptedMessages> messages;
    TData data;
    Data = &data;
    data.ConnectNexus();
    int closed = 0;
    for (kit::Table *t : data.tables())
        closed += t->isActive() ? 0 : 1;
    QCOMPARE(messages->shown.size(), closed);
    QVERIFY(closed > 0);
    QVERIFY_THROWS_EXCEPTION(kit::DbError, data.tblFacility->first());
    QFile after(TData::databaseFileName());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), content);
    Data = nullptr;
}

QTEST_MAIN(tst_Survival)
#include "tst_survival.moc"
