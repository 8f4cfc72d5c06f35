#include "RtfText.h"

#include "RtfListNumbering.h"
#include "RtfReader.h"
#include "RtfTableGrid.h"
#include "RtfWriter.h"

#include <algorithm>

namespace kit {

namespace {

// Bullets of the symbol fonts (Symbol, Wingdings, OpenSymbol) sit in the private use area;
// shown as text they are the bullets LibreOffice's text export gives each level.
QString shownLabel(const QString &label, int level = 0)
{
    if (label.size() == 1 && label.at(0).unicode() >= 0xE000 && label.at(0).unicode() <= 0xF8FF) {
        static const QString bullets[] = {QStringLiteral("\u2022"), QStringLiteral("\u25e6"),
                                          QStringLiteral("\u25aa")};
        return bullets[level % 3];
    }
    return label;
}

class PlainText
{
public:
    explicit PlainText(const RtfDocument &document) : m_numbering(document.lists) {}

    QString paragraph(const RtfParagraph &p)
    {
        QString text;
        const QString label = m_numbering.next(p.format);
        if (!label.isEmpty() || p.format.listStyle != RtfListStyle::None) {
            // As LibreOffice's text export shows a list: indented by level, then the label.
            const int level = std::clamp(p.format.listLevel, 0, 8);
            text = QString(4 * (level + 1), u' ') + shownLabel(label, level) + u' ';
        }
        text += p.text();
        text.replace(QChar::LineSeparator, u'\n');
        return text;
    }

    // One line per row, the cells separated by tabs; a cell's own paragraphs and line breaks
    // stay lines of their own.
    QString table(const RtfTable &table)
    {
        QString text;
        for (const RtfTableRow &row : table.rows) {
            QStringList cells;
            for (const RtfTableCell &cell : row.cells) {
                QStringList lines;
                qsizetype p = 0;
                for (const RtfNestedTable &nested : cell.tables) {
                    for (; p < nested.position && p < cell.paragraphs.size(); ++p)
                        lines.append(paragraph(cell.paragraphs[p]));
                    QString inner = this->table(nested.table);
                    inner.chop(1);
                    lines.append(inner);
                }
                for (; p < cell.paragraphs.size(); ++p)
                    lines.append(paragraph(cell.paragraphs[p]));
                cells.append(lines.join(u'\n'));
            }
            text += cells.join(u'\t');
            text += u'\n';
        }
        return text;
    }

private:
    RtfListNumbering m_numbering;
};

QString colorName(const RtfColor &c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red, 2, 16, QLatin1Char('0'))
        .arg(c.green, 2, 16, QLatin1Char('0'))
        .arg(c.blue, 2, 16, QLatin1Char('0'));
}

QString pt(int twips)
{
    return QString::number(twips / 20.0) + QStringLiteral("pt");
}

QString runHtml(const RtfRun &run)
{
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
    if (f.smallCaps)
        css += QStringLiteral("font-variant:small-caps;");
    if (f.allCaps)
        css += QStringLiteral("text-transform:uppercase;");
    if (f.verticalAlignment != RtfVerticalAlignment::Normal) {
        css += f.verticalAlignment == RtfVerticalAlignment::Superscript
                   ? QStringLiteral("vertical-align:super;")
                   : QStringLiteral("vertical-align:sub;");
    }
    if (f.color)
        css += QStringLiteral("color:") + colorName(*f.color) + u';';
    if (f.background)
        css += QStringLiteral("background-color:") + colorName(*f.background) + u';';
    QString html = QStringLiteral("<span style=\"") + css + QStringLiteral("\">");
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
    if (!f.link.isEmpty())
        html = QStringLiteral("<a href=\"%1\">").arg(f.link.toHtmlEscaped()) + html
               + QStringLiteral("</a>");
    return html;
}

class Html
{
public:
    explicit Html(const RtfDocument &document) : m_document(document) {}

