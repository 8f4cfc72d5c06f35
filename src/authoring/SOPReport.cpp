/*
 * Builds a report that prints the current SOP. It shows the facility's logo, name and address
 * lines, the SOP's title and food-code verbiage, each step with its ticked list items and results,
 * a verification summary and a footer. The constructor ties pipelines over the shared tables and
 * queries of Data to the bands built in four steps, then records the design fonts and footer
 * places. print ranges the step and food-code tables to the SOP's id and opens the verification
 * query. It then applies the facility's font, shrinks or shifts the title and footer texts apart,
 * prints, and undoes the ranges and queries, also on failure.
 */
#include "SOPReport.h"

#include <data/SOPData.h>
#include <kit/report/ReportPicture.h>
#include <kit/report/ReportRegion.h>
#include <kit/report/ReportRichText.h>
#include <kit/report/ReportSubReport.h>
#include <kit/report/ReportTextLayout.h>
#include <kit/report/ReportUnits.h>

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>

#include <array>
#include <cmath>

using kit::ReportBand;
using kit::ReportPipeline;
using kit::ReportText;

namespace {

// Width of the regions and subreports that span the band, in the same millimetre units as every
// geometry below.
constexpr double fullWidth = 203.2;
// Bottom offset kept below each region, subreport and stretching text, so the next object stays
// this far below it as it grows.
constexpr double gapBelow = 3.2;

QFont designFont(const QString &family, int points, bool bold = false)
{
    QFont font(family, points);
    font.setBold(bold);
    return font;
}

// Reads the named field of tblFacility's current record; print uses it for the facility's font
// name and size.
kit::Field *facilityField(const char *name)
{
    return Data->tblFacility->fieldByName(QLatin1String(name));
}

} // namespace

SOPReport::SOPReport()
    : ppSOPReport(std::make_unique<kit::Report>(QStringLiteral("ppSOPReport")))
{
    using Traversal = ReportPipeline::Traversal;
    kit::Report &r = *ppSOPReport;
    // CurrentRecord pipelines supply one record: the listing drives a single detail pass for the
    // current SOP, and the verification summary shows only its query's current row. The AllRecords
    // pipelines repeat their bands once for each row.
    ppSopListing = r.addPipeline(QStringLiteral("SopListing"), Data->tblSOPListing,
                                 Traversal::CurrentRecord);
    ppClient = r.addPipeline(QStringLiteral("Client"), Data->tblFacility,
                             Traversal::CurrentRecord);
    ppFoodCode = r.addPipeline(QStringLiteral("FoodCode"), Data->tblFoodCode,
                               Traversal::CurrentRecord);
    ppSOPSteps = r.addPipeline(QStringLiteral("SOPSteps"), Data->tblSOPSteps,
                               Traversal::AllRecords);
    ppSOPLists = r.addPipeline(QStringLiteral("SOPLists"), Data->sqlSelectedLists,
                               Traversal::AllRecords);
    ppSOPDataNonVer = r.addPipeline(QStringLiteral("SopDataNonVer"), Data->sqlSOPDataNonVer,
                                    Traversal::AllRecords);
    ppSopData = r.addPipeline(QStringLiteral("SopData"), Data->sqlSOPDataVerification,
                              Traversal::CurrentRecord);
    // The listing is the main pipeline, so the detail band prints once, for the SOP that
    // tblSOPListing stands on.
    r.setDataPipeline(ppSopListing);
    r.setAllowPrintToFile(true);
    r.setPreselectedFileFormat(QStringLiteral("DOC"));

    buildTitleBand();
    buildDetailBand();
    buildSteps();
    buildSummaryAndFooter();

    // Taken after the bands are built, so these are the design faces and sizes; print sets
    // facility fonts on these objects and falls back to them, so values from an earlier print
    // never carry over.
    for (ReportText *t : {ppDBMemo1, ppLabel1, ppLabel2, ppLabel3, ppLabel4, ppSystemVariable1,
                          ppSystemVariable2, ppDBText1, ppDBText2, ppDBText3, ppVariable2,
                          ppVariable3, ppVariable4, ppVariable5})
        m_designFonts.emplace_back(t, t->font());
}

