/*
 * Lays a Report out into a ReportDocument made of pages of positioned primitives. compose() opens
 * every pipeline, then printTemplate() walks the main pipeline's records and prints the title,
 * group, detail and summary bands. stack() groups each band's objects into tiers; placeFixed()
 * puts non-stretching objects at their design size, and flow() splits stretching ones across
 * pages. A cursor m_y in report units, the page index m_page, the current role and the m_fixedPage
 * and m_pageFresh flags are shared state, which newPage() and printPageFooter() switch and
 * restore. Page-number texts are deferred and filled in by resolvePageCounters().
 */
#include "ReportComposer.h"

#include "Report.h"
#include "ReportDocument.h"
#include "ReportLine.h"
#include "ReportPicture.h"
#include "ReportRegion.h"
#include "ReportRichDocument.h"
#include "ReportRichText.h"
#include "ReportSubReport.h"
#include "ReportTextLayout.h"
#include "ReportUnits.h"

#include <kit/db/Field.h>

#include <QLocale>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace kit {

namespace {

// This tolerance absorbs rounding. It is used both on design millimetres (tier grouping) and on
// report units (fit and room checks).
constexpr double epsilon = 0.01;
// Pictures keep at most this many dots per inch of their printed size.
constexpr double pictureDpi = 300;

// Design geometry is in millimetres; every position on the page is in report units.
double units(double mm)
{
    return reportUnitsFromMm(mm);
}

bool isFlowing(const ReportObject &o)
{
    // Region and SubReport always flow. Text and RichText flow only when they stretch. Picture and
    // Line are always placed at their design size.
    switch (o.kind()) {
    case ReportObject::Kind::Region:
    case ReportObject::Kind::SubReport:
        return true;
    case ReportObject::Kind::Text:
    case ReportObject::Kind::RichText:
        return o.stretches();
    case ReportObject::Kind::Picture:
    case ReportObject::Kind::Line:
        break;
    }
    return false;
}

} // namespace

ReportComposer::ReportComposer(Report &report)
    : m_report(report)
{}

ReportComposer::~ReportComposer() = default;

std::shared_ptr<ReportDocument> ReportComposer::compose()
{
    m_doc = std::make_shared<ReportDocument>();
    m_doc->pageSetup = m_report.pageSetup();
    m_doc->title = m_report.title();
    m_doc->allowPrintToFile = m_report.allowPrintToFile();
    m_doc->emailEnabled = m_report.emailEnabled();
    m_doc->textSearch = m_report.textSearch();
    m_doc->preselectedFileFormat = m_report.preselectedFileFormat();
    // The time is fixed once per compose, so every print-date variable on every page shows the
    // same moment.
    m_printed = m_report.printDateTime().isValid() ? m_report.printDateTime()
                                                   : QDateTime::currentDateTime();

    const ReportPageSetup setup = m_report.pageSetup();
    const QSizeF page = m_doc->pageSize();
    m_left = units(setup.marginsMm.left());
    m_top = units(setup.marginsMm.top());
    const double pageBottom = page.height() - units(setup.marginsMm.bottom());
    const ReportBand *footer = m_report.band(ReportBand::Kind::PageFooter);
    // The footer's height is reserved at the foot of every page, and body content stops at its
    // top. For example, a 297 mm page with a 10 mm bottom margin and a 15 mm footer ends the body
    // at units(272).
    m_footerTop = pageBottom - (footer ? units(footer->height()) : 0);
    m_contentBottom = m_footerTop;

    for (ReportPipeline *p : m_report.pipelines())
        p->open();
    ReportPipeline *main = m_report.dataPipeline();
    // An empty main pipeline gives a single blank page, with no header, footer or band.
    if (main && !main->first()) {
        m_doc->pages.emplace_back();
        return m_doc;
    }
    // Only a following newPage() prints a page's footer, so the last page's footer is printed
    // explicitly once the template is done.
    newPage();
    printTemplate(m_report, m_left);
    printPageFooter();
    resolvePageCounters();
    return m_doc;
}

