#pragma once

#include <kit/report/Report.h>

#include <QFont>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace kit {
class ReportPicture;
class ReportRegion;
class ReportRichText;
class ReportSubReport;
class ReportText;
} // namespace kit

// The printed SOP of the required-SOP list: the report ppSOPReport with its seven pipelines,
// and the list's print handler. TfrmVelmora owns one for as long as it lives (the fonts set on
// its objects stay between prints) and its btnPrintClick calls btnPrintClick() here.
//
// The document: the facility's logo, name and address block; the SOP's print title and
// food-code wording; "Standard Operating Procedure" and, step by step, the instruction with
// the items ticked for it and the facility's own text; "Verification" with the text of the
// SOP's first verification step; a footer with the print date, the creator, the creation date
// and "Page N of M".
class SOPReport
{
public:
    SOPReport();
    ~SOPReport();

    SOPReport(const SOPReport &) = delete;
    SOPReport &operator=(const SOPReport &) = delete;

    // "Print SOP": prints the SOP on which tblSOPListing stands into the preview, and returns
    // when the preview closes. Expects tblFacility on the facility's record.
    void btnPrintClick();
    // The same document written to a file ("PDF" or "DOC") instead of the preview.
    void printToFile(const QString &formatName, const QString &path);

    void ChangeGraphicType(kit::ReportTemplate &Report);
    void ppVariable1Calc(QVariant &Value);

    std::unique_ptr<kit::Report> ppSOPReport;

    kit::ReportPipeline *ppSopListing;
    kit::ReportPipeline *ppClient;
    kit::ReportPipeline *ppFoodCode;
    kit::ReportPipeline *ppSOPSteps;
    kit::ReportPipeline *ppSOPLists;
    kit::ReportPipeline *ppSOPDataNonVer;
    kit::ReportPipeline *ppSopData;

    kit::ReportBand *ppTitleBand1;
    kit::ReportPicture *ppDBImage2;
    kit::ReportText *ppDBText2;
    kit::ReportText *ppVariable2;
    kit::ReportText *ppVariable3;
    kit::ReportText *ppVariable4;
    kit::ReportText *ppVariable5;

    kit::ReportBand *ppDetailBand1;
    kit::ReportText *ppPrintTitle;
    kit::ReportRegion *ppRegion2;
    kit::ReportRichText *ppDBRichText1;
    kit::ReportRegion *ppRegion3;
    kit::ReportText *ppLabel1;
    kit::ReportSubReport *ppSubReport3;

    kit::ReportTemplate *ppChildReport3;
    kit::ReportBand *ppDetailBand4;
    kit::ReportText *ppVariable1;
    kit::ReportSubReport *ppSubReport2;
    kit::ReportSubReport *ppSubReport1;

    kit::ReportTemplate *ppChildReport2;
    kit::ReportGroup *ppGroup1;
    kit::ReportBand *ppGroupHeaderBand1;
    kit::ReportRichText *ppDBRichText5;
    kit::ReportBand *ppDetailBand3;
    kit::ReportText *ppDBMemo1;
    kit::ReportBand *ppGroupFooterBand1;

    kit::ReportTemplate *ppChildReport1;
    kit::ReportBand *ppDetailBand2;
    kit::ReportRichText *ppDBRichText2;

    kit::ReportBand *ppSummaryBand2;
    kit::ReportRegion *ppRegion1;
    kit::ReportText *ppLabel2;
    kit::ReportRichText *ppDBRichText4;

    kit::ReportBand *ppFooterBand1;
    kit::ReportText *ppSystemVariable1;
    kit::ReportText *ppLabel3;
    kit::ReportText *ppDBText1;
    kit::ReportText *ppLabel4;
    kit::ReportText *ppDBText3;
    kit::ReportText *ppSystemVariable2;

    // The font rule: a whole number of points, a half going to the even neighbour.
    static int roundedFontSize(double size);

private:
    void print(kit::Report::Device device);
    void buildTitleBand();
    void buildDetailBand();
    void buildSteps();
    void buildSummaryAndFooter();
    void setFacilityFontName(kit::ReportText *object);
    void setFacilityFontSize(kit::ReportText *object);
    void keepFooterApart();
    void keepTitleApart();
    void undoRangesAndQueries();
    void Variable2OnCalc(QVariant &Value);
    void Variable3OnCalc(QVariant &Value);
    void Variable4OnCalc(QVariant &Value);
    void Variable5OnCalc(QVariant &Value);

    // What each object that takes the facility's font was designed with.
    std::vector<std::pair<kit::ReportText *, QFont>> m_designFonts;
    // The footer's texts from left to right with their design places.
    std::vector<std::pair<kit::ReportText *, QRectF>> m_footerDesign;
};
