#include "RtfText.h"

#include "RtfReader.h"
#include "RtfWriter.h"

#include <algorithm>

namespace kit {

namespace {

QString lineText(const RtfParagraph &paragraph)
{
    QString text = paragraph.text();
    text.replace(QChar::LineSeparator, u' ');
    return text;
}

QString colorName(const RtfColor &c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red, 2, 16, QLatin1Char('0'))
        .arg(c.green, 2, 16, QLatin1Char('0'))
        .arg(c.blue, 2, 16, QLatin1Char('0'));
}

QString htmlParagraph(const RtfParagraph &p)
{
    QString style;
    switch (p.format.alignment) {
    case RtfAlignment::Left: break;
    case RtfAlignment::Center: style += QStringLiteral("text-align:center;"); break;
    case RtfAlignment::Right: style += QStringLiteral("text-align:right;"); break;
    case RtfAlignment::Justify: style += QStringLiteral("text-align:justify;"); break;
    }
    const auto pt = [](int twips) { return QString::number(twips / 20.0) + QStringLiteral("pt"); };
    if (p.format.leftIndent)
        style += QStringLiteral("margin-left:") + pt(p.format.leftIndent) + u';';
    if (p.format.rightIndent)
        style += QStringLiteral("margin-right:") + pt(p.format.rightIndent) + u';';
    if (p.format.firstLineIndent)
        style += QStringLiteral("text-indent:") + pt(p.format.firstLineIndent) + u';';
    style += QStringLiteral("margin-top:") + pt(p.format.spaceBefore)
             + QStringLiteral(";margin-bottom:") + pt(p.format.spaceAfter) + u';';
    const bool item = p.format.listStyle != RtfListStyle::None;
    QString html = item ? QStringLiteral("<li") : QStringLiteral("<p");
    html += QStringLiteral(" style=\"") + style + QStringLiteral("\">");
    if (p.runs.isEmpty())
        html += QStringLiteral("<br>");
    for (const RtfRun &run : p.runs) {
        const RtfCharFormat &f = run.format;
        QString css = QStringLiteral("font-family:'%1';font-size:%2pt;")
                          .arg(f.font.toHtmlEscaped(), QString::number(f.halfPoints / 2.0));
        if (f.bold)
            css += QStringLiteral("font-weight:bold;");
        if (f.italic)
            css += QStringLiteral("font-style:italic;");
        if (f.underline || f.strike) {
            css += QStringLiteral("text-decoration:");
            css += f.underline ? QStringLiteral(" underline") : QString();
            css += f.strike ? QStringLiteral(" line-through") : QString();
            css += u';';
        }
        if (f.verticalAlignment != RtfVerticalAlignment::Normal) {
            css += f.verticalAlignment == RtfVerticalAlignment::Superscript
                       ? QStringLiteral("vertical-align:super;")
                       : QStringLiteral("vertical-align:sub;");
        }
        if (f.color)
            css += QStringLiteral("color:") + colorName(*f.color) + u';';
        if (f.background)
            css += QStringLiteral("background-color:") + colorName(*f.background) + u';';
        html += QStringLiteral("<span style=\"") + css + QStringLiteral("\">");
        if (run.picture) {
            const bool png = run.picture->format == RtfPicture::Format::Png;
            html += QStringLiteral("<img src=\"data:image/%1;base64,%2\">")
                        .arg(png ? QStringLiteral("png") : QStringLiteral("jpeg"),
                             QString::fromLatin1(run.picture->data.toBase64()));
        } else {
            QString text = run.text.toHtmlEscaped();
            text.replace(QChar::LineSeparator, QStringLiteral("<br>"));
            html += text;
        }
        html += QStringLiteral("</span>");
    }
    html += item ? QStringLiteral("</li>\n") : QStringLiteral("</p>\n");
    return html;
}

QString htmlParagraphs(const QList<RtfParagraph> &paragraphs)
{
    QString html;
    QString openList;   // the tag of the list being written, if any
    for (const RtfParagraph &p : paragraphs) {
        QString tag;
        if (p.format.listStyle != RtfListStyle::None)
            tag = p.format.listStyle == RtfListStyle::Bullet ? QStringLiteral("ul")
                                                              : QStringLiteral("ol");
        if (tag != openList) {
            if (!openList.isEmpty())
                html += QStringLiteral("</") + openList + QStringLiteral(">\n");
            if (!tag.isEmpty())
                html += u'<' + tag + QStringLiteral(">\n");
            openList = tag;
        }
        html += htmlParagraph(p);
    }
    if (!openList.isEmpty())
        html += QStringLiteral("</") + openList + QStringLiteral(">\n");
    return html;
}

} // namespace

QString rtfPlainText(const RtfDocument &document)
{
    QString text;
    for (const RtfBlock &block : document.blocks) {
        if (const auto *p = std::get_if<RtfParagraph>(&block)) {
            text += lineText(*p);
            text += u'\n';
            continue;
        }
        for (const RtfTableRow &row : std::get<RtfTable>(block).rows) {
            QStringList cells;
            for (const RtfTableCell &cell : row.cells) {
                QStringList lines;
                for (const RtfParagraph &p : cell.paragraphs)
                    lines.append(lineText(p));
                cells.append(lines.join(u' '));
            }
            text += cells.join(u'\t');
            text += u'\n';
        }
    }
    return text;
}

QString rtfHtml(const RtfDocument &document)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                  "</head><body>\n");
    QList<RtfParagraph> pending;
    for (const RtfBlock &block : document.blocks) {
        if (const auto *p = std::get_if<RtfParagraph>(&block)) {
            pending.append(*p);
            continue;
        }
        html += htmlParagraphs(pending);
        pending.clear();
        const RtfTable &table = std::get<RtfTable>(block);
        html += table.borders ? QStringLiteral("<table border=\"1\">\n")
                              : QStringLiteral("<table>\n");
        for (const RtfTableRow &row : table.rows) {
            html += QStringLiteral("<tr>");
            int left = 0;
            for (const RtfTableCell &cell : row.cells) {
                const int width = std::max(cell.rightBoundary - left, 0);
                left = cell.rightBoundary;
                html += QStringLiteral("<td style=\"width:%1pt\">").arg(width / 20.0);
                html += htmlParagraphs(cell.paragraphs);
                html += QStringLiteral("</td>");
            }
            html += QStringLiteral("</tr>\n");
        }
        html += QStringLiteral("</table>\n");
    }
    html += htmlParagraphs(pending);
    html += QStringLiteral("</body></html>\n");
    return html;
}

QByteArray refont(const QByteArray &rtf, const QString &face, std::optional<int> points,
                  bool *damaged)
{
    RtfReadResult result = RtfReader::read(rtf);
    if (damaged)
        *damaged = result.damaged;
    const int halfPoints = points ? std::clamp(*points, 1, 1638) * 2 : 0;
    const auto apply = [&](RtfCharFormat &format) {
        format.font = face;
        if (points)
            format.halfPoints = halfPoints;
    };
    result.document.forEachParagraph([&](RtfParagraph &paragraph) {
        apply(paragraph.markFormat);
        QList<RtfRun> runs;
        for (RtfRun &run : paragraph.runs) {
            apply(run.format);
            // Runs that differed only in font or size are one run now.
            if (!runs.isEmpty() && !run.picture && !runs.last().picture
                && runs.last().format == run.format) {
                runs.last().text += run.text;
            } else {
                runs.append(std::move(run));
            }
        }
        paragraph.runs = std::move(runs);
    });
    return RtfWriter::write(result.document);
}

} // namespace kit
