/*
 * Builds a throwaway SQLite database from the real schema in a temporary folder for each widget
 * test, and hands out Table objects bound to it with the fields the tests use. The constructor
 * creates the folder, writes the schema file there and points db at it, so every table factory and
 * query needs a constructed fixture. The factories return tables that hold a pointer to db, so the
 * fixture must outlive each table it returns. addSops fills SOPListing with rows in a known order,
 * and stored reads a query's first column back as text. A scripted message service stays installed
 * for the fixture's lifetime, and tests reach it through messages.
 */
#pragma once

#include "FixtureDatabase.h"
#include "kit/db/DataSource.h"
#include "kit/db/Database.h"
#include "kit/db/Dataset.h"
#include "kit/db/Query.h"
#include "kit/db/Table.h"
#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedMessages.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Builds a FieldDef in one expression so the table factories can add fields inline; only name and
// kind are required, and the rest take the defaults given here.
inline kit::FieldDef fieldDef(const QString &name, kit::FieldKind kind, int size = 0,
                              const QString &label = QString(), int width = 0,
                              bool visible = true)
{
    kit::FieldDef def;
    def.name = name;
    def.kind = kind;
    def.size = size;
    def.label = label;
    def.width = width;
    def.visible = visible;
    return def;
}

// A fresh database from the real schema, with the table components the tests bind to.
class WidgetFixture
{
public:
    WidgetFixture()
    {
        // QTemporaryDir reports failure through isValid rather than by throwing, so the check
        // turns a missing folder into an error at setup instead of a later write to a bad path.
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        // The file is built before db is given the path, so the path db receives already holds the
        // schema's tables.
        velmora::test::createDatabaseFromSchema(dir.filePath(QStringLiteral("Velmora.sqlite")));
        db.setPath(dir.filePath(QStringLiteral("Velmora.sqlite")));
    }

    // Returned unopened; the caller opens it when it needs rows.
    std::unique_ptr<kit::Table> facility()
    {
        auto t = std::make_unique<kit::Table>(&db, QStringLiteral("tblFacility"),
                                              QStringLiteral("Facility"));
        t->addField(fieldDef(QStringLiteral("FacilityName"), kit::FieldKind::String, 40));
        t->addField(fieldDef(QStringLiteral("State"), kit::FieldKind::String, 2));
        t->addField(fieldDef(QStringLiteral("FacilityLogo"), kit::FieldKind::Blob));
        t->addField(fieldDef(QStringLiteral("FontSize"), kit::FieldKind::Float));
        return t;
    }

    std::unique_ptr<kit::Table> sopListing()
    {
        auto t = std::make_unique<kit::Table>(&db, QStringLiteral("tblSOPListing"),
                                              QStringLiteral("SOPListing"));
        t->addField(fieldDef(QStringLiteral("SOPName"), kit::FieldKind::String, 150,
                             QStringLiteral("SOP"), 90));
        t->addField(fieldDef(QStringLiteral("CanBeModified"), kit::FieldKind::Boolean));
        t->addField(fieldDef(QStringLiteral("CreateDate"), kit::FieldKind::Date));
        // Hidden, so grids that build their columns from display settings leave SOPId out and show
        // three columns.
        t->addField(fieldDef(QStringLiteral("SOPId"), kit::FieldKind::AutoInc, 0, QString(), 0,
                             false));
        // Returned unopened like facility; tests open it themselves and may switch the index
        // first, as the grid test does for SOPIdIndex.
        t->setIndexName(QStringLiteral("SOPIndex"));
        return t;
    }

    // The items of the steps, ranged by SOPStepId; afterInsert keys a new item to the step in
    // hand and leaves it unselected, as the data module's insert defaults do.
    std::unique_ptr<kit::Table> sopLists(int step)
    {
        auto t = std::make_unique<kit::Table>(&db, QStringLiteral("tblSOPLists"),
                                              QStringLiteral("SOPLists"));
        t->addField(fieldDef(QStringLiteral("ItemSelected"), kit::FieldKind::Boolean));
        t->addField(fieldDef(QStringLiteral("ItemListing"), kit::FieldKind::String, 150,
                             QStringLiteral("Item"), 30));
        t->addField(fieldDef(QStringLiteral("CreateNewSOP"), kit::FieldKind::Boolean));
        t->addField(fieldDef(QStringLiteral("ItemPicture"), kit::FieldKind::Blob, 0, QString(),
                             0, false));
        t->addField(fieldDef(QStringLiteral("SOPStepId"), kit::FieldKind::Integer, 0, QString(),
                             0, false));
        t->setIndexName(QStringLiteral("Primary"));
        // step is captured by value, so the handler still holds the right id after sopLists has
        // returned.
        t->afterInsert = [step](kit::Dataset &ds) {
            ds.fieldByName(QStringLiteral("SOPStepId"))->setAsInteger(step);
            ds.fieldByName(QStringLiteral("ItemSelected"))->setAsBoolean(false);
        };
        t->open();
        t->setRange({step});
        return t;
    }

    // SOPs with the given names, in that order.
    void addSops(const QStringList &names)
    {
        // SortOrder is 1-based and follows the list, so {"A", "B"} inserts ('A', 1, 1) and then
        // ('B', 2, 1), and every row added this way is modifiable.
        for (int i = 0; i < names.size(); ++i) {
            db.exec(QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder, CanBeModified) "
                                   "VALUES ('%1', %2, 1)")
                        .arg(names[i])
                        .arg(i + 1));
        }
    }

    // The first column of each row that a query over the database returns, as text.
    QStringList stored(const QString &sql)
    {
        kit::Query q(&db, QStringLiteral("sqlStored"));
        q.setSql({sql});
        q.open();
        QStringList values;
        // Reads forward until eof, so a query that returns no rows gives an empty list.
        for (; !q.eof(); q.next())
            values << q.field(0)->asString();
        return values;
    }

    // n SOPs named "SOP 1" ... "SOP n", in that order; every third one cannot be modified.
    void addSops(int n)
    {
        // The recursive query's seed row is SELECT 1, so without this return a count of zero or
        // less would still insert "SOP 1".
        if (n <= 0)
            return;
        // Counts 1..n in a single statement: SOPName is 'SOP ' || i, SortOrder is i, and i % 3 <>
        // 0 leaves CanBeModified false for 3, 6, 9 and so on. With n = 4 that gives SOP 1 to SOP
        // 4, with only SOP 3 unmodifiable.
        db.exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                               "WHERE i < %1) INSERT INTO SOPListing (SOPName, SortOrder, "
                               "CanBeModified) SELECT 'SOP ' || i, i, i % 3 <> 0 FROM c")
                    .arg(n));
    }

private:
    // Declared before messages so it is constructed first and m_messages.get() already has a
    // service to return. It is also destroyed last, after db and dir.
    kit::ScopedService<kit::Messages, kit::ScriptedMessages> m_messages;

public:
    // Declared before db, so db is destroyed before the temporary folder is removed.
    QTemporaryDir dir;
    kit::Database db;
    // Non-owning; it points into m_messages and is valid only while the fixture lives.
    kit::ScriptedMessages *messages = m_messages.get();
};