SOPReport::~SOPReport() = default;

void SOPReport::buildTitleBand()
{
    ppTitleBand1 = ppSOPReport->addBand(ReportBand::Kind::Title, QStringLiteral("ppTitleBand1"),
                                        27.5);
    ppDBImage2 = ppTitleBand1->addDBImage(QStringLiteral("ppDBImage2"), {3.2, 0, 24.1, 26.2},
                                          ppClient, QStringLiteral("FacilityLogo"));
    ppDBText2 = ppTitleBand1->addDBText(QStringLiteral("ppDBText2"), {31.0, 0, 155.0, 6.1},
                                        ppClient, QStringLiteral("FacilityName"));
    ppDBText2->setFont(designFont(QStringLiteral("Comic Sans MS"), 12, true));
    ppDBText2->setAlignment(Qt::AlignHCenter);

    // The four address lines stand 4.5 to 4.8 mm apart, a little more than a 10-point line;
    // keepTitleApart relies on these tops.
    const double tops[] = {6.9, 11.6, 16.1, 20.9};
    ReportText **lines[] = {&ppVariable2, &ppVariable3, &ppVariable4, &ppVariable5};
    void (SOPReport::*calcs[])(QVariant &) = {&SOPReport::Variable2OnCalc,
                                              &SOPReport::Variable3OnCalc,
                                              &SOPReport::Variable4OnCalc,
                                              &SOPReport::Variable5OnCalc};
    for (int i = 0; i < 4; ++i) {
        ReportText *v = ppTitleBand1->addVariable(QStringLiteral("ppVariable%1").arg(i + 2),
                                                  {i == 0 ? 101.8 : 101.9, tops[i], 14.8, 4.0});
        v->setFont(designFont(QStringLiteral("Arial"), 10));
        v->setAlignment(Qt::AlignHCenter);
        v->setAutoSize(true);
        // Each line's text comes from its own OnCalc method, which chooses between Address2, the
        // city line, Phone and empty.
        v->onCalc = [this, calc = calcs[i]](QVariant &value) { (this->*calc)(value); };
        *lines[i] = v;
    }
}

void SOPReport::buildDetailBand()
{
    ppDetailBand1 = ppSOPReport->addBand(ReportBand::Kind::Detail,
                                         QStringLiteral("ppDetailBand1"), 43.1);
    ppPrintTitle = ppDetailBand1->addDBText(QStringLiteral("ppPrintTitle"),
                                            {0.5, 0.5, 201.9, 6.6}, ppSopListing,
                                            QStringLiteral("PrintTitle"));
    ppPrintTitle->setFont(designFont(QStringLiteral("Arial"), 14, true));
    ppPrintTitle->setAlignment(Qt::AlignHCenter);

    ppRegion2 = ppDetailBand1->addRegion(QStringLiteral("ppRegion2"), {0, 8.7, fullWidth, 11.6});
    ppRegion2->setBottomOffset(gapBelow);
    ppDBRichText1 = ppDetailBand1->addDBRichText(QStringLiteral("ppDBRichText1"),
                                                 {0.8, 10.3, 201.1, 6.6}, ppFoodCode,
                                                 QStringLiteral("PrintVerbiage"));
    // Stretch lets verbiage of any length grow the band; the region's bottom offset keeps the step
    // subreport below it.
    ppDBRichText1->setStretch(true);
    ppDBRichText1->setBottomOffset(gapBelow);
    ppRegion2->add(ppDBRichText1);

    ppRegion3 = ppDetailBand1->addRegion(QStringLiteral("ppRegion3"),
                                         {0, 24.3, fullWidth, 15.1});
    ppRegion3->setBottomOffset(gapBelow);
    ppLabel1 = ppDetailBand1->addLabel(QStringLiteral("ppLabel1"), {74.6, 25.4, 53.8, 5.2},
                                       QStringLiteral("Standard Operating Procedure"));
    ppLabel1->setFont(designFont(QStringLiteral("Calibri"), 12, true));
    ppLabel1->setAlignment(Qt::AlignHCenter);
    ppLabel1->setAutoSize(true);
    ppRegion3->add(ppLabel1);
    ppSubReport3 = ppDetailBand1->addSubReport(QStringLiteral("ppSubReport3"),
                                               {0, 32.0, fullWidth, 5.0});
    ppSubReport3->setBottomOffset(gapBelow);
    ppRegion3->add(ppSubReport3);
}

