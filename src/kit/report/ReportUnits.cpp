#include "ReportUnits.h"

#include <QImage>

namespace kit {

QPaintDevice *reportLayoutDevice()
{
    // 3780 dots per metre: QImage reports 96 dots per inch for it.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

} // namespace kit