bool ReportComposer::printTemplate(ReportTemplate &t, double x0)
{
    ReportPipeline *pipeline = t.dataPipeline();
    // A template with an empty pipeline prints nothing, not even its title. A template without a
    // pipeline prints its bands once.
    if (pipeline && !pipeline->first())
        return false;
    printBand(t.band(ReportBand::Kind::Title), x0);
    const auto &groups = t.groups();
    std::vector<QVariant> groupValues(groups.size());
    bool firstRecord = true;
    do {
        // changed becomes the index of the outermost group whose break value differs from the last
        // record's. On the first record it is 0, so every header prints; with no change it stays
        // groups.size(), so no group band prints.
        size_t changed = firstRecord ? 0 : groups.size();
        std::vector<QVariant> values(groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            values[i] = pipeline ? pipeline->value(groups[i]->breakField()) : QVariant();
            if (!firstRecord && values[i] != groupValues[i])
                changed = std::min(changed, i);
        }
        if (!firstRecord) {
            // Footers close from the innermost group out to the changed one, then headers reopen
            // inward. For example, with groups A, B and C, a change in B prints footers C and B,
            // then headers B and C, then the detail.
            for (size_t i = groups.size(); i > changed; --i)
                printBand(groups[i - 1]->footerBand(), x0);
        }
        for (size_t i = changed; i < groups.size(); ++i) {
            groupValues[i] = values[i];
            printBand(groups[i]->headerBand(), x0);
        }
        printBand(t.band(ReportBand::Kind::Detail), x0);
        firstRecord = false;
    } while (pipeline && pipeline->next());
    // After the last record every group closes, innermost first, before the summary.
    for (size_t i = groups.size(); i > 0; --i)
        printBand(groups[i - 1]->footerBand(), x0);
    printBand(t.band(ReportBand::Kind::Summary), x0);
    return true;
}

bool ReportComposer::printBand(ReportBand *band, double x0)
{
    if (!band)
        return false;
    // A band starts on the next page when its design height does not fit on this one.
    ensureRoom(units(band->height()));
    std::vector<ReportObject *> topLevel;
    for (ReportObject *o : band->objects()) {
        if (o->kind() == ReportObject::Kind::Text) {
            auto *text = static_cast<ReportText *>(o);
            // Variables are recalculated each time their band prints, before layout reads their
            // text.
            if (text->source() == ReportText::Source::Variable)
                text->calculate();
        }
        // Objects inside a region are left to the region's own stack() in flow().
        if (!o->region())
            topLevel.push_back(o);
    }
    // The band's container runs from 0 to its design height, so the free space below its lowest
    // object is kept.
    return stack(topLevel, x0, 0, band->height());
}

bool ReportComposer::stack(const std::vector<ReportObject *> &objects, double x0,
                           double containerTop, double containerHeight)
{
    std::vector<ReportObject *> shown;
    // Invisible objects are dropped before tiers form, but the design distances between the
    // remaining tiers still count.
    for (ReportObject *o : objects) {
        if (o->isVisible())
            shown.push_back(o);
    }
    std::stable_sort(shown.begin(), shown.end(), [](ReportObject *a, ReportObject *b) {
        return a->geometry().top() < b->geometry().top();
    });
    std::vector<Tier> tiers;
    for (ReportObject *o : shown) {
        const QRectF g = o->geometry();
        // An object whose top is at or below the tier's bottom starts a new tier; otherwise it
        // overlaps the tier and extends it. For example, objects at 0–5, 3–8 and 8–10 mm form the
        // tiers 0–8 and 8–10.
        if (tiers.empty() || g.top() >= tiers.back().bottom - epsilon) {
            tiers.push_back({{}, g.top(), g.bottom()});
        }
        tiers.back().objects.push_back(o);
        tiers.back().bottom = std::max(tiers.back().bottom, g.bottom());
    }
    // Within a tier the objects print in the order of the design, as they read.
    for (Tier &tier : tiers) {
        std::stable_sort(tier.objects.begin(), tier.objects.end(),
                         [&objects](ReportObject *a, ReportObject *b) {
                             return std::find(objects.begin(), objects.end(), a)
                                    < std::find(objects.begin(), objects.end(), b);
                         });
    }

    bool printed = false;
    double designBottom = containerTop;
    double gap = 0;
    for (const Tier &tier : tiers) {
        // Each tier moves down by its design distance from the previous tier, or by the gap the
        // previous tier's stretched objects asked for, whichever is larger.
        advance(std::max(units(tier.top - designBottom), gap));
        printed |= printTier(tier, x0, &gap);
        designBottom = tier.bottom;
    }
    advance(std::max(units(containerTop + containerHeight - designBottom), gap));
    return printed;
}

