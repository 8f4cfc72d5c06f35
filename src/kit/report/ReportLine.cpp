/*
 * Constructs a line object, tagging its base with Kind::Line.
 */
#include "ReportLine.h"

namespace kit {

ReportLine::ReportLine(const QString &name, const QRectF &geometryMm)
    : ReportObject(Kind::Line, name, geometryMm)
{}

} // namespace kit
