/*
 * Turns RTF bytes into an RtfDocument; input that does not open with {\rtf is read as plain text.
 * run() pulls tokens from the lexer and dispatches them by kind. Each brace pushes a copy of the
 * current GroupState onto m_stack, and each closing brace pops it, so formatting ends with its
 * group. A destination (font, color and style tables, list tables, pictures, fields, old-style
 * numbering) sends control words to its own reader; body words change the group's character and
 * paragraph state and send text to the assembler. At the end, the list levels that paragraphs use
 * and the page set-up are attached, and the damaged flags of parser, lexer and assembler are
 * merged.
 */
#include "RtfParser.h"

#include "RtfCodePage.h"
#include "RtfPlainText.h"

#include <algorithm>

namespace kit {

namespace {

// Also true for an empty view, since std::all_of holds on no elements.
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

// The target of a HYPERLINK field: its first argument, quoted or not; a \l switch names a
// place in the document.
QString hyperlinkTarget(const QString &instruction)
{
    const QString text = instruction.trimmed();
    if (!text.startsWith(QLatin1StringView("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString target;
    bool local = false;
    // Starts reading just after the nine letters of "HYPERLINK". With HYPERLINK "doc" \l "place"
    // the result is "doc#place"; with HYPERLINK \l "place" it is "#place".
    qsizetype i = 9;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        // i += 2 steps over the backslash and the switch letter; the switch's own argument is then
        // read as an ordinary argument and dropped if a target is already set.
        if (text.at(i) == u'\\') {
            // A switch; \l takes the place name that follows, \o and \t a text we skip.
            local = local || (i + 1 < n && text.at(i + 1) == u'l');
            i += 2;
            continue;
        }
        QString argument;
        if (text.at(i) == u'"') {
            for (++i; i < n && text.at(i) != u'"'; ++i) {
                // Inside quotes a backslash keeps the next character, so \" gives a quote in the
                // argument.
                if (text.at(i) == u'\\' && i + 1 < n)
                    ++i;
                argument += text.at(i);
            }
            // Steps past the closing quote; if there is none, i passes n and the loop ends.
            ++i;
        } else {
            for (; i < n && !text.at(i).isSpace(); ++i)
                argument += text.at(i);
        }
        // The first argument after \l ends the scan at once, joined to whatever target came before
        // it.
        if (local)
            return target + u'#' + argument;
        if (target.isEmpty())
            target = argument;
    }
    return target;
}

// The words destinationWord() acts on; most words are none of them.
bool opensDestination(RtfKeyword keyword)
{
    using K = RtfKeyword;
    // Only these words, or any word after \*, are passed to destinationWord(); this keeps ordinary
    // body words off that path.
    switch (keyword) {
    case K::SkipDestination: case K::Nonshppict: case K::Listtext: case K::Pntext:
    case K::Fldinst: case K::Fonttbl: case K::Colortbl: case K::Stylesheet: case K::Listtable:
    case K::Listoverridetable: case K::Leveltext: case K::Pict: case K::Pn: case K::Pntxta:
    case K::Pntxtb: case K::Nesttableprops:
        return true;
    default:
        return false;
    }
}

} // namespace

// The lexer and m_input view the same bytes; the budget goes to the assembler, which charge()
// draws on.
RtfParser::RtfParser(QByteArrayView input, qsizetype memoryBudget)
    : m_lexer(input), m_input(input), m_assembler(memoryBudget)
{
}

RtfReadResult RtfParser::run()
{
    // Only the test uses the trimmed view; plain text is read from the full input, so its leading
    // and trailing spaces stay.
    const QByteArrayView trimmed = m_input.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (!trimmed.startsWith("{\\rtf")) {
        // Not RTF: a text stored as it was typed keeps every character it has.
        readPlainText(m_input, m_assembler);
        RtfDocument document = m_assembler.finish({}, {});
        return {std::move(document), m_assembler.damaged()};
    }
    // Index 0 is the state of the outermost group and is never popped.
    m_stack.reserve(16);
    m_stack.emplace_back();
    RtfToken token;
    // The document's own opening brace uses that root state rather than pushing a second one;
    // every later brace pushes.
    bool started = false;
    // Reading stops early when the assembler reports that the memory budget is used up.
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
    // Groups still open are dropped, so state() is the outermost group again before the final
    // formats are taken.
    m_stack.resize(1);
    RtfDocument document = m_assembler.finish(paragraphFormat(), markFormat());
    // The labels of the list levels that have paragraphs; a cap may have dropped some, and a
    // level no paragraph uses shows no label.
    if (!m_listTables.lists().isEmpty()) {
        std::vector<std::pair<int, int>> used;
        document.forEachParagraph([&](const RtfParagraph &p) {
            if (p.format.listStyle != RtfListStyle::None)
                used.emplace_back(p.format.listId, p.format.listLevel);
        });
        // Sorted so that each (list, level) pair below can be found by binary search.
        std::sort(used.begin(), used.end());
        for (auto it = m_listTables.lists().cbegin(); it != m_listTables.lists().cend(); ++it) {
            RtfList list;
            // Levels 0 to 8, the same range that \ilvl is clamped to.
            for (int level = 0; level < 9; ++level) {
                if (std::binary_search(used.begin(), used.end(), std::pair(it.key(), level)))
                    list.levels[size_t(level)] = it->levels[size_t(level)];
            }
            // A list none of whose levels is used is not added at all.
            if (!(list == RtfList{}))
                document.lists.insert(it.key(), list);
        }
    }
    document.page = m_page.page();
    return {std::move(document), m_damaged || m_lexer.damaged() || m_assembler.damaged()};
}

void RtfParser::groupStart()
{
    m_starPending = false;
    // A brace directly inside the style sheet group (stack size equal to its recorded depth) opens
    // a style entry; this is tested before the push changes the size.
    if (state().destination == Destination::StyleSheet && m_stack.size() == m_styleSheetDepth)
        m_styles.beginEntry();
    // Groups beyond the depth limit are only counted; groupEnd() spends this count first, so the
    // braces stay balanced and the stack stops growing.
    if (m_stack.size() >= size_t(RtfReader::maxDepth)) {
        ++m_overflowDepth;
        m_damaged = true;
        return;
    }
    // The new group starts as a copy of its parent, so popping it restores the parent's
    // formatting.
    m_stack.push_back(m_stack.back());
}

void RtfParser::groupEnd(bool skipped)
{
    m_starPending = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    // The root's brace closes the document; later tokens are only checked for padding in run().
    if (m_stack.size() == 1) {
        m_closed = true;
        return;
    }
    // A font entry ends with its own group or the table's, not with one inside it ({\*\falt}).
    if (m_stack.back().destination == Destination::FontTable
        && m_stack.size() <= m_fontTableDepth + 1 && (!m_font.name.isEmpty() || m_font.codePage)) {
        // The stack size is at most one above the table's depth only for the table group itself or
        // an entry group directly in it, so a deeper group such as {\*\falt} does not end the
        // entry. Entries with neither name nor code page are not stored.
        commitFont();
    }
    // Copied before the pop, since a reference into m_stack would not survive it.
    const GroupState closing = m_stack.back();
    m_stack.pop_back();
    GroupState &outer = state();
    // A style entry ends with its group; a group skipped whole ({\*\latentstyles}) is none.
    if (closing.destination == Destination::StyleSheet && m_stack.size() == m_styleSheetDepth
        && !skipped) {
        m_styles.endEntry();
    }
    // Only a group that opened a destination of its own closes one; a nested group that inherited
    // it closes nothing.
    if (closing.destination != outer.destination)
        closeDestination(closing, outer);
}

void RtfParser::closeDestination(const GroupState &closing, GroupState &outer)
{
    switch (closing.destination) {
    case Destination::Picture:
        finishPicture();
        break;
    case Destination::Pn:
        if (outer.destination != Destination::Body)
            break;
        // Old-style numbering repeats its definition in every paragraph: one is enough.
        if (size_t(closing.pn) + 1 == m_pn.size() && closing.pn > 1
            && m_pn[size_t(closing.pn)] == m_pn[size_t(closing.pn) - 1]) {
            m_pn.pop_back();
            outer.pn = closing.pn - 1;
        } else {
            outer.pn = closing.pn;
        }
        break;
    case Destination::PnText:
        // Label text is only kept while the enclosing group has a numbering to hold it.
        if (outer.pn > 0) {
            Pn &pn = m_pn[size_t(outer.pn)];
            (m_pnTextAfter ? pn.after : pn.before) = m_destinationText;
        }
        break;
    case Destination::LevelText:
        m_listTables.setLevelText(m_destinationText);
        break;
    case Destination::FieldInstruction: {
        const QString target = hyperlinkTarget(m_destinationText);
        // A link is recorded only in the body and while under both the table cap and the budget;
        // outer.chars.link is 1-based.
        if (!target.isEmpty() && outer.destination == Destination::Body
            && m_links.size() < size_t(RtfReader::maxTableEntries)
            && m_assembler.charge(64 + 2 * target.size())) {
            m_links.push_back(target);
            // The field's result, the group after the instruction, shows the link.
            outer.chars.link = int(m_links.size());
        }
        break;
    }
    default:
        break;
    }
}

void RtfParser::skipDestination()
{
    // The group was pushed by its brace; drop it whole without tokenising it into states.
    m_starPending = false;
    // skipGroup() returns true when it reached the group's closing brace; groupEnd(true) then pops
    // the group, and the flag stops a style entry from ending. Otherwise the group stays open and
    // run() finds the document unclosed.
    if (m_lexer.skipGroup())
        groupEnd(true);
}

// Words that open a destination or drop one; true when the word was one of them.
bool RtfParser::destinationWord(RtfKeyword keyword, bool star)
{
    using K = RtfKeyword;
    GroupState &s = state();
    // After \*, only the words listed here go on; any other known word has its whole group
    // dropped. A starred word that passes but has no case below, such as \shppict, returns false,
    // and its group is read as ordinary content.
    if (star) {
        switch (keyword) {
        case K::Listtable: case K::Listoverridetable: case K::Shppict: case K::Fldinst:
        case K::Pn: case K::Listtext: case K::Pntext: case K::Nesttableprops:
            break;
        case K::Cs: case K::Ds: case K::Ts:
            // \*\cs and its kin inside the style sheet also return false below, so the sheet reads
            // them as words.
            if (s.destination == Destination::StyleSheet)
                break;      // {\*\cs2 ...}: a character style
            skipDestination();
            return true;
        default:
            skipDestination();
            return true;
        }
    }
    switch (keyword) {
    case K::SkipDestination:
    case K::Nonshppict:
    case K::Listtext:
    case K::Pntext:
        // Labels of list paragraphs: the lists' own numbering gives them again.
        skipDestination();
        return true;
    case K::Fldinst:
        s.destination = Destination::FieldInstruction;
        // Starts the instruction empty; closeDestination() reads it when the group ends.
        m_destinationText.clear();
        return true;
    case K::Fonttbl:
        s.destination = Destination::FontTable;
        // The stack size when the table opened; groupEnd() compares against it to tell entry
        // groups from groups inside entries.
        m_fontTableDepth = m_stack.size();
        m_font = FontEntry{};
        return true;
    case K::Colortbl:
        s.destination = Destination::ColorTable;
        m_colorSet = false;
        return true;
    case K::Stylesheet:
        s.destination = Destination::StyleSheet;
        m_styleSheetDepth = m_stack.size();
        return true;
    case K::Listtable:
        s.destination = Destination::ListTable;
        return true;
    case K::Listoverridetable:
        s.destination = Destination::ListOverrideTable;
        return true;
    case K::Leveltext:
        // \leveltext means something only inside the list table; elsewhere its group is dropped.
        if (s.destination != Destination::ListTable) {
            skipDestination();
        } else {
            s.destination = Destination::LevelText;
            m_destinationText.clear();
        }
        return true;
    case K::Pict:
        s.destination = Destination::Picture;
        m_picture.begin();
        return true;
    case K::Pn:
        // Slot 0 is added first to stand for "no numbering", so real entries start at 1. If the
        // cap or budget refuses a new entry, s.pn points at the last entry already there.
        if (m_pn.empty())
            m_pn.emplace_back();
        if (m_pn.size() < size_t(RtfReader::maxTableEntries) && m_assembler.charge(128))
            m_pn.emplace_back();
        s.destination = Destination::Pn;
        s.pn = int(m_pn.size()) - 1;
        return true;
    case K::Pntxta: case K::Pntxtb:
        if (s.destination != Destination::Pn) {
            skipDestination();
        } else {
            s.destination = Destination::PnText;
            m_pnTextAfter = keyword == K::Pntxta;
            m_destinationText.clear();
        }
        return true;
    case K::Nesttableprops:
        // No new destination: the words inside stay body words, and only \trowd reads the flag.
        s.nestedTableProperties = true;
        return true;
    default:
        return false;
    }
}

void RtfParser::controlWord(const RtfToken &token)
{
    using K = RtfKeyword;
    const K keyword = rtfKeyword(token.word);
    // A \* applies to this word alone and is cleared here.
    const bool star = m_starPending;
    m_starPending = false;
    if (keyword == K::Unknown) {
        // An unknown starred word drops its whole group; an unknown plain word is ignored.
        if (star)
            skipDestination();
        return;
    }
    if ((star || opensDestination(keyword)) && destinationWord(keyword, star))
        return;
    GroupState &s = state();
    const int p = token.parameter;
    switch (keyword) {
    case K::Rtf:
        return;
    case K::Ansicpg:
        m_ansiCodePage = p;
        // -2 marks the cached font and code page as stale, since the code page a font uses may
        // change with these values.
        m_cachedFont = -2;
        return;
    case K::Deff:
        m_defaultFont = p;
        m_cachedFont = -2;
        return;
    case K::U:
        if (s.destination == Destination::ColorTable || s.destination == Destination::Picture)
            return;
        unicode(p);
        return;
    default:
        break;
    }

    switch (s.destination) {
    case Destination::FontTable:
        if (keyword == K::F) {
            // Each \f starts a new entry; the one before is committed first if it holds a name or
            // code page.
            if (!m_font.name.isEmpty() || m_font.codePage)
                commitFont();
            m_fontIndex = p;
            m_font = FontEntry{};
        } else if (keyword == K::Fcharset) {
            m_font.codePage = RtfCodePage::forCharset(p);
        } else if (keyword == K::Cpg) {
            m_font.codePage = p;
        }
        return;
    case Destination::ColorTable:
        if (keyword == K::Red || keyword == K::Green || keyword == K::Blue) {
            // Channel values are clamped into 0..255 before narrowing to a byte.
            const auto v = std::uint8_t(std::clamp(p, 0, 255));
            (keyword == K::Red ? m_color.red : keyword == K::Green ? m_color.green
                                                                 : m_color.blue) = v;
            m_colorSet = true;
        }
        return;
    case Destination::StyleSheet:
        if (!m_styles.word(keyword, p, token.hasParameter))
            m_damaged = true;
        return;
    case Destination::ListTable:
        if (keyword == K::F)
            m_listTables.setLevelFont(fontName(p));
        else
            m_listTables.listTableWord(keyword, p);
        return;
    case Destination::ListOverrideTable:
        m_listTables.overrideTableWord(keyword, p);
        return;
    case Destination::Picture:
        m_picture.word(keyword, p);
        return;
    case Destination::Pn: {
        // s.pn is valid here, since the Pn destination is only set with an index into m_pn.
        Pn &pn = m_pn[size_t(s.pn)];
        switch (keyword) {
        case K::Pnlvlblt: pn.style = RtfListStyle::Bullet; return;
        case K::Pndec: pn.style = RtfListStyle::Decimal; return;
        case K::Pnucltr: pn.style = RtfListStyle::UpperAlpha; return;
        case K::Pnlcltr: pn.style = RtfListStyle::LowerAlpha; return;
        case K::Pnucrm: pn.style = RtfListStyle::UpperRoman; return;
        case K::Pnlcrm: pn.style = RtfListStyle::LowerRoman; return;
        case K::Pnstart: pn.start = std::clamp(p, 0, 32767); return;
        case K::Pnf: pn.font = p; return;
        default: return;
        }
    }
    case Destination::LevelText:
    // Words inside these text-gathering destinations are ignored.
    case Destination::PnText:
    case Destination::FieldInstruction:
        return;
    case Destination::Body:
        break;
    }
    bodyWord(keyword, p, token.hasParameter);
}

bool RtfParser::tableWord(RtfKeyword keyword, int p)
{
    using K = RtfKeyword;
    GroupState &s = state();
    switch (keyword) {
    case K::Trowd:
        // A nested table's rows are defined in \nesttableprops, after their cells.
        m_rows.start(s.nestedTableProperties ? std::max(depth(), 2) : 1);
        return true;
    case K::Intbl:
        s.inTable = true;
        return true;
    case K::Itap:
        // A nesting depth above the limit marks the input damaged and is clamped to the limit.
        if (p > RtfRowDefinitions::maxDepth)
            m_damaged = true;
        s.nesting = std::clamp(p, 0, RtfRowDefinitions::maxDepth);
        return true;
    case K::Cell:
        endCell(1);
        return true;
    case K::Nestcell:
        endCell(std::max(depth(), 2));
        return true;
    case K::Row:
        endRow(1);
        return true;
    case K::Nestrow:
        endRow(std::max(depth(), 2));
        return true;
    default:
        return false;
    }
}

void RtfParser::applyStyle(bool character, int style)
{
    // Replays the style's stored words through bodyWord() as if they stood in the file at this
    // point.
    for (const RtfStyleSheet::Word &word : m_styles.words(character, style))
        bodyWord(word.keyword, word.parameter, word.hasParameter);
}

void RtfParser::bodyWord(RtfKeyword keyword, int p, bool hasParameter)
{
    using K = RtfKeyword;
    GroupState &s = state();
    // A toggle is on without a parameter or with a nonzero one: \b and \b1 turn bold on, \b0 turns
    // it off.
    const bool on = !hasParameter || p != 0;
    CharState &c = s.chars;
    RtfParagraphFormat &pf = s.paragraph;
    switch (keyword) {
    case K::Plain: {
        // A hyperlink belongs to its field, not to the character formatting.
        const int link = c.link;
        c = CharState{};
        c.link = link;
        break;
    }
    case K::F: c.font = p; break;
    // \fs with no parameter goes back to 24 half-points; any value is kept within 2 to 3276.
    case K::Fs: c.halfPoints = std::clamp(hasParameter ? p : 24, 2, 3276); break;
    case K::B: c.bold = on; break;
    case K::I: c.italic = on; break;
    case K::Ul: c.underline = on; break;
    case K::Ulnone: c.underline = false; break;
    case K::Strike: c.strike = on; break;
    case K::Scaps: c.smallCaps = on; break;
    case K::Caps: c.allCaps = on; break;
    case K::Hidden: c.hidden = on; break;
    case K::Cf: c.color = p; break;
    case K::Highlight: case K::Cb: c.background = p; break;
    case K::Super: c.verticalAlignment = RtfVerticalAlignment::Superscript; break;
    case K::Sub: c.verticalAlignment = RtfVerticalAlignment::Subscript; break;
    case K::Nosupersub: c.verticalAlignment = RtfVerticalAlignment::Normal; break;
    case K::Up:
        c.verticalAlignment = hasParameter && p == 0 ? RtfVerticalAlignment::Normal
                                                     : RtfVerticalAlignment::Superscript;
        break;
    case K::Dn:
        c.verticalAlignment = hasParameter && p == 0 ? RtfVerticalAlignment::Normal
                                                     : RtfVerticalAlignment::Subscript;
        break;
    case K::Uc: s.unicodeSkip = std::clamp(p, 0, 16); break;
    case K::Pard:
        // \pard also leaves the table, the list and the old-style numbering, and drops a pending
        // tab kind or leader.
        pf = RtfParagraphFormat{};
        s.inTable = false;
        s.nesting = 0;
        s.listOverride = 0;
        s.pn = 0;
        s.nextTab = RtfTabStop{};
        break;
    case K::Par: endParagraph(); break;
    case K::Sect:
        // The first \sect fixes the page set-up; later section words are ignored by m_page.
        endParagraph();
        m_page.sectionEnd();
        break;
    case K::Page: pageBreak(); break;
    case K::Pagebb: pf.pageBreakBefore = on; break;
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
    case K::S: applyStyle(false, p); break;
    case K::Cs: applyStyle(true, p); break;
    case K::Ls: s.listOverride = p; break;
    case K::Ilvl: pf.listLevel = std::clamp(p, 0, 8); break;
    default:
        // The rarer words of tables, rows and the page.
        if (!tableWord(keyword, p) && !m_rows.word(keyword, p, hasParameter))
            m_page.word(keyword, p);
        break;
    }
}

void RtfParser::controlSymbol(unsigned char symbol)
{
    switch (symbol) {
    case '*':
        m_starPending = true;
        return;
    case '\\': case '{': case '}':
        // An escaped brace or backslash goes the same way as any other text byte.
        text(QByteArrayView(reinterpret_cast<const char *>(&symbol), 1));
        break;
    case '~':
        appendChar(0x00A0);
        break;
    case '_':
        appendChar(0x2011);
        break;
    case '\r': case '\n':
        // A backslash before a line break acts as \par, but only in the body.
        if (state().destination == Destination::Body)
            endParagraph();
        break;
    default:
        break;
    }
    // Any symbol other than * cancels a pending star.
    m_starPending = false;
}

void RtfParser::finishPicture()
{
    std::optional<RtfPicture> picture = m_picture.finish();
    // The state is the enclosing group's after the pop, so a picture inside a table or other
    // destination is dropped.
    if (!picture || state().destination != Destination::Body)
        return;
    // Pending text is written first, so the picture keeps its place in the text.
    flushText();
    m_assembler.appendPicture(std::move(*picture), resolve(state().chars));
}

void RtfParser::commitFont()
{
    // A new index is refused once the cap is reached, but an index already stored may still be
    // replaced. Each entry is charged to the budget by the length of its name, and a refusal marks
    // the input damaged.
    if ((m_fonts.size() < RtfReader::maxTableEntries || m_fonts.contains(m_fontIndex))
        && m_assembler.charge(64 + 2 * m_font.name.size())) {
        m_fonts.insert(m_fontIndex, m_font);
    } else {
        m_damaged = true;
    }
    m_font = FontEntry{};
    m_cachedFont = -2;
}

void RtfParser::commitColor()
{
    if (m_colors.size() < size_t(RtfReader::maxTableEntries))
        m_colors.push_back(m_colorSet ? std::optional<RtfColor>(m_color) : std::nullopt);
    m_color = RtfColor{};
    m_colorSet = false;
}

void RtfParser::tabStop(GroupState &s, int position)
{
    RtfTabStop stop = s.nextTab;
    // The pending kind and leader are used up even when the stop itself is refused.
    s.nextTab = RtfTabStop{};
    if (s.paragraph.tabStops.size() >= RtfReader::maxTabStops) {
        m_damaged = true;
        return;
    }
    // Positions are kept between 0 and the row definitions' largest boundary.
    stop.position = std::clamp(position, 0, RtfRowDefinitions::maxBoundary);
    s.paragraph.setTabStop(stop);
}

} // namespace kit
