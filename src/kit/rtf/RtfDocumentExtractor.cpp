/*
 * Reads a QTextDocument back into the plain RTF model, undoing the builder's conversions.
 * extract() walks the root frame through content(), which turns blocks into paragraphs and tables
 * into RtfTable rows, recursing into cells and other frames. Distances go back from pixels to
 * twips at the builder's scale. Properties the builder stored on formats (label indent, text
 * offset, table left, list start, text and font, hanging tab) are read back to restore the RTF
 * values. List state builds up over paragraphs in document order and is written into model.lists
 * only after content() has seen every block.
 */
#include "RtfDocumentExtractor.h"

#include "RtfDocumentBuilder.h"
#include "RtfFormatProperties.h"
#include "RtfListNumbering.h"
#include "RtfPictureCoding.h"
#include "RtfReader.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <map>

namespace kit {

namespace {

// The width of a table column without a fixed width: an A4 text width split evenly.
constexpr int textWidthTwips = 9638;

int twips(double pixels)
{
    // Example: 10.5 px times 15 is 157.5, which rounds to 158 twips; the clamp keeps the int cast
    // from overflowing on huge or infinite lengths.
    const double t = std::round(pixels * RtfDocumentBuilder::twipsPerPixel);
    return int(std::clamp(t, -316800.0, 316800.0));
}

// RTF colours are opaque. A transparent brush (HTML's "background: transparent") gives no
// colour, not black; a translucent one the colour it shows on white paper. Gradients and
// textures have no colour of their own to give.
std::optional<RtfColor> rtfColor(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush || brush.style() == Qt::TexturePattern || brush.gradient())
        return std::nullopt;
    const QColor c = brush.color().toRgb();
    if (c.alpha() == 0)
        return std::nullopt;
    const double alpha = c.alphaF();
    const auto onWhite = [alpha](int value) {
        // Blends each channel with white by the alpha. Example: red 0 at alpha 0.5 gives 0 +
        // 127.5, which rounds to 128.
        return std::uint8_t(std::lround(value * alpha + 255.0 * (1.0 - alpha)));
    };
    return RtfColor{onWhite(c.red()), onWhite(c.green()), onWhite(c.blue())};
}

RtfListStyle rtfListStyle(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal: return RtfListStyle::Decimal;
    case QTextListFormat::ListLowerAlpha: return RtfListStyle::LowerAlpha;
    case QTextListFormat::ListUpperAlpha: return RtfListStyle::UpperAlpha;
    case QTextListFormat::ListLowerRoman: return RtfListStyle::LowerRoman;
    case QTextListFormat::ListUpperRoman: return RtfListStyle::UpperRoman;
    // Disc, circle, square and any other non-numbered style all come back as Bullet; listLabels
    // tells the bullet shapes apart.
    default: return RtfListStyle::Bullet;
    }
}

// A list level's labels: those the RTF text gave (kept in the format), else what Qt shows.
RtfListLevel listLabels(const QTextListFormat &f, RtfListStyle style, int level)
{
    RtfListLevel labels;
    // Start stays at the default unless the builder stored it, so an untouched level compares
    // equal to RtfListLevel{} in extract().
    if (f.hasProperty(RtfListStart))
        labels.start = f.intProperty(RtfListStart);
    labels.font = f.stringProperty(RtfListFont);
    if (f.hasProperty(RtfListText)) {
        labels.text = f.stringProperty(RtfListText);
    } else if (style == RtfListStyle::Bullet) {
        // Disc leaves the text empty, so it reads as the default bullet.
        if (f.style() == QTextListFormat::ListCircle)
            labels.text = QStringLiteral("\u25e6");
        else if (f.style() == QTextListFormat::ListSquare)
            labels.text = QStringLiteral("\u25aa");
    } else {
        // Rebuilds the RTF level text from Qt's prefix and suffix, doubling literal '%'. A missing
        // suffix property means Qt's own "." suffix. Example: prefix "(" and suffix ")" at level 0
        // give "(%1)".
        QString prefix = f.numberPrefix();
        QString suffix = f.hasProperty(QTextFormat::ListNumberSuffix) ? f.numberSuffix()
                                                                       : QStringLiteral(".");
        const QString text = prefix.replace(u'%', QStringLiteral("%%")) + u'%'
                             + QString::number(level + 1)
                             + suffix.replace(u'%', QStringLiteral("%%"));
        // Only text that differs from the default is kept, so default levels stay empty and are
        // not written to model.lists.
        if (text != RtfListNumbering::defaultText(style, level))
            labels.text = text;
    }
    return labels;
}

