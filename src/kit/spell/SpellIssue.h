#pragma once

#include <QString>

namespace kit {

// One place in a text that the checker does not accept. Positions are UTF-16 offsets into the
// text that was checked, so they map one to one onto QTextDocument positions.
struct SpellIssue
{
    enum class Kind { Misspelled, Repeated, DoubledCaps };

    qsizetype position = 0;
    qsizetype length = 0;
    QString word;
    Kind kind = Kind::Misspelled;

    qsizetype end() const { return position + length; }
    bool contains(qsizetype pos) const { return pos >= position && pos <= end(); }

    friend bool operator==(const SpellIssue &, const SpellIssue &) = default;
};

} // namespace kit
