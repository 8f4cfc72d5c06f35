#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

class QTextDocument;

namespace kit {

// A rich text laid out for a report: the RTF (or, for text that is no RTF, the plain text in
// the report's default face) in a QTextDocument of the box's width, laid out for
// reportLayoutDevice(), with the places between lines where a page may break.
class ReportRichDocument
{
public:
    ReportRichDocument(const QByteArray &content, double width, double innerLeftMargin);

    std::shared_ptr<QTextDocument> document() const { return m_document; }
    bool isEmpty() const;
    double height() const { return m_height; }

    // The lowest place between lines at or above limit and below top, or top when no whole
    // line below top fits above limit.
    double breakAtOrAbove(double top, double limit) const;
    // The first place between lines below top (the end of at least one line).
    double breakBelow(double top) const;
    // The document positions of the lines within [top, bottom).
    void textRange(double top, double bottom, int *start, int *end) const;

private:
    struct Line
    {
        double top;
        double bottom;
        int start;
        int end;
    };

    void collectLines();

    std::shared_ptr<QTextDocument> m_document;
    std::vector<Line> m_lines;      // by top
    std::vector<double> m_breaks;   // ascending, ends with the height
    double m_height = 0;
};

} // namespace kit