RtfCellBorders cellBorders(const QTextTableCellFormat &f)
{
    const auto side = [&](int width, int style, double value) {
        // A side counts only if its width is set and its style is not None.
        if (!f.hasProperty(width) || f.intProperty(style) == QTextFrameFormat::BorderStyle_None)
            return 0;
        // A visible side is at least 1 twip wide. Example: 0.03 px gives round(0.45) = 0, so it is
        // raised to 1.
        return std::max(twips(value), 1);
    };
    return {side(QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
                 f.topBorder()),
            side(QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
                 f.leftBorder()),
            side(QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
                 f.bottomBorder()),
            side(QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
                 f.rightBorder())};
}

class Extractor
{
public:
    explicit Extractor(const QTextDocument &document) : m_document(document) {}

    RtfDocument extract();

private:
    QList<RtfBlock> content(QTextFrame::iterator it);
    RtfCharFormat charFormat(const QTextCharFormat &f) const;
    RtfParagraph paragraph(const QTextBlock &block);
    int listId(const QTextList *list, RtfListStyle style, int level, const RtfListLevel &labels);
    RtfTable table(QTextTable *table);
    std::optional<RtfPicture> picture(const QTextImageFormat &f) const;

    const QTextDocument &m_document;
    // Each QTextList keeps the RTF list id it got first, so all its items share it.
    QHash<const QTextList *, int> m_lists;
    int m_lastListId = 0;
    // Updated in paragraph() after listId() has read it, so listId() always sees the block just
    // before.
    RtfParagraphFormat m_previous;      // of the block before, for nested lists
    // Keyed by (list id, level); holds the style and labels first seen for that level.
    std::map<std::pair<int, int>, std::pair<RtfListStyle, RtfListLevel>> m_levels;
};

RtfDocument Extractor::extract()
{
    RtfDocument model;
    model.blocks = content(m_document.rootFrame()->begin());
    // Runs after content() because levels are only collected while paragraphs are read. The level
    // index is at most 8, clamped in paragraph().
    for (const auto &[key, level] : m_levels) {
        if (!(level.second == RtfListLevel{}))
            model.lists[key.first].levels[size_t(key.second)] = level.second;
    }
    return model;
}

RtfCharFormat Extractor::charFormat(const QTextCharFormat &f) const
{
    RtfCharFormat r;
    const QFont fallback = m_document.defaultFont();
    const QStringList families = f.fontFamilies().toStringList();
    // Family list first, then the single family property, then the document's default font.
    if (!families.isEmpty())
        r.font = families.first();
    else if (f.hasProperty(QTextFormat::FontFamily))
        r.font = f.property(QTextFormat::FontFamily).toString();
    else
        r.font = fallback.family();
    double points = f.fontPointSize();
    if (points <= 0)
        points = fallback.pointSizeF() > 0 ? fallback.pointSizeF() : 12.0;
    // Example: 11 pt gives 22 half-points; the clamp keeps any size in 2 to 3276.
    r.halfPoints = std::clamp(int(std::lround(points * 2)), 2, 3276);
    // DemiBold or heavier counts as bold.
    r.bold = f.fontWeight() >= QFont::DemiBold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    r.strike = f.fontStrikeOut();
    r.allCaps = f.fontCapitalization() == QFont::AllUppercase;
    r.smallCaps = f.fontCapitalization() == QFont::SmallCaps;
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        r.verticalAlignment = RtfVerticalAlignment::Superscript;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        r.verticalAlignment = RtfVerticalAlignment::Subscript;
    r.color = rtfColor(f.foreground());
    r.background = rtfColor(f.background());
    if (f.isAnchor())
        r.link = f.anchorHref();
    return r;
}

