#pragma once

#include "RtfModel.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kit {

// Plain text of a document: one line per paragraph; a table row is one line with its cells
// separated by tabs.
QString rtfPlainText(const RtfDocument &document);

// A standalone HTML page of the document (for inspection and the command-line tool).
QString rtfHtml(const RtfDocument &document);

// Gives the whole text one face name and, when points is set, one size in whole points: every
// run and every paragraph mark, empty paragraphs too. All other formatting stays. Without a
// size each run keeps its own. An empty face name gives an empty face name. *damaged tells
// whether the input was damaged RTF (what could be read is still re-fonted and written).
QByteArray refont(const QByteArray &rtf, const QString &face, std::optional<int> points,
                  bool *damaged = nullptr);

} // namespace kit
