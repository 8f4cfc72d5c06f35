/*
 * Creates the group's header and footer bands; the group owns both.
 */
#include "ReportGroup.h"

namespace kit {

ReportGroup::ReportGroup(const QString &name, const QString &breakField)
    : m_name(name)
    , m_breakField(breakField)
{}

ReportBand *ReportGroup::addHeaderBand(const QString &name, double heightMm)
{
    // A second call destroys the earlier header band, so a pointer returned by the earlier call no
    // longer refers to a live band.
    m_header = std::make_unique<ReportBand>(ReportBand::Kind::GroupHeader, name, heightMm);
    return m_header.get();
}

ReportBand *ReportGroup::addFooterBand(const QString &name, double heightMm)
{
    m_footer = std::make_unique<ReportBand>(ReportBand::Kind::GroupFooter, name, heightMm);
    return m_footer.get();
}

} // namespace kit
