// Opening the additional resources screen on the shipped catalogue, with the shipped glossary
// (1x) and with a glossary ten times as long (10x), against its peer: reading the same glossary
// into a text document with the RTF codec alone. The ratio is what the screen adds to loading
// its glossary: its controls, the range, the query of all documents and the grids.
#include <data/SOPData.h>
#include <kit/rtf/RtfReader.h>
#include <kit/rtf/RtfTextDocument.h>
#include <kit/rtf/RtfWriter.h>
#include <kit/services/ScriptedMessages.h>
#include <reference/HelpResources.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <map>
#include <memory>

namespace {

// A program folder holding the glossary (its blocks repeated) and a working folder holding a
// copy of the shipped database.
class Setting
{
public:
    explicit Setting(int copies)
    {
        QDir folder(m_dir.path());
        folder.mkdir(QStringLiteral("Data"));
        const QString database = folder.filePath(TData::databaseFileName());
        QFile::copy(QDir(QStringLiteral(VELMORA_APP_DIR)).filePath(TData::databaseFileName()),
                    database);
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);

        QFile shipped(QDir(QStringLiteral(VELMORA_APP_DIR))
                          .filePath(TfrmHelpResources::glossaryFileName()));
        shipped.open(QIODevice::ReadOnly);
        kit::RtfDocument glossary = kit::RtfReader::read(shipped.readAll()).document;
        const QList<kit::RtfBlock> once = glossary.blocks;
        for (int i = 1; i < copies; ++i)
            glossary.blocks.append(once);
        m_rtf = kit::RtfWriter::write(glossary);
        QFile out(folder.filePath(TfrmHelpResources::glossaryFileName()));
        out.open(QIODevice::WriteOnly);
        out.write(m_rtf);
    }

    QString folder() const { return m_dir.path(); }
    const QByteArray &rtf() const { return m_rtf; }

private:
    QTemporaryDir m_dir;
    QByteArray m_rtf;
};

Setting &setting(int copies)
{
    static std::map<int, std::unique_ptr<Setting>> made;
    auto &s = made[copies];
    if (!s)
        s = std::make_unique<Setting>(copies);
    return *s;
}

void BM_OpenResources(benchmark::State &state)
{
    Setting &s = setting(int(state.range(0)));
    QDir::setCurrent(s.folder());
    kit::Messages::install(std::make_unique<kit::ScriptedMessages>());
    Data = new TData;
    Data->ConnectNexus();
    Data->AppPath = s.folder() + QLatin1Char('/');
    for (auto _ : state) {
        TfrmHelpResources screen;
        screen.show();
        screen.done(QDialog::Accepted);
    }
    state.counters["bytes"] = double(s.rtf().size());
    delete Data;
    Data = nullptr;
    kit::Messages::install(nullptr);
}

void BM_ReadGlossary(benchmark::State &state)
{
    const Setting &s = setting(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        benchmark::DoNotOptimize(kit::rtfToDocument(s.rtf(), &document));
    }
    state.counters["bytes"] = double(s.rtf().size());
}

} // namespace

BENCHMARK(BM_OpenResources)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGlossary)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
