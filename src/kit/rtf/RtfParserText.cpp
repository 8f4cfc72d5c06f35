// The parser's text side: characters and bytes into runs, formats resolved through the font,
// colour and list tables, paragraphs, cells and rows handed to the assembler.

#include "RtfParser.h"

#include "RtfCodePage.h"
#include "RtfPlainText.h"

#include <algorithm>

namespace kit {

namespace {

constexpr int maxDestinationText = 4096;

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QString escapedLabel(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'%', QStringLiteral("%%"));
    return escaped;
}

} // namespace

void RtfParser::text(QByteArrayView bytes)
{
    GroupState &s = state();
    // Raw bytes follow the code page, unless they are UTF-8 that the code page would garble.
    if (s.destination != Destination::Body && s.destination != Destination::Picture
        && s.destination != Destination::ColorTable && !m_pendingLead && !isAscii(bytes)
        && isUtf8Text(bytes)) {
        utf8Text(bytes);
        return;
    }
    switch (s.destination) {
    case Destination::Body: {
        // Printable ASCII, nearly all of a text, goes in as one piece.
        qsizetype i = 0;
        const qsizetype n = bytes.size();
        bool checked = false;   // whether the bytes beyond ASCII are UTF-8
        while (i < n) {
            qsizetype j = i;
            if (!m_pendingLead) {
                while (j < n && bytes[j] >= 0x20 && bytes[j] < 0x7f)
                    ++j;
            }
            if (j == i && !checked && !m_pendingLead
                && static_cast<unsigned char>(bytes[i]) >= 0x80) {
                checked = true;
                if (isUtf8Text(bytes.sliced(i))) {
                    utf8Text(bytes.sliced(i));
                    return;
                }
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
    case Destination::LevelText:
    case Destination::PnText:
    case Destination::FieldInstruction:
        for (const char b : bytes)
            appendByte(static_cast<unsigned char>(b));
        return;
    default:
        return;
    }
}

void RtfParser::utf8Text(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    for (const QChar c : text) {
        if (c == u';' && state().destination == Destination::FontTable)
            commitFont();
        else if (c.unicode() >= 0x20 || c == u'\t')
            appendChar(c.unicode());
    }
}

void RtfParser::hexByte(unsigned char byte)
{
    switch (state().destination) {
    case Destination::Body:
    case Destination::FontTable:
    case Destination::LevelText:
    case Destination::PnText:
    case Destination::FieldInstruction:
        appendByte(byte);
        break;
    default:
        break;
    }
}

void RtfParser::binary(QByteArrayView bytes)
{
    if (state().destination == Destination::Picture && m_assembler.charge(bytes.size()))
        m_picture.binary(bytes);
}

const RtfCodePage &RtfParser::codePage()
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

void RtfParser::unicode(int value)
{
    // \u takes a signed 16-bit number; anything else is damage, and U+0000 is no character.
    if (value == 0) {
        m_damaged = true;
    } else if (value < -32768 || value > 65535) {
        m_damaged = true;
        appendChar(QChar::ReplacementCharacter);
    } else {
        appendChar(char16_t(value));
    }
    m_skip = state().unicodeSkip;
}

void RtfParser::appendByte(unsigned char byte)
{
    const Destination d = state().destination;
    if (byte < 0x20 && (d == Destination::LevelText)) {
        // The length and the level numbers of a list label.
        appendChar(byte);
        return;
    }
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

void RtfParser::appendChar(char16_t c)
{
    GroupState &s = state();
    switch (s.destination) {
    case Destination::Body:
        break;
    case Destination::FontTable:
        if (m_font.name.size() < 256)
            m_font.name += QChar(c);
        return;
    case Destination::LevelText:
    case Destination::PnText:
    case Destination::FieldInstruction:
        if (m_destinationText.size() < maxDestinationText)
            m_destinationText += QChar(c);
        return;
    default:
        return;
    }
    if (s.chars.hidden)
        return;
    if (!m_text.isEmpty() && !(m_textChars == s.chars))
        flushText();
    if (m_text.isEmpty())
        m_textChars = s.chars;
    m_text += QChar(c);
}

void RtfParser::flushText()
{
    m_pendingLead = 0;
    if (m_text.isEmpty())
        return;
    m_assembler.appendText(m_text, resolve(m_textChars));
    m_text.resize(0);   // keeps its room for the next run
}

std::optional<RtfColor> RtfParser::color(int index) const
{
    if (index <= 0 || size_t(index) >= m_colors.size())
        return std::nullopt;
    return m_colors[size_t(index)];
}

QString RtfParser::fontName(int index) const
{
    const auto it = m_fonts.constFind(index < 0 ? m_defaultFont : index);
    if (it != m_fonts.constEnd())
        return it->name;
    const auto def = m_fonts.constFind(m_defaultFont);
    return def != m_fonts.constEnd() ? def->name : QString();
}

RtfCharFormat RtfParser::resolve(const CharState &chars) const
{
    RtfCharFormat f;
    f.font = fontName(chars.font);
    f.halfPoints = chars.halfPoints;
    f.bold = chars.bold;
    f.italic = chars.italic;
    f.underline = chars.underline;
    f.strike = chars.strike;
    f.smallCaps = chars.smallCaps;
    f.allCaps = chars.allCaps;
    f.verticalAlignment = chars.verticalAlignment;
    f.color = color(chars.color);
    f.background = color(chars.background);
    if (chars.link > 0)
        f.link = m_links[size_t(chars.link - 1)];
    return f;
}

RtfCharFormat RtfParser::markFormat() const
{
    // A paragraph mark is no part of a link: RTF has no way to say it is.
    RtfCharFormat mark = resolve(m_stack.back().chars);
    mark.link.clear();
    return mark;
}

RtfParagraphFormat RtfParser::paragraphFormat()
{
    const GroupState &s = state();
    RtfParagraphFormat f = s.paragraph;
    bool added = false;
    if (s.listOverride > 0) {
        f.listStyle = m_listTables.style(s.listOverride, f.listLevel);
        if (f.listStyle != RtfListStyle::None) {
            f.listId = m_listTables.ordinal(s.listOverride, f.listLevel, f.listStyle, &added);
            if (added)
                m_listTables.setLabels(f.listId, m_listTables.list(s.listOverride));
        }
    } else if (s.pn > 0) {
        const Pn &pn = m_pn[size_t(s.pn)];
        f.listStyle = pn.style;
        f.listId = m_listTables.ordinal(-s.pn, f.listLevel, pn.style, &added);
        if (added) {
            const QString text = pn.style == RtfListStyle::Bullet
                                     ? (pn.before.isEmpty() ? QStringLiteral("\u2022")
                                                            : pn.before)
                                     : escapedLabel(pn.before) + u'%'
                                           + QString::number(f.listLevel + 1)
                                           + escapedLabel(pn.after);
            RtfList labels;
            const QString font = pn.font >= 0 ? fontName(pn.font) : QString();
            labels.levels[size_t(f.listLevel)] =
                RtfListTables::level(pn.style, f.listLevel, pn.start, text, font);
            m_listTables.setLabels(f.listId, labels);
        }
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

int RtfParser::depth() const
{
    const GroupState &s = m_stack.back();
    return s.nesting > 0 ? s.nesting : s.inTable ? 1 : 0;
}

void RtfParser::endParagraph()
{
    if (state().destination != Destination::Body)
        return;
    flushText();
    const int d = depth();
    RtfParagraphFormat format = paragraphFormat();
    if (d == 0 && m_pageBreak) {
        format.pageBreakBefore = true;
        m_pageBreak = false;
    }
    m_assembler.endParagraph(format, markFormat(), d);
}

void RtfParser::endCell(int depth)
{
    if (state().destination != Destination::Body)
        return;
    flushText();
    m_assembler.endCell(paragraphFormat(), markFormat(), depth);
}

void RtfParser::endRow(int depth)
{
    if (state().destination != Destination::Body)
        return;
    flushText();
    if (m_assembler.hasOpenCell(depth))
        endCell(depth);
    m_assembler.endRow(m_rows.at(depth), depth);
}

void RtfParser::pageBreak()
{
    if (state().destination != Destination::Body || depth() > 0)
        return;     // no page breaks inside tables
    flushText();
    // A break inside a paragraph ends it: the rest starts the new page.
    if (m_assembler.hasOpenParagraph())
        endParagraph();
    m_pageBreak = true;
}

} // namespace kit
