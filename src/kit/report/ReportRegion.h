#pragma once

#include "ReportObject.h"

#include <vector>

namespace kit {

// A region groups objects of its band: they keep their band coordinates, are laid out inside
// the region as they would be in a band, and move with it. A region stretches with its
// contents and pushes what lies below it.
class ReportRegion : public ReportObject
{
public:
    ReportRegion(const QString &name, const QRectF &geometryMm);

    void add(ReportObject *member);
    const std::vector<ReportObject *> &members() const { return m_members; }

private:
    std::vector<ReportObject *> m_members;
};

} // namespace kit
