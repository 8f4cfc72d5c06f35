#pragma once

#include <kit/report/Report.h>

namespace kit {
class ReportLine;
class ReportRichText;
class ReportText;
} // namespace kit

// The food-code document of the food-code display (its report ppFoodCode): every food-code row
// in the range of tblFoodCode, each row's FoodLaw as its own stretching detail, under a header
// with "Food Law For SOP" and the current SOP's name on every page, and a footer with the
// date and time of printing and the page number. Its preview prints; it offers no file output
// and no e-mail.
class FoodCodeReport : public kit::Report
{
public:
    FoodCodeReport();

    kit::ReportPipeline *ppDesSopListing;
    kit::ReportPipeline *ppDesFoodCode;

    kit::ReportBand *ppHeaderBand1;
    kit::ReportText *ppLabel2;
    kit::ReportRichText *ppDBRichText1;
    kit::ReportLine *ppLine1;
    kit::ReportBand *ppDetailBand1;
    kit::ReportRichText *ppDBRichText2;
    kit::ReportBand *ppFooterBand1;
    kit::ReportText *ppSystemVariable1;
    kit::ReportText *ppSystemVariable2;
    kit::ReportLine *ppLine2;
};
