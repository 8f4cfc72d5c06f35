// The checker's full pass (scanner, options, custom words) against the peer it is built on:
// Hunspell's own spell() over the same words, split beforehand. 1x is about a page of an SOP.

#include "kit/spell/SpellChecker.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <hunspell/hunspell.hxx>

namespace {

const char *const paragraph =
    "Wash your hands with warm water and soap for at least twenty seconds before you handle "
    "food. Keep the fridge temprature below five degrees and recieve deliveries at once. "
    "Clean the the sink after each use, see www.example.org for the log sheet, e.g. daily. ";

QString textOf(int pages)
{
    QString text;
    for (int i = 0; i < pages * 12; ++i)
        text += QString::fromLatin1(paragraph);
    return text;
}

QTemporaryDir &configDir()
{
    static QTemporaryDir dir;
    return dir;
}

void checker(benchmark::State &state)
{
    kit::SpellChecker spell(configDir().path(), kit::SpellChecker::defaultDictionaryBase());
    const QString text = textOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(spell.check(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}

void rawHunspell(benchmark::State &state)
{
    const std::string base = kit::SpellChecker::defaultDictionaryBase().toStdString();
    Hunspell hunspell((base + ".aff").c_str(), (base + ".dic").c_str());
    std::vector<std::string> words;
    for (const QString &w : textOf(int(state.range(0))).split(u' ', Qt::SkipEmptyParts))
        words.push_back(w.toStdString());
    for (auto _ : state) {
        int wrong = 0;
        for (const std::string &w : words)
            wrong += hunspell.spell(w) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(textOf(int(state.range(0))).size()));
}

} // namespace

BENCHMARK(checker)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(rawHunspell)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
