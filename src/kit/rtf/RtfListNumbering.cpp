#include "RtfListNumbering.h"

#include <algorithm>
#include <array>

namespace kit {

namespace {

QString roman(int n, bool upper)
{
    static const std::array<std::pair<int, const char *>, 13> digits = {{
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}}};
    QString result;
    n = std::clamp(n, 1, 3999);
    for (const auto &[value, text] : digits) {
        while (n >= value) {
            result += QLatin1StringView(text);
            n -= value;
        }
    }
    return upper ? result.toUpper() : result;
}

QString alpha(int n, bool upper)
{
    QString result;
    for (n = std::clamp(n, 1, 1 << 20); n > 0; n = (n - 1) / 26)
        result.prepend(QChar(char16_t((upper ? 'A' : 'a') + (n - 1) % 26)));
    return result;
}

} // namespace

RtfListLevel RtfListNumbering::level(const QMap<int, RtfList> &lists, int listId, int level)
{
    const auto it = lists.constFind(listId);
    if (it == lists.constEnd())
        return {};
    return it->levels[size_t(std::clamp(level, 0, 8))];
}

QString RtfListNumbering::defaultText(RtfListStyle style, int level)
{
    if (style == RtfListStyle::Bullet)
        return QStringLiteral("\u2022");
    return u'%' + QString::number(std::clamp(level, 0, 8) + 1) + u'.';
}

QString RtfListNumbering::number(int n, RtfListStyle style)
{
    switch (style) {
    case RtfListStyle::LowerAlpha: return alpha(n, false);
    case RtfListStyle::UpperAlpha: return alpha(n, true);
    case RtfListStyle::LowerRoman: return roman(n, false);
    case RtfListStyle::UpperRoman: return roman(n, true);
    case RtfListStyle::Decimal: return QString::number(n);
    case RtfListStyle::Bullet:
    case RtfListStyle::None: return {};
    }
    return {};
}

QString RtfListNumbering::next(const RtfParagraphFormat &format, QString *font)
{
    if (format.listStyle == RtfListStyle::None)
        return {};
    const int id = format.listId;
    const int lvl = std::clamp(format.listLevel, 0, 8);
    for (auto it = m_counters.lower_bound({id, lvl + 1});
         it != m_counters.end() && it->first.first == id;) {
        it = m_counters.erase(it);
    }
    const RtfListLevel labels = level(m_lists, id, lvl);
    if (font)
        *font = labels.font;
    auto [counter, added] =
        m_counters.try_emplace({id, lvl}, Counter{labels.start - 1, format.listStyle});
    const int n = ++counter->second.number;
    counter->second.style = format.listStyle;
    if (labels.text.isEmpty()) {
        static const QString bullet = QStringLiteral("\u2022");
        return format.listStyle == RtfListStyle::Bullet ? bullet
                                                        : number(n, format.listStyle) + u'.';
    }
    const QString &text = labels.text;
    if (format.listStyle == RtfListStyle::Bullet)
        return text;
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'%' || i + 1 >= text.size()) {
            label += text.at(i);
            continue;
        }
        const QChar c = text.at(++i);
        if (c == u'%') {
            label += c;
        } else if (c >= u'1' && c <= u'9') {
            // A shallower level's number as it stands; a deeper one has none yet.
            const int l = c.unicode() - u'1';
            const auto shallower = m_counters.find({id, l});
            if (l > lvl)
                continue;
            if (shallower != m_counters.end())
                label += number(shallower->second.number, shallower->second.style);
            else
                label += number(level(m_lists, id, l).start, RtfListStyle::Decimal);
        }
    }
    return label;
}

} // namespace kit
