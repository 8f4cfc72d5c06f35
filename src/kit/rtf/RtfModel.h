#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

// The plain model of a formatted text: what the reader produces, what the writer consumes and
// what other code builds by hand. It holds only the formatting the program's editors and
// printouts use; everything else in an RTF file is dropped on reading.
namespace kit {

struct RtfColor
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const RtfColor &) const = default;
};

enum class RtfVerticalAlignment { Normal, Superscript, Subscript };

struct RtfCharFormat
{
    QString font;           // face name; an empty name stays empty
    int halfPoints = 24;    // font size in half points, as RTF counts it
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool smallCaps = false;
    bool allCaps = false;   // shown in capitals; the text keeps its own case
    RtfVerticalAlignment verticalAlignment = RtfVerticalAlignment::Normal;
    std::optional<RtfColor> color;       // none: the automatic text colour
    std::optional<RtfColor> background;  // highlight; none: transparent
    QString link;           // the target of a hyperlink over the text; empty: none

    bool operator==(const RtfCharFormat &) const = default;
};

struct RtfPicture
{
    enum class Format { Png, Jpeg };

    Format format = Format::Png;
    QByteArray data;        // the encoded picture as stored in the file
    int widthTwips = 0;     // shown size; 0 when the file gave none
    int heightTwips = 0;

    bool operator==(const RtfPicture &) const = default;
};

// A stretch of text in one format. Tabs are '\t', manual line breaks QChar::LineSeparator.
// A run with a picture carries no text.
struct RtfRun
{
    RtfCharFormat format;
    QString text;
    std::optional<RtfPicture> picture;

    bool operator==(const RtfRun &) const = default;
};

enum class RtfAlignment { Left, Center, Right, Justify };

enum class RtfListStyle { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

enum class RtfTabKind { Left, Center, Right, Decimal };

// What fills the space before the stop. QTextDocument has no leaders: the editors drop them.
enum class RtfTabLeader { None, Dots, MiddleDots, Hyphens, Underline, ThickLine, Equals };

struct RtfTabStop
{
    int position = 0;       // twips from the left margin
    RtfTabKind kind = RtfTabKind::Left;
    RtfTabLeader leader = RtfTabLeader::None;

    bool operator==(const RtfTabStop &) const = default;
};

struct RtfParagraphFormat
{
    RtfAlignment alignment = RtfAlignment::Left;
    // Distances in twips (1/1440 inch).
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    // 0: single. With lineMultiple, 240 per line (360 is one and a half lines); without it,
    // a positive value is an "at least" height and a negative one an exact height in twips.
    int lineSpacing = 0;
    bool lineMultiple = false;
    RtfListStyle listStyle = RtfListStyle::None;
    int listId = 0;         // paragraphs with the same id and level count on together
    int listLevel = 0;      // 0..8; RtfDocument::lists tells how the level is numbered
    bool pageBreakBefore = false;
    // Ascending by position, one stop per position; none: the default stops every half inch.
    QList<RtfTabStop> tabStops;

    // Puts the stop in position order; one already at its position is replaced.
    void setTabStop(const RtfTabStop &stop);
    bool operator==(const RtfParagraphFormat &) const = default;
};

struct RtfParagraph
{
    RtfParagraphFormat format;
    RtfCharFormat markFormat;   // the paragraph mark's format: sizes an empty paragraph
    QList<RtfRun> runs;

    QString text() const;
    bool operator==(const RtfParagraph &) const = default;
};

// Cells merged down a column: the first holds the text, the ones below continue it.
enum class RtfVerticalMerge { None, First, Continue };

// Line widths in twips on each side of a cell; 0: no line.
struct RtfCellBorders
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    bool operator==(const RtfCellBorders &) const = default;
};

struct RtfNestedTable;

// A cell merged across columns is one cell reaching to the right boundary of the last one.
struct RtfTableCell
{
    int rightBoundary = 0;      // twips from the left margin, as \cellx gives it
    QList<RtfParagraph> paragraphs;
    RtfVerticalMerge verticalMerge = RtfVerticalMerge::None;
    RtfCellBorders borders;     // drawn when the table has no grid of its own
    // Tables inside the cell, in order; each stands before paragraphs[position] (at the end
    // when position is paragraphs.size()).
    std::vector<RtfNestedTable> tables;

    bool operator==(const RtfTableCell &) const;
};

struct RtfTableRow
{
    QList<RtfTableCell> cells;

    bool operator==(const RtfTableRow &) const = default;
};

