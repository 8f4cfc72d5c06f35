// The dataset layer against plain SQLite statements doing the same work on the same file:
// ranging a table of steps to one SOP and reading every record of the range, and posting
// 1,000 new records one by one (each post one transaction on both sides), and editing 1,000
// records spread over the whole table.

#include <kit/db/Database.h>
#include <kit/db/Table.h>

#include <FixtureDatabase.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kStepsPerSop = 10;
const std::string kDetail(200, 'x');

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    int rows = 0;
};

// One database file per size, filled once with plain SQLite.
Fixture &fixture(int rows)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto &f = fixtures[rows];
    if (f)
        return *f;
    f = std::make_unique<Fixture>();
    f->rows = rows;
    f->path = f->dir.filePath(QStringLiteral("Velmora.sqlite"));
    velmora::test::createDatabaseFromSchema(f->path);
    sqlite3 *db = nullptr;
    sqlite3_open(f->path.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO SOPSteps (SortOrder, SOPId, Verification, StepDetail, "
                       "Completed) VALUES (?, ?, ?, ?, 0)",
                       -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        sqlite3_bind_int(st, 1, i % kStepsPerSop);
        sqlite3_bind_int(st, 2, i / kStepsPerSop + 1);
        sqlite3_bind_int(st, 3, i % kStepsPerSop == kStepsPerSop - 1);
        sqlite3_bind_text(st, 4, kDetail.c_str(), int(kDetail.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return *f;
}

// The fixture's file with the journal and sync settings that kit::Database uses (sync false:
// without waiting for the disk, to see the work apart from it).
sqlite3 *openAsTheLayerDoes(const Fixture &f, bool sync = true)
{
    sqlite3 *db = nullptr;
    sqlite3_open(f.path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF", nullptr,
                 nullptr, nullptr);
    return db;
}

std::unique_ptr<kit::Table> stepsTable(kit::Database *db)
{
    auto t = std::make_unique<kit::Table>(db, QStringLiteral("tblSOPSteps"),
                                          QStringLiteral("SOPSteps"));
    t->setIndexName(QStringLiteral("Primary"));
    using K = kit::FieldKind;
    for (auto [name, kind] : {std::pair{"SortOrder", K::Integer}, {"SOPId", K::Integer},
                              {"SOPStepID", K::AutoInc}, {"Verification", K::Boolean},
                              {"StepDetail", K::Memo}, {"Completed", K::Boolean}}) {
        kit::FieldDef d;
        d.name = QString::fromLatin1(name);
        d.kind = kind;
        t->addField(d);
    }
    return t;
}

void BM_Dataset_RangeWalk(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    kit::Database db;
    db.setPath(f.path);
    auto t = stepsTable(&db);
    t->open();
    kit::Field *order = t->fieldByName(QStringLiteral("SortOrder"));
    kit::Field *id = t->fieldByName(QStringLiteral("SOPStepID"));
    kit::Field *ver = t->fieldByName(QStringLiteral("Verification"));
    kit::Field *detail = t->fieldByName(QStringLiteral("StepDetail"));
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> sop(1, f.rows / kStepsPerSop);
    qint64 sum = 0;
    for (auto _ : state) {
        t->setRange({sop(rng)});
        for (t->first(); !t->eof(); t->next())
            sum += order->asInteger() + id->asInteger() + ver->asBoolean()
                   + detail->asString().size();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kStepsPerSop);
}

void BM_Dataset_RangeOnly(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    kit::Database db;
    db.setPath(f.path);
    auto t = stepsTable(&db);
    t->open();
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> sop(1, f.rows / kStepsPerSop);
    for (auto _ : state)
        t->setRange({sop(rng)});
}

void BM_Sqlite_RangeWalk(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    sqlite3 *db = nullptr;
    sqlite3_open(f.path.toUtf8().constData(), &db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rowid, SortOrder, SOPId, SOPStepID, Verification, StepDetail, "
                       "Completed FROM SOPSteps WHERE SOPId = ? ORDER BY SOPId, SortOrder, "
                       "SOPStepID, rowid",
                       -1, &st, nullptr);
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> sop(1, f.rows / kStepsPerSop);
    qint64 sum = 0;
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, sop(rng));
        // Copy the records out, as a component keeps them, then read them.
        struct Rec
        {
            int order, id, ver;
            std::string detail;
        };
        std::vector<Rec> recs;
        while (sqlite3_step(st) == SQLITE_ROW) {
            recs.push_back({sqlite3_column_int(st, 1), sqlite3_column_int(st, 3),
                            sqlite3_column_int(st, 4),
                            std::string(reinterpret_cast<const char *>(sqlite3_column_text(st, 5)),
                                        size_t(sqlite3_column_bytes(st, 5)))});
        }
        sqlite3_reset(st);
        for (const Rec &r : recs)
            sum += r.order + r.id + r.ver + qint64(r.detail.size());
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kStepsPerSop);
}

// Arg 1 is 1 for posts synced to disk (as the program does), 0 for the CPU cost alone.
void BM_Dataset_Post1000(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    kit::Database db;
    db.setPath(f.path);
    auto t = stepsTable(&db);
    t->open();
    if (state.range(1) == 0)
        db.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    kit::Field *order = t->fieldByName(QStringLiteral("SortOrder"));
    kit::Field *sopId = t->fieldByName(QStringLiteral("SOPId"));
    kit::Field *detail = t->fieldByName(QStringLiteral("StepDetail"));
    const QString text = QString::fromStdString(kDetail);
    int newSop = 1000000;
    for (auto _ : state) {
        t->setRange({++newSop});
        for (int i = 0; i < 1000; ++i) {
            t->insert();
            order->setAsInteger(i);
            sopId->setAsInteger(newSop);
            detail->setAsString(text);
            t->post();
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Sqlite_Post1000(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    sqlite3 *db = openAsTheLayerDoes(f, state.range(1) != 0);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO SOPSteps (SortOrder, SOPId, StepDetail) VALUES (?, ?, ?)",
                       -1, &st, nullptr);
    int newSop = 2000000;
    for (auto _ : state) {
        ++newSop;
        for (int i = 0; i < 1000; ++i) {
            sqlite3_exec(db, "SAVEPOINT p", nullptr, nullptr, nullptr);
            sqlite3_bind_int(st, 1, i);
            sqlite3_bind_int(st, 2, newSop);
            sqlite3_bind_text(st, 3, kDetail.c_str(), int(kDetail.size()), SQLITE_STATIC);
            sqlite3_step(st);
            sqlite3_reset(st);
            sqlite3_exec(db, "RELEASE p", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 1000);
}

// A walk over the whole table that edits 1,000 records spread over it and posts each, as a
// re-font does: the cost of a post must not grow with the number of records shown.
void BM_Dataset_EditSpread1000(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    kit::Database db;
    db.setPath(f.path);
    auto t = stepsTable(&db);
    t->open();
    kit::Field *completed = t->fieldByName(QStringLiteral("Completed"));
    const int stride = f.rows / 1000;
    bool flag = false;
    for (auto _ : state) {
        flag = !flag;
        t->first();
        for (int i = 0; i < 1000; ++i) {
            t->edit();
            completed->setAsBoolean(flag);
            t->post();
            t->moveBy(stride);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Sqlite_EditSpread1000(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    sqlite3 *db = openAsTheLayerDoes(f);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE SOPSteps SET Completed = ? WHERE rowid = ?", -1, &st,
                       nullptr);
    const int stride = f.rows / 1000;
    bool flag = false;
    for (auto _ : state) {
        flag = !flag;
        for (int i = 0; i < 1000; ++i) {
            sqlite3_exec(db, "SAVEPOINT p", nullptr, nullptr, nullptr);
            sqlite3_bind_int(st, 1, flag);
            sqlite3_bind_int64(st, 2, qint64(i) * stride + 1);
            sqlite3_step(st);
            sqlite3_reset(st);
            sqlite3_exec(db, "RELEASE p", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

BENCHMARK(BM_Dataset_EditSpread1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_EditSpread1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dataset_RangeOnly)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Dataset_RangeWalk)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Sqlite_RangeWalk)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Dataset_Post1000)
    ->ArgsProduct({{10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Post1000)
    ->ArgsProduct({{10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);
