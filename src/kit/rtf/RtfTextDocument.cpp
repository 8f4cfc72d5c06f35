#include "RtfTextDocument.h"

#include "RtfDocumentBuilder.h"
#include "RtfDocumentExtractor.h"
#include "RtfFormatProperties.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextDocument>
#include <QTextFrame>

#include <cmath>

namespace kit {

namespace {

constexpr double twipsPerPoint = 20.0;

int twips(double points)
{
    return int(std::lround(points * twipsPerPoint));
}

} // namespace

QByteArray documentToRtf(const QTextDocument &document)
{
    RtfDocument model = RtfDocumentExtractor::extract(document);
    model.page = documentPageSetup(document);
    return RtfWriter::write(model);
}

QByteArray documentToRtf(const QTextDocument &document, const RtfPageSetup &page)
{
    RtfDocument model = RtfDocumentExtractor::extract(document);
    model.page = page;
    return RtfWriter::write(model);
}

bool rtfToDocument(const QByteArray &rtf, QTextDocument *document)
{
    const RtfReadResult result = RtfReader::read(rtf);
    RtfDocumentBuilder::build(result.document, document);
    return !result.damaged;
}

std::optional<RtfPageSetup> documentPageSetup(const QTextDocument &document)
{
    const QTextFrameFormat f = document.rootFrame()->frameFormat();
    if (!f.hasProperty(RtfPageWidth))
        return std::nullopt;
    RtfPageSetup page;
    page.width = f.intProperty(RtfPageWidth);
    page.height = f.intProperty(RtfPageHeight);
    page.marginLeft = f.intProperty(RtfPageMarginLeft);
    page.marginRight = f.intProperty(RtfPageMarginRight);
    page.marginTop = f.intProperty(RtfPageMarginTop);
    page.marginBottom = f.intProperty(RtfPageMarginBottom);
    page.landscape = f.boolProperty(RtfPageLandscape);
    return page;
}

void setDocumentPageSetup(QTextDocument *document, const std::optional<RtfPageSetup> &page)
{
    QTextFrameFormat f = document->rootFrame()->frameFormat();
    const int properties[] = {RtfPageWidth, RtfPageHeight, RtfPageMarginLeft,
                              RtfPageMarginRight, RtfPageMarginTop, RtfPageMarginBottom,
                              RtfPageLandscape};
    if (!page) {
        for (const int p : properties)
            f.clearProperty(p);
    } else {
        f.setProperty(RtfPageWidth, page->width);
        f.setProperty(RtfPageHeight, page->height);
        f.setProperty(RtfPageMarginLeft, page->marginLeft);
        f.setProperty(RtfPageMarginRight, page->marginRight);
        f.setProperty(RtfPageMarginTop, page->marginTop);
        f.setProperty(RtfPageMarginBottom, page->marginBottom);
        f.setProperty(RtfPageLandscape, page->landscape);
    }
    document->rootFrame()->setFrameFormat(f);
}

QPageLayout pageLayout(const RtfPageSetup &page)
{
    // Qt names the paper upright and turns it by the orientation.
    const double shortSide = std::min(page.width, page.height) / twipsPerPoint;
    const double longSide = std::max(page.width, page.height) / twipsPerPoint;
    const QPageSize size(QSizeF(shortSide, longSide), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    const QMarginsF margins(page.marginLeft / twipsPerPoint, page.marginTop / twipsPerPoint,
                            page.marginRight / twipsPerPoint,
                            page.marginBottom / twipsPerPoint);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       margins, QPageLayout::Point);
}

RtfPageSetup pageSetup(const QPageLayout &layout)
{
    RtfPageSetup page;
    // The paper's own size in its own unit, so that A4 gives A4's twips exactly.
    const QPageSize size = layout.pageSize();
    const QSizeF definition = size.definitionSize();
    double perUnit = twipsPerPoint;
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter: perUnit = 1440.0 / 25.4; break;
    case QPageSize::Inch: perUnit = 1440.0; break;
    case QPageSize::Point: perUnit = twipsPerPoint; break;
    default: {
        const QSizeF points = size.size(QPageSize::Point);
        page.width = twips(points.width());
        page.height = twips(points.height());
        perUnit = 0;
        break;
    }
    }
    if (perUnit > 0) {
        page.width = int(std::lround(definition.width() * perUnit));
        page.height = int(std::lround(definition.height() * perUnit));
    }
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    if (page.landscape != (page.width > page.height))
        std::swap(page.width, page.height);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    page.marginLeft = twips(margins.left());
    page.marginRight = twips(margins.right());
    page.marginTop = twips(margins.top());
    page.marginBottom = twips(margins.bottom());
    return page;
}

} // namespace kit
