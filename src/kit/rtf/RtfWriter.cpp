#include "RtfWriter.h"

#include "RtfListNumbering.h"
#include "RtfListTables.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <vector>

namespace kit {

namespace {

constexpr int twipsPerListLevel = 720;
constexpr int listHang = 360;
constexpr int thinLine = 10;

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

quint32 rgb(const RtfColor &c)
{
    return quint32(c.red) << 16 | quint32(c.green) << 8 | c.blue;
}

class Emitter
{
public:
    explicit Emitter(const RtfDocument &document)
        : m_document(document), m_numbering(document.lists) {}

    QByteArray run();

private:
    // What the document's paragraphs use of one list: each level's style and indents.
    struct ListUse
    {
        std::array<RtfListStyle, 9> styles{};
        std::array<std::pair<int, int>, 9> indents{};   // left, first line
    };

    void collect(const RtfParagraph &paragraph);
    void collect(const RtfCharFormat &format);
    void collect(const QString &font);
    int colorIndex(const std::optional<RtfColor> &color) const;
    void header();
    void listTable();
    void listLevel(int listId, int level, const ListUse &use);
    void levelText(const QString &pattern, RtfListStyle style);
    void pageSetup(const RtfPageSetup &page);
    void paragraph(const RtfParagraph &paragraph, int depth, const char *end);
    void table(const RtfTable &table, int depth);
    void rowDefinition(const RtfTable &table, const RtfTableRow &row);
    void cell(const RtfTableCell &cell, int depth);
    void charFormat(const RtfCharFormat &format);
    void listText(const RtfParagraph &paragraph, const QString &label, const QString &font);
    void runs(const QList<RtfRun> &runs);
    void tabStops(const QList<RtfTabStop> &stops);
    void text(QStringView text, bool fontName = false);
    void picture(const RtfPicture &picture);
    void number(int value)
    {
        // Without the temporary QByteArray::number() makes: the writer writes many numbers.
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        m_out.append(digits, end - digits);
    }

