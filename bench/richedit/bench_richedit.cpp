// What a keystroke costs in a bound rich edit, which writes the document back as RTF after
// every change, against the peer: the same keystroke in an unbound editor. 1x is about a page
// of an SOP result, 10x ten pages.

#include "kit/richedit/RichEdit.h"
#include "kit/rtf/RtfTextDocument.h"

#include <QApplication>
#include <QTextCursor>

#include <benchmark/benchmark.h>

namespace {

void fill(kit::RichEdit &edit, int pages)
{
    QString html;
    for (int i = 0; i < pages * 12; ++i)
        html += QStringLiteral("<p>Wash your <b>hands</b> with warm water and <i>soap</i> for "
                               "twenty seconds before you handle food, and after breaks.</p>");
    edit.setHtml(html);
}

void keystroke(benchmark::State &state, bool writeBack)
{
    kit::RichEdit edit;
    fill(edit, int(state.range(0)));
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    for (auto _ : state) {
        cursor.insertText(QStringLiteral("x"));
        if (writeBack)
            benchmark::DoNotOptimize(kit::documentToRtf(*edit.document()));
    }
}

void plainKeystroke(benchmark::State &state)
{
    keystroke(state, false);
}

void boundKeystroke(benchmark::State &state)
{
    keystroke(state, true);
}

} // namespace

BENCHMARK(plainKeystroke)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(boundKeystroke)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
