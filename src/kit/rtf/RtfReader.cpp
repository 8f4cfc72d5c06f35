#include "RtfReader.h"

#include "RtfCodePage.h"
#include "RtfDocumentAssembler.h"
#include "RtfKeyword.h"
#include "RtfLexer.h"
#include "RtfListTables.h"
#include "RtfPictureReader.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace kit {

namespace {

enum class Destination : std::uint8_t {
    Body, FontTable, ColorTable, ListTable, ListOverrideTable, Picture, Pn
};

// Character properties as the file states them, with table indexes not yet resolved.
struct CharState
{
    int font = -1;          // -1: the \deff font
    int halfPoints = 24;
    int color = 0;
    int background = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;    // \v: not shown, so not read
    RtfVerticalAlignment verticalAlignment = RtfVerticalAlignment::Normal;

    bool operator==(const CharState &) const = default;
};

struct GroupState
{
    Destination destination = Destination::Body;
    CharState chars;
    RtfParagraphFormat paragraph;
    bool inTable = false;
    int listOverride = 0;                   // \ls; 0 for none
    RtfListStyle pnStyle = RtfListStyle::None;   // old-style \pn numbering
    int unicodeSkip = 1;                    // \uc
    RtfTabStop nextTab;                     // kind and leader given before its \tx
};

struct FontEntry
{
    QString name;
    int codePage = 0;   // 0: the document's
};

bool isPadding(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == '\0' || c == ' ' || c == '\t'; });
}

int clampTwips(int value)
{
    // Keeps later arithmetic (sums of indents, cell boundaries) far from overflow.
    return std::clamp(value, -31680 * 10, 31680 * 10);
}

class Parser
{
public:
    explicit Parser(QByteArrayView input) : m_lexer(input), m_input(input) {}

    RtfReadResult run();

private:
    void groupStart();
    void groupEnd();
    void controlWord(const RtfToken &token);
    void controlSymbol(unsigned char symbol);
    void text(QByteArrayView bytes);
    void hexByte(unsigned char byte);
    void binary(QByteArrayView bytes);
    void skipDestination();

    void appendChar(char16_t c);
    void appendByte(unsigned char byte);
    void flushText();
    void endParagraph(bool forceTable);
    void endCell();
    void endRow();
    void finishPicture();
    void commitFont();
    void commitColor();
    void tabStop(GroupState &s, int position);

    const RtfCodePage &codePage();
    RtfCharFormat resolve(const CharState &chars) const;
    RtfParagraphFormat paragraphFormat();
    std::optional<RtfColor> color(int index) const;

    GroupState &state() { return m_stack.back(); }

    RtfLexer m_lexer;
    QByteArrayView m_input;
    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0;        // groups opened beyond maxDepth, not pushed
    bool m_damaged = false;
    bool m_starPending = false;
    bool m_closed = false;          // the outermost group has ended
    int m_skip = 0;                 // fallback characters still to skip after \u
    unsigned char m_pendingLead = 0;

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_fontIndex = 0;
    size_t m_fontTableDepth = 0;
    FontEntry m_font;
    int m_cachedFont = -2;
    const RtfCodePage *m_cachedPage = nullptr;

    std::vector<std::optional<RtfColor>> m_colors;
    RtfColor m_color;
    bool m_colorSet = false;

    RtfListTables m_listTables{RtfReader::maxTableEntries};

    RtfPictureReader m_picture;

    RtfDocumentAssembler m_assembler{RtfReader::maxParagraphs};
    QString m_text;
    CharState m_textChars;
    std::vector<int> m_cellBoundaries;
};

