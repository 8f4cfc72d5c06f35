#include "VelmoraForm.h"

#include "NonRequired.h"
#include "SOPCreatedBy.h"
#include "SOPReport.h"

#include <data/SOPData.h>
#include <kit/report/ReportFileFormats.h>
#include <kit/services/ErrorGuard.h>
#include <kit/services/Messages.h>
#include <kit/services/ModalScreens.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/widgets/Anchors.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/GridCell.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor kSkyBlue(166, 202, 240);
const QColor kMoneyGreen(192, 220, 192);

kit::Field *sopField(const char *name)
{
    return Data->tblSOPListing->fieldByName(QLatin1String(name));
}

void say(const QString &text)
{
    kit::Messages::instance().showMessage(text);
}

} // namespace

TfrmVelmora::TfrmVelmora(QWidget *parent)
    : kit::Screen(parent)
    , grdSOPList(kit::placed(new kit::DataGrid(this), "grdSOPList", {19, 8, 672, 454}))
    , btnModify(kit::placedButton(
          this, "btnModify", QStringLiteral("Create / Modify SOP"), {731, 17, 187, 38}))
    , btnPrint(kit::placedButton(this, "btnPrint", QStringLiteral("Print SOP"), {731, 83, 187, 38}))
    , btnSelectNewSOP(kit::placedButton(
          this, "btnSelectNewSOP", QStringLiteral("Select Additional SOP"), {731, 149, 187, 38}))
    , btnAddResources(kit::placedButton(
          this, "btnAddResources", QStringLiteral("Additional Resources"), {731, 215, 187, 38}))
    , btnQuestionnaire(kit::placedButton(
          this, "btnQuestionnaire", QStringLiteral("Questionnaire"), {731, 324, 187, 32}))
    , btnEditFacility(kit::placedButton(
          this, "btnEditFacility", QStringLiteral("Facility Information"), {731, 365, 187, 32}))
    , btnCreatedBy(kit::placedButton(
          this, "btnCreatedBy", QStringLiteral("Created By"), {731, 416, 187, 32}))
    , Label1(kit::placed(new QLabel(this), "Label1", {26, 477, 655, 32}))
    , m_sopReport(std::make_unique<SOPReport>())
{
    setObjectName(QStringLiteral("frmVelmora"));
    setWindowTitle(QStringLiteral("List of Required Standard Operating Procedures"));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 16));
    setHelpContext(HelpContext);

    grdSOPList->setFont(kit::pixelFont(QStringLiteral("Arial"), 13));
    QFont titles = kit::pixelFont(QStringLiteral("Arial"), 13);
    titles.setUnderline(true);
    grdSOPList->horizontalHeader()->setFont(titles);
    grdSOPList->setRowHeightPercent(200);
    grdSOPList->setWordWrapEnabled(true);
    grdSOPList->setRowIndicatorVisible(true);
    grdSOPList->setShowGrid(true);
    grdSOPList->setEditingEnabled(false);
    grdSOPList->setInsertKeyEnabled(false);
    grdSOPList->setDeleteKeyEnabled(false);
    grdSOPList->setColumns({{QStringLiteral("SOPName"), 90, QStringLiteral("SOP")}});
    grdSOPList->bind(Data->dsrSOPListing);
    grdSOPList->setCellColorHandler([this](kit::GridCell &cell) {
        grdSOPListCalcCellColors(cell);
    });

    Label1->setFont(kit::pixelFont(QStringLiteral("Arial"), 13, true));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QPalette green = Label1->palette();
    green.setColor(QPalette::Window, kMoneyGreen);
    Label1->setPalette(green);
    Label1->setText(QStringLiteral("\"Highlight the SOP that you would like to create and click "
                                   "on the Create/Modify tab to write your SOP.\"  Note: Blue "
                                   "SOP's cannot be modified."));

    onClicked(btnModify, [this] { btnModifyClick(); });
    onClicked(btnPrint, [this] { btnPrintClick(); });
    onClicked(btnSelectNewSOP, [this] { btnSelectNewSOPClick(); });
    onClicked(btnAddResources, [this] { btnAddResourcesClick(); });
    onClicked(btnQuestionnaire, [this] { btnQuestionnaireClick(); });
    onClicked(btnEditFacility, [this] { btnEditFacilityClick(); });
    onClicked(btnCreatedBy, [this] { btnCreatedByClick(); });

    QWidget *order[] = {grdSOPList,       btnModify,       btnPrint,
                        btnQuestionnaire, btnEditFacility, btnSelectNewSOP,
                        btnCreatedBy,     btnAddResources};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    resize(kit::clientSizeOf(QSize(955, 558)));
    m_anchors = new kit::Anchors(this);
    using A = kit::Anchors;
    m_anchors->add(grdSOPList, A::Left | A::Top | A::Right | A::Bottom);
    for (QPushButton *b : {btnModify, btnPrint, btnSelectNewSOP, btnAddResources,
                           btnQuestionnaire, btnEditFacility, btnCreatedBy}) {
        m_anchors->add(b, A::Top | A::Right);
    }
    m_anchors->add(Label1, A::Left | A::Right | A::Bottom);
}