    QString document();

private:
    struct OpenList
    {
        int id = 0;
        int level = 0;
        RtfListStyle style = RtfListStyle::None;
    };

    QString blocks(const QList<RtfParagraph> &paragraphs,
                   const std::vector<RtfNestedTable> &tables);
    QString paragraph(const RtfParagraph &p);
    QString table(const RtfTable &table);
    QString openList(const RtfParagraphFormat &f);
    QString closeLists(qsizetype keep);

    const RtfDocument &m_document;
    std::vector<OpenList> m_open;   // the lists around the current item, outermost first
};

QString Html::document()
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                  "</head><body>\n");
    for (const RtfBlock &block : m_document.blocks) {
        if (const auto *p = std::get_if<RtfParagraph>(&block))
            html += paragraph(*p);
        else
            html += closeLists(0) + table(std::get<RtfTable>(block));
    }
    html += closeLists(0);
    html += QStringLiteral("</body></html>\n");
    return html;
}

QString Html::closeLists(qsizetype keep)
{
    QString html;
    while (m_open.size() > size_t(keep)) {
        html += m_open.back().style == RtfListStyle::Bullet ? QStringLiteral("</li></ul>\n")
                                                            : QStringLiteral("</li></ol>\n");
        m_open.pop_back();
    }
    return html;
}

QString Html::openList(const RtfParagraphFormat &f)
{
    const RtfListLevel labels = RtfListNumbering::level(m_document.lists, f.listId,
                                                        f.listLevel);
    if (f.listStyle == RtfListStyle::Bullet) {
        QString html = QStringLiteral("<ul");
        if (!labels.text.isEmpty() && shownLabel(labels.text) == labels.text) {
            QString bullet = labels.text;
            bullet.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            html += QStringLiteral(" style=\"list-style-type:&quot;%1 &quot;\"")
                        .arg(bullet.toHtmlEscaped());
        }
        return html + QStringLiteral(">\n");
    }
    QString html = QStringLiteral("<ol");
    switch (f.listStyle) {
    case RtfListStyle::LowerAlpha: html += QStringLiteral(" type=\"a\""); break;
    case RtfListStyle::UpperAlpha: html += QStringLiteral(" type=\"A\""); break;
    case RtfListStyle::LowerRoman: html += QStringLiteral(" type=\"i\""); break;
    case RtfListStyle::UpperRoman: html += QStringLiteral(" type=\"I\""); break;
    default: break;
    }
    if (labels.start != 1)
        html += QStringLiteral(" start=\"%1\"").arg(labels.start);
    return html + QStringLiteral(">\n");
}

QString Html::paragraph(const RtfParagraph &p)
{
    const RtfParagraphFormat &f = p.format;
    QString html;
    const bool item = f.listStyle != RtfListStyle::None;
    if (!item) {
        html += closeLists(0);
    } else {
        // The lists this item stands in: those of its list up to its level stay open.
        qsizetype keep = 0;
        while (keep < qsizetype(m_open.size()) && m_open[size_t(keep)].id == f.listId
               && m_open[size_t(keep)].level < f.listLevel) {
            ++keep;
        }
        const bool sibling = keep < qsizetype(m_open.size())
                             && m_open[size_t(keep)].id == f.listId
                             && m_open[size_t(keep)].level == f.listLevel
                             && m_open[size_t(keep)].style == f.listStyle;
        if (sibling) {
            html += closeLists(keep + 1);
            html += QStringLiteral("</li>\n");
        } else {
            html += closeLists(keep);
            html += openList(f);
            m_open.push_back({f.listId, f.listLevel, f.listStyle});
        }
    }
    QString style;
    switch (f.alignment) {
    case RtfAlignment::Left: break;
    case RtfAlignment::Center: style += QStringLiteral("text-align:center;"); break;
    case RtfAlignment::Right: style += QStringLiteral("text-align:right;"); break;
    case RtfAlignment::Justify: style += QStringLiteral("text-align:justify;"); break;
    }
    if (f.leftIndent && !item)
        style += QStringLiteral("margin-left:") + pt(f.leftIndent) + u';';
    if (f.rightIndent)
        style += QStringLiteral("margin-right:") + pt(f.rightIndent) + u';';
    if (f.firstLineIndent && !item)
        style += QStringLiteral("text-indent:") + pt(f.firstLineIndent) + u';';
    style += QStringLiteral("margin-top:") + pt(f.spaceBefore)
             + QStringLiteral(";margin-bottom:") + pt(f.spaceAfter) + u';';
    if (f.pageBreakBefore)
        style += QStringLiteral("break-before:page;");
    html += item ? QStringLiteral("<li") : QStringLiteral("<p");
    html += QStringLiteral(" style=\"") + style + QStringLiteral("\">");
    if (p.runs.isEmpty())
        html += QStringLiteral("<br>");
    for (const RtfRun &run : p.runs)
        html += runHtml(run);
    // A list item stays open for the deeper lists that may follow it.
    html += item ? QStringLiteral("\n") : QStringLiteral("</p>\n");
    return html;
}