void SOPReport::buildSteps()
{
    // The step subreport iterates all rows of tblSOPSteps; print ranges that table to the SOP's
    // id, so only this SOP's steps print.
    ppChildReport3 = ppSubReport3->childReport();
    ppChildReport3->setDataPipeline(ppSOPSteps);
    ppDetailBand4 = ppChildReport3->addBand(ReportBand::Kind::Detail,
                                            QStringLiteral("ppDetailBand4"), 20.6);
    // Hidden and printing nothing, this variable stands above both step subreports; its calc
    // reopens their queries for the step about to print.
    ppVariable1 = ppDetailBand4->addVariable(QStringLiteral("ppVariable1"), {1.1, 1.1, 11.9, 3.3});
    ppVariable1->setVisible(false);
    ppVariable1->onCalc = [this](QVariant &value) { ppVariable1Calc(value); };
    ppSubReport2 = ppDetailBand4->addSubReport(QStringLiteral("ppSubReport2"),
                                               {0, 5.6, fullWidth, 5.0});
    ppSubReport2->setBottomOffset(gapBelow);
    ppSubReport1 = ppDetailBand4->addSubReport(QStringLiteral("ppSubReport1"),
                                               {0, 13.0, fullWidth, 5.0});
    ppSubReport1->setBottomOffset(gapBelow);

    ppChildReport2 = ppSubReport2->childReport();
    ppChildReport2->setDataPipeline(ppSOPLists);
    // Grouping on the step id prints the step's instruction once as a header above its list items.
    ppGroup1 = ppChildReport2->addGroup(QStringLiteral("ppGroup1"), QStringLiteral("SOPStepId"));
    ppGroupHeaderBand1 = ppGroup1->addHeaderBand(QStringLiteral("ppGroupHeaderBand1"), 5.0);
    ppDBRichText5 = ppGroupHeaderBand1->addDBRichText(QStringLiteral("ppDBRichText5"),
                                                      {9.3, 0.5, 163.2, 4.2}, ppSOPSteps,
                                                      QStringLiteral("StepDetail"));
    ppDBRichText5->setStretch(true);
    ppDetailBand3 = ppChildReport2->addBand(ReportBand::Kind::Detail,
                                            QStringLiteral("ppDetailBand3"), 6.6);
    ppDBMemo1 = ppDetailBand3->addDBMemo(QStringLiteral("ppDBMemo1"), {21.2, 0, 158.5, 5.0},
                                         ppSOPLists, QStringLiteral("ItemListing"));
    ppDBMemo1->setFont(designFont(QStringLiteral("Arial"), 12));
    // A footer band of zero height ends each group without taking room.
    ppGroupFooterBand1 = ppGroup1->addFooterBand(QStringLiteral("ppGroupFooterBand1"), 0);

    // The results subreport reads sqlSOPDataNonVer, which ppVariable1Calc has just reopened for
    // the current step.
    ppChildReport1 = ppSubReport1->childReport();
    ppChildReport1->setDataPipeline(ppSOPDataNonVer);
    ppDetailBand2 = ppChildReport1->addBand(ReportBand::Kind::Detail,
                                            QStringLiteral("ppDetailBand2"), 8.2);
    ppDBRichText2 = ppDetailBand2->addDBRichText(QStringLiteral("ppDBRichText2"),
                                                 {9.3, 1.1, 184.9, 4.5}, ppSOPDataNonVer,
                                                 QStringLiteral("Result"));
    ppDBRichText2->setStretch(true);
}