std::optional<RtfPicture> Extractor::picture(const QTextImageFormat &f) const
{
    const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(f.name()));
    RtfPicture p;
    QSize pixelSize;
    QImage image;
    if (resource.userType() == QMetaType::QByteArray) {
        // The picture's own bytes: JPEG and PNG are written as they are.
        const QByteArray bytes = resource.toByteArray();
        // Recognised bytes are kept as they are. The pixel size is read from the header through
        // QImageReader, without decoding the picture.
        if (const auto format = RtfPictureCoding::formatOf(bytes)) {
            p.format = *format;
            p.data = bytes;
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            pixelSize = QImageReader(&buffer).size();
        } else {
            image = QImage::fromData(bytes);
        }
    } else {
        // Pixels only, as Qt keeps a picture it loaded itself.
        image = qvariant_cast<QImage>(resource);
        // With no image in the resource, the name is loaded as a file path.
        if (image.isNull())
            image.load(f.name());
    }
    // Without kept bytes the picture is re-encoded. An image that cannot be read or encoded yields
    // no picture, and paragraph() drops it.
    if (p.data.isEmpty()) {
        if (image.isNull())
            return std::nullopt;
        p = RtfPictureCoding::encode(image);
        pixelSize = image.size();
        if (p.data.isEmpty())
            return std::nullopt;
    }
    // The size it is shown at; one side given, the other in proportion.
    double width = f.width();
    double height = f.height();
    // Example: height 50 px on a 200 by 100 image gives width 50 * 200 / 100 = 100 px.
    if (width <= 0 && height > 0 && pixelSize.height() > 0)
        width = height * pixelSize.width() / pixelSize.height();
    else if (height <= 0 && width > 0 && pixelSize.width() > 0)
        height = width * pixelSize.height() / pixelSize.width();
    // With no shown size a side falls back to the image's natural pixel size.
    p.widthTwips = width > 0 ? twips(width) : twips(pixelSize.width());
    p.heightTwips = height > 0 ? twips(height) : twips(pixelSize.height());
    return p;
}

int Extractor::listId(const QTextList *list, RtfListStyle style, int level,
                      const RtfListLevel &labels)
{
    if (const auto known = m_lists.constFind(list); known != m_lists.constEnd())
        return *known;
    // Qt keeps one QTextList per level; RTF one list over all levels. A deeper list that
    // starts right below an item joins that item's list, unless that list numbers the level
    // otherwise already.
    int id = 0;
    // Example: an item in list 1 at level 0 followed by a new list at level 1 gives that list id
    // 1. This happens unless list 1 already holds a different style or labels at level 1.
    if (m_previous.listStyle != RtfListStyle::None && m_previous.listLevel < level) {
        const auto it = m_levels.find({m_previous.listId, level});
        if (it == m_levels.end() || it->second == std::pair(style, labels))
            id = m_previous.listId;
    }
    if (id == 0)
        id = ++m_lastListId;
    m_lists.insert(list, id);
    // try_emplace keeps the first description of a level; later lists joining it do not overwrite
    // it.
    m_levels.try_emplace({id, level}, style, labels);
    return id;
}

