#include "RtfListTables.h"

namespace kit {

namespace {

RtfListStyle styleForNfc(int nfc)
{
    switch (nfc) {
    case 0: return RtfListStyle::Decimal;
    case 1: return RtfListStyle::UpperRoman;
    case 2: return RtfListStyle::LowerRoman;
    case 3: return RtfListStyle::UpperAlpha;
    case 4: return RtfListStyle::LowerAlpha;
    case 23: return RtfListStyle::Bullet;
    case 255: return RtfListStyle::None;
    default: return RtfListStyle::Decimal;
    }
}

} // namespace

void RtfListTables::listTableWord(RtfKeyword keyword, int p)
{
    using K = RtfKeyword;
    if (keyword == K::List && m_levelFormats.size() < size_t(m_maxEntries))
        m_levelFormats.emplace_back();
    else if (keyword == K::Listlevel && !m_levelFormats.empty()
             && m_levelFormats.back().size() < 9)
        m_levelFormats.back().push_back(0);
    else if (keyword == K::Levelnfc && !m_levelFormats.empty()
             && !m_levelFormats.back().empty())
        m_levelFormats.back().back() = p;
    else if (keyword == K::Listid && !m_levelFormats.empty() && !m_listIndex.contains(p))
        m_listIndex.insert(p, m_levelFormats.size() - 1);
}

void RtfListTables::overrideTableWord(RtfKeyword keyword, int p)
{
    using K = RtfKeyword;
    if (keyword == K::Listoverride)
        m_overrideId = 0;
    else if (keyword == K::Listid)
        m_overrideId = p;
    else if (keyword == K::Ls && m_overrides.size() < m_maxEntries)
        m_overrides.insert(p, m_overrideId);
}

RtfListStyle RtfListTables::style(int ls, int level) const
{
    const auto listId = m_overrides.constFind(ls);
    if (listId == m_overrides.constEnd())
        return RtfListStyle::Bullet;
    const auto list = m_listIndex.constFind(*listId);
    if (list == m_listIndex.constEnd())
        return RtfListStyle::Bullet;
    const std::vector<int> &levels = m_levelFormats[*list];
    return size_t(level) < levels.size() ? styleForNfc(levels[size_t(level)])
                                         : RtfListStyle::Bullet;
}

int RtfListTables::ordinal(int key, int level, RtfListStyle style)
{
    // One level of one list has one style; should the file give a level two styles (a list
    // table redefined halfway), the paragraphs with the second style form a list of their own.
    for (int variant = 0;; ++variant) {
        auto it = m_uses.find({key, variant});
        if (it == m_uses.end()) {
            if (m_uses.size() >= size_t(m_maxEntries))
                return 0;
            Use use;
            use.ordinal = int(m_uses.size()) + 1;
            use.styles.fill(RtfListStyle::None);
            it = m_uses.emplace(std::make_pair(key, variant), use).first;
        }
        RtfListStyle &known = it->second.styles[size_t(level)];
        if (known == RtfListStyle::None)
            known = style;
        if (known == style)
            return it->second.ordinal;
    }
}

} // namespace kit
