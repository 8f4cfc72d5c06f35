#include "RtfWriter.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace kit {

namespace {

constexpr int twipsPerListLevel = 360;

int nfcFor(RtfListStyle style)
{
    switch (style) {
    case RtfListStyle::Decimal: return 0;
    case RtfListStyle::UpperRoman: return 1;
    case RtfListStyle::LowerRoman: return 2;
    case RtfListStyle::UpperAlpha: return 3;
    case RtfListStyle::LowerAlpha: return 4;
    case RtfListStyle::Bullet:
    case RtfListStyle::None: return 23;
    }
    return 23;
}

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
    for (n = std::max(n, 1); n > 0; n = (n - 1) / 26)
        result.prepend(QChar(char16_t((upper ? 'A' : 'a') + (n - 1) % 26)));
    return result;
}

quint32 rgb(const RtfColor &c)
{
    return quint32(c.red) << 16 | quint32(c.green) << 8 | c.blue;
}

class Emitter
{
public:
    QByteArray run(const RtfDocument &document);

private:
    void collect(const RtfParagraph &paragraph);
    void collect(const RtfCharFormat &format);
    int colorIndex(const std::optional<RtfColor> &color) const;
    void header();
    void paragraph(const RtfParagraph &paragraph, bool inTable, bool lastInCell);
    void table(const RtfTable &table);
    void charFormat(const RtfCharFormat &format);
    void listText(const RtfParagraph &paragraph);
    void tabStops(const QList<RtfTabStop> &stops);
    void text(QStringView text, bool fontName = false);
    void picture(const RtfPicture &picture);
    void number(int value) { m_out += QByteArray::number(value); }

    QByteArray m_out;
    qsizetype m_estimate = 0;
    QHash<QString, int> m_fontIndex;
    QList<QString> m_fonts;
    std::vector<RtfColor> m_colors;
    QHash<quint32, int> m_colorIndex;       // 0xRRGGBB -> \cf index
    std::map<int, std::array<RtfListStyle, 9>> m_lists;     // list id -> level styles
    std::map<std::pair<int, int>, int> m_counters;          // (list id, level) -> number
};

QByteArray Emitter::run(const RtfDocument &document)
{
    document.forEachParagraph([this](const RtfParagraph &p) { collect(p); });
    if (m_fonts.isEmpty())
        collect(RtfCharFormat{});
    // Text as it is plus some 40 bytes of control words per run: one allocation, mostly.
    m_out.reserve(1024 + m_estimate);
    header();
    for (const RtfBlock &block : document.blocks) {
        if (const auto *p = std::get_if<RtfParagraph>(&block))
            paragraph(*p, false, false);
        else
            table(std::get<RtfTable>(block));
    }
    m_out += "}\n";
    return m_out;
}

void Emitter::collect(const RtfCharFormat &format)
{
    if (!m_fontIndex.contains(format.font)) {
        m_fontIndex.insert(format.font, int(m_fonts.size()));
        m_fonts.append(format.font);
    }
    for (const auto &color : {format.color, format.background}) {
        if (color && !m_colorIndex.contains(rgb(*color))) {
            m_colors.push_back(*color);
            m_colorIndex.insert(rgb(*color), int(m_colors.size()));
        }
    }
}

void Emitter::collect(const RtfParagraph &paragraph)
{
    m_estimate += 64;
    for (const RtfRun &run : paragraph.runs) {
        collect(run.format);
        m_estimate += 40 + run.text.size() + (run.picture ? 2 * run.picture->data.size() : 0);
    }
    collect(paragraph.markFormat);
    const RtfParagraphFormat &f = paragraph.format;
    if (f.listStyle == RtfListStyle::None)
        return;
    auto [it, added] = m_lists.try_emplace(f.listId);
    if (added)
        it->second.fill(RtfListStyle::None);
    RtfListStyle &level = it->second[size_t(std::clamp(f.listLevel, 0, 8))];
    if (level == RtfListStyle::None)
        level = f.listStyle;
}

int Emitter::colorIndex(const std::optional<RtfColor> &color) const
{
    if (!color)
        return 0;
    return m_colorIndex.value(rgb(*color));
}