bool ReportComposer::printTier(const Tier &tier, double x0, double *gapAfter)
{
    std::vector<const ReportObject *> fixed;
    std::vector<ReportObject *> flows;
    double fixedBottom = tier.top;
    for (ReportObject *o : tier.objects) {
        if (isFlowing(*o)) {
            flows.push_back(o);
        } else {
            fixed.push_back(o);
            // fixedBottom is the lowest design bottom among the non-flowing objects, and never
            // less than the tier's top.
            fixedBottom = std::max(fixedBottom, o->geometry().bottom());
        }
    }
    *gapAfter = 0;
    if (flows.empty()) {
        // With nothing stretching, the tier moves to the next page as a whole when it does not
        // fit, and takes exactly its design height.
        ensureRoom(units(tier.bottom - tier.top));
        bool printed = false;
        for (const ReportObject *o : fixed)
            printed |= placeFixed(*o, x0, m_y + units(o->geometry().top() - tier.top));
        m_y += units(tier.bottom - tier.top);
        return printed;
    }

    // Only the fixed part must fit here; the flowing objects break pages themselves.
    ensureRoom(units(fixedBottom - tier.top));
    const int startPage = m_page;
    const double startY = m_y;
    bool printed = false;
    for (const ReportObject *o : fixed)
        printed |= placeFixed(*o, x0, startY + units(o->geometry().top() - tier.top));
    // Stretching objects side by side cannot all run over a page break: they print one
    // below the other.
    m_y = startY + units(flows.front()->geometry().top() - tier.top);
    // flows is in design order, so printing starts at the first-designed flow's top, and each next
    // flow starts where the previous one ended.
    for (ReportObject *o : flows) {
        // Only flows that printed add their bottomOffset to the gap before the next tier.
        if (flow(*o, x0)) {
            printed = true;
            *gapAfter = std::max(*gapAfter, units(o->bottomOffset()));
        }
    }
    // On the same page the cursor may not stop above the fixed objects' foot. After a page break
    // that foot is on an earlier page and no longer matters.
    if (m_page == startPage)
        m_y = std::max(m_y, startY + units(fixedBottom - tier.top));
    return printed;
}

bool ReportComposer::flow(ReportObject &object, double x0)
{
    switch (object.kind()) {
    case ReportObject::Kind::Text:
        return flowText(static_cast<const ReportText &>(object), x0);
    case ReportObject::Kind::RichText:
        return flowRichText(object, x0);
    case ReportObject::Kind::Region: {
        const auto &region = static_cast<const ReportRegion &>(object);
        const QRectF g = region.geometry();
        return stack(region.members(), x0, g.top(), g.height());
    }
    case ReportObject::Kind::SubReport:
        // A subreport runs its own template from its left edge and breaks pages just like the main
        // template.
        return printTemplate(*static_cast<ReportSubReport &>(object).childReport(),
                             x0 + units(object.geometry().left()));
    case ReportObject::Kind::Picture:
    case ReportObject::Kind::Line:
        break;
    }
    const bool printed = placeFixed(object, x0, m_y);
    m_y += units(object.geometry().height());
    return printed;
}

bool ReportComposer::flowText(const ReportText &text, double x0)
{
    const QString content = text.currentText();
    // Empty text adds no item and does not move the cursor.
    if (content.isEmpty())
        return false;
    const QRectF box = text.geometry();
    const auto layout = layoutReportText(content, text.font(), units(box.width()),
                                         text.wordWrap(), text.alignment());
    const double x = x0 + units(box.left());
    const int count = layout->lineCount();
    int first = 0;
    while (first < count) {
        // Each pass emits one chunk of consecutive lines that fit on this page, measured from top,
        // the y of the chunk's first line.
        const double top = layout->lineAt(first).y();
        int n = 0;
        while (first + n < count) {
            const QTextLine line = layout->lineAt(first + n);
            const bool fits = m_y + line.y() + line.height() - top <= m_contentBottom + epsilon;
            // A line that does not fit ends the chunk, with two exceptions. In a header or footer
            // every line prints. The first line on a page with no body content yet prints even
            // though it overflows, so the loop cannot add pages forever.
            if (!fits && !m_fixedPage && (n > 0 || !m_pageFresh))
                break;
            ++n;
        }
        // n is 0 only when the first line failed on a page that already has content, so a new page
        // retries it.
        if (n == 0) {
            newPage();
            continue;
        }
        const QTextLine last = layout->lineAt(first + n - 1);
        PageText item;
        item.layout = layout;
        item.origin = QPointF(x, m_y - top);
        item.firstLine = first;
        item.lineCount = n;
        item.color = text.color();
        item.box = QRectF(x, m_y, units(box.width()), last.y() + last.height() - top);
        item.alignment = text.alignment();
        add(std::move(item));
        m_y += last.y() + last.height() - top;
        first += n;
        if (first < count && !m_fixedPage)
            newPage();
    }
    return true;
}