// A cell that continues the vertical merge of `origin` as the reader and the QTextDocument
// bridge give it: its text is the origin's; it keeps one empty paragraph, with the mark of the
// origin's last, and the origin's borders.
RtfTableCell coveredCell(const RtfTableCell &origin, int rightBoundary);

struct RtfTable
{
    QList<RtfTableRow> rows;
    // A thin line around every cell. Without it each cell draws its own borders, if any.
    bool borders = true;
    int left = 0;               // the left edge of the first cell, from the left margin

    bool operator==(const RtfTable &) const = default;
};

struct RtfNestedTable
{
    qsizetype position = 0;
    RtfTable table;

    bool operator==(const RtfNestedTable &) const = default;
};

// How one level of a list labels its paragraphs (the paragraphs carry the level's style).
struct RtfListLevel
{
    int start = 1;          // the number of the level's first paragraph
    // The label. For bullets the bullet itself; for numbers a pattern in which %1 .. %9 stand
    // for the numbers of levels 0 .. 8 and %% for a percent sign ("%1." gives "3.", "(%2)"
    // gives "(c)" on level 1 of a letter list, "%1.%2" gives "3.2"). Empty: "\u2022" for a
    // bullet, the level's own number and a full stop otherwise.
    QString text;
    QString font;           // the label's face (Symbol, Wingdings); empty: the paragraph's

    bool operator==(const RtfListLevel &) const = default;
};

struct RtfList
{
    std::array<RtfListLevel, 9> levels;

    bool operator==(const RtfList &) const = default;
};

// Paper size, orientation and margins in twips (1,440 an inch). Width and height are those of
// the page as it lies: a landscape page is wider than high.
//
//     RtfDocument log;                             // a log printed across the page
//     log.page = RtfPageSetup::letter().turned();  // 11 x 8.5 in
//     log.page->setMargins(720);                   // half an inch all round
//
//     // or, for a QTextDocument (RtfTextDocument.h):
//     documentToRtf(report, RtfPageSetup::letter());
struct RtfPageSetup
{
    int width = 12240;
    int height = 15840;
    int marginLeft = 1440;
    int marginRight = 1440;
    int marginTop = 1440;
    int marginBottom = 1440;
    bool landscape = false;

    static RtfPageSetup letter() { return {}; }
    static RtfPageSetup a4() { return {11906, 16838}; }
    // The same paper the other way round: portrait becomes landscape and back.
    RtfPageSetup turned() const;
    void setMargins(int twips);
    bool operator==(const RtfPageSetup &) const = default;
};

using RtfBlock = std::variant<RtfParagraph, RtfTable>;

struct RtfDocument
{
    QList<RtfBlock> blocks;
    // Numbering of the lists by RtfParagraphFormat::listId; a list without an entry is
    // numbered from 1 with the default labels of its paragraphs' styles.
    QMap<int, RtfList> lists;
    std::optional<RtfPageSetup> page;   // none: the reader's default page

    RtfParagraph &addParagraph(const QString &text = {}, const RtfCharFormat &format = {});
    RtfTable &addTable();

    // Calls f(paragraph) for every paragraph, those inside tables included, in reading order.
    template<typename F> void forEachParagraph(F &&f);
    template<typename F> void forEachParagraph(F &&f) const;

    bool operator==(const RtfDocument &) const = default;
};

namespace detail {

template<typename Table, typename F> void forEachTableParagraph(Table &table, F &f)
{
    for (auto &row : table.rows) {
        for (auto &cell : row.cells) {
            // In reading order: a nested table stands before the paragraph at its position.
            qsizetype p = 0;
            for (auto &nested : cell.tables) {
                for (; p < nested.position && p < cell.paragraphs.size(); ++p)
                    f(cell.paragraphs[p]);
                forEachTableParagraph(nested.table, f);
            }
            for (; p < cell.paragraphs.size(); ++p)
                f(cell.paragraphs[p]);
        }
    }
}

} // namespace detail

template<typename F> void RtfDocument::forEachParagraph(F &&f)
{
    for (RtfBlock &block : blocks) {
        if (auto *paragraph = std::get_if<RtfParagraph>(&block))
            f(*paragraph);
        else
            detail::forEachTableParagraph(std::get<RtfTable>(block), f);
    }
}

template<typename F> void RtfDocument::forEachParagraph(F &&f) const
{
    for (const RtfBlock &block : blocks) {
        if (const auto *paragraph = std::get_if<RtfParagraph>(&block))
            f(*paragraph);
        else
            detail::forEachTableParagraph(std::get<RtfTable>(block), f);
    }
}

} // namespace kit
