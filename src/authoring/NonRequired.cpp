#include "NonRequired.h"

#include <data/SOPData.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QPushButton>

TfrmSelectSOP::TfrmSelectSOP(QWidget *parent)
    : kit::Screen(parent)
    , Button1(kit::placedButton(this, "Button1", QStringLiteral("Cancel"), {8, 312, 90, 28}))
    , Button2(kit::placedButton(this, "Button2", QStringLiteral("Select"), {457, 312, 90, 28}))
    , wwDBGrid1(kit::placed(new kit::DataGrid(this), "wwDBGrid1", {8, 8, 539, 294}))
{
    setObjectName(QStringLiteral("frmSelectSOP"));
    setWindowTitle(QStringLiteral("Select Additional SOP"));
    setFont(kit::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    setHelpContext(HelpContext);

    // Cancel is the null result, so the button closes the window itself.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    setModalResult(Button2, QDialog::Accepted);

    // Picking an SOP must not rename, add or delete one of the catalogue.
    wwDBGrid1->setEditingEnabled(false);
    wwDBGrid1->setInsertKeyEnabled(false);
    wwDBGrid1->setDeleteKeyEnabled(false);
    wwDBGrid1->setRowIndicatorVisible(true);
    wwDBGrid1->setShowGrid(true);
    wwDBGrid1->setColumns({{QStringLiteral("SOPName"), 80, QStringLiteral("SOP ")}});
    wwDBGrid1->bind(Data->dsrNonReqSOP);

    setFixedSize(kit::clientSizeOf(QSize(563, 382)));
}

TfrmSelectSOP::~TfrmSelectSOP() = default;