bool ReportComposer::flowRichText(const ReportObject &object, double x0)
{
    const auto &rich = static_cast<const ReportRichText &>(object);
    const Field *field = rich.currentField();
    // A missing or null field prints nothing and moves nothing.
    if (!field || field->isNull())
        return false;
    const QRectF box = rich.geometry();
    const ReportRichDocument doc(field->asString().toUtf8(), units(box.width()),
                                 units(rich.innerLeftMargin()));
    if (doc.isEmpty())
        return false;
    const double x = x0 + units(box.left());
    double top = 0;
    bool continuation = false;
    // Each pass prints one vertical slice [top, bottom) of the document on the current page.
    while (top < doc.height() - epsilon) {
        double bottom = m_fixedPage ? doc.height()
                                    : doc.breakAtOrAbove(top, top + m_contentBottom - m_y);
        if (bottom <= top + epsilon) {
            // When no break fits, a new page is tried if canBreak() allows it. Otherwise the slice
            // runs on to the next break below.
            if (canBreak()) {
                newPage();
                continue;
            }
            bottom = doc.breakBelow(top);
        }
        // A line taller than the room a fresh page has (a picture taller than a page) is cut
        // at the page's foot and goes on on the next page, never over the footer.
        const double room = m_contentBottom - m_y;
        if (!m_fixedPage && room > epsilon)
            bottom = std::min(bottom, top + room);
        PageRichText item;
        item.document = doc.document();
        item.origin = QPointF(x, m_y);
        item.top = top;
        item.bottom = bottom;
        item.continuation = continuation;
        doc.textRange(top, bottom, &item.textStart, &item.textEnd);
        add(std::move(item));
        m_y += bottom - top;
        top = bottom;
        continuation = true;
        if (top < doc.height() - epsilon)
            newPage();
    }
    return true;
}

bool ReportComposer::placeFixed(const ReportObject &object, double x0, double y)
{
    const QRectF g = object.geometry();
    const QRectF box(x0 + units(g.left()), y, units(g.width()), units(g.height()));
    switch (object.kind()) {
    case ReportObject::Kind::Text: {
        const auto &text = static_cast<const ReportText &>(object);
        // Page-number texts are only recorded here, with their page, position and role.
        // resolvePageCounters() places them once the page count is known.
        if (text.dependsOnPageCount()) {
            m_counters.push_back({m_page, &text, x0, y, m_role});
            return true;
        }
        QString content = text.currentText();
        if (text.source() == ReportText::Source::SystemVariable) {
            const QLocale locale = QLocale::system();
            // PrintDate shows the date alone. Any other system variable that reaches this point
            // shows date and time, both in the system locale's short format.
            content = text.systemVariable() == ReportText::SystemVariable::PrintDate
                          ? locale.toString(m_printed.date(), QLocale::ShortFormat)
                          : locale.toString(m_printed, QLocale::ShortFormat);
        }
        return placeText(text, x0, y, content);
    }
    case ReportObject::Kind::RichText: {
        const auto &rich = static_cast<const ReportRichText &>(object);
        const Field *field = rich.currentField();
        if (!field || field->isNull())
            return false;
        // A fixed rich text keeps its box: the document is cut by breakAtOrAbove at the box's
        // height and never grows.
        const ReportRichDocument doc(field->asString().toUtf8(), box.width(),
                                     units(rich.innerLeftMargin()));
        if (doc.isEmpty())
            return false;
        PageRichText item;
        item.document = doc.document();
        item.origin = box.topLeft();
        item.bottom = doc.breakAtOrAbove(0, box.height());
        doc.textRange(0, item.bottom, &item.textStart, &item.textEnd);
        add(std::move(item));
        return true;
    }
    case ReportObject::Kind::Picture: {
        const auto &picture = static_cast<const ReportPicture &>(object);
        const Field *field = picture.currentField();
        const QByteArray bytes = field ? field->asBytes() : QByteArray();
        if (bytes.isEmpty())
            return false;
        QImage image;
        const QByteArray type = picture.graphicType();
        // An empty graphic type lets Qt detect the format from the data; data that fails to load
        // prints nothing.
        if (!image.loadFromData(bytes, type.isEmpty() ? nullptr : type.constData())
            || image.isNull())
            return false;
        // The image is scaled to fit the box with its aspect ratio kept, then centred in the box.
        const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        const QRectF rect(box.center() - QPointF(size.width(), size.height()) / 2, size);
        // For example, a printed width of one inch allows at most 300 pixels. A larger image is
        // smoothly reduced; a smaller one is kept as it is.
        const QSize most = (size * pictureDpi / reportUnitsPerInch).toSize();
        if (image.width() > most.width() || image.height() > most.height())
            image = image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        add(PagePicture{image, rect, m_role, box});
        return true;
    }
    case ReportObject::Kind::Line: {
        const auto &line = static_cast<const ReportLine &>(object);
        const double width = reportUnitsFromPoints(line.weight());
        // Placing the line half its width below the box top keeps the whole stroke inside the box.
        const double lineY = box.top() + width / 2;
        add(PageLine{QLineF(box.left(), lineY, box.right(), lineY), width, line.color(), m_role});
        return true;
    }
    case ReportObject::Kind::Region:
    case ReportObject::Kind::SubReport:
        break;
    }
    return false;
}

