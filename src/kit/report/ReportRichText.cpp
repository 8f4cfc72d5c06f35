/*
 * Creates a rich-text ReportObject whose inner left margin starts at the 0.8 mm default.
 */
#include "ReportRichText.h"

namespace kit {

ReportRichText::ReportRichText(const QString &name, const QRectF &geometryMm)
    : ReportObject(Kind::RichText, name, geometryMm)
{}

} // namespace kit
