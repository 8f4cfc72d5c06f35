#include "FoodCodeReport.h"

#include <data/SOPData.h>
#include <kit/report/ReportLine.h>
#include <kit/report/ReportRichText.h>

using kit::ReportBand;
using kit::ReportText;

FoodCodeReport::FoodCodeReport()
    : kit::Report(QStringLiteral("ppFoodCode"))
{
    const QColor navy(0, 0, 128);
    ppDesSopListing = addPipeline(QStringLiteral("ppDesSopListing"), Data->tblSOPListing,
                                  kit::ReportPipeline::Traversal::CurrentRecord);
    ppDesFoodCode = addPipeline(QStringLiteral("ppDesFoodCode"), Data->tblFoodCode,
                                kit::ReportPipeline::Traversal::AllRecords);
    setDataPipeline(ppDesFoodCode);

    ppHeaderBand1 = addBand(ReportBand::Kind::PageHeader, QStringLiteral("ppHeaderBand1"),
                            21.431);
    ppLabel2 = ppHeaderBand1->addLabel(QStringLiteral("ppLabel2"), {0, 0.265, 56.356, 5.800},
                                       QStringLiteral("Food Law For SOP"));
    QFont title(QStringLiteral("Arial"), 14);
    title.setBold(true);
    title.setItalic(true);
    ppLabel2->setFont(title);
    ppLabel2->setColor(navy);
    ppDBRichText1 = ppHeaderBand1->addDBRichText(QStringLiteral("ppDBRichText1"),
                                                 {0, 10.054, 199.761, 6.085}, ppDesSopListing,
                                                 QStringLiteral("SOPName"));
    ppDBRichText1->setStretch(true);
    // The name starts under the title's first letter, the food-code text where its box does.
    ppDBRichText1->setInnerLeftMargin(0);
    ppLine1 = ppHeaderBand1->addLine(QStringLiteral("ppLine1"), {0, 17.463, 200.555, 3.969});
    ppLine1->setColor(navy);
    ppLine1->setWeight(1.5);

    ppDetailBand1 = addBand(ReportBand::Kind::Detail, QStringLiteral("ppDetailBand1"), 15.610);
    ppDBRichText2 = ppDetailBand1->addDBRichText(QStringLiteral("ppDBRichText2"),
                                                 {0.529, 0.794, 201.348, 10.054}, ppDesFoodCode,
                                                 QStringLiteral("FoodLaw"));
    ppDBRichText2->setStretch(true);
    ppDBRichText2->setInnerLeftMargin(0);
    ppDBRichText2->setBottomOffset(3.175);

    ppFooterBand1 = addBand(ReportBand::Kind::PageFooter, QStringLiteral("ppFooterBand1"), 6.350);
    QFont small(QStringLiteral("Arial"), 9);
    ppSystemVariable1 = ppFooterBand1->addSystemVariable(
        QStringLiteral("ppSystemVariable1"), {1.323, 1.323, 31.369, 3.598},
        ReportText::SystemVariable::PrintDateTime);
    ppSystemVariable2 = ppFooterBand1->addSystemVariable(
        QStringLiteral("ppSystemVariable2"), {191.887, 1.323, 10.118, 3.598},
        ReportText::SystemVariable::PageNumber);
    ppSystemVariable2->setAlignment(Qt::AlignRight);
    for (ReportText *t : {ppSystemVariable1, ppSystemVariable2}) {
        t->setFont(small);
        t->setColor(navy);
    }
    ppLine2 = ppFooterBand1->addLine(QStringLiteral("ppLine2"), {1.323, 5.027, 200.555, 3.969});
    ppLine2->setColor(QColor(128, 128, 128));
    ppLine2->setWeight(1.5);

    setDevice(Device::Screen);
    setAllowPrintToFile(false);
    setEmailEnabled(false);
    setTextSearch(true);
}