void SOPReport::buildSummaryAndFooter()
{
    ppSummaryBand2 = ppSOPReport->addBand(ReportBand::Kind::Summary,
                                          QStringLiteral("ppSummaryBand2"), 16.4);
    ppRegion1 = ppSummaryBand2->addRegion(QStringLiteral("ppRegion1"), {0, 2.1, fullWidth, 13.2});
    ppRegion1->setBottomOffset(gapBelow);
    ppLabel2 = ppSummaryBand2->addLabel(QStringLiteral("ppLabel2"), {88.9, 4.0, 25.0, 5.0},
                                        QStringLiteral("Verification"));
    ppLabel2->setFont(designFont(QStringLiteral("Arial"), 12, true));
    ppLabel2->setAutoSize(true);
    ppRegion1->add(ppLabel2);
    // Shows the Result of the verification query's current record, which print opens for the SOP's
    // id.
    ppDBRichText4 = ppSummaryBand2->addDBRichText(QStringLiteral("ppDBRichText4"),
                                                  {9.3, 9.5, 184.9, 4.0}, ppSopData,
                                                  QStringLiteral("Result"));
    ppDBRichText4->setStretch(true);
    ppRegion1->add(ppDBRichText4);

    ppFooterBand1 = ppSOPReport->addBand(ReportBand::Kind::PageFooter,
                                         QStringLiteral("ppFooterBand1"), 5.6);
    const QFont arial10 = designFont(QStringLiteral("Arial"), 10);
    ppSystemVariable1 = ppFooterBand1->addSystemVariable(QStringLiteral("ppSystemVariable1"),
                                                         {0.8, 0.8, 13.6, 4.0},
                                                         ReportText::SystemVariable::PrintDate);
    ppLabel3 = ppFooterBand1->addLabel(QStringLiteral("ppLabel3"), {23.3, 0.5, 18.4, 4.0},
                                       QStringLiteral("Created By:"));
    ppDBText1 = ppFooterBand1->addDBText(QStringLiteral("ppDBText1"), {42.6, 0.5, 76.5, 4.0},
                                         ppSopListing, QStringLiteral("CreatedBy"));
    ppLabel4 = ppFooterBand1->addLabel(QStringLiteral("ppLabel4"), {121.4, 0.8, 21.8, 4.0},
                                       QStringLiteral("Date Created:"));
    ppDBText3 = ppFooterBand1->addDBText(QStringLiteral("ppDBText3"), {145.0, 0.8, 34.7, 4.0},
                                         ppSopListing, QStringLiteral("CreateDate"));
    // A date of 5 March 2021 prints as "March 5, 2021".
    ppDBText3->setDisplayFormat(QStringLiteral("MMMM d, yyyy"));
    ppSystemVariable2 = ppFooterBand1->addSystemVariable(QStringLiteral("ppSystemVariable2"),
                                                         {183.4, 0.8, 17.9, 4.0},
                                                         ReportText::SystemVariable::PageNofM);
    ppSystemVariable2->setAlignment(Qt::AlignRight);
    for (ReportText *t : {ppSystemVariable1, ppLabel3, ppDBText1, ppLabel4, ppDBText3,
                          ppSystemVariable2})
        t->setFont(arial10);
    for (ReportText *t : {ppSystemVariable1, ppLabel3, ppLabel4, ppSystemVariable2})
        t->setAutoSize(true);
    // Order matters: keepFooterApart lays out the first five left to right and treats the last
    // entry as the page count, which never moves.
    for (ReportText *t : {ppSystemVariable1, ppLabel3, ppDBText1, ppLabel4, ppDBText3,
                          ppSystemVariable2})
        m_footerDesign.emplace_back(t, t->geometry());
}

