#include "MarkupDocument.h"

namespace catalogue {

bool MarkupBlock::isWritingRow(const QList<MarkupLine> &row)
{
    for (const MarkupLine &cell : row) {
        bool empty = true;
        for (const MarkupRun &run : cell)
            empty = empty && run.text.trimmed().isEmpty();
        if (empty)
            return true;
    }
    return row.isEmpty();
}

QString MarkupBlock::plainText() const
{
    QString text;
    if (kind != Kind::Table) {
        for (const MarkupRun &run : runs)
            text += run.text;
        return text;
    }
    QStringList lines;
    for (const QList<MarkupLine> &row : rows) {
        QStringList cells;
        for (const MarkupLine &cell : row) {
            QString cellText;
            for (const MarkupRun &run : cell)
                cellText += run.text;
            cells << cellText;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

QString MarkupDocument::plainText() const
{
    QStringList paragraphs;
    for (const MarkupBlock &block : blocks)
        paragraphs << block.plainText();
    return paragraphs.join(QLatin1Char('\n'));
}

} // namespace catalogue
