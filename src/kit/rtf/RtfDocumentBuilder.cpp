#include "RtfDocumentBuilder.h"

#include "RtfFormatProperties.h"
#include "RtfHangingTab.h"
#include "RtfListNumbering.h"
#include "RtfPictureHandler.h"
#include "RtfTableGrid.h"
#include "RtfTextDocument.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <map>

namespace kit {

namespace {

double pixels(int twips)
{
    return twips / RtfDocumentBuilder::twipsPerPixel;
}

// RTF's default tab stops, every half inch.
constexpr int defaultTabStop = 720;

QColor qColor(const RtfColor &c)
{
    return QColor(c.red, c.green, c.blue);
}

QTextCharFormat charFormat(const RtfCharFormat &f)
{
    QTextCharFormat format;
    format.setFontFamilies({f.font});
    format.setFontPointSize(f.halfPoints / 2.0);
    format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(f.italic);
    format.setFontUnderline(f.underline);
    format.setFontStrikeOut(f.strike);
    if (f.allCaps)
        format.setFontCapitalization(QFont::AllUppercase);
    else if (f.smallCaps)
        format.setFontCapitalization(QFont::SmallCaps);
    switch (f.verticalAlignment) {
    case RtfVerticalAlignment::Normal:
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
        break;
    case RtfVerticalAlignment::Superscript:
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case RtfVerticalAlignment::Subscript:
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    }
    if (f.color)
        format.setForeground(qColor(*f.color));
    if (f.background)
        format.setBackground(qColor(*f.background));
    if (!f.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(f.link);
    }
    return format;
}

// Where the text of a list item's first line starts, from its left indent. A label hanging
// in the indent leaves it at the indent; a label that does not hang (a first-line indent of 0
// or more) stands at the first line's start, its tab taking the text on to the next stop, as
// in LibreOffice. Qt draws the label in front of the text either way.
int listTextOffset(const RtfParagraphFormat &f)
{
    if (f.firstLineIndent < 0)
        return 0;
    const int label = f.leftIndent + f.firstLineIndent;
    for (const RtfTabStop &stop : f.tabStops) {
        if (stop.position > label)
            return stop.position - f.leftIndent;
    }
    const int next = label < 0 ? 0 : (label / defaultTabStop + 1) * defaultTabStop;
    return next - f.leftIndent;
}

QTextBlockFormat blockFormat(const RtfParagraphFormat &f)
{
    QTextBlockFormat format;
    switch (f.alignment) {
    case RtfAlignment::Left: format.setAlignment(Qt::AlignLeft); break;
    case RtfAlignment::Center: format.setAlignment(Qt::AlignHCenter); break;
    case RtfAlignment::Right: format.setAlignment(Qt::AlignRight); break;
    case RtfAlignment::Justify: format.setAlignment(Qt::AlignJustify); break;
    }
    int left = f.leftIndent;
    const bool listed = f.listStyle != RtfListStyle::None;
    // Where the text of the first line starts, from the left indent.
    int firstText = f.firstLineIndent;
    if (listed) {
        // Qt indents a list item by its list and draws the label in front of the text; RTF
        // hangs the label out of the first line by the first-line indent, the text starting at
        // the left indent all the same.
        left -= (f.listLevel + 1) * RtfDocumentBuilder::twipsPerListIndent;
        if (f.firstLineIndent != -RtfDocumentBuilder::listHang)
            format.setProperty(RtfListLabelIndent, f.firstLineIndent);
        firstText = listTextOffset(f);
        if (firstText != 0) {
            format.setTextIndent(pixels(firstText));
            format.setProperty(RtfListTextOffset, firstText);
        }
    } else {
        format.setTextIndent(pixels(f.firstLineIndent));
    }
    format.setLeftMargin(pixels(left));
    format.setRightMargin(pixels(f.rightIndent));
    format.setTopMargin(pixels(f.spaceBefore));
    format.setBottomMargin(pixels(f.spaceAfter));
    if (f.pageBreakBefore)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (f.lineSpacing != 0 && f.lineMultiple) {
        format.setLineHeight(f.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    } else if (f.lineSpacing > 0) {
        format.setLineHeight(pixels(f.lineSpacing), QTextBlockFormat::MinimumHeight);
    } else if (f.lineSpacing < 0) {
        format.setLineHeight(pixels(-f.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    // RTF measures tab stops from the margin, Qt from where the line starts: the first line's
    // start is the origin, as tabs follow labels there (a list item's first line starts at its
    // text, the label standing in front). A hanging first line also stops at the left indent,
    // as in Word and LibreOffice, so that a typed label and its tab leave the text of the first
    // line where the following lines start.
    const int origin = f.leftIndent + firstText;
    QList<QTextOption::Tab> tabs;
    tabs.reserve(f.tabStops.size() + 1);
    for (const RtfTabStop &stop : f.tabStops) {
        const double at = pixels(stop.position - origin);
        switch (stop.kind) {
        case RtfTabKind::Left:
            tabs.append(QTextOption::Tab(at, QTextOption::LeftTab));
            break;
        case RtfTabKind::Center:
            tabs.append(QTextOption::Tab(at, QTextOption::CenterTab));
            break;
        case RtfTabKind::Right:
            tabs.append(QTextOption::Tab(at, QTextOption::RightTab));
            break;
        case RtfTabKind::Decimal:
            tabs.append(QTextOption::Tab(at, QTextOption::DelimiterTab, QLatin1Char('.')));
            break;
        }
    }
    if (!tabs.isEmpty())
        format.setTabPositions(tabs);
    setHangingTab(&format, listed);
    return format;
}

QTextListFormat listFormat(const RtfParagraphFormat &f, const RtfListLevel &labels)
{
    QTextListFormat format;
    format.setIndent(f.listLevel + 1);
    switch (f.listStyle) {
    case RtfListStyle::Decimal: format.setStyle(QTextListFormat::ListDecimal); break;
    case RtfListStyle::LowerAlpha: format.setStyle(QTextListFormat::ListLowerAlpha); break;
    case RtfListStyle::UpperAlpha: format.setStyle(QTextListFormat::ListUpperAlpha); break;
    case RtfListStyle::LowerRoman: format.setStyle(QTextListFormat::ListLowerRoman); break;
    case RtfListStyle::UpperRoman: format.setStyle(QTextListFormat::ListUpperRoman); break;
    case RtfListStyle::Bullet:
    case RtfListStyle::None: {
        // Qt draws three bullets of its own; the label itself is kept for writing.
        static const QString circles = QStringLiteral("o\u25cb\u25e6\uf06f");
        static const QString squares = QStringLiteral("\u25aa\u25a0\u25a1\u00a7\uf0a7\uf06e");
        const QChar bullet = labels.text.isEmpty() ? QChar() : labels.text.at(0);
        format.setStyle(circles.contains(bullet)   ? QTextListFormat::ListCircle
                        : squares.contains(bullet) ? QTextListFormat::ListSquare
                                                   : QTextListFormat::ListDisc);
        break;
    }
    }
    if (f.listStyle != RtfListStyle::Bullet) {
        // Qt shows the level's own number between a prefix and a suffix.
        const QString text = labels.text.isEmpty()
                                 ? RtfListNumbering::defaultText(f.listStyle, f.listLevel)
                                 : labels.text;
        // Qt has no numbers of several levels: "%1.%2." shows as "2.".
        static const QRegularExpression number(QStringLiteral("%[1-9]"));
        const QString own = u'%' + QString::number(f.listLevel + 1);
        const qsizetype at = text.indexOf(own);
        if (at >= 0) {
            const auto shown = [](QString part) {
                return part.remove(number).replace(QStringLiteral("%%"), QStringLiteral("%"));
            };
            const qsizetype first = text.indexOf(number);
            format.setNumberPrefix(shown(text.left(first < at ? first : at)));
            format.setNumberSuffix(shown(text.mid(at + own.size())));
        }
    }
    if (labels.start != 1)
        format.setProperty(RtfListStart, labels.start);
    if (!labels.text.isEmpty())
        format.setProperty(RtfListText, labels.text);
    if (!labels.font.isEmpty())
        format.setProperty(RtfListFont, labels.font);
    return format;
}

class Builder
{
public:
    Builder(const RtfDocument &model, QTextDocument *document)
        : m_model(model), m_document(document) {}

    void paragraph(QTextCursor &cursor, const RtfParagraph &p, bool reuse);
    void table(QTextCursor &cursor, const RtfTable &table);

private:
    void cellContent(QTextCursor &cursor, const RtfTableCell &cell);

    const RtfDocument &m_model;
    QTextDocument *m_document;
    std::map<std::tuple<int, int, RtfListStyle>, QTextList *> m_lists;
    int m_images = 0;
};

void Builder::paragraph(QTextCursor &cursor, const RtfParagraph &p, bool reuse)
{
    const QTextBlockFormat block = blockFormat(p.format);
    const QTextCharFormat mark = charFormat(p.markFormat);
    if (reuse) {
        cursor.setBlockFormat(block);
        // Merged, not set: the first block's mark in a table cell holds the cell's own format,
        // its spans among it.
        cursor.mergeBlockCharFormat(mark);
    } else {
        cursor.insertBlock(block, mark);
    }
    if (p.format.listStyle != RtfListStyle::None) {
        const auto key = std::make_tuple(p.format.listId, p.format.listLevel, p.format.listStyle);
        const auto it = m_lists.find(key);
        if (it != m_lists.end()) {
            it->second->add(cursor.block());
        } else {
            const RtfListLevel labels = RtfListNumbering::level(m_model.lists, p.format.listId,
                                                                p.format.listLevel);
            m_lists[key] = cursor.createList(listFormat(p.format, labels));
        }
    }
    for (const RtfRun &run : p.runs) {
        const QTextCharFormat format = charFormat(run.format);
        if (!run.picture) {
            cursor.insertText(run.text, format);
            continue;
        }
        const QUrl name(QStringLiteral("rtfimage://%1").arg(++m_images));
        m_document->addResource(QTextDocument::ImageResource, name, run.picture->data);
        QTextImageFormat image;
        image.merge(format);
        image.setName(name.toString());
        if (run.picture->widthTwips > 0)
            image.setWidth(pixels(run.picture->widthTwips));
        if (run.picture->heightTwips > 0)
            image.setHeight(pixels(run.picture->heightTwips));
        cursor.insertImage(image);
    }
}

void Builder::cellContent(QTextCursor &cursor, const RtfTableCell &cell)
{
    // The cell's first block takes the first paragraph; after a table inside the cell Qt keeps
    // an empty block, which stays structure (see the extractor).
    bool reuse = cursor.block().length() <= 1;
    auto nested = cell.tables.begin();
    for (qsizetype i = 0; i <= cell.paragraphs.size(); ++i) {
        for (; nested != cell.tables.end() && nested->position <= i; ++nested) {
            table(cursor, nested->table);
            reuse = false;
        }
        if (i < cell.paragraphs.size()) {
            paragraph(cursor, cell.paragraphs[i], reuse);
            reuse = false;
        }
    }
}

void Builder::table(QTextCursor &cursor, const RtfTable &t)
{
    const RtfTableGrid grid(t);
    if (grid.columns() == 0)
        return;
    QTextTableFormat format;
    format.setBorder(t.borders ? 1 : 0);
    format.setBorderStyle(t.borders ? QTextFrameFormat::BorderStyle_Solid
                                    : QTextFrameFormat::BorderStyle_None);
    // Without a grid of its own a table draws the lines its cells give.
    format.setBorderCollapse(!t.borders);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    if (t.left != 0)
        format.setProperty(RtfTableLeft, t.left);
    QList<QTextLength> widths;
    for (int c = 0; c < grid.columns(); ++c)
        widths.append(QTextLength(QTextLength::FixedLength, pixels(grid.width(c))));
    format.setColumnWidthConstraints(widths);
    const int rows = int(t.rows.size());
    QTextTable *table = cursor.insertTable(rows, grid.columns(), format);
    // Spans first, each where no other span lies already.
    std::vector<std::vector<bool>> taken(size_t(rows), std::vector<bool>(size_t(grid.columns())));
    for (int r = 0; r < rows; ++r) {
        for (qsizetype c = 0; c < t.rows[r].cells.size(); ++c) {
            const RtfTableGrid::Place &place = grid.places()[r][c];
            if (place.covered)
                continue;
            int rowSpan = std::min(place.rowSpan, rows - r);
            int columnSpan = std::min(place.columnSpan, grid.columns() - place.column);
            bool free = true;
            for (int y = r; y < r + rowSpan; ++y)
                for (int x = place.column; x < place.column + columnSpan; ++x)
                    free = free && !taken[size_t(y)][size_t(x)];
            if (!free)
                rowSpan = columnSpan = 1;
            for (int y = r; y < r + rowSpan; ++y)
                for (int x = place.column; x < place.column + columnSpan; ++x)
                    taken[size_t(y)][size_t(x)] = true;
            if (rowSpan > 1 || columnSpan > 1)
                table->mergeCells(r, place.column, rowSpan, columnSpan);
        }
    }
    const auto outerLists = std::exchange(m_lists, {});
    for (int r = 0; r < rows; ++r) {
        const RtfTableRow &row = t.rows[r];
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            const RtfTableGrid::Place &place = grid.places()[r][c];
            if (place.covered)
                continue;
            QTextTableCell cell = table->cellAt(r, place.column);
            // A cell that overlaps another's span (a damaged table) adds its text to it.
            QTextCursor cellCursor = cell.lastCursorPosition();
            cellContent(cellCursor, row.cells[c]);
            if (!t.borders) {
                // The cell's format is that of its first block's mark: set it after the text.
                const RtfCellBorders &b = row.cells[c].borders;
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                const auto style = [](int width) {
                    return width > 0 ? QTextFrameFormat::BorderStyle_Solid
                                     : QTextFrameFormat::BorderStyle_None;
                };
                cellFormat.setTopBorder(pixels(b.top));
                cellFormat.setLeftBorder(pixels(b.left));
                cellFormat.setBottomBorder(pixels(b.bottom));
                cellFormat.setRightBorder(pixels(b.right));
                cellFormat.setTopBorderStyle(style(b.top));
                cellFormat.setLeftBorderStyle(style(b.left));
                cellFormat.setBottomBorderStyle(style(b.bottom));
                cellFormat.setRightBorderStyle(style(b.right));
                cellFormat.setBorderBrush(Qt::black);
                cell.setFormat(cellFormat);
            }
        }
    }
    m_lists = outerLists;
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

} // namespace

void RtfDocumentBuilder::build(const RtfDocument &model, QTextDocument *document)
{
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    Builder builder(model, document);
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(pixels(defaultTabStop));
    document->setDefaultTextOption(option);
    bool reuse = true;      // the document's one empty block
    for (const RtfBlock &block : model.blocks) {
        if (const auto *p = std::get_if<RtfParagraph>(&block)) {
            builder.paragraph(cursor, *p, reuse);
            reuse = false;
        } else {
            builder.table(cursor, std::get<RtfTable>(block));
            // The empty block Qt keeps after the table stays structure (see the extractor).
            reuse = false;
        }
    }
    // In the same edit block: reading a text is one step, whatever it holds.
    setDocumentPageSetup(document, model.page);
    RtfPictureHandler::install(document);
    cursor.endEditBlock();
}

} // namespace kit
