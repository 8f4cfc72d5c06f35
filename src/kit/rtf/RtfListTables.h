#pragma once

#include "RtfKeyword.h"
#include "RtfModel.h"

#include <QHash>

#include <array>
#include <map>
#include <vector>

namespace kit {

// The reader's view of \listtable and \listoverridetable: which style a paragraph's \ls and
// \ilvl stand for, and the list numbers of the model, given in order of first use.
class RtfListTables
{
public:
    explicit RtfListTables(int maxEntries) : m_maxEntries(maxEntries) {}

    void listTableWord(RtfKeyword keyword, int parameter);
    void overrideTableWord(RtfKeyword keyword, int parameter);

    // The style of level `level` of list override `ls`; a bullet when the tables lack it.
    RtfListStyle style(int ls, int level) const;
    // The model's list number for paragraphs of list `key` (\ls, or -1 for old-style \pn) at
    // the given level and style; 0 when the caps are reached.
    int ordinal(int key, int level, RtfListStyle style);

private:
    struct Use
    {
        int ordinal = 0;
        std::array<RtfListStyle, 9> styles{};
    };

    int m_maxEntries;
    std::vector<std::vector<int>> m_levelFormats;   // per list, \levelnfc per level
    QHash<int, size_t> m_listIndex;                 // \listid -> m_levelFormats
    QHash<int, int> m_overrides;                    // \ls -> \listid
    int m_overrideId = 0;
    std::map<std::pair<int, int>, Use> m_uses;      // (key, variant)
};

} // namespace kit
