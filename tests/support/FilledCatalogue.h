#pragma once

#include <QString>

namespace velmora::test {

// Fills the SOPs of a copy of the shipped database (path) as a facility fills them in: every
// list item ticked, the step's help text written as the facility's own text of every step
// without items (text and verification steps), every SOP created by a kitchen manager on a
// date; and a facility with its name, address, a JPEG logo, the font "Arial" and the size 10.
// Throws std::runtime_error when a statement fails.
void fillInShippedSops(const QString &path);

// The SOP whose filled-in document is the longest: the most characters of instructions, items
// and texts.
int longestFilledSop(const QString &path);

// Adds an SOP (print title "Synthetic SOP") of the given number of steps, filled in: list steps
// of six ticked items and text steps with a paragraph of the facility's own, taking turns,
// and a last verification step. Returns its key.
int addSyntheticSop(const QString &path, int steps);

} // namespace velmora::test
