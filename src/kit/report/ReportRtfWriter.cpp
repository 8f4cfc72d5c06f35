/*
 * Turns a generated ReportDocument into one flowing RtfDocument. Each page's items become Placed
 * records (top, bottom, left), are sorted into reading order and go through Flow. Flow makes texts
 * sharing a line into one tabbed paragraph, appends rich texts as their extracted paragraphs, and
 * adds pictures as encoded images. Each block gets space before taken from the gap to what came
 * above it. The first page's header, then every page's body, then the last page's footer are
 * flowed in that order, and the report's paper and margins are applied last.
 */
#include "ReportRtfWriter.h"

#include "ReportDocument.h"

#include <kit/rtf/RtfDocumentExtractor.h>
#include <kit/rtf/RtfPictureCoding.h>
#include <kit/rtf/RtfWriter.h>

#include <QSaveFile>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <stdexcept>

namespace kit {

namespace {

// 1440 / 96 = 15 twips per report unit.
constexpr double twipsPerUnit = 15.0;     // 1440 twips per inch, 96 report units per inch
constexpr double sameLine = 2.0;          // report units between the tops of one line's texts
// Caps space before at 720 twips, half an inch, however large the gap on the page.
constexpr int mostSpaceBefore = 720;      // twips

int twips(double units)
{
    // For example, 10 units gives 150 twips.
    return int(std::lround(units * twipsPerUnit));
}

struct Placed
{
    const PageItem *item;
    double top;
    double bottom;
    double left;
};

Placed placed(const PageItem &item)
{
    if (const auto *t = std::get_if<PageText>(&item)) {
        const QRectF b = t->box;
        // A text's bottom comes from its laid-out bounds, not from its box height.
        return {&item, b.top(), b.top() + t->bounds().height(), b.left()};
    }
    if (const auto *r = std::get_if<PageRichText>(&item))
        return {&item, r->origin.y(), r->origin.y() + r->bottom - r->top, r->origin.x()};
    // A picture reads where its box stands, not where its scaled image does.
    if (const auto *p = std::get_if<PagePicture>(&item))
        return {&item, p->box.top(), p->rect.bottom(), p->box.left()};
    // Other kinds get a zero position; lines never reach here because itemsOf drops them.
    return {&item, 0, 0, 0};
}

RtfCharFormat charFormat(const PageText &t)
{
    const QFont f = t.layout->font();
    RtfCharFormat format;
    format.font = f.family();
    format.halfPoints = int(std::lround(f.pointSizeF() * 2));
    format.bold = f.bold();
    format.italic = f.italic();
    format.underline = f.underline();
    // Only a non-black colour is set on the format; black leaves the colour unset.
    if (t.color != QColor(Qt::black))
        format.color = RtfColor{std::uint8_t(t.color.red()), std::uint8_t(t.color.green()),
                                std::uint8_t(t.color.blue())};
    return format;
}

RtfTabKind tabKind(Qt::Alignment alignment)
{
    // Centre is tested before right, so an alignment carrying both becomes a centre tab.
    if (alignment & Qt::AlignHCenter)
        return RtfTabKind::Center;
    if (alignment & Qt::AlignRight)
        return RtfTabKind::Right;
    return RtfTabKind::Left;
}

class Flow
{
public:
    Flow(RtfDocument &out, double contentLeft)
        : m_out(out)
        , m_left(contentLeft)
    {}

    void items(std::vector<Placed> placedItems);

private:
    void textRow(const std::vector<const PageText *> &row, double top);
    void richText(const PageRichText &r, double top);
    void picture(const PagePicture &p, double top);
    int spaceBefore(double top) const
    {
        return std::clamp(twips(top - m_bottom), 0, mostSpaceBefore);
    }