void Emitter::header()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f";
        number(int(i));
        m_out += "\\fnil\\fcharset0 ";
        text(m_fonts[i], true);
        m_out += ";}";
    }
    m_out += "}\n{\\colortbl;";
    for (const RtfColor &c : m_colors) {
        m_out += "\\red";
        number(c.red);
        m_out += "\\green";
        number(c.green);
        m_out += "\\blue";
        number(c.blue);
        m_out += ';';
    }
    m_out += "}\n";
    if (!m_lists.empty()) {
        m_out += "{\\*\\listtable";
        for (const auto &[id, levels] : m_lists) {
            m_out += "{\\list\\listtemplateid";
            number(id);
            for (int l = 0; l < 9; ++l) {
                const RtfListStyle style = levels[size_t(l)] == RtfListStyle::None
                                               ? RtfListStyle::Bullet : levels[size_t(l)];
                const int nfc = nfcFor(style);
                m_out += "{\\listlevel\\levelnfc";
                number(nfc);
                m_out += "\\levelnfcn";
                number(nfc);
                m_out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
                if (style == RtfListStyle::Bullet) {
                    m_out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
                } else {
                    m_out += "{\\leveltext\\'02\\'0";
                    number(l);
                    m_out += ".;}{\\levelnumbers\\'01;}";
                }
                m_out += "\\fi-";
                number(twipsPerListLevel);
                m_out += "\\li";
                number(twipsPerListLevel * 2 * (l + 1));
                m_out += '}';
            }
            m_out += "{\\listname ;}\\listid";
            number(id);
            m_out += '}';
        }
        m_out += "}\n{\\*\\listoverridetable";
        for (const auto &entry : m_lists) {
            m_out += "{\\listoverride\\listid";
            number(entry.first);
            m_out += "\\listoverridecount0\\ls";
            number(entry.first);
            m_out += '}';
        }
        m_out += "}\n";
    }
}

void Emitter::charFormat(const RtfCharFormat &f)
{
    m_out += "\\f";
    number(m_fontIndex.value(f.font));
    m_out += "\\fs";
    number(f.halfPoints);
    if (f.bold)
        m_out += "\\b";
    if (f.italic)
        m_out += "\\i";
    if (f.underline)
        m_out += "\\ul";
    if (f.strike)
        m_out += "\\strike";
    if (f.verticalAlignment == RtfVerticalAlignment::Superscript)
        m_out += "\\super";
    else if (f.verticalAlignment == RtfVerticalAlignment::Subscript)
        m_out += "\\sub";
    if (f.color) {
        m_out += "\\cf";
        number(colorIndex(f.color));
    }
    if (f.background) {
        m_out += "\\highlight";
        number(colorIndex(f.background));
    }
}

void Emitter::listText(const RtfParagraph &paragraph)
{
    const RtfParagraphFormat &f = paragraph.format;
    const int level = std::clamp(f.listLevel, 0, 8);
    // Deeper levels restart when a shallower one moves on.
    for (auto it = m_counters.lower_bound({f.listId, level + 1});
         it != m_counters.end() && it->first.first == f.listId;) {
        it = m_counters.erase(it);
    }
    const int n = ++m_counters[{f.listId, level}];
    QString label;
    switch (f.listStyle) {
    case RtfListStyle::Bullet: label = QStringLiteral("\u2022"); break;
    case RtfListStyle::Decimal: label = QString::number(n) + u'.'; break;
    case RtfListStyle::LowerAlpha: label = alpha(n, false) + u'.'; break;
    case RtfListStyle::UpperAlpha: label = alpha(n, true) + u'.'; break;
    case RtfListStyle::LowerRoman: label = roman(n, false) + u'.'; break;
    case RtfListStyle::UpperRoman: label = roman(n, true) + u'.'; break;
    case RtfListStyle::None: return;
    }
    m_out += "{\\listtext\\pard\\plain";
    charFormat(paragraph.runs.isEmpty() ? paragraph.markFormat : paragraph.runs.first().format);
    m_out += ' ';
    text(label);
    m_out += "\\tab}";
}