QString Html::blocks(const QList<RtfParagraph> &paragraphs,
                     const std::vector<RtfNestedTable> &tables)
{
    QString html;
    const std::vector<OpenList> outer = std::move(m_open);
    m_open.clear();
    qsizetype p = 0;
    for (const RtfNestedTable &nested : tables) {
        for (; p < nested.position && p < paragraphs.size(); ++p)
            html += paragraph(paragraphs[p]);
        html += closeLists(0) + table(nested.table);
    }
    for (; p < paragraphs.size(); ++p)
        html += paragraph(paragraphs[p]);
    html += closeLists(0);
    m_open = outer;
    return html;
}

QString Html::table(const RtfTable &table)
{
    const RtfTableGrid grid(table);
    QString html = table.borders ? QStringLiteral("<table border=\"1\">\n")
                                 : QStringLiteral("<table>\n");
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        html += QStringLiteral("<tr>");
        const RtfTableRow &row = table.rows[r];
        for (qsizetype c = 0; c < row.cells.size(); ++c) {
            const RtfTableGrid::Place &place = grid.places()[r][c];
            if (place.covered)
                continue;
            const RtfTableCell &cell = row.cells[c];
            int width = 0;
            for (int k = 0; k < place.columnSpan; ++k)
                width += grid.width(place.column + k);
            QString css = QStringLiteral("width:%1pt;").arg(width / 20.0);
            const std::pair<const char *, int> sides[] = {
                {"top", cell.borders.top}, {"left", cell.borders.left},
                {"bottom", cell.borders.bottom}, {"right", cell.borders.right}};
            for (const auto &[side, line] : sides) {
                if (line > 0 && !table.borders)
                    css += QStringLiteral("border-%1:%2pt solid;")
                               .arg(QLatin1StringView(side)).arg(line / 20.0);
            }
            html += QStringLiteral("<td");
            if (place.columnSpan > 1)
                html += QStringLiteral(" colspan=\"%1\"").arg(place.columnSpan);
            if (place.rowSpan > 1)
                html += QStringLiteral(" rowspan=\"%1\"").arg(place.rowSpan);
            html += QStringLiteral(" style=\"") + css + QStringLiteral("\">");
            html += blocks(cell.paragraphs, cell.tables);
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    return html;
}

} // namespace

QString rtfPlainText(const RtfDocument &document)
{
    PlainText plain(document);
    QString text;
    for (const RtfBlock &block : document.blocks) {
        if (const auto *p = std::get_if<RtfParagraph>(&block)) {
            text += plain.paragraph(*p);
            text += u'\n';
        } else {
            text += plain.table(std::get<RtfTable>(block));
        }
    }
    return text;
}

QString rtfHtml(const RtfDocument &document)
{
    return Html(document).document();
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
