/*
 * Gives each page primitive its shown text and its bounds on the page. It renders a page either as
 * plain text for search or as one descriptive line per primitive for comparing prints. Text slices
 * read a run of layout lines, and rich-text slices read a range of positions. Describe rounds
 * coordinates to tenths and identifies pictures by a hash of their pixels.
 */
#include "ReportPage.h"

#include <QAbstractTextDocumentLayout>
#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace kit {

namespace {

QString rounded(double v)
{
    // Rounds to tenths before formatting: 12.349 becomes 123.49, rounds to 123, and prints as
    // 12.3.
    return QString::number(qRound(v * 10) / 10.0, 'f', 1);
}

QString place(const QRectF &r)
{
    // Gives x,y then width x height, e.g. "10.0,20.5 100.0x12.0".
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rounded(r.x()), rounded(r.y()), rounded(r.width()), rounded(r.height()));
}

QString oneLine(QString text)
{
    // Turns every kind of line break into '|' so that each item stays on one describe line.
    text.replace(QChar::LineSeparator, u'|');
    text.replace(QChar::ParagraphSeparator, u'|');
    text.replace(u'\n', u'|');
    return text;
}

const char *roleName(PageRole role)
{
    switch (role) {
    case PageRole::Body: return "body";
    case PageRole::PageHeader: return "header";
    case PageRole::PageFooter: return "footer";
    }
    return "";
}

} // namespace

int PageText::textStart() const
{
    // With no lines there is no line to ask, so the start is 0.
    return lineCount > 0 ? layout->lineAt(firstLine).textStart() : 0;
}

QString PageText::text() const
{
    if (lineCount <= 0)
        return QString();
    const QTextLine last = layout->lineAt(firstLine + lineCount - 1);
    const int start = textStart();
    // Takes the text from the first line's start to the end of the last line: lines starting at 10
    // and ending at 25 give mid(10, 15).
    QString text = layout->text().mid(start, last.textStart() + last.textLength() - start);
    // A line ends with the break that ends it; the next page's text starts after it.
    if (text.endsWith(QChar::LineSeparator))
        text.chop(1);
    return text;
}

QRectF PageText::bounds() const
{
    QRectF r;
    // Unites the natural rects of only the lines shown, in layout coordinates, and then moves the
    // result onto the page.
    for (int i = firstLine; i < firstLine + lineCount; ++i)
        r |= layout->lineAt(i).naturalTextRect();
    return r.translated(origin);
}

QString PageRichText::text() const
{
    // Cuts [textStart, textEnd) out of the document's plain text.
    return document->toPlainText().mid(textStart, textEnd - textStart);
}

QRectF PageRichText::bounds() const
{
    // The height is the slice's span in document coordinates; the width is the box's width.
    return QRectF(origin.x(), origin.y(), width(), bottom - top);
}

double PageRichText::width() const
{
    // The box's width: a picture wider than the box makes the document wider, not the box.
    const double box = document->textWidth();
    // A text width of zero or less means no box width was set, so the laid-out document's width is
    // used.
    return box > 0 ? box : document->size().width();
}

QString pageItemText(const PageItem &item)
{
    if (const auto *t = std::get_if<PageText>(&item))
        return t->text();
    if (const auto *r = std::get_if<PageRichText>(&item))
        return r->text();
    return QString();
}

PageRole pageItemRole(const PageItem &item)
{
    // Every alternative has a role member, so one generic lambda reads it.
    return std::visit([](const auto &i) { return i.role; }, item);
}

QString ReportPage::plainText() const
{
    QStringList lines;
    for (const PageItem &item : items) {
        // Pictures and lines are skipped, so they add no empty lines.
        if (std::holds_alternative<PageText>(item) || std::holds_alternative<PageRichText>(item))
            lines << pageItemText(item);
    }
    return lines.join(u'\n');
}

QString ReportPage::describe() const
{
    QStringList lines;
    for (const PageItem &item : items) {
        if (const auto *t = std::get_if<PageText>(&item)) {
            lines << QStringLiteral("text %1 %2 %3 %4 %5")
                         .arg(QLatin1String(roleName(t->role)), place(t->bounds()),
                              t->layout->font().family(),
                              QString::number(t->layout->font().pointSizeF()),
                              oneLine(t->text()));
        } else if (const auto *r = std::get_if<PageRichText>(&item)) {
            lines << QStringLiteral("rich %1 %2 %3")
                         .arg(QLatin1String(roleName(r->role)), place(r->bounds()),
                              oneLine(r->text()));
        } else if (const auto *p = std::get_if<PagePicture>(&item)) {
            // The hash covers the whole pixel buffer, so identical images give identical lines
            // without listing any pixels.
            const QByteArray bits(reinterpret_cast<const char *>(p->image.constBits()),
                                  p->image.sizeInBytes());
            lines << QStringLiteral("picture %1 %2 %3")
                         .arg(QLatin1String(roleName(p->role)), place(p->rect),
                              QString::fromLatin1(
                                  QCryptographicHash::hash(bits, QCryptographicHash::Md5)
                                      .toHex()));
        } else if (const auto *l = std::get_if<PageLine>(&item)) {
            // A line is listed by both end points, its pen width and its colour name.
            lines << QStringLiteral("line %1 %2,%3-%4,%5 %6 %7")
                         .arg(QLatin1String(roleName(l->role)), rounded(l->line.x1()),
                              rounded(l->line.y1()), rounded(l->line.x2()),
                              rounded(l->line.y2()), rounded(l->width), l->color.name());
        }
    }
    return lines.join(u'\n');
}

} // namespace kit
