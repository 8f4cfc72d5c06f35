#include "HelpDocumentWriter.h"

#include "SheetDocument.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace catalogue {

namespace {

constexpr qreal kBodyPoints = 11.0;
constexpr qreal kHeadingPoints = 16.0;
constexpr qreal kSubHeadingPoints = 13.0;

} // namespace

void HelpDocumentWriter::fill(QTextDocument *target, const MarkupDocument &doc)
{
    target->clear();
    QTextCursor cursor(target);
    QTextCharFormat body;
    body.setFontPointSize(kBodyPoints);
    QTextBlockFormat paragraph;
    paragraph.setBottomMargin(6);

    bool first = true;
    QTextList *list = nullptr;
    for (const MarkupBlock &block : doc.blocks) {
        // A guide flows from page to page; only the sheets keep page breaks.
        if (block.kind == MarkupBlock::Kind::PageBreak)
            continue;
        if (!first && block.kind != MarkupBlock::Kind::Table)
            cursor.insertBlock(paragraph, body);
        first = false;
        if (block.kind != MarkupBlock::Kind::Bullet)
            list = nullptr;
        switch (block.kind) {
        case MarkupBlock::Kind::Paragraph:
            cursor.setBlockFormat(paragraph);
            SheetDocument::insertRuns(cursor, block.runs, body);
            break;
        case MarkupBlock::Kind::Heading:
        case MarkupBlock::Kind::SubHeading: {
            QTextCharFormat heading = body;
            heading.setFontWeight(QFont::Bold);
            heading.setFontPointSize(block.kind == MarkupBlock::Kind::Heading ? kHeadingPoints
                                                                              : kSubHeadingPoints);
            QTextBlockFormat format = paragraph;
            format.setTopMargin(8);
            cursor.setBlockFormat(format);
            SheetDocument::insertRuns(cursor, block.runs, heading);
            break;
        }
        case MarkupBlock::Kind::Bullet:
            cursor.setBlockFormat(paragraph);
            if (list) {
                list->add(cursor.block());
            } else {
                QTextListFormat listFormat;
                listFormat.setStyle(QTextListFormat::ListDisc);
                list = cursor.createList(listFormat);
            }
            SheetDocument::insertRuns(cursor, block.runs, body);
            break;
        case MarkupBlock::Kind::Table: {
            const int rows = int(block.rows.size());
            int columns = 1;
            for (const auto &row : block.rows)
                columns = qMax(columns, int(row.size()));
            QTextTableFormat tableFormat;
            tableFormat.setBorder(0.5);
            tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tableFormat.setCellPadding(4);
            tableFormat.setCellSpacing(0);
            tableFormat.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            tableFormat.setHeaderRowCount(1);
            QTextTable *table = cursor.insertTable(qMax(rows, 1), columns, tableFormat);
            for (int r = 0; r < rows; ++r) {
                const auto &row = block.rows.at(r);
                for (int c = 0; c < int(row.size()); ++c) {
                    QTextCursor cellCursor = table->cellAt(r, c).firstCursorPosition();
                    QTextCharFormat format = body;
                    if (r == 0)
                        format.setFontWeight(QFont::Bold);
                    SheetDocument::insertRuns(cellCursor, row.at(c), format);
                }
            }
            cursor = table->lastCursorPosition();
            cursor.movePosition(QTextCursor::NextBlock);
            break;
        }
        case MarkupBlock::Kind::PageBreak:
            break;
        }
    }
}

bool HelpDocumentWriter::writePdf(const PrintedDocument &printed, const QString &title,
                                  const QString &path, QString *error)
{
    {
        QPdfWriter writer(path);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setResolution(SheetDocument::kResolution);
        writer.setPageLayout(printed.page);
        if (printed.layout == PrintedDocument::Layout::Guide) {
            QTextDocument text;
            QFont font(QStringLiteral("Liberation Sans"));
            font.setStyleHint(QFont::SansSerif);
            font.setPointSizeF(kBodyPoints);
            text.setDefaultFont(font);
            fill(&text, printed.content);
            text.print(&writer);
        } else {
            const SheetDocument sheet(printed.content, printed.page, &writer);
            QPainter painter(&writer);
            sheet.draw(&painter, &writer);
        }
    }
    if (!QFile::exists(path) || QFile(path).size() == 0) {
        if (error)
            *error = QStringLiteral("could not write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace catalogue
