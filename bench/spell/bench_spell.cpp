// The checker's full pass (scanner, options, custom words) against the peer it is built on:
// Hunspell's own spell() over the same words, split beforehand. 1x is about a page of an SOP.
//
// Live spelling in an editor holding 5,000 and 50,000 words: the re-check that follows a pause
// after one keystroke (with the keystroke and the paint, and alone), against its peer, the
// full re-check of the same text (what a changed dictionary costs); and the keystroke alone,
// typed above nearly every underline of the text.

#include "kit/spell/LiveSpelling.h"
#include "kit/spell/SpellChecker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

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

// About `words` words in paragraphs of about ninety.
QString paragraphsOf(int words)
{
    const QString one = QString::fromLatin1(paragraph) + QString::fromLatin1(paragraph);
    const int perParagraph = int(one.split(u' ', Qt::SkipEmptyParts).size());
    QStringList paragraphs;
    for (int i = 0; i < words / perParagraph; ++i)
        paragraphs << one.trimmed();
    return paragraphs.join(u'\n');
}

// A shown editor on such a text, checked once, with the caret at the start of its second
// paragraph: every underline but the first paragraph's lies after it.
struct LiveEditor
{
    explicit LiveEditor(int words, int delay)
        : checker(configDir().path(), kit::SpellChecker::defaultDictionaryBase())
    {
        editor.resize(780, 400);
        editor.setPlainText(paragraphsOf(words));
        live = new kit::LiveSpelling(&checker, &editor);
        live->setDelay(delay);
        editor.show();
        live->recheckNow();
        editor.setTextCursor(QTextCursor(editor.document()->begin().next()));
        QApplication::processEvents();
    }

    // A letter typed and taken back with Backspace, in turns, as the keyboard sends them.
    void keystroke(int n)
    {
        const bool letter = n % 2 == 0;
        const int key = letter ? Qt::Key_X : Qt::Key_Backspace;
        const QString text = letter ? QStringLiteral("x") : QStringLiteral("\b");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(&editor, &press);
        QApplication::sendEvent(&editor, &release);
    }

    kit::SpellChecker checker;
    QTextEdit editor;
    kit::LiveSpelling *live = nullptr;
};

void liveFullRecheck(benchmark::State &state)
{
    LiveEditor e(int(state.range(0)), 1000000);
    for (auto _ : state)
        e.live->recheckNow();
    state.counters["underlined"] = double(e.live->issues().size());
}

// The keystroke, then the re-check that the pause after it starts (no pause here: a delay of
// 0), and the paint.
void liveRecheckAfterKeystroke(benchmark::State &state)
{
    LiveEditor e(int(state.range(0)), 0);
    int rechecked = 0;
    QObject::connect(e.live, &kit::LiveSpelling::rechecked, [&rechecked] { ++rechecked; });
    int n = 0;
    for (auto _ : state) {
        e.keystroke(n++);
        QApplication::processEvents();
    }
    if (rechecked != n)
        state.SkipWithError("the re-check did not follow every keystroke");
    state.counters["underlined"] = double(e.live->issues().size());
}

// The re-check alone: the keystroke and the paints are left out of the time.
void liveRecheckOnly(benchmark::State &state)
{
    LiveEditor e(int(state.range(0)), 1000000);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::processEvents();
        e.keystroke(n++);
        QApplication::processEvents();
        state.ResumeTiming();
        e.live->recheckEdits();
    }
    state.counters["underlined"] = double(e.live->issues().size());
}

// The keystroke and its paint alone, the re-check held off.
void liveKeystrokeOnly(benchmark::State &state)
{
    LiveEditor e(int(state.range(0)), 1000000);
    int n = 0;
    for (auto _ : state) {
        e.keystroke(n++);
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(liveFullRecheck)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(liveRecheckAfterKeystroke)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(liveRecheckOnly)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(liveKeystrokeOnly)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(checker)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(rawHunspell)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
