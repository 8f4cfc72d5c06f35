// "Save & Close" of the facility screen with a changed font size, so that it re-fonts every text,
// over the shipped catalogue's texts (1x) and over ten copies of them (10x), against its peer:
// re-fonting the same texts in memory with the RTF codec alone. The ratio is the price of
// editing and posting each record on its own (one transaction per text).
#include <data/SOPData.h>
#include <kit/rtf/RtfText.h>
#include <kit/services/ScriptedMessages.h>
#include <shell/FacilityInfo.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace {

const char *const kMemos[][2] = {
    {"HelpFile", "HelpTopic"}, {"SOPData", "Result"}, {"FoodCode", "PrintVerbiage"}};

// A working folder holding a copy of the shipped database with its texts multiplied.
class Catalogue
{
public:
    explicit Catalogue(int copies)
    {
        QDir folder(m_dir.path());
        folder.mkdir(QStringLiteral("Data"));
        m_database = folder.filePath(TData::databaseFileName());
        QFile::copy(QDir(QStringLiteral(VELMORA_APP_DIR)).filePath(TData::databaseFileName()),
                    m_database);
        QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("bench"));
        db.setDatabaseName(m_database);
        db.open();
        QSqlQuery q(db);
        for (int i = 1; i < copies; ++i) {
            q.exec(QStringLiteral("INSERT INTO HelpFile (SOPStepID, HelpTopic) "
                                  "SELECT SOPStepID, HelpTopic FROM HelpFile WHERE rowid <= "
                                  "(SELECT count(*) FROM HelpFile) / %1").arg(i));
            q.exec(QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw, PrintVerbiage) "
                                  "SELECT SOPDetailID, FoodLaw, PrintVerbiage FROM FoodCode "
                                  "WHERE rowid <= (SELECT count(*) FROM FoodCode) / %1").arg(i));
        }
        q.exec(QStringLiteral("DELETE FROM Facility"));
        q.exec(QStringLiteral("INSERT INTO Facility (FacilityName, SystemFont, FontSize) "
                              "VALUES ('Bench Cafe', 'Liberation Sans', 11)"));
        for (const auto &memo : kMemos) {
            q.exec(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(memo[1]),
                                                           QLatin1String(memo[0])));
            while (q.next())
                m_texts.push_back(q.value(0).toString().toUtf8());
        }
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }

    QString folder() const { return m_dir.path(); }
    const std::vector<QByteArray> &texts() const { return m_texts; }

private:
    QTemporaryDir m_dir;
    QString m_database;
    std::vector<QByteArray> m_texts;
};

Catalogue &catalogue(int copies)
{
    static std::map<int, std::unique_ptr<Catalogue>> made;
    auto &c = made[copies];
    if (!c)
        c = std::make_unique<Catalogue>(copies);
    return *c;
}

void BM_SaveWithRefont(benchmark::State &state)
{
    Catalogue &c = catalogue(int(state.range(0)));
    QDir::setCurrent(c.folder());
    kit::Messages::install(std::make_unique<kit::ScriptedMessages>());
    Data = new TData;
    Data->ConnectNexus();
    {
        TfrmFacilityInfo screen;
        kit::Field *size = Data->tblFacility->fieldByName(QStringLiteral("FontSize"));
        int points = 11;
        for (auto _ : state) {
            // Another size each time, so that every save rewrites every text.
            state.PauseTiming();
            points = points == 11 ? 12 : 11;
            Data->tblFacility->edit();
            size->setAsFloat(points);
            state.ResumeTiming();
            screen.btnSaveClick();
        }
    }
    state.counters["texts"] = double(c.texts().size());
    delete Data;
    Data = nullptr;
    kit::Messages::install(nullptr);
}

void BM_RefontInMemory(benchmark::State &state)
{
    const Catalogue &c = catalogue(int(state.range(0)));
    for (auto _ : state) {
        for (const QByteArray &text : c.texts()) {
            if (!text.isEmpty())
                benchmark::DoNotOptimize(kit::refont(text, QStringLiteral("Liberation Sans"), 11));
        }
    }
    state.counters["texts"] = double(c.texts().size());
}

} // namespace

BENCHMARK(BM_SaveWithRefont)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefontInMemory)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
