/*
 * Owns a report's bands, at most one of each kind, and its groups, and lists them in print order.
 */
#include "ReportTemplate.h"

namespace kit {

ReportTemplate::ReportTemplate(const QString &name)
    : m_name(name)
{}

ReportTemplate::~ReportTemplate() = default;

ReportBand *ReportTemplate::addBand(ReportBand::Kind kind, const QString &name, double heightMm)
{
    // Adding a kind already present replaces and destroys the old band, so pointers to the old
    // band must not be kept.
    for (auto &b : m_bands) {
        if (b->kind() == kind) {
            b = std::make_unique<ReportBand>(kind, name, heightMm);
            return b.get();
        }
    }
    m_bands.push_back(std::make_unique<ReportBand>(kind, name, heightMm));
    return m_bands.back().get();
}

// Returns nullptr when no band of that kind was added.
ReportBand *ReportTemplate::band(ReportBand::Kind kind) const
{
    for (const auto &b : m_bands) {
        if (b->kind() == kind)
            return b.get();
    }
    return nullptr;
}

ReportGroup *ReportTemplate::addGroup(const QString &name, const QString &breakField)
{
    m_groups.push_back(std::make_unique<ReportGroup>(name, breakField));
    return m_groups.back().get();
}

std::vector<ReportBand *> ReportTemplate::bands() const
{
    std::vector<ReportBand *> out;
    auto add = [&out](ReportBand *b) {
        if (b)
            out.push_back(b);
    };
    add(band(ReportBand::Kind::Title));
    add(band(ReportBand::Kind::PageHeader));
    for (const auto &g : m_groups)
        add(g->headerBand());
    add(band(ReportBand::Kind::Detail));
    // Group footers come in reverse order of addition, innermost group first.
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        add((*it)->footerBand());
    add(band(ReportBand::Kind::Summary));
    add(band(ReportBand::Kind::PageFooter));
    return out;
}

} // namespace kit