    const RtfDocument &m_document;
    RtfListNumbering m_numbering;
    QByteArray m_out;
    qsizetype m_estimate = 0;
    QHash<QString, int> m_fontIndex;
    QList<QString> m_fonts;
    std::vector<RtfColor> m_colors;
    QHash<quint32, int> m_colorIndex;       // 0xRRGGBB -> \cf index
    std::map<int, ListUse> m_lists;         // by list id
};

QByteArray Emitter::run()
{
    m_document.forEachParagraph([this](const RtfParagraph &p) { collect(p); });
    if (m_fonts.isEmpty())
        collect(RtfCharFormat{});
    for (const auto &[id, use] : m_lists) {
        for (int l = 0; l < 9; ++l)
            collect(RtfListNumbering::level(m_document.lists, id, l).font);
    }
    // Text as it is plus some 40 bytes of control words per run: one allocation, mostly.
    m_out.reserve(1024 + m_estimate);
    header();
    for (const RtfBlock &block : m_document.blocks) {
        if (const auto *p = std::get_if<RtfParagraph>(&block))
            paragraph(*p, 0, "\\par\n");
        else
            table(std::get<RtfTable>(block), 1);
    }
    m_out += "}\n";
    return m_out;
}

void Emitter::collect(const QString &font)
{
    if (!m_fontIndex.contains(font)) {
        m_fontIndex.insert(font, int(m_fonts.size()));
        m_fonts.append(font);
    }
}

void Emitter::collect(const RtfCharFormat &format)
{
    collect(format.font);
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
        it->second.styles.fill(RtfListStyle::None);
    const auto level = size_t(std::clamp(f.listLevel, 0, 8));
    if (it->second.styles[level] == RtfListStyle::None) {
        it->second.styles[level] = f.listStyle;
        it->second.indents[level] = {f.leftIndent, f.firstLineIndent};
    }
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
    if (!m_lists.empty())
        listTable();
    if (m_document.page)
        pageSetup(*m_document.page);
}

void Emitter::pageSetup(const RtfPageSetup &page)
{
    const std::pair<const char *, int> document[] = {
        {"\\paperw", page.width}, {"\\paperh", page.height}, {"\\margl", page.marginLeft},
        {"\\margr", page.marginRight}, {"\\margt", page.marginTop},
        {"\\margb", page.marginBottom}};
    for (const auto &[word, value] : document) {
        m_out += word;
        number(value);
    }
    if (page.landscape)
        m_out += "\\landscape";
    // The section's own copy: Word and LibreOffice take the page from the section.
    m_out += "\n\\sectd";
    const std::pair<const char *, int> section[] = {
        {"\\pgwsxn", page.width}, {"\\pghsxn", page.height}, {"\\marglsxn", page.marginLeft},
        {"\\margrsxn", page.marginRight}, {"\\margtsxn", page.marginTop},
        {"\\margbsxn", page.marginBottom}};
    for (const auto &[word, value] : section) {
        m_out += word;
        number(value);
    }
    if (page.landscape)
        m_out += "\\lndscpsxn";
    m_out += '\n';
}

void Emitter::listTable()
{
    m_out += "{\\*\\listtable";
    for (const auto &[id, use] : m_lists) {
        m_out += "{\\list\\listtemplateid";
        number(id);
        for (int l = 0; l < 9; ++l)
            listLevel(id, l, use);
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

void Emitter::listLevel(int listId, int l, const ListUse &use)
{
    const RtfListStyle style = use.styles[size_t(l)] == RtfListStyle::None
                                   ? RtfListStyle::Bullet : use.styles[size_t(l)];
    const RtfListLevel labels = RtfListNumbering::level(m_document.lists, listId, l);
    const int nfc = nfcFor(style);
    m_out += "{\\listlevel\\levelnfc";
    number(nfc);
    m_out += "\\levelnfcn";
    number(nfc);
    m_out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat";
    number(labels.start);
    // \leveltext: its length, then the text with \'00..\'08 for the levels' numbers.
    if (labels.text.isEmpty()) {
        if (style == RtfListStyle::Bullet) {
            m_out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
        } else {
            m_out += "{\\leveltext\\'02\\'0";
            number(l);
            m_out += ".;}{\\levelnumbers\\'01;}";
        }
    } else {
        levelText(labels.text, style);
    }
    if (!labels.font.isEmpty()) {
        m_out += "\\f";
        number(m_fontIndex.value(labels.font));
    }
    const auto [left, first] = use.styles[size_t(l)] == RtfListStyle::None
                                   ? std::pair(twipsPerListLevel * (l + 1), -listHang)
                                   : use.indents[size_t(l)];
    m_out += "\\fi";
    number(first);
    m_out += "\\li";
    number(left);
    // The tab after the label stops at the text, ahead of the paragraph's own tab stops.
    m_out += "\\jclisttab\\tx";
    number(left);
    m_out += '}';
}

void Emitter::levelText(const QString &pattern, RtfListStyle style)
{
    static constexpr char hex[] = "0123456789abcdef";
    const auto byte = [&](int value) {
        m_out += "\\'";
        m_out += hex[(value >> 4) & 15];
        m_out += hex[value & 15];
    };
    QString plain;
    QByteArray numbers;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (style != RtfListStyle::Bullet && c == u'%' && i + 1 < pattern.size()) {
            const QChar n = pattern.at(i + 1);
            if (n >= u'1' && n <= u'9') {
                plain += QChar(char16_t(n.unicode() - u'1'));
                numbers += char(plain.size());
                ++i;
                continue;
            }
            if (n == u'%')
                ++i;
        }
        plain += c;
    }
    plain.truncate(RtfListTables::maxLabelLength);
    m_out += "{\\leveltext";
    byte(int(plain.size()));
    for (const QChar c : plain) {
        if (c.unicode() < 9)
            byte(c.unicode());
        else
            text(QStringView(&c, 1), true);
    }
    m_out += ";}{\\levelnumbers";
    for (const char position : numbers)
        byte(static_cast<unsigned char>(position));
    m_out += ";}";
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
    if (f.smallCaps)
        m_out += "\\scaps";
    if (f.allCaps)
        m_out += "\\caps";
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

void Emitter::listText(const RtfParagraph &paragraph, const QString &label, const QString &font)
{
    RtfCharFormat format = paragraph.runs.isEmpty() ? paragraph.markFormat
                                                    : paragraph.runs.first().format;
    if (!font.isEmpty())
        format.font = font;
    m_out += "{\\listtext\\pard\\plain";
    charFormat(format);
    m_out += ' ';
    text(label);
    m_out += "\\tab}";
}

void Emitter::paragraph(const RtfParagraph &p, int depth, const char *end)
{
    const RtfParagraphFormat &f = p.format;
    const bool listed = f.listStyle != RtfListStyle::None;
    m_out += "\\pard\\plain";
    if (depth > 0)
        m_out += "\\intbl";
    if (depth > 1) {
        m_out += "\\itap";
        number(depth);
    }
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
        // A list paragraph without its own indents would take those of its list's level.
        if (value != 0 || (listed && word[1] != 's' && word[1] != 'r')) {
            m_out += word;
            number(value);
        }
    }
    if (f.lineSpacing != 0) {
        m_out += "\\sl";
        number(f.lineSpacing);
        m_out += f.lineMultiple ? "\\slmult1" : "\\slmult0";
    }
    if (f.pageBreakBefore)
        m_out += "\\pagebb";
    tabStops(f.tabStops);
    if (listed) {
        m_out += "\\ls";
        number(f.listId);
        m_out += "\\ilvl";
        number(std::clamp(f.listLevel, 0, 8));
    }
    charFormat(p.markFormat);
    m_out += ' ';
    QString labelFont;
    const QString label = m_numbering.next(f, &labelFont);
    if (listed)
        listText(p, label, labelFont);
    runs(p.runs);
    m_out += end;
}

void Emitter::runs(const QList<RtfRun> &runs)
{
    for (qsizetype i = 0; i < runs.size();) {
        // Runs under one link share one HYPERLINK field.
        const QString &link = runs[i].format.link;
        qsizetype end = i + 1;
        while (!link.isEmpty() && end < runs.size() && runs[end].format.link == link)
            ++end;
        if (!link.isEmpty()) {
            QString instruction = link;
            instruction.replace(u'\\', QStringLiteral("\\\\"));
            instruction.replace(u'"', QStringLiteral("\\\""));
            m_out += "{\\field{\\*\\fldinst HYPERLINK \"";
            text(instruction);
            m_out += "\"}{\\fldrslt ";
        }
        for (; i < end; ++i) {
            const RtfRun &run = runs[i];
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
        if (!link.isEmpty())
            m_out += "}}";
    }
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

void Emitter::rowDefinition(const RtfTable &t, const RtfTableRow &row)
{
    m_out += "\\trowd\\trgaph108\\trleft";
    number(t.left);
    for (const RtfTableCell &cell : row.cells) {
        if (cell.verticalMerge == RtfVerticalMerge::First)
            m_out += "\\clvmgf";
        else if (cell.verticalMerge == RtfVerticalMerge::Continue)
            m_out += "\\clvmrg";
        const RtfCellBorders borders = t.borders ? RtfCellBorders{thinLine, thinLine, thinLine,
                                                                  thinLine}
                                                 : cell.borders;
        const std::pair<const char *, int> sides[] = {
            {"\\clbrdrt\\brdrs\\brdrw", borders.top}, {"\\clbrdrl\\brdrs\\brdrw", borders.left},
            {"\\clbrdrb\\brdrs\\brdrw", borders.bottom},
            {"\\clbrdrr\\brdrs\\brdrw", borders.right}};
        for (const auto &[word, width] : sides) {
            if (width > 0) {
                m_out += word;
                number(width);
            }
        }
        m_out += "\\cellx";
        number(cell.rightBoundary);
    }
}

void Emitter::table(const RtfTable &t, int depth)
{
    for (const RtfTableRow &row : t.rows) {
        if (depth == 1) {
            rowDefinition(t, row);
            m_out += '\n';
        }
        for (const RtfTableCell &c : row.cells)
            cell(c, depth);
        if (depth == 1) {
            rowDefinition(t, row);
            m_out += "\\row\n";
        } else {
            // A nested row's definition comes after its cells.
            m_out += "\\pard\\plain\\intbl\\itap";
            number(depth);
            m_out += "{\\*\\nesttableprops";
            rowDefinition(t, row);
            m_out += "\\nestrow}{\\nonesttables\\par}\n";
        }
    }
}

void Emitter::cell(const RtfTableCell &c, int depth)
{
    const char *end = depth == 1 ? "\\cell\n" : "\\nestcell\n";
    auto nested = c.tables.begin();
    for (qsizetype i = 0; i < c.paragraphs.size(); ++i) {
        for (; nested != c.tables.end() && nested->position <= i; ++nested)
            table(nested->table, depth + 1);
        paragraph(c.paragraphs[i], depth, i + 1 == c.paragraphs.size() ? end : "\\par\n");
    }
    const bool tablesLeft = nested != c.tables.end();
    for (; nested != c.tables.end(); ++nested)
        table(nested->table, depth + 1);
    if (c.paragraphs.isEmpty() || tablesLeft) {
        // A cell ends with a paragraph mark of its own.
        m_out += "\\pard\\plain\\intbl";
        if (depth > 1) {
            m_out += "\\itap";
            number(depth);
        }
        m_out += end;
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
    return Emitter(document).run();
}

} // namespace kit