// The footer's places suit its design size of 10 points. At a larger facility font the texts
// grow into each other ("Created By:" over the print date and the creator's name), which a
// printed SOP must never show. A text that would overlap the one before it moves right; where
// that runs into the page count, the texts after the widest free space move back left into
// it; where the line cannot hold them all even then, the footer prints a point smaller. At the
// design size nothing moves.
void SOPReport::keepFooterApart()
{
    constexpr double gap = 1.5;
    constexpr int smallest = 6;
    // The date is measured as it will print, so its width fits the text the print date variable
    // shows.
    const QDateTime printed = ppSOPReport->printDateTime().isValid()
                                  ? ppSOPReport->printDateTime()
                                  : QDateTime::currentDateTime();
    const QString printDate = QLocale::system().toString(printed.date(), QLocale::ShortFormat);
    auto contentOf = [&](const ReportText *t) {
        if (t == ppSystemVariable1)
            return printDate;
        // Wide enough for any page count an SOP reaches.
        if (t == ppSystemVariable2)
            return QStringLiteral("Page 99 of 99");
        return t->currentText();
    };
    auto widthOf = [&](const ReportText *t, const QRectF &design) {
        const double natural = kit::mmFromReportUnits(
            kit::reportTextWidth(contentOf(t), t->font()));
        // A non-autosized text prints no wider than its design width, so a long creator's name
        // counts only up to that width.
        return t->autoSize() ? natural : std::min(natural, design.width());
    };

    // Each print starts again from the design places, since an earlier print may have moved them.
    for (const auto &[text, design] : m_footerDesign)
        text->setGeometry(design);
    // An empty text prints nothing and takes no room.
    std::vector<size_t> shown;
    // The last entry, the page count, is left out; it keeps its design place.
    for (size_t i = 0; i + 1 < m_footerDesign.size(); ++i) {
        if (!contentOf(m_footerDesign[i].first).isEmpty())
            shown.push_back(i);
    }
    const auto &[count, countDesign] = m_footerDesign.back();
    // Tries the current size first, then one point less each round, down to 6; every footer text
    // takes the same size.
    for (int points = count->font().pointSize(); points >= smallest; --points) {
        for (const auto &entry : m_footerDesign)
            entry.first->setFontSize(points);
        std::vector<double> lefts, widths;
        double end = 0;
        for (size_t i : shown) {
            const auto &[text, design] = m_footerDesign[i];
            // A text keeps its design left unless the one before ends past it; then it starts gap
            // after that end. With the date ending at 20.8 and "Created By:" designed at 23.3, the
            // label stays at 23.3.
            lefts.push_back(end > design.left() ? end + gap : design.left());
            widths.push_back(widthOf(text, design));
            end = lefts.back() + widths.back();
        }
        // Overflow is how far the last text plus gap reaches past the page count's left edge, the
        // count being right-aligned to 201.3. If "Page 99 of 99" is 22 mm wide it starts at 179.3;
        // a last text ending at 185.0 gives 185.0 + 1.5 - 179.3 = 7.2.
        double overflow = end + gap - (countDesign.right() - widthOf(count, countDesign));
        // Working from the rightmost text leftwards, free space beyond gap before a text is taken
        // up by shifting it and all after it left. A slack of 8.5 mm absorbs an overflow of 7.2,
        // leaving 0.
        for (size_t i = lefts.size(); i-- > 1 && overflow > 0;) {
            const double slack = lefts[i] - (lefts[i - 1] + widths[i - 1] + gap);
            const double shift = std::min(std::max(slack, 0.0), overflow);
            for (size_t j = i; j < lefts.size(); ++j)
                lefts[j] -= shift;
            overflow -= shift;
        }
        // At 6 points the places are applied even if some overflow remains.
        if (overflow > 0 && points > smallest)
            continue;
        for (size_t k = 0; k < shown.size(); ++k) {
            auto &[text, design] = m_footerDesign[shown[k]];
            // Only the left edge moves; top, width and height stay as designed.
            text->setGeometry(QRectF(lefts[k], design.top(), design.width(), design.height()));
        }
        return;
    }
}

