#pragma once

class QPainter;

namespace kit {

struct ReportPage;

// A found text to mark on a page: characters [start, start + length) of the text() of the
// page's item number item.
struct ReportHighlight
{
    int item = -1;
    int start = 0;
    int length = 0;
};

// The one paint routine of reports: the preview, the printer and PDF all paint pages through
// it. The painter must map report units (1/96 inch) to the device, with the paper's top left
// corner at the origin.
class ReportPainter
{
public:
    static void paint(QPainter &painter, const ReportPage &page,
                      const ReportHighlight *highlight = nullptr);
    // The scale from report units to a device of the given resolution.
    static double scaleFor(double deviceDpi);
};

} // namespace kit
