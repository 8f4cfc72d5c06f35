#pragma once

#include "ReportBand.h"

#include <memory>

namespace kit {

// A group of consecutive records with the same value of one field: its header band prints
// before the first record of the group and its footer band after the last. A group starts no
// new page and its header is not printed again after a page break.
class ReportGroup
{
public:
    ReportGroup(const QString &name, const QString &breakField);

    QString name() const { return m_name; }
    QString breakField() const { return m_breakField; }

    ReportBand *addHeaderBand(const QString &name, double heightMm);
    ReportBand *addFooterBand(const QString &name, double heightMm);
    ReportBand *headerBand() const { return m_header.get(); }
    ReportBand *footerBand() const { return m_footer.get(); }

private:
    QString m_name;
    QString m_breakField;
    std::unique_ptr<ReportBand> m_header;
    std::unique_ptr<ReportBand> m_footer;
};

} // namespace kit