// The facility's name and its four address lines stand at fixed places a little more than a
// 10-point line apart. From about 14 points on, a line's descenders reach into the capitals of
// the line below, and at 20 points the lines print over each other. The block then prints at
// the largest size at which no line touches the next; up to there the facility's size holds.
void SOPReport::keepTitleApart()
{
    constexpr int smallest = 6;
    const std::array<ReportText *, 5> block = {ppDBText2, ppVariable2, ppVariable3, ppVariable4,
                                               ppVariable5};
    // Two lines touch when the upper one's ink, from its top through ascent and descent, reaches
    // below the top of the lower one's capitals, its top plus ascent less cap height.
    auto touches = [](const ReportText *upper, const ReportText *lower) {
        const QFontMetricsF above(kit::reportFont(upper->font()), kit::reportLayoutDevice());
        const QFontMetricsF below(kit::reportFont(lower->font()), kit::reportLayoutDevice());
        const double upperInk = kit::reportUnitsFromMm(upper->geometry().top()) + above.ascent()
                                + above.descent();
        const double lowerInk = kit::reportUnitsFromMm(lower->geometry().top()) + below.ascent()
                                - below.capHeight();
        return upperInk > lowerInk;
    };
    // Starts at the size ppVariable2 got from the facility; the last size checked is 7, so the
    // block can end at 6 without another check.
    for (int points = ppVariable2->font().pointSize(); points > smallest; --points) {
        bool apart = true;
        for (size_t i = 0; i + 1 < block.size() && apart; ++i)
            apart = !touches(block[i], block[i + 1]);
        if (apart)
            return;
        for (ReportText *t : block)
            t->setFontSize(std::min(t->font().pointSize(), points - 1));
    }
}

// Rounds halves to the even neighbour: 10.5 gives 10, 11.5 gives 12, 10.6 gives 11 and 0.4 gives
// 0.
int SOPReport::roundedFontSize(double size)
{
    const double down = std::floor(size);
    const double fraction = size - down;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0))
        return int(down) + 1;
    return int(down);
}

// Only an object recorded in m_designFonts changes; an empty SystemFont restores that object's
// design face.
void SOPReport::setFacilityFontName(ReportText *object)
{
    const QString name = facilityField("SystemFont")->asString();
    for (const auto &[text, font] : m_designFonts) {
        if (text == object)
            object->setFontName(name.isEmpty() ? font.family() : name);
    }
}

void SOPReport::setFacilityFontSize(ReportText *object)
{
    // A facility without a size (or with none that prints) keeps each object's design size,
    // as it keeps the design face without a font name.
    const kit::Field *size = facilityField("FontSize");
    // A stored 0.4 rounds to 0, so the object keeps its design size, as with a null size.
    const int points = size->isNull() ? 0 : roundedFontSize(size->asFloat());
    for (const auto &[text, font] : m_designFonts) {
        if (text == object)
            object->setFontSize(points > 0 ? points : font.pointSize());
    }
}

void SOPReport::btnPrintClick()
{
    // print sets the device again itself, so this line only repeats it.
    ppSOPReport->setDevice(kit::Report::Device::Screen);
    print(kit::Report::Device::Screen);
}

void SOPReport::printToFile(const QString &formatName, const QString &path)
{
    ppSOPReport->setOutputFile(formatName, path);
    print(kit::Report::Device::File);
}

