// Throughput of the RTF reader and writer, and the same input through unrtf (a process, as
// the peer) in the same run: at 1 MB and 10 MB (growth must stay linear) and on 1,000 small
// texts, the size of the program's memo fields.

#include "RtfBenchInput.h"
#include "RtfReader.h"
#include "RtfText.h"
#include "RtfWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

using namespace kit;

namespace {

constexpr qsizetype megabyte = 1 << 20;
constexpr int smallTexts = 1000;

const QByteArray &document(int megabytes)
{
    static std::map<int, QByteArray> cache;
    QByteArray &doc = cache[megabytes];
    if (doc.isEmpty())
        doc = rtfBenchDocument(megabytes * megabyte);
    return doc;
}

const QList<QByteArray> &small()
{
    static const QList<QByteArray> texts = rtfBenchSmallTexts(smallTexts);
    return texts;
}

qsizetype totalSize(const QList<QByteArray> &texts)
{
    qsizetype total = 0;
    for (const QByteArray &t : texts)
        total += t.size();
    return total;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// unrtf --text on the files, one process each; returns the wall time.
double runUnrtf(const QStringList &files)
{
    const auto start = std::chrono::steady_clock::now();
    for (const QString &file : files) {
        QProcess unrtf;
        unrtf.setStandardOutputFile(QProcess::nullDevice());
        unrtf.setStandardErrorFile(QProcess::nullDevice());
        unrtf.start(QStringLiteral("unrtf"), {QStringLiteral("--text"), file});
        if (!unrtf.waitForFinished(-1) || unrtf.exitCode() != 0)
            return -1;
    }
    return seconds(std::chrono::steady_clock::now() - start);
}

// Ours on the same inputs: read and extract the plain text, as unrtf --text does.
double runOurs(const QList<QByteArray> &inputs)
{
    const auto start = std::chrono::steady_clock::now();
    for (const QByteArray &input : inputs) {
        const QString text = rtfPlainText(RtfReader::read(input).document);
        benchmark::DoNotOptimize(text.size());
    }
    return seconds(std::chrono::steady_clock::now() - start);
}

void compareWithUnrtf(benchmark::State &state, const QList<QByteArray> &inputs)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty()) {
        state.SkipWithError("unrtf is not installed");
        return;
    }
    QTemporaryDir dir;
    QStringList files;
    for (qsizetype i = 0; i < inputs.size(); ++i) {
        QFile file(dir.filePath(QStringLiteral("%1.rtf").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(inputs[i]) != inputs[i].size()) {
            state.SkipWithError("cannot write the input files");
            return;
        }
        files.append(file.fileName());
    }
    const double bytes = double(totalSize(inputs));
    double unrtfTime = 0;
    double oursTime = 0;
    for (auto _ : state) {
        const double u = runUnrtf(files);
        if (u < 0) {
            state.SkipWithError("unrtf failed");
            return;
        }
        unrtfTime += u;
        oursTime += runOurs(inputs);
        state.SetIterationTime(u);
    }
    const double n = double(state.iterations());
    state.counters["unrtf_MB_per_s"] = bytes * n / unrtfTime / double(megabyte);
    state.counters["ours_MB_per_s"] = bytes * n / oursTime / double(megabyte);
    state.counters["speedup"] = unrtfTime / oursTime;
    state.SetBytesProcessed(int64_t(bytes * n));
}

void BM_Read(benchmark::State &state)
{
    const QByteArray &input = document(int(state.range(0)));
    for (auto _ : state) {
        RtfReadResult result = RtfReader::read(input);
        benchmark::DoNotOptimize(result.document.blocks.size());
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_Write(benchmark::State &state)
{
    const QByteArray &input = document(int(state.range(0)));
    const RtfDocument model = RtfReader::read(input).document;
    for (auto _ : state) {
        const QByteArray out = RtfWriter::write(model);
        benchmark::DoNotOptimize(out.size());
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_ReadSmallTexts(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QByteArray &text : small()) {
            RtfReadResult result = RtfReader::read(text);
            benchmark::DoNotOptimize(result.document.blocks.size());
        }
    }
    state.SetBytesProcessed(state.iterations() * totalSize(small()));
}

void BM_WriteSmallTexts(benchmark::State &state)
{
    QList<RtfDocument> models;
    for (const QByteArray &text : small())
        models.append(RtfReader::read(text).document);
    for (auto _ : state) {
        for (const RtfDocument &model : models)
            benchmark::DoNotOptimize(RtfWriter::write(model).size());
    }
    state.SetBytesProcessed(state.iterations() * totalSize(small()));
}

void BM_Refont(benchmark::State &state)
{
    const QByteArray &input = document(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(refont(input, QStringLiteral("Verdana"), 11).size());
    state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_TextVsUnrtf(benchmark::State &state)
{
    compareWithUnrtf(state, {document(int(state.range(0)))});
}

void BM_SmallTextsVsUnrtf(benchmark::State &state)
{
    compareWithUnrtf(state, small());
}

} // namespace

BENCHMARK(BM_Read)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refont)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSmallTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSmallTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextVsUnrtf)->Arg(1)->Arg(10)->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallTextsVsUnrtf)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
