#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>

namespace kit {

// Paper and margins of a report, in millimetres. The default is the program's one page: Letter
// (215.9 x 279.4 mm), portrait, 6.35 mm margins.
struct ReportPageSetup
{
    QSizeF paperMm{215.9, 279.4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};

    // The paper as it lies: width and height swapped in landscape.
    QSizeF pageSizeMm() const
    {
        return orientation == QPageLayout::Portrait ? paperMm : paperMm.transposed();
    }
    QPageLayout pageLayout() const
    {
        return QPageLayout(QPageSize(paperMm, QPageSize::Millimeter), orientation, QMarginsF(),
                           QPageLayout::Millimeter);
    }
};

} // namespace kit