void SOPReport::print(kit::Report::Device device)
{
    ppSOPReport->setAllowPrintToFile(true);
    // The preview builds no outline, so there is none to switch off.
    ppSOPReport->setEmailEnabled(true);
    ppSOPReport->setDevice(device);
    // The item memo gets the facility size and face before anything is ranged, outside the cleanup
    // below.
    setFacilityFontSize(ppDBMemo1);
    setFacilityFontName(ppDBMemo1);
    // Walks every band and subreport so each picture, the facility logo among them, prints as
    // JPEG.
    ChangeGraphicType(*ppSOPReport);

    const int sopId = Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger();
    try {
        // The range is cancelled first, so it always narrows from the whole table to this SOP's
        // id, not from a range left by an earlier run.
        Data->tblSOPSteps->cancelRange();
        Data->tblSOPSteps->setRange({sopId});
        Data->tblSOPSteps->first();
        Data->tblFoodCode->cancelRange();
        Data->tblFoodCode->setRange({sopId});
        Data->tblFoodCode->first();
        kit::Query *verification = Data->sqlSOPDataVerification;
        verification->close();
        verification->setParamValue(QStringLiteral("SOPListingId"), sopId);
        verification->open();

        // Fonts must be set before keepTitleApart and keepFooterApart, which measure and shrink
        // the sizes these calls give.
        for (ReportText *t : {ppLabel1, ppLabel2, ppLabel3, ppLabel4, ppSystemVariable1,
                              ppSystemVariable2, ppDBText1, ppDBText2, ppDBText3}) {
            setFacilityFontName(t);
            setFacilityFontSize(t);
        }
        for (ReportText *t : {ppVariable2, ppVariable3, ppVariable4, ppVariable5})
            setFacilityFontName(t);
        for (ReportText *t : {ppVariable2, ppVariable3, ppVariable4, ppVariable5})
            setFacilityFontSize(t);
        keepTitleApart();
        keepFooterApart();

        ppSOPReport->print();
    } catch (...) {
        // The error is reported by whoever catches it; the tables must not stay ranged to
        // this SOP and the queries not stay open behind it.
        try {
            // A failure while undoing is swallowed so the original error is the one rethrown.
            undoRangesAndQueries();
        } catch (...) {
        }
        throw;
    }
    undoRangesAndQueries();
}

// Also closes the two per-step queries that ppVariable1Calc left open for the last step printed.
void SOPReport::undoRangesAndQueries()
{
    Data->tblSOPSteps->cancelRange();
    Data->tblFoodCode->cancelRange();
    Data->sqlSOPDataVerification->close();
    Data->sqlSOPDataNonVer->close();
    Data->sqlSelectedLists->close();
}

// Recurses into each subreport's child report, so pictures at any depth are reached.
void SOPReport::ChangeGraphicType(kit::ReportTemplate &Report)
{
    for (ReportBand *band : Report.bands()) {
        for (kit::ReportObject *object : band->objects()) {
            if (object->kind() == kit::ReportObject::Kind::SubReport)
                ChangeGraphicType(*static_cast<kit::ReportSubReport *>(object)->childReport());
            else if (object->kind() == kit::ReportObject::Kind::Picture)
                static_cast<kit::ReportPicture *>(object)->setGraphicType("JPEG");
        }
    }
}

void SOPReport::ppVariable1Calc(QVariant &Value)
{
    Q_UNUSED(Value)
    const int stepId = Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger();
    Data->sqlSelectedLists->close();
    Data->sqlSelectedLists->setParamValue(QStringLiteral("StepId"), stepId);
    Data->sqlSelectedLists->open();
    Data->sqlSOPDataNonVer->close();
    Data->sqlSOPDataNonVer->setParamValue(QStringLiteral("StepId"), stepId);
    Data->sqlSOPDataNonVer->open();
}

namespace {

// Joins as "City, State ZipCode"; empty parts still leave the comma and spaces.
QString cityLine(const kit::ReportPipeline *client)
{
    return client->text(QStringLiteral("City")) + QStringLiteral(", ")
           + client->text(QStringLiteral("State")) + QStringLiteral(" ")
           + client->text(QStringLiteral("ZipCode"));
}

bool hasAddress2(const kit::ReportPipeline *client)
{
    return client->text(QStringLiteral("Address2")).length() > 0;
}

} // namespace

void SOPReport::Variable2OnCalc(QVariant &Value)
{
    Value = ppClient->text(QStringLiteral("Address"));
}

// With Address2 the lines read Address, Address2, city line, Phone; without it they read Address,
// city line, Phone and an empty last line, so no blank line stands in the middle.
void SOPReport::Variable3OnCalc(QVariant &Value)
{
    Value = hasAddress2(ppClient) ? ppClient->text(QStringLiteral("Address2"))
                                  : cityLine(ppClient);
}

void SOPReport::Variable4OnCalc(QVariant &Value)
{
    Value = hasAddress2(ppClient) ? cityLine(ppClient) : ppClient->text(QStringLiteral("Phone"));
}

void SOPReport::Variable5OnCalc(QVariant &Value)
{
    Value = hasAddress2(ppClient) ? ppClient->text(QStringLiteral("Phone")) : QString();
}
