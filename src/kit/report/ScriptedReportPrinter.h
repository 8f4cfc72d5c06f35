#pragma once

#include "ReportDocument.h"
#include "ReportPrinter.h"

#include <QList>

namespace kit {

// A ReportPrinter for tests: records the page count of every document it is asked to print
// and answers as the user would have (accept: printed; otherwise cancelled).
class ScriptedReportPrinter : public ReportPrinter
{
public:
    bool print(QWidget *, const ReportDocument &document) override
    {
        pageCounts << document.pageCount();
        return accept;
    }

    QList<int> pageCounts;
    bool accept = true;
};

} // namespace kit
