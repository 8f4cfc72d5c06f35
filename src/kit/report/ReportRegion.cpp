/*
 * A region is a stretching ReportObject that keeps each member added and points that member back
 * at itself.
 */
#include "ReportRegion.h"

namespace kit {

ReportRegion::ReportRegion(const QString &name, const QRectF &geometryMm)
    : ReportObject(Kind::Region, name, geometryMm)
{
    setStretch(true);
}

void ReportRegion::add(ReportObject *member)
{
    member->setRegion(this);
    m_members.push_back(member);
}

} // namespace kit