RtfReadResult Parser::run()
{
    const QByteArrayView trimmed = m_input.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (!trimmed.startsWith("{\\rtf"))
        m_damaged = true;
    m_stack.reserve(64);
    m_stack.emplace_back();
    RtfToken token;
    bool started = false;
    while (!m_assembler.full()) {
        m_lexer.next(token);
        if (token.kind == RtfToken::Kind::End)
            break;
        if (m_closed) {
            // After the last brace only padding may follow.
            if (token.kind != RtfToken::Kind::Text || !isPadding(token.data))
                m_damaged = true;
            continue;
        }
        if (m_skip > 0) {
            switch (token.kind) {
            case RtfToken::Kind::Text: {
                const qsizetype n = std::min<qsizetype>(m_skip, token.data.size());
                m_skip -= int(n);
                token.data = token.data.sliced(n);
                if (token.data.isEmpty())
                    continue;
                break;
            }
            case RtfToken::Kind::GroupStart:
            case RtfToken::Kind::GroupEnd:
                m_skip = 0;
                break;
            default:
                --m_skip;
                continue;
            }
        }
        switch (token.kind) {
        case RtfToken::Kind::GroupStart:
            if (started)
                groupStart();
            started = true;
            break;
        case RtfToken::Kind::GroupEnd:
            groupEnd();
            break;
        case RtfToken::Kind::ControlWord:
            controlWord(token);
            break;
        case RtfToken::Kind::ControlSymbol:
            controlSymbol(token.byte);
            break;
        case RtfToken::Kind::Text:
            text(token.data);
            break;
        case RtfToken::Kind::HexByte:
            hexByte(token.byte);
            break;
        case RtfToken::Kind::Binary:
            binary(token.data);
            break;
        case RtfToken::Kind::End:
            break;
        }
    }
    if (!m_closed)
        m_damaged = true;
    flushText();
    m_stack.resize(1);
    RtfDocument document = m_assembler.finish(paragraphFormat(), resolve(state().chars));
    return {std::move(document), m_damaged || m_lexer.damaged() || m_assembler.damaged()};
}

void Parser::groupStart()
{
    m_starPending = false;
    if (m_stack.size() >= size_t(RtfReader::maxDepth)) {
        ++m_overflowDepth;
        m_damaged = true;
        return;
    }
    m_stack.push_back(m_stack.back());
}

void Parser::groupEnd()
{
    m_starPending = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() == 1) {
        m_closed = true;
        return;
    }
    // A font entry ends with its own group or the table's, not with one inside it ({\*\falt}).
    if (m_stack.back().destination == Destination::FontTable
        && m_stack.size() <= m_fontTableDepth + 1 && (!m_font.name.isEmpty() || m_font.codePage)) {
        commitFont();
    }
    const GroupState closing = m_stack.back();
    m_stack.pop_back();
    GroupState &outer = state();
    if (closing.destination == outer.destination)
        return;
    switch (closing.destination) {
    case Destination::Picture:
        finishPicture();
        break;
    case Destination::Pn:
        if (outer.destination == Destination::Body)
            outer.pnStyle = closing.pnStyle;
        break;
    default:
        break;
    }
}

void Parser::skipDestination()
{
    // The group was pushed by its brace; drop it whole without tokenising it into states.
    m_starPending = false;
    if (m_lexer.skipGroup())
        groupEnd();
}

