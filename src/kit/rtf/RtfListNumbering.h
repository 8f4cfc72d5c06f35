#pragma once

#include "RtfModel.h"

#include <map>

namespace kit {

// Numbers the paragraphs of lists in reading order, as word processors show them: each level
// counts on from its start, and the deeper levels start again when a shallower one moves on.
class RtfListNumbering
{
public:
    explicit RtfListNumbering(const QMap<int, RtfList> &lists) : m_lists(lists) {}

    // The label of the next paragraph ("3.", "(c)", "\u2022"); empty for one outside a list.
    // Call it for every paragraph, in reading order. *font: the label's own face, if any.
    QString next(const RtfParagraphFormat &format, QString *font = nullptr);

    // The level's labels: its entry in the document's lists, or the defaults.
    static RtfListLevel level(const QMap<int, RtfList> &lists, int listId, int level);
    // The label pattern a level shows when its text is empty.
    static QString defaultText(RtfListStyle style, int level);
    // A number in a style: 4 as "4", "d", "D", "iv" or "IV".
    static QString number(int n, RtfListStyle style);

private:
    struct Counter
    {
        int number = 0;     // the last one given
        RtfListStyle style = RtfListStyle::Decimal;
    };

    const QMap<int, RtfList> &m_lists;
    std::map<std::pair<int, int>, Counter> m_counters;  // by (list, level)
};

} // namespace kit
