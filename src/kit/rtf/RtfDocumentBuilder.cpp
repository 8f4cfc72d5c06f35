#include "RtfDocumentBuilder.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <map>

namespace kit {

namespace {

double pixels(int twips)
{
    return twips / RtfDocumentBuilder::twipsPerPixel;
}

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
    return format;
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
    if (f.listStyle != RtfListStyle::None)
        left = std::max(0, left - (f.listLevel + 1) * RtfDocumentBuilder::twipsPerListIndent);
    format.setLeftMargin(pixels(left));
    format.setRightMargin(pixels(f.rightIndent));
    format.setTextIndent(pixels(f.firstLineIndent));
    format.setTopMargin(pixels(f.spaceBefore));
    format.setBottomMargin(pixels(f.spaceAfter));
    if (f.lineSpacing != 0 && f.lineMultiple) {
        format.setLineHeight(f.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    } else if (f.lineSpacing > 0) {
        format.setLineHeight(pixels(f.lineSpacing), QTextBlockFormat::MinimumHeight);
    } else if (f.lineSpacing < 0) {
        format.setLineHeight(pixels(-f.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    if (!f.tabStops.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        tabs.reserve(f.tabStops.size());
        for (const RtfTabStop &stop : f.tabStops) {
            switch (stop.kind) {
            case RtfTabKind::Left:
                tabs.append(QTextOption::Tab(pixels(stop.position), QTextOption::LeftTab));
                break;
            case RtfTabKind::Center:
                tabs.append(QTextOption::Tab(pixels(stop.position), QTextOption::CenterTab));
                break;
            case RtfTabKind::Right:
                tabs.append(QTextOption::Tab(pixels(stop.position), QTextOption::RightTab));
                break;
            case RtfTabKind::Decimal:
                tabs.append(QTextOption::Tab(pixels(stop.position), QTextOption::DelimiterTab,
                                             QLatin1Char('.')));
                break;
            }
        }
        format.setTabPositions(tabs);
    }
    return format;
}

QTextListFormat::Style listStyle(RtfListStyle style)
{
    switch (style) {
    case RtfListStyle::Decimal: return QTextListFormat::ListDecimal;
    case RtfListStyle::LowerAlpha: return QTextListFormat::ListLowerAlpha;
    case RtfListStyle::UpperAlpha: return QTextListFormat::ListUpperAlpha;
    case RtfListStyle::LowerRoman: return QTextListFormat::ListLowerRoman;
    case RtfListStyle::UpperRoman: return QTextListFormat::ListUpperRoman;
    case RtfListStyle::Bullet:
    case RtfListStyle::None: return QTextListFormat::ListDisc;
    }
    return QTextListFormat::ListDisc;
}

class Builder
{
public:
    explicit Builder(QTextDocument *document) : m_document(document) {}

    void paragraphs(QTextCursor &cursor, const QList<RtfParagraph> &list, bool reuseFirst);
    void paragraph(QTextCursor &cursor, const RtfParagraph &p, bool reuse);
    void table(QTextCursor &cursor, const RtfTable &table);

private:

    QTextDocument *m_document;
    std::map<std::tuple<int, int, RtfListStyle>, QTextList *> m_lists;
    int m_images = 0;
};

void Builder::paragraphs(QTextCursor &cursor, const QList<RtfParagraph> &list, bool reuseFirst)
{
    bool reuse = reuseFirst;
    for (const RtfParagraph &p : list) {
        paragraph(cursor, p, reuse);
        reuse = false;
    }
}

void Builder::paragraph(QTextCursor &cursor, const RtfParagraph &p, bool reuse)
{
    const QTextBlockFormat block = blockFormat(p.format);
    const QTextCharFormat mark = charFormat(p.markFormat);
    if (reuse) {
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(mark);
    } else {
        cursor.insertBlock(block, mark);
    }
    if (p.format.listStyle != RtfListStyle::None) {
        const auto key = std::make_tuple(p.format.listId, p.format.listLevel, p.format.listStyle);
        const auto it = m_lists.find(key);
        if (it != m_lists.end()) {
            it->second->add(cursor.block());
        } else {
            QTextListFormat format;
            format.setStyle(listStyle(p.format.listStyle));
            format.setIndent(p.format.listLevel + 1);
            m_lists[key] = cursor.createList(format);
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

void Builder::table(QTextCursor &cursor, const RtfTable &t)
{
    qsizetype columns = 0;
    const RtfTableRow *widest = nullptr;
    for (const RtfTableRow &row : t.rows) {
        if (row.cells.size() > columns) {
            columns = row.cells.size();
            widest = &row;
        }
    }
    if (!widest)
        return;
    QTextTableFormat format;
    format.setBorder(t.borders ? 1 : 0);
    format.setBorderStyle(t.borders ? QTextFrameFormat::BorderStyle_Solid
                                    : QTextFrameFormat::BorderStyle_None);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    QList<QTextLength> widths;
    int left = 0;
    for (const RtfTableCell &cell : widest->cells) {
        widths.append(QTextLength(QTextLength::FixedLength, pixels(cell.rightBoundary - left)));
        left = cell.rightBoundary;
    }
    format.setColumnWidthConstraints(widths);
    QTextTable *table = cursor.insertTable(int(t.rows.size()), int(columns), format);
    m_lists.clear();
    for (qsizetype r = 0; r < t.rows.size(); ++r) {
        const RtfTableRow &row = t.rows[r];
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            QTextCursor cellCursor = table->cellAt(int(r), int(c)).firstCursorPosition();
            paragraphs(cellCursor, row.cells[c].paragraphs, true);
        }
    }
    m_lists.clear();
    cursor.movePosition(QTextCursor::End);
}

} // namespace

void RtfDocumentBuilder::build(const RtfDocument &model, QTextDocument *document)
{
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    Builder builder(document);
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
    cursor.endEditBlock();
}

} // namespace kit
