/*
 * Builds the shared fixture for the dataset tests. setUpDatabase makes a fresh SQLite file in a
 * new temporary directory from the real schema, fills it through plain SQL, and only then points a
 * Database at the path. tearDownDatabase undoes this in reverse order. sopListing and steps build
 * unopened Table objects over that Database, each with the index and declared fields a test
 * expects. A caller opens them itself and must drop them before tearDownDatabase releases m_db,
 * since each holds a raw pointer to it.
 */
#include "DatasetTest.h"

#include <FieldDefs.h>
#include <FixtureDatabase.h>

using namespace kit;

using velmora::test::fieldDef;

namespace {

// Creates a database from the real schema and fills it through plain SQL.
void createDatabase(const QString &path, const QStringList &inserts = {})
{
    velmora::test::createDatabaseFromSchema(path);
    // With no inserts the file keeps the schema's empty tables, and runStatements is not called.
    if (!inserts.isEmpty())
        velmora::test::runStatements(path, inserts);
}

} // namespace

void DatasetTest::move(Dataset &t, const QString &moves)
{
    // SkipEmptyParts makes an empty list a no-op, so a test can check the position open() left. A
    // word that matches no branch is ignored rather than reported.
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

void DatasetTest::setUpDatabase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The file lives inside m_dir, so it goes away with the directory after each test.
    m_path = m_dir->filePath(QStringLiteral("Velmora.sqlite"));
    // Cooling's SOPRequired is NULL, and SOPs 1 and 2 own two and three steps. Tests that filter
    // on the flag or set a range on SOPId count on this.
    createDatabase(m_path,
                   {QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder, SOPRequired, "
                                   "PrintTitle, CanBeModified, StepListID) VALUES "
                                   "('Hands', 1, 1, 'Washing Hands', 1, 7), "
                                   "('Gloves', 2, 0, 'Bare Hands', 0, 8), "
                                   "('Cooling', 3, NULL, 'Cooling', 1, 9)"),
                    QStringLiteral("INSERT INTO SOPSteps (SortOrder, SOPId, Verification) VALUES "
                                   "(1, 1, 0), (2, 1, 1), (1, 2, 0), (2, 2, 0), (3, 2, 1)")});
    // The Database is created after the file exists and is only given its path here. Tables open
    // the connection later.
    m_db = std::make_unique<Database>();
    m_db->setPath(m_path);
}

void DatasetTest::tearDownDatabase()
{
    // The Database is released before the temporary directory that holds its file is removed.
    m_db.reset();
    m_dir.reset();
}

std::unique_ptr<Table> DatasetTest::sopListing(const QString &name)
{
    // The component name is a parameter, so one test can open several tables over the SOPListing
    // rows under different names.
    auto t = std::make_unique<Table>(m_db.get(), name, QStringLiteral("SOPListing"));
    t->setIndexName(QStringLiteral("SOPIndex"));
    t->addField(fieldDef(QStringLiteral("SOPName"), FieldKind::String, 150));
    t->addField(fieldDef(QStringLiteral("SOPCompleted"), FieldKind::Boolean));
    t->addField(fieldDef(QStringLiteral("CreateDate"), FieldKind::Date));
    t->addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer));
    t->addField(fieldDef(QStringLiteral("SOPRequired"), FieldKind::Boolean));
    // Only these six columns are declared. Schema columns such as PrintTitle stay undeclared.
    t->addField(fieldDef(QStringLiteral("SOPId"), FieldKind::AutoInc));
    return t;
}

std::unique_ptr<Table> DatasetTest::steps()
{
    auto t = std::make_unique<Table>(m_db.get(), QStringLiteral("tblSOPSteps"),
                                     QStringLiteral("SOPSteps"));
    t->setIndexName(QStringLiteral("Primary"));
    t->addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer));
    t->addField(fieldDef(QStringLiteral("SOPId"), FieldKind::Integer));
    t->addField(fieldDef(QStringLiteral("SOPStepID"), FieldKind::AutoInc));
    t->addField(fieldDef(QStringLiteral("Verification"), FieldKind::Boolean));
    t->addField(fieldDef(QStringLiteral("StepDetail"), FieldKind::Memo));
    return t;
}