void Emitter::paragraph(const RtfParagraph &p, bool inTable, bool lastInCell)
{
    const RtfParagraphFormat &f = p.format;
    m_out += "\\pard\\plain";
    if (inTable)
        m_out += "\\intbl";
    switch (f.alignment) {
    case RtfAlignment::Left: break;
    case RtfAlignment::Center: m_out += "\\qc"; break;
    case RtfAlignment::Right: m_out += "\\qr"; break;
    case RtfAlignment::Justify: m_out += "\\qj"; break;
    }
    const std::pair<const char *, int> distances[] = {
        {"\\li", f.leftIndent}, {"\\ri", f.rightIndent}, {"\\fi", f.firstLineIndent},
        {"\\sb", f.spaceBefore}, {"\\sa", f.spaceAfter}};
    for (const auto &[word, value] : distances) {
        if (value != 0) {
            m_out += word;
            number(value);
        }
    }
    if (f.lineSpacing != 0) {
        m_out += "\\sl";
        number(f.lineSpacing);
        m_out += f.lineMultiple ? "\\slmult1" : "\\slmult0";
    }
    tabStops(f.tabStops);
    if (f.listStyle != RtfListStyle::None) {
        m_out += "\\ls";
        number(f.listId);
        m_out += "\\ilvl";
        number(std::clamp(f.listLevel, 0, 8));
    }
    charFormat(p.markFormat);
    m_out += ' ';
    if (f.listStyle != RtfListStyle::None)
        listText(p);
    for (const RtfRun &run : p.runs) {
        // \plain: the run must not inherit the mark's properties.
        m_out += "{\\plain";
        charFormat(run.format);
        if (run.picture) {
            picture(*run.picture);
        } else {
            m_out += ' ';
            text(run.text);
        }
        m_out += '}';
    }
    m_out += lastInCell ? "\\cell\n" : "\\par\n";
}

void Emitter::tabStops(const QList<RtfTabStop> &stops)
{
    for (const RtfTabStop &stop : stops) {
        switch (stop.kind) {
        case RtfTabKind::Left: break;
        case RtfTabKind::Center: m_out += "\\tqc"; break;
        case RtfTabKind::Right: m_out += "\\tqr"; break;
        case RtfTabKind::Decimal: m_out += "\\tqdec"; break;
        }
        switch (stop.leader) {
        case RtfTabLeader::None: break;
        case RtfTabLeader::Dots: m_out += "\\tldot"; break;
        case RtfTabLeader::MiddleDots: m_out += "\\tlmdot"; break;
        case RtfTabLeader::Hyphens: m_out += "\\tlhyph"; break;
        case RtfTabLeader::Underline: m_out += "\\tlul"; break;
        case RtfTabLeader::ThickLine: m_out += "\\tlth"; break;
        case RtfTabLeader::Equals: m_out += "\\tleq"; break;
        }
        m_out += "\\tx";
        number(stop.position);
    }
}

void Emitter::table(const RtfTable &t)
{
    for (const RtfTableRow &row : t.rows) {
        QByteArray definition = "\\trowd\\trgaph108\\trleft0";
        for (const RtfTableCell &cell : row.cells) {
            if (t.borders) {
                definition += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                              "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
            }
            definition += "\\cellx" + QByteArray::number(cell.rightBoundary);
        }
        m_out += definition;
        m_out += '\n';
        for (const RtfTableCell &cell : row.cells) {
            if (cell.paragraphs.isEmpty()) {
                m_out += "\\pard\\plain\\intbl\\cell\n";
                continue;
            }
            for (qsizetype i = 0; i < cell.paragraphs.size(); ++i)
                paragraph(cell.paragraphs[i], true, i + 1 == cell.paragraphs.size());
        }
        m_out += definition;
        m_out += "\\row\n";
    }
}

void Emitter::picture(const RtfPicture &p)
{
    m_out += p.format == RtfPicture::Format::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
    if (p.widthTwips > 0) {
        m_out += "\\picwgoal";
        number(p.widthTwips);
    }
    if (p.heightTwips > 0) {
        m_out += "\\pichgoal";
        number(p.heightTwips);
    }
    m_out += '\n';
    static constexpr char hex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < p.data.size(); ++i) {
        const auto b = static_cast<unsigned char>(p.data[i]);
        m_out += hex[b >> 4];
        m_out += hex[b & 15];
        if (i % 64 == 63)
            m_out += '\n';
    }
    m_out += '}';
}

void Emitter::text(QStringView s, bool fontName)
{
    for (const QChar qc : s) {
        const char16_t c = qc.unicode();
        // In a font name a raw semicolon would end the name, and \tab or \line mean nothing.
        if (fontName && (c == ';' || c == '\t' || c == QChar::LineSeparator)) {
            m_out += "\\u";
            number(c);
            m_out += '?';
        } else if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '{' || c == '}')
                m_out += '\\';
            m_out += char(c);
        } else if (c == '\t') {
            m_out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            m_out += "\\line ";
        } else {
            m_out += "\\u";
            number(int(static_cast<std::int16_t>(c)));
            m_out += '?';
        }
    }
}

} // namespace

QByteArray RtfWriter::write(const RtfDocument &document)
{
    return Emitter().run(document);
}

} // namespace kit