RtfParagraph Extractor::paragraph(const QTextBlock &block)
{
    RtfParagraph p;
    const QTextBlockFormat bf = block.blockFormat();
    const Qt::Alignment h = bf.alignment() & Qt::AlignHorizontal_Mask;
    // AlignHCenter and AlignJustify are tested before AlignRight, and anything else stays Left.
    if (h & Qt::AlignHCenter)
        p.format.alignment = RtfAlignment::Center;
    else if (h & Qt::AlignJustify)
        p.format.alignment = RtfAlignment::Justify;
    else if (h & Qt::AlignRight)
        p.format.alignment = RtfAlignment::Right;
    // The block's indent counts 600 twips per step, as the builder's list indent does.
    int left = twips(bf.leftMargin()) + bf.indent() * RtfDocumentBuilder::twipsPerListIndent;
    int first = twips(bf.textIndent());
    if (const QTextList *list = block.textList()) {
        const QTextListFormat lf = list->format();
        p.format.listStyle = rtfListStyle(lf.style());
        // RTF levels run 0 to 8; deeper Qt indents are clamped to 8.
        p.format.listLevel = std::clamp(lf.indent() - 1, 0, 8);
        const RtfListLevel labels = listLabels(lf, p.format.listStyle, p.format.listLevel);
        p.format.listId = listId(list, p.format.listStyle, p.format.listLevel, labels);
        // Adds back the list indent that blockFormat() subtracted. The first-line indent becomes
        // label indent minus text offset plus any text indent. Example: a hanging label at -360
        // left textIndent 0 and stored nothing, so first = 0 - 360 - 0 = -360.
        left += (p.format.listLevel + 1) * RtfDocumentBuilder::twipsPerListIndent;
        first += bf.hasProperty(RtfListLabelIndent) ? bf.intProperty(RtfListLabelIndent)
                                                    : -RtfDocumentBuilder::listHang;
        first -= bf.intProperty(RtfListTextOffset);
    }
    p.format.leftIndent = left;
    p.format.rightIndent = twips(bf.rightMargin());
    p.format.firstLineIndent = first;
    p.format.spaceBefore = twips(bf.topMargin());
    p.format.spaceAfter = twips(bf.bottomMargin());
    p.format.pageBreakBefore = bf.pageBreakPolicy().testFlag(QTextFormat::PageBreak_AlwaysBefore);
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // 100% is single spacing and stays 0. Example: 150% gives 360, multiplied.
        if (std::lround(bf.lineHeight()) != 100) {
            p.format.lineSpacing = int(std::lround(bf.lineHeight() * 240.0 / 100.0));
            p.format.lineMultiple = true;
        }
        break;
    case QTextBlockFormat::MinimumHeight:
        // Minimum heights come back positive and fixed heights negative, the signs blockFormat()
        // reads.
        p.format.lineSpacing = twips(bf.lineHeight());
        break;
    case QTextBlockFormat::FixedHeight:
        p.format.lineSpacing = -twips(bf.lineHeight());
        break;
    default:
        break;
    }
    // Qt measures the stops from where the first line starts (see the builder).
    const int origin = left + twips(bf.textIndent());
    const bool hanging = bf.hasProperty(RtfHangingTab);
    for (const QTextOption::Tab &tab : bf.tabPositions()) {
        // More would not read back whole.
        if (p.format.tabStops.size() >= RtfReader::maxTabStops)
            break;
        // Skips the tab setHangingTab() added, so it is not written as a real stop.
        if (hanging && tab.type == QTextOption::LeftTab
            && tab.position == bf.doubleProperty(RtfHangingTab))
            continue;
        RtfTabStop stop;
        stop.position = std::max(0, twips(tab.position) + origin);
        switch (tab.type) {
        case QTextOption::LeftTab: stop.kind = RtfTabKind::Left; break;
        case QTextOption::RightTab: stop.kind = RtfTabKind::Right; break;
        case QTextOption::CenterTab: stop.kind = RtfTabKind::Center; break;
        case QTextOption::DelimiterTab: stop.kind = RtfTabKind::Decimal; break;
        }
        p.format.setTabStop(stop);
    }
    m_previous = p.format;
    p.markFormat = charFormat(block.charFormat());
    // The mark keeps no link; links stay on the runs.
    p.markFormat.link.clear();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            if (auto pic = picture(f.toImageFormat()))
                p.runs.append(RtfRun{charFormat(f), QString(), std::move(pic)});
            continue;
        }
        QString text = fragment.text();
        // Drops the object replacement characters that stand for images in the text.
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.isEmpty())
            continue;
        RtfCharFormat format = charFormat(f);
        // Adjacent fragments with equal formats merge into one run, but never into a picture run.
        if (!p.runs.isEmpty() && !p.runs.last().picture && p.runs.last().format == format)
            p.runs.last().text += text;
        else
            p.runs.append(RtfRun{std::move(format), text, std::nullopt});
    }
    return p;
}