bool ReportComposer::placeText(const ReportText &text, double x0, double y,
                               const QString &content)
{
    if (content.isEmpty())
        return false;
    const QRectF g = text.geometry();
    double left = x0 + units(g.left());
    double width = units(g.width());
    // An auto-sized text takes its natural width and is placed by its horizontal alignment within
    // the design box. For example, 30 units of text centred in a 40-unit box start 5 units in.
    if (text.autoSize()) {
        const double natural = reportTextWidth(content, text.font());
        const Qt::Alignment h = text.alignment() & Qt::AlignHorizontal_Mask;
        if (h & Qt::AlignHCenter)
            left += (width - natural) / 2;
        else if (h & Qt::AlignRight)
            left += width - natural;
        width = natural;
    }
    const auto layout = layoutReportText(content, text.font(), width,
                                         text.wordWrap() && !text.autoSize(), text.alignment());
    PageText item;
    item.layout = layout;
    item.origin = QPointF(left, y);
    item.firstLine = 0;
    item.lineCount = layout->lineCount();
    item.color = text.color();
    item.box = QRectF(left, y, width, units(g.height()));
    item.alignment = text.alignment();
    item.pageCounter = text.dependsOnPageCount();
    add(std::move(item));
    return true;
}

void ReportComposer::newPage()
{
    // No page is open while m_page is negative, so the first page closes no footer.
    if (m_page >= 0)
        printPageFooter();
    m_doc->pages.emplace_back();
    ++m_page;
    m_y = m_top;
    if (ReportBand *header = m_report.band(ReportBand::Kind::PageHeader)) {
        // The header prints in fixed mode, so it never breaks a page and nothing in it is cut.
        m_fixedPage = true;
        m_role = PageRole::PageHeader;
        printBand(header, m_left);
        m_role = PageRole::Body;
        m_fixedPage = false;
    }
    m_pageFresh = true;
}

void ReportComposer::printPageFooter()
{
    ReportBand *footer = m_report.band(ReportBand::Kind::PageFooter);
    if (!footer)
        return;
    // The footer prints at its reserved top. The body cursor and the freshness flag are then
    // restored, so printing a footer leaves the page's layout state as it was.
    const double y = m_y;
    const bool fresh = m_pageFresh;
    m_y = m_footerTop;
    m_fixedPage = true;
    m_role = PageRole::PageFooter;
    printBand(footer, m_left);
    m_role = PageRole::Body;
    m_fixedPage = false;
    m_y = y;
    m_pageFresh = fresh;
}

void ReportComposer::advance(double distance)
{
    // Free space past the foot of the page is dropped; whatever comes next starts the page.
    m_y = m_fixedPage ? m_y + distance : std::min(m_y + distance, m_contentBottom);
}

void ReportComposer::ensureRoom(double height)
{
    if (m_y + height > m_contentBottom + epsilon && canBreak())
        newPage();
}

void ReportComposer::add(PageItem item)
{
    // Every item takes the current role; only body items end a page's freshness.
    std::visit([this](auto &i) { i.role = m_role; }, item);
    m_doc->pages[size_t(m_page)].items.push_back(std::move(item));
    if (m_role == PageRole::Body)
        m_pageFresh = false;
}

void ReportComposer::resolvePageCounters()
{
    const int count = m_doc->pageCount();
    for (const PageCounter &c : m_counters) {
        const QString content
            = c.object->systemVariable() == ReportText::SystemVariable::PageNofM
                  ? QStringLiteral("Page %1 of %2").arg(c.page + 1).arg(count)
                  : QStringLiteral("Page %1").arg(c.page + 1);
        // Switching to the recorded page and role makes placeText() add the text to its own page
        // and region. For example, page index 2 of 5 pages reads "Page 3 of 5".
        m_page = c.page;
        m_role = c.role;
        placeText(*c.object, c.x0, c.y, content);
    }
    m_role = PageRole::Body;
}

} // namespace kit
