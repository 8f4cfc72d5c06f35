/*
 * Makes a Picture object; its graphic type starts empty.
 */
#include "ReportPicture.h"

namespace kit {

ReportPicture::ReportPicture(const QString &name, const QRectF &geometryMm)
    : ReportObject(Kind::Picture, name, geometryMm)
{}

} // namespace kit