RtfTable Extractor::table(QTextTable *table)
{
    RtfTable t;
    const QTextTableFormat format = table->format();
    // Without a visible table border, the lines come from each cell's borders, as the builder
    // draws them.
    t.borders = format.border() > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None;
    t.left = format.intProperty(RtfTableLeft);
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    QList<int> boundaries;
    int right = t.left;
    // Right boundaries add up from the table's left edge. A fixed width converts from pixels and a
    // percentage is taken of textWidthTwips. Otherwise the columns share it evenly: with 3
    // columns, 9638 / 3 = 3212 each. The minimum of 1 keeps each boundary to the right of the one
    // before.
    for (int c = 0; c < table->columns(); ++c) {
        int width = textWidthTwips / std::max(1, table->columns());
        if (c < constraints.size()) {
            const QTextLength length = constraints[c];
            if (length.type() == QTextLength::FixedLength)
                width = twips(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                width = int(length.rawValue() * textWidthTwips / 100.0);
        }
        right += std::max(width, 1);
        boundaries.append(right);
    }
    // What the cells that start spans down give the cells they cover, by row and column.
    std::map<std::pair<int, int>, RtfTableCell> origins;
    for (int r = 0; r < table->rows(); ++r) {
        RtfTableRow row;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // cellAt() returns the spanning cell, so a column other than c means the span starts
            // further left.
            if (cell.column() != c)
                continue;   // covered by a span across: written once, at its origin
            RtfTableCell out;
            // The cell's right edge is that of the last column it spans.
            const int last = std::min(c + cell.columnSpan() - 1, int(boundaries.size()) - 1);
            out.rightBoundary = boundaries[last];
            if (!t.borders)
                out.borders = cellBorders(cell.format().toTableCellFormat());
            if (cell.row() != r) {
                // Covered by a span down: a cell that continues it.
                const auto origin = origins.find({cell.row(), c});
                // A cell with a recorded origin goes through coveredCell() with this cell's
                // boundary; otherwise the bare cell is used.
                row.cells.append(origin == origins.end()
                                     ? out : coveredCell(origin->second, out.rightBoundary));
                row.cells.last().verticalMerge = RtfVerticalMerge::Continue;
                continue;
            }
            if (cell.rowSpan() > 1)
                out.verticalMerge = RtfVerticalMerge::First;
            // A nested table records how many paragraphs came before it. The builder's
            // cellContent() places it ahead of the paragraph at that index.
            for (RtfBlock &block : content(cell.begin())) {
                if (auto *p = std::get_if<RtfParagraph>(&block)) {
                    out.paragraphs.append(std::move(*p));
                } else {
                    out.tables.push_back(RtfNestedTable{out.paragraphs.size(),
                                                        std::move(std::get<RtfTable>(block))});
                }
            }
            if (cell.rowSpan() > 1) {
                // Keeps the origin's borders and only its last paragraph for the cells it covers.
                RtfTableCell &origin = origins[{r, c}];
                origin.borders = out.borders;
                if (!out.paragraphs.isEmpty())
                    origin.paragraphs = {out.paragraphs.last()};
            }
            row.cells.append(std::move(out));
        }
        t.rows.append(std::move(row));
    }
    return t;
}

QList<RtfBlock> Extractor::content(QTextFrame::iterator it)
{
    QList<RtfBlock> blocks;
    // Set after a table so that the empty block Qt keeps after it can be told apart.
    bool afterTable = false;
    bool emptyFirst = false;
    for (; !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *t = qobject_cast<QTextTable *>(child)) {
                // A frame or cell that starts with a table has an empty block before it.
                if (emptyFirst && blocks.size() == 1)
                    blocks.removeLast();
                blocks.append(table(t));
                afterTable = true;
            } else {
                // Other frames are flattened into this block list.
                blocks.append(content(child->begin()));
            }
            continue;
        }
        RtfParagraph p = paragraph(it.currentBlock());
        // QTextDocument keeps an empty block after every table; the builder writes the text
        // that follows into blocks of its own, so that one is structure, not a paragraph.
        const bool empty = p.runs.isEmpty() && p.format.listStyle == RtfListStyle::None;
        const bool structural = afterTable && empty;
        // Only the first paragraph of this frame or cell decides emptyFirst.
        if (blocks.isEmpty())
            emptyFirst = empty;
        afterTable = false;
        if (!structural)
            blocks.append(std::move(p));
    }
    return blocks;
}

} // namespace

RtfDocument RtfDocumentExtractor::extract(const QTextDocument &document)
{
    // A new Extractor for each call keeps list ids and levels from carrying over between
    // documents.
    return Extractor(document).extract();
}

} // namespace kit
