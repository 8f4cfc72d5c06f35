#pragma once

#include "ReportObject.h"

namespace kit {

// A database rich text: a memo field holding RTF, printed with its own stored formatting,
// stretching and breaking across pages between lines. A field that holds no RTF prints as
// plain text in the report's default face. The text starts 0.8 mm inside the box unless the
// report sets another inner left margin.
class ReportRichText : public ReportObject
{
public:
    ReportRichText(const QString &name, const QRectF &geometryMm);

    static constexpr double defaultInnerLeftMarginMm = 0.8;

    double innerLeftMargin() const { return m_innerLeftMarginMm; }
    void setInnerLeftMargin(double millimetres) { m_innerLeftMarginMm = millimetres; }

private:
    double m_innerLeftMarginMm = defaultInnerLeftMarginMm;
};

} // namespace kit