    RtfDocument &m_out;
    double m_left;
    // The huge starting value makes the first item's gap negative, and spaceBefore clamps it to 0.
    double m_bottom = 1e9;  // of what came before, on its page
};

void Flow::items(std::vector<Placed> list)
{
    std::stable_sort(list.begin(), list.end(), [](const Placed &a, const Placed &b) {
        // Tops more than sameLine apart sort top-down, closer ones left to right; the stable sort
        // keeps page order for ties.
        if (std::abs(a.top - b.top) > sameLine)
            return a.top < b.top;
        return a.left < b.left;
    });
    // Reset on each call, so the first item of each header, page body or footer gets no space
    // before.
    m_bottom = 1e9;
    for (size_t i = 0; i < list.size();) {
        const PageItem &item = *list[i].item;
        if (std::holds_alternative<PageText>(item)) {
            std::vector<const PageText *> row;
            double bottom = list[i].bottom;
            size_t j = i;
            // A row collects consecutive texts whose tops lie within sameLine of the row's first
            // text: tops 100 and 101.5 join, but 102.5 starts a new row.
            for (; j < list.size() && std::holds_alternative<PageText>(*list[j].item)
                   && std::abs(list[j].top - list[i].top) <= sameLine;
                 ++j) {
                row.push_back(&std::get<PageText>(*list[j].item));
                bottom = std::max(bottom, list[j].bottom);
            }
            textRow(row, list[i].top);
            m_bottom = bottom;
            i = j;
            continue;
        }
        if (const auto *r = std::get_if<PageRichText>(&item)) {
            // Only a rich text's first part is written, since richText extracts the whole
            // document; later parts still move m_bottom.
            if (!r->continuation)
                richText(*r, list[i].top);
        } else if (const auto *p = std::get_if<PagePicture>(&item)) {
            picture(*p, list[i].top);
        }
        m_bottom = list[i].bottom;
        ++i;
    }
}

void Flow::textRow(const std::vector<const PageText *> &row, double top)
{
    RtfParagraph paragraph;
    paragraph.format.spaceBefore = spaceBefore(top);
    const PageText &first = *row.front();
    paragraph.markFormat = charFormat(first);
    // A single left-aligned text is indented to its box, a single centred or right-aligned text
    // sets the paragraph's alignment, and several texts share one line through tab stops.
    if (row.size() == 1 && (first.alignment & Qt::AlignLeft)) {
        paragraph.format.leftIndent = std::max(0, twips(first.box.left() - m_left));
        paragraph.format.rightIndent = 0;
    } else if (row.size() == 1) {
        paragraph.format.alignment = (first.alignment & Qt::AlignHCenter) ? RtfAlignment::Center
                                                                         : RtfAlignment::Right;
    }
    for (const PageText *t : row) {
        if (row.size() > 1) {
            const QRectF b = t->box;
            const RtfTabKind kind = tabKind(t->alignment);
            // The tab stands at the box's left edge, centre or right edge, matching the text's
            // alignment.
            const double at = kind == RtfTabKind::Center  ? b.center().x()
                              : kind == RtfTabKind::Right ? b.right()
                                                          : b.left();
            paragraph.format.setTabStop({std::max(0, twips(at - m_left)), kind,
                                         RtfTabLeader::None});
            paragraph.runs.append(RtfRun{charFormat(*t), QStringLiteral("\t"), std::nullopt});
        }
        paragraph.runs.append(RtfRun{charFormat(*t), t->text(), std::nullopt});
    }
    m_out.blocks.append(paragraph);
}

void Flow::richText(const PageRichText &r, double top)
{
    RtfDocument part = RtfDocumentExtractor::extract(*r.document);
    // The indent adds to each extracted paragraph's own indent, while space before goes only to
    // the first paragraph.
    const int indent = std::max(0, twips(r.origin.x() - m_left));
    bool firstParagraph = true;
    part.forEachParagraph([&](RtfParagraph &p) {
        p.format.leftIndent += indent;
        if (firstParagraph)
            p.format.spaceBefore += spaceBefore(top);
        firstParagraph = false;
    });
    m_out.blocks.append(part.blocks);
}

void Flow::picture(const PagePicture &p, double top)
{
    // A null image or a failed encoding writes nothing, though items still advances m_bottom past
    // the picture.
    if (p.image.isNull())
        return;
    // A logo with transparent parts stays PNG: as JPEG they would turn black.
    RtfPicture picture = RtfPictureCoding::encode(p.image);
    if (picture.data.isEmpty())
        return;
    // The size comes from the image's scaled rectangle, while the position comes from its box (see
    // placed).
    picture.widthTwips = twips(p.rect.width());
    picture.heightTwips = twips(p.rect.height());
    RtfParagraph paragraph;
    paragraph.format.spaceBefore = spaceBefore(top);
    paragraph.format.leftIndent = std::max(0, twips(p.rect.left() - m_left));
    RtfRun run;
    run.picture = std::move(picture);
    paragraph.runs.append(run);
    m_out.blocks.append(paragraph);
}

std::vector<Placed> itemsOf(const ReportPage &page, PageRole role)
{
    std::vector<Placed> out;
    for (const PageItem &item : page.items) {
        const auto *text = std::get_if<PageText>(&item);
        // Lines, items of other roles and page counters are left out.
        if (std::holds_alternative<PageLine>(item) || pageItemRole(item) != role
            || (text && text->pageCounter))
            continue;
        out.push_back(placed(item));
    }
    return out;
}

} // namespace

RtfDocument ReportRtfWriter::toRtfDocument(const ReportDocument &document)
{
    RtfDocument out;
    // The left margin in report units is page width × margin mm / page width mm. For example, 816
    // × 25.4 / 215.9 = 96.
    const double left = document.pageSize().width() * document.pageSetup.marginsMm.left()
                        / document.pageSetup.pageSizeMm().width();
    Flow flow(out, left);
    // With no pages, only the page setup is written.
    if (!document.pages.empty())
        flow.items(itemsOf(document.pages.front(), PageRole::PageHeader));
    for (const ReportPage &page : document.pages)
        flow.items(itemsOf(page, PageRole::Body));
    if (!document.pages.empty())
        flow.items(itemsOf(document.pages.back(), PageRole::PageFooter));
    applyPageSetup(out, document.pageSetup);
    return out;
}

void ReportRtfWriter::applyPageSetup(RtfDocument &rtf, const ReportPageSetup &setup)
{
    // 25.4 mm converts to 1440 twips.
    const auto twipsOf = [](double mm) { return int(std::lround(mm * 1440.0 / 25.4)); };
    const QSizeF lying = setup.pageSizeMm();
    RtfPageSetup page;
    page.width = twipsOf(lying.width());
    page.height = twipsOf(lying.height());
    page.landscape = setup.orientation == QPageLayout::Landscape;
    page.marginLeft = twipsOf(setup.marginsMm.left());
    page.marginRight = twipsOf(setup.marginsMm.right());
    page.marginTop = twipsOf(setup.marginsMm.top());
    page.marginBottom = twipsOf(setup.marginsMm.bottom());
    rtf.page = page;
}

QByteArray ReportRtfWriter::rtf(const ReportDocument &document)
{
    return RtfWriter::write(toRtfDocument(document));
}

void ReportRtfWriter::write(const ReportDocument &document, const QString &path)
{
    const QByteArray bytes = rtf(document);
    QSaveFile file(path);
    // QSaveFile only replaces the target on a successful commit, so any failure leaves the old
    // file and throws with Qt's error text.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("%1 could not be written: %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
}

} // namespace kit