void Parser::controlWord(const RtfToken &token)
{
    using K = RtfKeyword;
    const K keyword = rtfKeyword(token.word);
    const bool star = m_starPending;
    m_starPending = false;
    GroupState &s = state();
    const int p = token.parameter;
    const bool on = !token.hasParameter || p != 0;

    if (star) {
        switch (keyword) {
        case K::Listtable: case K::Listoverridetable: case K::Shppict: case K::Fldinst:
        case K::Pn: case K::Listtext: case K::Pntext:
            break;
        default:
            skipDestination();
            return;
        }
    }

    switch (keyword) {
    case K::Unknown:
        return;
    case K::SkipDestination:
    case K::Fldinst:
    case K::Nonshppict:
    case K::Listtext:
    case K::Pntext:
        skipDestination();
        return;
    case K::Rtf:
        return;
    case K::Ansicpg:
        m_ansiCodePage = p;
        m_cachedFont = -2;
        return;
    case K::Deff:
        m_defaultFont = p;
        m_cachedFont = -2;
        return;
    case K::Fonttbl:
        s.destination = Destination::FontTable;
        m_fontTableDepth = m_stack.size();
        m_font = FontEntry{};
        return;
    case K::Colortbl:
        s.destination = Destination::ColorTable;
        m_colorSet = false;
        return;
    case K::Listtable:
        s.destination = Destination::ListTable;
        return;
    case K::Listoverridetable:
        s.destination = Destination::ListOverrideTable;
        return;
    case K::Pict:
        s.destination = Destination::Picture;
        m_picture.begin();
        return;
    case K::Pn:
        s.destination = Destination::Pn;
        s.pnStyle = RtfListStyle::Decimal;
        return;
    default:
        break;
    }

    switch (s.destination) {
    case Destination::FontTable:
        if (keyword == K::F) {
            if (!m_font.name.isEmpty() || m_font.codePage)
                commitFont();
            m_fontIndex = p;
            m_font = FontEntry{};
        } else if (keyword == K::Fcharset) {
            m_font.codePage = RtfCodePage::forCharset(p);
        } else if (keyword == K::Cpg) {
            m_font.codePage = p;
        } else if (keyword == K::U) {
            appendChar(char16_t(p));
            m_skip = s.unicodeSkip;
        }
        return;
    case Destination::ColorTable:
        if (keyword == K::Red || keyword == K::Green || keyword == K::Blue) {
            const auto v = std::uint8_t(std::clamp(p, 0, 255));
            (keyword == K::Red ? m_color.red : keyword == K::Green ? m_color.green
                                                                 : m_color.blue) = v;
            m_colorSet = true;
        }
        return;
    case Destination::ListTable:
        m_listTables.listTableWord(keyword, p);
        return;
    case Destination::ListOverrideTable:
        m_listTables.overrideTableWord(keyword, p);
        return;
    case Destination::Picture:
        m_picture.word(keyword, p);
        return;
    case Destination::Pn:
        switch (keyword) {
        case K::Pnlvlblt: s.pnStyle = RtfListStyle::Bullet; return;
        case K::Pndec: s.pnStyle = RtfListStyle::Decimal; return;
        case K::Pnucltr: s.pnStyle = RtfListStyle::UpperAlpha; return;
        case K::Pnlcltr: s.pnStyle = RtfListStyle::LowerAlpha; return;
        case K::Pnucrm: s.pnStyle = RtfListStyle::UpperRoman; return;
        case K::Pnlcrm: s.pnStyle = RtfListStyle::LowerRoman; return;
        default: return;
        }
    case Destination::Body:
        break;
    }

    CharState &c = s.chars;
    RtfParagraphFormat &pf = s.paragraph;
    switch (keyword) {
    case K::Plain: c = CharState{}; break;
    case K::F: c.font = p; break;
    case K::Fs: c.halfPoints = std::clamp(token.hasParameter ? p : 24, 2, 3276); break;
    case K::B: c.bold = on; break;
    case K::I: c.italic = on; break;
    case K::Ul: c.underline = on; break;
    case K::Ulnone: c.underline = false; break;
    case K::Strike: c.strike = on; break;
    case K::Hidden: c.hidden = on; break;
    case K::Cf: c.color = p; break;
    case K::Highlight: case K::Cb: c.background = p; break;
    case K::Super: c.verticalAlignment = RtfVerticalAlignment::Superscript; break;
    case K::Sub: c.verticalAlignment = RtfVerticalAlignment::Subscript; break;
    case K::Nosupersub: c.verticalAlignment = RtfVerticalAlignment::Normal; break;
    case K::Up:
        c.verticalAlignment = token.hasParameter && p == 0 ? RtfVerticalAlignment::Normal
                                                           : RtfVerticalAlignment::Superscript;
        break;
    case K::Dn:
        c.verticalAlignment = token.hasParameter && p == 0 ? RtfVerticalAlignment::Normal
                                                           : RtfVerticalAlignment::Subscript;
        break;
    case K::Uc: s.unicodeSkip = std::clamp(p, 0, 16); break;
    case K::U:
        appendChar(char16_t(p));
        m_skip = s.unicodeSkip;
        break;
    case K::Pard:
        pf = RtfParagraphFormat{};
        s.inTable = false;
        s.listOverride = 0;
        s.pnStyle = RtfListStyle::None;
        s.nextTab = RtfTabStop{};
        break;
    case K::Par: case K::Sect: endParagraph(false); break;
    case K::Line: appendChar(QChar::LineSeparator); break;
    case K::Tab: appendChar(u'\t'); break;
    case K::Ql: pf.alignment = RtfAlignment::Left; break;
    case K::Qc: pf.alignment = RtfAlignment::Center; break;
    case K::Qr: pf.alignment = RtfAlignment::Right; break;
    case K::Qj: pf.alignment = RtfAlignment::Justify; break;
    case K::Li: pf.leftIndent = clampTwips(p); break;
    case K::Ri: pf.rightIndent = clampTwips(p); break;
    case K::Fi: pf.firstLineIndent = clampTwips(p); break;
    case K::Sb: pf.spaceBefore = clampTwips(p); break;
    case K::Sa: pf.spaceAfter = clampTwips(p); break;
    case K::Sl: pf.lineSpacing = clampTwips(p); break;
    case K::Slmult: pf.lineMultiple = on; break;
    case K::Tqr: s.nextTab.kind = RtfTabKind::Right; break;
    case K::Tqc: s.nextTab.kind = RtfTabKind::Center; break;
    case K::Tqdec: s.nextTab.kind = RtfTabKind::Decimal; break;
    case K::Tldot: s.nextTab.leader = RtfTabLeader::Dots; break;
    case K::Tlmdot: s.nextTab.leader = RtfTabLeader::MiddleDots; break;
    case K::Tlhyph: s.nextTab.leader = RtfTabLeader::Hyphens; break;
    case K::Tlul: s.nextTab.leader = RtfTabLeader::Underline; break;
    case K::Tlth: s.nextTab.leader = RtfTabLeader::ThickLine; break;
    case K::Tleq: s.nextTab.leader = RtfTabLeader::Equals; break;
    case K::Tx: tabStop(s, p); break;
    case K::Tb: s.nextTab = RtfTabStop{}; break;   // bar tabs draw a line; not kept
    case K::Emdash: appendChar(0x2014); break;
    case K::Endash: appendChar(0x2013); break;
    case K::Emspace: appendChar(0x2003); break;
    case K::Enspace: appendChar(0x2002); break;
    case K::Qmspace: appendChar(0x2005); break;
    case K::Bullet: appendChar(0x2022); break;
    case K::Lquote: appendChar(0x2018); break;
    case K::Rquote: appendChar(0x2019); break;
    case K::Ldblquote: appendChar(0x201C); break;
    case K::Rdblquote: appendChar(0x201D); break;
    case K::Trowd: m_cellBoundaries.clear(); break;
    case K::Cellx:
        if (m_cellBoundaries.size() < 64)
            m_cellBoundaries.push_back(std::clamp(p, 0, RtfDocumentAssembler::maxBoundary));
        break;
    case K::Intbl: s.inTable = true; break;
    case K::Cell: endCell(); break;
    case K::Row: endRow(); break;
    case K::Nestcell: appendChar(u' '); break;
    case K::Ls: s.listOverride = p; break;
    case K::Ilvl: pf.listLevel = std::clamp(p, 0, 8); break;
    default: break;
    }
}

