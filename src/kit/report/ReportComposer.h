#pragma once

#include "ReportPage.h"

#include <QDateTime>

#include <memory>
#include <vector>

namespace kit {

class Report;
class ReportBand;
class ReportObject;
class ReportTemplate;
class ReportText;
struct ReportDocument;

// Lays a report out into pages of plain primitives. The first pass walks the pipelines and
// prints band after band down the page, breaking pages where the next line or fixed object
// does not fit and printing the page header and footer on every page; the second fills in the
// page numbers once the page count is known.
//
// Within a band (or region) objects are laid out in tiers: objects whose design heights
// overlap form one tier and keep their places relative to one another; tiers follow each
// other with their design gaps, and below a tier whose stretching object printed something at
// least that object's bottom offset is left free. A tier's stretching object (memo, rich text,
// region, sub-report) may run over page breaks; only whole lines move to the next page.
class ReportComposer
{
public:
    explicit ReportComposer(Report &report);
    ~ReportComposer();

    std::shared_ptr<ReportDocument> compose();

private:
    struct Tier
    {
        std::vector<ReportObject *> objects;
        double top = 0;     // mm
        double bottom = 0;  // mm
    };
    struct PageCounter
    {
        int page = 0;
        const ReportText *object = nullptr;
        double x0 = 0;
        double y = 0;
        PageRole role = PageRole::Body;
    };

    bool printTemplate(ReportTemplate &t, double x0);
    bool printBand(ReportBand *band, double x0);
    bool stack(const std::vector<ReportObject *> &objects, double x0, double containerTop,
               double containerHeight);
    bool printTier(const Tier &tier, double x0, double *gapAfter);
    bool flow(ReportObject &object, double x0);
    bool flowText(const ReportText &text, double x0);
    bool flowRichText(const ReportObject &object, double x0);
    bool placeFixed(const ReportObject &object, double x0, double y);
    bool placeText(const ReportText &text, double x0, double y, const QString &content);

    void newPage();
    void printPageFooter();
    void advance(double units);
    void ensureRoom(double units);
    bool canBreak() const { return !m_pageFresh && !m_fixedPage; }
    void add(PageItem item);
    void resolvePageCounters();

    Report &m_report;
    std::shared_ptr<ReportDocument> m_doc;
    QDateTime m_printed;
    double m_left = 0;
    double m_top = 0;
    double m_contentBottom = 0;
    double m_footerTop = 0;
    int m_page = -1;
    double m_y = 0;
    bool m_pageFresh = true;    // nothing of the body on this page yet
    bool m_fixedPage = false;   // printing a page header or footer: no page breaks
    PageRole m_role = PageRole::Body;
    std::vector<PageCounter> m_counters;
};

} // namespace kit
