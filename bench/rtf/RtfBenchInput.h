#pragma once

#include <QByteArray>
#include <QList>

// Deterministic RTF inputs for the benchmarks: formatted paragraphs with accented and Cyrillic
// text, colours, sizes, bullet lists and a table now and then, as the program's texts have.
QByteArray rtfBenchDocument(qsizetype approximateBytes);
QList<QByteArray> rtfBenchSmallTexts(int count);
