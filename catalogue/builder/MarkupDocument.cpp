#include "MarkupDocument.h"

namespace catalogue {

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