void Parser::controlSymbol(unsigned char symbol)
{
    switch (symbol) {
    case '*':
        m_starPending = true;
        return;
    case '\\': case '{': case '}':
        text(QByteArrayView(reinterpret_cast<const char *>(&symbol), 1));
        break;
    case '~':
        appendChar(0x00A0);
        break;
    case '_':
        appendChar(0x2011);
        break;
    case '\r': case '\n':
        if (state().destination == Destination::Body)
            endParagraph(false);
        break;
    default:
        break;
    }
    m_starPending = false;
}

void Parser::text(QByteArrayView bytes)
{
    GroupState &s = state();
    switch (s.destination) {
    case Destination::Body: {
        // Printable ASCII, nearly all of a text, goes in as one piece.
        qsizetype i = 0;
        const qsizetype n = bytes.size();
        while (i < n) {
            qsizetype j = i;
            if (!m_pendingLead) {
                while (j < n && bytes[j] >= 0x20 && bytes[j] < 0x7f)
                    ++j;
            }
            if (j > i && s.chars.hidden) {
                i = j;
                continue;
            }
            if (j > i) {
                if (!m_text.isEmpty() && !(m_textChars == s.chars))
                    flushText();
                if (m_text.isEmpty())
                    m_textChars = s.chars;
                m_text.append(QLatin1StringView(bytes.data() + i, j - i));
                i = j;
                continue;
            }
            appendByte(static_cast<unsigned char>(bytes[i++]));
        }
        return;
    }
    case Destination::FontTable:
        for (const char b : bytes) {
            if (b == ';')
                commitFont();
            else
                appendByte(static_cast<unsigned char>(b));
        }
        return;
    case Destination::ColorTable:
        for (const char b : bytes)
            if (b == ';')
                commitColor();
        return;
    case Destination::Picture:
        m_picture.hexText(bytes);
        return;
    default:
        return;
    }
}

