#include "RtfListTables.h"

#include <algorithm>

namespace kit {

namespace {

constexpr int maxLabelLength = RtfListTables::maxLabelLength;

// The label as \leveltext keeps it: without control characters, cut to its length.
QString keptLabel(const QString &text, bool bullet)
{
    QString kept;
    int length = 0;
    for (qsizetype i = 0; i < text.size() && length < maxLabelLength; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x20)
            continue;
        kept += c;
        ++length;
        if (!bullet && c == u'%' && i + 1 < text.size()
            && (text.at(i + 1) == u'%' || (text.at(i + 1) >= u'1' && text.at(i + 1) <= u'9'))) {
            kept += text.at(++i);
        }
    }
    return kept;
}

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

// \leveltext holds its length first, then the text, the characters 0..8 standing for the
// numbers of the levels; the model writes those as %1..%9 (and a percent sign as %%), except
// in a bullet, which is text as it stands.
QString labelText(const QString &leveltext, bool bullet)
{
    QString text;
    if (leveltext.isEmpty())
        return text;
    const qsizetype length = std::min<qsizetype>(leveltext.at(0).unicode(), maxLabelLength);
    for (qsizetype i = 1; i <= length && i < leveltext.size(); ++i) {
        const char16_t c = leveltext.at(i).unicode();
        if (c < 9) {
            if (!bullet) {
                text += u'%';
                text += QChar(u'1' + c);
            }
        } else if (c == u'%' && !bullet) {
            text += QStringLiteral("%%");
        } else if (c >= 0x20) {
            text += QChar(c);
        }
    }
    return text;
}

} // namespace

RtfListLevel RtfListTables::level(RtfListStyle style, int level, int start, const QString &text,
                                  const QString &font)
{
    RtfListLevel result;
    result.start = std::clamp(start, 0, 32767);
    result.font = font;
    const QString defaultText = style == RtfListStyle::Bullet
                                    ? QStringLiteral("\u2022")
                                    : u'%' + QString::number(level + 1) + u'.';
    const QString kept = keptLabel(text, style == RtfListStyle::Bullet);
    if (kept != defaultText)
        result.text = kept;
    return result;
}

void RtfListTables::listTableWord(RtfKeyword keyword, int p)
{
    using K = RtfKeyword;
    if (keyword == K::List && m_definitions.size() < size_t(m_maxEntries)) {
        m_definitions.emplace_back();
        return;
    }
    if (m_definitions.empty())
        return;
    std::vector<Level> &list = m_definitions.back();
    if (keyword == K::Listlevel && list.size() < 9) {
        list.reserve(9);
        list.emplace_back();
    }
    else if (keyword == K::Levelnfc && !list.empty())
        list.back().nfc = p;
    else if (keyword == K::Levelstartat && !list.empty())
        list.back().start = p;
    else if (keyword == K::Listid && !m_listIndex.contains(p))
        m_listIndex.insert(p, m_definitions.size() - 1);
}

void RtfListTables::setLevelText(const QString &text)
{
    if (!m_definitions.empty() && !m_definitions.back().empty())
        m_definitions.back().back().text = text;
}

void RtfListTables::setLevelFont(const QString &font)
{
    if (!m_definitions.empty() && !m_definitions.back().empty())
        m_definitions.back().back().font = font;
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

const std::vector<RtfListTables::Level> *RtfListTables::levels(int ls) const
{
    const auto listId = m_overrides.constFind(ls);
    if (listId == m_overrides.constEnd())
        return nullptr;
    const auto list = m_listIndex.constFind(*listId);
    if (list == m_listIndex.constEnd())
        return nullptr;
    return &m_definitions[*list];
}

RtfListStyle RtfListTables::style(int ls, int level) const
{
    const std::vector<Level> *list = levels(ls);
    return list && size_t(level) < list->size() ? styleForNfc((*list)[size_t(level)].nfc)
                                                : RtfListStyle::Bullet;
}

RtfList RtfListTables::list(int ls) const
{
    RtfList result;
    const std::vector<Level> *list = levels(ls);
    if (!list)
        return result;
    for (size_t l = 0; l < list->size(); ++l) {
        const Level &def = (*list)[l];
        const RtfListStyle style = styleForNfc(def.nfc);
        // Most levels have the default label: known without building it.
        const bool bullet = style == RtfListStyle::Bullet;
        const QString &raw = def.text;
        const bool plain = bullet ? raw.size() >= 2 && raw.at(0) == QChar(1)
                                        && raw.at(1) == QChar(0x2022)
                                  : raw.size() >= 3 && raw.at(0) == QChar(2)
                                        && raw.at(1) == QChar(char16_t(l)) && raw.at(2) == u'.';
        if (plain) {
            result.levels[l].start = std::clamp(def.start, 0, 32767);
            result.levels[l].font = def.font;
        } else {
            result.levels[l] = level(style, int(l), def.start, labelText(raw, bullet), def.font);
        }
    }
    return result;
}

void RtfListTables::setLabels(int ordinal, const RtfList &labels)
{
    if (!(labels == RtfList{}))
        m_labels.insert(ordinal, labels);
}

int RtfListTables::ordinal(int key, int level, RtfListStyle style, bool *added)
{
    *added = false;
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
            *added = true;
        }
        RtfListStyle &known = it->second.styles[size_t(level)];
        if (known == RtfListStyle::None)
            known = style;
        if (known == style)
            return it->second.ordinal;
    }
}

} // namespace kit
