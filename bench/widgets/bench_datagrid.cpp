// Opening and scrolling a data grid over a large table, against two peers in the same run:
// the dataset's own read of the rows (what any view of them costs at least), and a
// QTableWidget that holds one item per cell (what a grid made of per-row objects costs).
//
//     QT_QPA_PLATFORM=offscreen ./bench_datagrid

#include "FixtureDatabase.h"
#include "kit/db/Database.h"
#include "kit/db/DataSource.h"
#include "kit/db/Table.h"
#include "kit/widgets/DataGrid.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <memory>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A database holding n SOPs, made once per size.
QString databaseWith(int n)
{
    static std::map<int, QString> made;
    auto it = made.find(n);
    if (it != made.end())
        return it->second;
    const QString path = folder().filePath(QStringLiteral("bench-%1.sqlite").arg(n));
    velmora::test::createDatabaseFromSchema(path);
    kit::Database db;
    db.setPath(path);
    db.exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                           "WHERE i < %1) INSERT INTO SOPListing (SOPName, SortOrder, "
                           "CanBeModified, CreatedBy) SELECT 'Standard operating procedure ' || i, "
                           "i, i % 3 <> 0, 'Author ' || (i % 17) FROM c")
                .arg(n));
    db.disconnect();
    made[n] = path;
    return path;
}

kit::FieldDef def(const char *name, kit::FieldKind kind, int size = 0, int width = 0)
{
    kit::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.kind = kind;
    d.size = size;
    d.width = width;
    return d;
}

std::unique_ptr<kit::Table> sopTable(kit::Database *db)
{
    auto t = std::make_unique<kit::Table>(db, QStringLiteral("tblSOPListing"),
                                          QStringLiteral("SOPListing"));
    t->addField(def("SOPName", kit::FieldKind::String, 150, 60));
    t->addField(def("CanBeModified", kit::FieldKind::Boolean));
    t->addField(def("CreatedBy", kit::FieldKind::String, 50, 20));
    t->setIndexName(QStringLiteral("SOPIndex"));
    return t;
}

// Heap bytes in use: unlike the resident size, it does not depend on what earlier runs left
// mapped, so the share of the rows and of the grid can be told apart.
double heapMiB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void BM_DatasetOpen(benchmark::State &state)
{
    kit::Database db;
    db.setPath(databaseWith(int(state.range(0))));
    for (auto _ : state) {
        auto table = sopTable(&db);
        table->open();
        benchmark::DoNotOptimize(table->rowCount());
    }
}

void BM_GridOpen(benchmark::State &state)
{
    kit::Database db;
    db.setPath(databaseWith(int(state.range(0))));
    double rows = 0;
    double view = 0;
    for (auto _ : state) {
        const double start = heapMiB();
        auto table = sopTable(&db);
        table->open();
        const double opened = heapMiB();
        kit::DataSource source(table.get());
        kit::DataGrid grid;
        grid.resize(800, 600);
        grid.bind(&source);
        grid.show();
        benchmark::DoNotOptimize(grid.grab());
        rows = opened - start;
        view = heapMiB() - opened;
    }
    state.counters["rows_heap_MiB"] = rows;
    state.counters["view_heap_MiB"] = view;
}

void BM_GridScrollToEnd(benchmark::State &state)
{
    kit::Database db;
    db.setPath(databaseWith(int(state.range(0))));
    auto table = sopTable(&db);
    table->open();
    kit::DataSource source(table.get());
    kit::DataGrid grid;
    grid.resize(800, 600);
    grid.bind(&source);
    grid.show();
    for (auto _ : state) {
        // Ten pages down by the scroll bar, then the last record and back to the first.
        for (int i = 0; i < 10; ++i) {
            grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value()
                                               + grid.verticalScrollBar()->pageStep());
            benchmark::DoNotOptimize(grid.grab());
        }
        table->last();
        benchmark::DoNotOptimize(grid.grab());
        table->first();
        benchmark::DoNotOptimize(grid.grab());
    }
}

void BM_ItemPerCellOpen(benchmark::State &state)
{
    kit::Database db;
    db.setPath(databaseWith(int(state.range(0))));
    double rows = 0;
    double view = 0;
    for (auto _ : state) {
        const double start = heapMiB();
        auto table = sopTable(&db);
        table->open();
        const double opened = heapMiB();
        QTableWidget grid(table->rowCount(), table->fieldCount());
        grid.resize(800, 600);
        for (int r = 0; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->fieldCount(); ++c)
                grid.setItem(r, c, new QTableWidgetItem(table->rowValue(r, c).toString()));
        }
        grid.show();
        benchmark::DoNotOptimize(grid.grab());
        rows = opened - start;
        view = heapMiB() - opened;
    }
    state.counters["rows_heap_MiB"] = rows;
    state.counters["view_heap_MiB"] = view;
}

} // namespace

BENCHMARK(BM_DatasetOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridScrollToEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemPerCellOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
