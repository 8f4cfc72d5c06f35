#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <variant>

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
    RtfVerticalAlignment verticalAlignment = RtfVerticalAlignment::Normal;
    std::optional<RtfColor> color;       // none: the automatic text colour
    std::optional<RtfColor> background;  // highlight; none: transparent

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
    int listLevel = 0;      // 0..8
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

struct RtfTableCell
{
    int rightBoundary = 0;      // twips from the row's left edge, as \cellx gives it
    QList<RtfParagraph> paragraphs;

    bool operator==(const RtfTableCell &) const = default;
};

struct RtfTableRow
{
    QList<RtfTableCell> cells;

    bool operator==(const RtfTableRow &) const = default;
};

struct RtfTable
{
    QList<RtfTableRow> rows;
    bool borders = true;

    bool operator==(const RtfTable &) const = default;
};

using RtfBlock = std::variant<RtfParagraph, RtfTable>;

struct RtfDocument
{
    QList<RtfBlock> blocks;

    RtfParagraph &addParagraph(const QString &text = {}, const RtfCharFormat &format = {});
    RtfTable &addTable();

    // Calls f(paragraph) for every paragraph, those inside tables included, in reading order.
    template<typename F> void forEachParagraph(F &&f);
    template<typename F> void forEachParagraph(F &&f) const;

    bool operator==(const RtfDocument &) const = default;
};

template<typename F> void RtfDocument::forEachParagraph(F &&f)
{
    for (RtfBlock &block : blocks) {
        if (auto *paragraph = std::get_if<RtfParagraph>(&block)) {
            f(*paragraph);
            continue;
        }
        for (RtfTableRow &row : std::get<RtfTable>(block).rows)
            for (RtfTableCell &cell : row.cells)
                for (RtfParagraph &paragraph : cell.paragraphs)
                    f(paragraph);
    }
}

template<typename F> void RtfDocument::forEachParagraph(F &&f) const
{
    for (const RtfBlock &block : blocks) {
        if (const auto *paragraph = std::get_if<RtfParagraph>(&block)) {
            f(*paragraph);
            continue;
        }
        for (const RtfTableRow &row : std::get<RtfTable>(block).rows)
            for (const RtfTableCell &cell : row.cells)
                for (const RtfParagraph &paragraph : cell.paragraphs)
                    f(paragraph);
    }
}

} // namespace kit
