#pragma once

#include "RtfKeyword.h"
#include "RtfModel.h"

#include <QHash>

#include <array>
#include <map>
#include <vector>

namespace kit {

// The reader's view of \listtable and \listoverridetable (and of old-style \pn numbering):
// which style and labels a paragraph's \ls and \ilvl stand for, and the list numbers of the
// model, given in order of first use.
class RtfListTables
{
public:
    // Characters of a label that are kept (\leveltext counts a level's number as one).
    static constexpr int maxLabelLength = 32;

    explicit RtfListTables(int maxEntries) : m_maxEntries(maxEntries) {}

    void listTableWord(RtfKeyword keyword, int parameter);
    // The \leveltext of the level being read, as the file gives it: a length, then the text
    // with the characters 0..8 standing for the numbers of the levels.
    void setLevelText(const QString &text);
    void setLevelFont(const QString &font);
    void overrideTableWord(RtfKeyword keyword, int parameter);

    // The style of level `level` of list override `ls`; a bullet when the tables lack it.
    RtfListStyle style(int ls, int level) const;
    // The labels of list override `ls`, as the model keeps them.
    RtfList list(int ls) const;
    // The model's list number for paragraphs of list `key` (\ls, or a negative number for
    // each old-style \pn numbering) at the given level and style; 0 when the caps are reached.
    // *added tells whether the number is new; give it its labels then.
    int ordinal(int key, int level, RtfListStyle style, bool *added);
    void setLabels(int ordinal, const RtfList &labels);
    // The labels of every list number given out, where they differ from the defaults.
    const QMap<int, RtfList> &lists() const { return m_labels; }

    // The model's labels of one level from RTF's: a default label becomes the empty text.
    static RtfListLevel level(RtfListStyle style, int level, int start, const QString &text,
                              const QString &font);

private:
    struct Level
    {
        int nfc = 0;
        int start = 1;
        QString text;       // \leveltext as read, its length first
        QString font;
    };
    struct Use
    {
        int ordinal = 0;
        std::array<RtfListStyle, 9> styles{};
    };

    const std::vector<Level> *levels(int ls) const;

    int m_maxEntries;
    std::vector<std::vector<Level>> m_definitions;  // per list, its levels
    QHash<int, size_t> m_listIndex;                 // \listid -> m_definitions
    QHash<int, int> m_overrides;                    // \ls -> \listid
    int m_overrideId = 0;
    std::map<std::pair<int, int>, Use> m_uses;      // (key, variant)
    QMap<int, RtfList> m_labels;
};

} // namespace kit
