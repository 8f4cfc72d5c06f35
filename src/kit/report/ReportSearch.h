#pragma once

#include <QRectF>
#include <QString>

namespace kit {

struct ReportDocument;

// A found text: characters [start, start + length) of the text of item number item on page
// number page (both counted from 0).
struct ReportHit
{
    int page = -1;
    int item = -1;
    int start = 0;
    int length = 0;

    bool isValid() const { return page >= 0; }
};

// Text search over generated pages, letter case ignored, page by page and item by item.
class ReportSearch
{
public:
    // The next hit after `after`, or, when after is not valid, the first one from the start of
    // page fromPage; the search goes round to the first page once. Not valid when none.
    static ReportHit find(const ReportDocument &document, const QString &text,
                          const ReportHit &after, int fromPage = 0);
    // The hit's place on its page, in report units.
    static QRectF rect(const ReportDocument &document, const ReportHit &hit);
};

} // namespace kit