void Parser::hexByte(unsigned char byte)
{
    const Destination d = state().destination;
    if (d == Destination::Body || d == Destination::FontTable)
        appendByte(byte);
}

void Parser::binary(QByteArrayView bytes)
{
    if (state().destination == Destination::Picture)
        m_picture.binary(bytes);
}

const RtfCodePage &Parser::codePage()
{
    const GroupState &s = state();
    const int font = s.destination == Destination::FontTable ? -3 : s.chars.font;
    if (font != m_cachedFont || !m_cachedPage) {
        int cp = 0;
        if (font == -3) {
            cp = m_font.codePage;
        } else {
            const auto it = m_fonts.constFind(font < 0 ? m_defaultFont : font);
            if (it != m_fonts.constEnd())
                cp = it->codePage;
        }
        m_cachedPage = &RtfCodePage::get(cp ? cp : m_ansiCodePage ? m_ansiCodePage : 1252);
        m_cachedFont = font == -3 ? -2 : font;
    }
    return *m_cachedPage;
}

void Parser::appendByte(unsigned char byte)
{
    if (byte < 0x80 && !m_pendingLead) {
        if (byte >= 0x20 || byte == '\t')
            appendChar(byte == '\t' ? u'\t' : char16_t(byte));
        return;
    }
    const RtfCodePage &page = codePage();
    if (m_pendingLead) {
        const unsigned char lead = m_pendingLead;
        m_pendingLead = 0;
        appendChar(page.decode(lead, byte));
        return;
    }
    if (page.isLeadByte(byte)) {
        m_pendingLead = byte;
        return;
    }
    appendChar(page.decode(byte));
}

void Parser::appendChar(char16_t c)
{
    GroupState &s = state();
    if (s.destination == Destination::FontTable) {
        if (m_font.name.size() < 256)
            m_font.name += QChar(c);
        return;
    }
    if (s.destination != Destination::Body || s.chars.hidden)
        return;
    if (!m_text.isEmpty() && !(m_textChars == s.chars))
        flushText();
    if (m_text.isEmpty())
        m_textChars = s.chars;
    m_text += QChar(c);
}

void Parser::flushText()
{
    m_pendingLead = 0;
    if (m_text.isEmpty())
        return;
    m_assembler.appendText(m_text, resolve(m_textChars));
    m_text.clear();
}

