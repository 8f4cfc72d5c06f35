#pragma once

#include "ReportObject.h"

#include <QColor>

namespace kit {

// A horizontal rule along the top edge of its box, across the box's width.
class ReportLine : public ReportObject
{
public:
    ReportLine(const QString &name, const QRectF &geometryMm);

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    double weight() const { return m_weight; }
    void setWeight(double points) { m_weight = points; }

private:
    QColor m_color = Qt::black;
    double m_weight = 1.0;
};

} // namespace kit
