#pragma once

#include "RtfDocumentAssembler.h"
#include "RtfLexer.h"
#include "RtfListTables.h"
#include "RtfPageReader.h"
#include "RtfPictureReader.h"
#include "RtfReader.h"
#include "RtfRowDefinition.h"
#include "RtfStyleSheet.h"

#include <QHash>

#include <vector>

namespace kit {

class RtfCodePage;

// The state machine behind RtfReader: takes the lexer's tokens and feeds the assembler. Its
// group stack holds the character and paragraph properties of every open group.
class RtfParser
{
public:
    RtfParser(QByteArrayView input, qsizetype memoryBudget);

    RtfReadResult run();

private:
    enum class Destination : std::uint8_t {
        Body, FontTable, ColorTable, StyleSheet, ListTable, ListOverrideTable, LevelText,
        Picture, Pn, PnText, FieldInstruction
    };

    // Character properties as the file states them, with table indexes not yet resolved.
    struct CharState
    {
        int font = -1;          // -1: the \deff font
        int halfPoints = 24;
        int color = 0;
        int background = 0;
        int link = 0;           // 1-based index into m_links; 0: none
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool smallCaps = false;
        bool allCaps = false;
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
        bool nestedTableProperties = false;     // inside \nesttableprops
        int nesting = 0;                        // \itap; 0: as \intbl says
        int listOverride = 0;                   // \ls; 0 for none
        int pn = 0;                             // old-style numbering, index into m_pn
        int unicodeSkip = 1;                    // \uc
        RtfTabStop nextTab;                     // kind and leader given before its \tx
    };

    struct FontEntry
    {
        QString name;
        int codePage = 0;   // 0: the document's
    };

    // Old-style numbering (\pn): the label before and after the number, or the bullet.
    struct Pn
    {
        RtfListStyle style = RtfListStyle::Decimal;
        int start = 1;
        int font = -1;
        QString before;
        QString after;

        bool operator==(const Pn &) const = default;
    };

    void groupStart();
    void groupEnd(bool skipped = false);
    void closeDestination(const GroupState &closing, GroupState &outer);
    bool destinationWord(RtfKeyword keyword, bool star);
    bool tableWord(RtfKeyword keyword, int parameter);
    void controlWord(const RtfToken &token);
    void bodyWord(RtfKeyword keyword, int parameter, bool hasParameter);
    void applyStyle(bool character, int style);
    void controlSymbol(unsigned char symbol);
    void text(QByteArrayView bytes);
    void utf8Text(QByteArrayView bytes);
    void hexByte(unsigned char byte);
    void binary(QByteArrayView bytes);
    void skipDestination();

    void unicode(int value);
    void appendChar(char16_t c);
    void appendByte(unsigned char byte);
    void flushText();
    int depth() const;
    void endParagraph();
    void endCell(int depth);
    void endRow(int depth);
    void pageBreak();
    void finishPicture();
    void finishField();
    void commitFont();
    void commitColor();
    void tabStop(GroupState &s, int position);

    const RtfCodePage &codePage();
    QString fontName(int index) const;
    RtfCharFormat resolve(const CharState &chars) const;
    RtfCharFormat markFormat() const;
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
    QString m_destinationText;      // of \leveltext, \pntxta and \pntxtb, \fldinst
    std::vector<Pn> m_pn;           // [0] stands for none, once there are any
    bool m_pnTextAfter = false;
    std::vector<QString> m_links;

    RtfStyleSheet m_styles;
    size_t m_styleSheetDepth = 0;

    RtfPictureReader m_picture;
    RtfPageReader m_page;
    RtfRowDefinitions m_rows;

    RtfDocumentAssembler m_assembler;
    QString m_text;
    CharState m_textChars;
    bool m_pageBreak = false;       // the next paragraph of the body starts a page
};

} // namespace kit