std::optional<RtfColor> Parser::color(int index) const
{
    if (index <= 0 || size_t(index) >= m_colors.size())
        return std::nullopt;
    return m_colors[size_t(index)];
}

RtfCharFormat Parser::resolve(const CharState &chars) const
{
    RtfCharFormat f;
    const auto it = m_fonts.constFind(chars.font < 0 ? m_defaultFont : chars.font);
    if (it != m_fonts.constEnd())
        f.font = it->name;
    else if (const auto def = m_fonts.constFind(m_defaultFont); def != m_fonts.constEnd())
        f.font = def->name;
    f.halfPoints = chars.halfPoints;
    f.bold = chars.bold;
    f.italic = chars.italic;
    f.underline = chars.underline;
    f.strike = chars.strike;
    f.verticalAlignment = chars.verticalAlignment;
    f.color = color(chars.color);
    f.background = color(chars.background);
    return f;
}

RtfParagraphFormat Parser::paragraphFormat()
{
    const GroupState &s = state();
    RtfParagraphFormat f = s.paragraph;
    if (s.listOverride > 0) {
        f.listStyle = m_listTables.style(s.listOverride, f.listLevel);
        if (f.listStyle != RtfListStyle::None)
            f.listId = m_listTables.ordinal(s.listOverride, f.listLevel, f.listStyle);
    } else if (s.pnStyle != RtfListStyle::None) {
        f.listStyle = s.pnStyle;
        f.listId = m_listTables.ordinal(-1, f.listLevel, s.pnStyle);
    } else {
        f.listLevel = 0;
    }
    if (f.listId == 0)
        f.listStyle = RtfListStyle::None;
    if (f.listStyle == RtfListStyle::None)
        f.listLevel = 0;
    if (f.lineSpacing == 0)
        f.lineMultiple = false;
    return f;
}

void Parser::endParagraph(bool forceTable)
{
    if (state().destination != Destination::Body)
        return;
    flushText();
    m_assembler.endParagraph(paragraphFormat(), resolve(state().chars),
                             forceTable || state().inTable);
}

void Parser::endCell()
{
    if (state().destination != Destination::Body)
        return;
    flushText();
    m_assembler.endCell(paragraphFormat(), resolve(state().chars));
}

void Parser::endRow()
{
    if (state().destination != Destination::Body)
        return;
    flushText();
    if (m_assembler.hasOpenParagraph() || m_assembler.hasOpenCell())
        endCell();
    m_assembler.endRow(m_cellBoundaries);
}

void Parser::finishPicture()
{
    std::optional<RtfPicture> picture = m_picture.finish();
    if (!picture || state().destination != Destination::Body)
        return;
    flushText();
    m_assembler.appendPicture(std::move(*picture), resolve(state().chars));
}

void Parser::commitFont()
{
    if (m_fonts.size() < RtfReader::maxTableEntries || m_fonts.contains(m_fontIndex))
        m_fonts.insert(m_fontIndex, m_font);
    else
        m_damaged = true;
    m_font = FontEntry{};
    m_cachedFont = -2;
}

void Parser::commitColor()
{
    if (m_colors.size() < size_t(RtfReader::maxTableEntries))
        m_colors.push_back(m_colorSet ? std::optional<RtfColor>(m_color) : std::nullopt);
    m_color = RtfColor{};
    m_colorSet = false;
}

void Parser::tabStop(GroupState &s, int position)
{
    RtfTabStop stop = s.nextTab;
    s.nextTab = RtfTabStop{};
    if (s.paragraph.tabStops.size() >= RtfReader::maxTabStops) {
        m_damaged = true;
        return;
    }
    stop.position = std::clamp(position, 0, RtfDocumentAssembler::maxBoundary);
    s.paragraph.setTabStop(stop);
}

} // namespace

RtfReadResult RtfReader::read(QByteArrayView rtf)
{
    return Parser(rtf).run();
}

} // namespace kit
