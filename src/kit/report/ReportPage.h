#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

class QTextDocument;
class QTextLayout;

namespace kit {

// A generated page as plain primitives in report units (1/96 inch from the paper's top left
// corner): positioned text layouts, slices of rich-text documents, pictures and lines. Pages
// are made once per print and then only painted (ReportPainter), searched and written.

// Where on the page a primitive comes from: file formats without pages of their own (DOC)
// keep the page header and footer out of the flowing text.
enum class PageRole { Body, PageHeader, PageFooter };

// Some lines of a plain text layout, laid out for reportLayoutDevice(). The layout's own
// positions start at origin.
struct PageText
{
    std::shared_ptr<const QTextLayout> layout;
    QPointF origin;
    int firstLine = 0;
    int lineCount = 0;
    QColor color = Qt::black;
    QRectF box;                         // the object's box on the page
    Qt::Alignment alignment = Qt::AlignLeft;
    PageRole role = PageRole::Body;
    bool pageCounter = false;           // "Page N of M": means nothing off the page

    QString text() const;
    int textStart() const;
    QRectF bounds() const;              // of the lines shown, on the page
};

// The part of a rich-text document between two line boundaries [top, bottom) in document
// coordinates, painted with the document's top left corner at origin - (0, top).
struct PageRichText
{
    std::shared_ptr<QTextDocument> document;
    QPointF origin;
    double top = 0;
    double bottom = 0;
    int textStart = 0;                  // document positions shown
    int textEnd = 0;
    bool continuation = false;          // a later slice of a document begun on an earlier page
    PageRole role = PageRole::Body;

    QString text() const;
    QRectF bounds() const;
    double width() const;               // of the object's box; what is wider is cut
};

struct PagePicture
{
    QImage image;
    QRectF rect;
    PageRole role = PageRole::Body;
    QRectF box;                         // the object's box on the page
};

struct PageLine
{
    QLineF line;
    double width = 1;                   // report units
    QColor color = Qt::black;
    PageRole role = PageRole::Body;
};

using PageItem = std::variant<PageText, PageRichText, PagePicture, PageLine>;

// The text an item shows (none for pictures and lines).
QString pageItemText(const PageItem &item);
PageRole pageItemRole(const PageItem &item);

struct ReportPage
{
    std::vector<PageItem> items;

    // The page's text, item by item, one line each: what search and the tests read.
    QString plainText() const;
    // Every primitive with its place, one line each, for comparing two prints.
    QString describe() const;
};

} // namespace kit