TfrmVelmora::~TfrmVelmora() = default;

void TfrmVelmora::FormShow()
{
    withdrawReportFileFormats();
    kit::Table *list = Data->tblSOPListing;
    list->setFilter(QStringLiteral("SOPRequired = True"));
    list->setFiltered(true);
    applyCaption();
}

void TfrmVelmora::FormClose()
{
    // The list is closed whatever happens to the filter; a failure is only reported.
    kit::guarded([this] { liftRequiredFilter(); });
}

void TfrmVelmora::liftRequiredFilter()
{
    kit::Table *list = Data->tblSOPListing;
    if (!list->isActive() || !list->isFiltered())
        return;
    // Lifting the filter reads the table from its first record: the SOP picked last stays
    // current for the screens opened next.
    const int current = list->currentRow();
    const qint64 picked = current >= 0 ? list->rowId(current) : 0;
    list->setFiltered(false);
    for (int row = 0; picked != 0 && row < list->rowCount(); ++row) {
        if (list->rowId(row) == picked) {
            list->setCurrentRow(row);
            break;
        }
    }
}

void TfrmVelmora::applyCaption()
{
    setWindowTitle(QStringLiteral("List of %1 Required Standard Operating Procedures")
                       .arg(Data->tblSOPListing->recordCount()));
}

void TfrmVelmora::grdSOPListCalcCellColors(kit::GridCell &cell)
{
    if (!cell.boolValue(QStringLiteral("CanBeModified")))
        cell.background = kSkyBlue;
}

void TfrmVelmora::btnModifyClick()
{
    // With no SOP listed there is nothing to describe: the dialog's first key would add an
    // empty SOP to the catalogue.
    if (Data->tblSOPListing->isEmpty())
        return;
    if (sopField("SOPId")->asInteger() == AuthoritySopId) {
        say(QStringLiteral("Please contact your Local Health Department or the Brennick "
                           "Department of Agriculture for further information."));
        kit::ScreenRegistry::show(QStringLiteral("TfrmContactInformation"));
        return;
    }
    const bool noCreator = sopField("CreatedBy")->asString().isEmpty();
    const bool completedWithoutReviser = sopField("RevisedBy")->asString().isEmpty()
                                         && sopField("SOPCompleted")->asBoolean();
    if (noCreator || completedWithoutReviser) {
        if (kit::ModalScreens::showModal<TfrmCreatedBy>() == QDialog::Rejected)
            return;
    }
    if (sopField("CreatedBy")->asString().isEmpty()) {
        say(QStringLiteral("Created By Name and Date Required!"));
        return;
    }
    kit::ScreenRegistry::show(QStringLiteral("TfrmSOPMaker"));
}

void TfrmVelmora::btnPrintClick()
{
    printSop();
}

void TfrmVelmora::btnSelectNewSOPClick()
{
    kit::Table *optional = Data->tblNonRequiredSOP;
    optional->refresh();
    if (optional->recordCount() == 0) {
        say(QStringLiteral("No optional SOPs are available, all are displayed!"));
        return;
    }
    if (kit::ModalScreens::showModal<TfrmSelectSOP>() != QDialog::Accepted)
        return;
    optional->edit();
    optional->fieldByName(QStringLiteral("SOPRequired"))->setAsBoolean(true);
    optional->post();
    Data->tblSOPListing->refresh();
    applyCaption();
}

void TfrmVelmora::btnAddResourcesClick()
{
    kit::ScreenRegistry::show(QStringLiteral("TfrmHelpResources"));
}

void TfrmVelmora::btnQuestionnaireClick()
{
    LoadQuestionnaire();
}

void TfrmVelmora::LoadQuestionnaire()
{
    kit::ScreenRegistry::show(QStringLiteral("TfrmQuestionnaire"));
    // The answers set the required flags through another component over the same table.
    Data->tblSOPListing->refresh();
    applyCaption();
}

void TfrmVelmora::btnEditFacilityClick()
{
    LoadFacilityForm();
}

void TfrmVelmora::LoadFacilityForm()
{
    kit::ScreenRegistry::show(QStringLiteral("TfrmFacilityInfo"));
}

void TfrmVelmora::btnCreatedByClick()
{
    if (Data->tblSOPListing->isEmpty())
        return;
    kit::ModalScreens::showModal<TfrmCreatedBy>();
}

void TfrmVelmora::withdrawReportFileFormats()
{
    kit::ReportFileFormats::withdrawTextAndArchiveFormats();
}

void TfrmVelmora::printSop()
{
    m_sopReport->btnPrintClick();
}
