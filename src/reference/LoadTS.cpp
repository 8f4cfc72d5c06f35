/*
 * Builds the authoring screen for the introduction's screen shots, where a grid and navigator on
 * dsrTrainingScreens edit the rows of tblTrainingScreens. The button loads a picture file into the
 * current row's ItemPicture field through the picture view. Each change of the grid's current row
 * shows that row's ItemPicture in the view. Closing the screen ends any pending edit of the table.
 */
#include "LoadTS.h"

#include <data/SOPData.h>
#include <kit/services/ErrorGuard.h>
#include <kit/widgets/Anchors.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/PictureFields.h>
#include <kit/widgets/PictureView.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QPushButton>

TfrmLoadTraining::TfrmLoadTraining(QWidget *parent)
    : kit::Screen(parent)
    , RzBitBtn2(kit::placed(new QPushButton(QStringLiteral("Load Training Screens"), this),
                            "RzBitBtn2", {455, 90, 186, 36}))
    , imgLoaded(kit::placed(new kit::PictureView(this), "imgLoaded", {422, 141, 329, 235}))
    , wwDBGrid2(kit::placed(new kit::DataGrid(this), "wwDBGrid2", {105, 60, 231, 376}))
    , wwDBNavigator1(kit::placed(new kit::DbNavigator(this), "wwDBNavigator1",
                                 {65, 25, 350, 25}))
{
    setObjectName(QStringLiteral("frmLoadTraining"));
    setWindowTitle(QStringLiteral("Load Training Screen Shots"));
    setFont(kit::pixelFont(QStringLiteral("Arial"), 13));

    // Because the button is not made the default when it has focus, Enter does not press it, even
    // though it takes the first focus.
    RzBitBtn2->setAutoDefault(false);
    onClicked(RzBitBtn2, [this] { RzBitBtn2Click(); });

    imgLoaded->setFit(kit::PictureView::Fit::Proportional);

    wwDBGrid2->setRowIndicatorVisible(true);
    wwDBGrid2->setShowGrid(true);
    // Completed is drawn as a check box, so the flag can be set directly in the grid.
    wwDBGrid2->setColumns({{QStringLiteral("ScreenOrder"), 10, QStringLiteral("ScreenOrder")},
                           {QStringLiteral("Completed"), 5, QStringLiteral("Completed"),
                            kit::GridColumn::Style::CheckBox}});
    wwDBGrid2->bind(Data->dsrTrainingScreens);
    connect(wwDBGrid2, &kit::DataGrid::rowChanged, this,
            [this] { kit::guarded([this] { wwDBGrid2RowChanged(); }); });

    wwDBNavigator1->bind(Data->dsrTrainingScreens);

    const QSize outer(928, 522);
    // The window is resized rather than fixed, which lets the anchored picture view below stretch
    // with it.
    resize(kit::clientSizeOf(outer));
    // This window stands where it was laid out, not centred.
    kit::placeOnScreen(this, {269, 262}, outer);
    m_anchors = new kit::Anchors(this);
    using A = kit::Anchors;
    // Anchored on all four edges, the picture view grows and shrinks with the window while the
    // other widgets keep their places.
    m_anchors->add(imgLoaded, A::Left | A::Top | A::Right | A::Bottom);
    RzBitBtn2->setFocus();
}

TfrmLoadTraining::~TfrmLoadTraining() = default;

void TfrmLoadTraining::RzBitBtn2Click()
{
    // The view and the row's ItemPicture field are passed together, so the loaded picture is
    // stored in the current row and shown in the view by the same call.
    kit::PictureFields::loadFromFile(
        *imgLoaded, *Data->tblTrainingScreens->fieldByName(QStringLiteral("ItemPicture")),
        Data->AppPath, this, kit::PictureFields::Unreadable::Reported);
}

void TfrmLoadTraining::wwDBGrid2RowChanged()
{
    // The view always shows the field of the row the grid has just moved to.
    kit::PictureFields::show(
        *imgLoaded, *Data->tblTrainingScreens->fieldByName(QStringLiteral("ItemPicture")));
}

void TfrmLoadTraining::FormClose()
{
    // A number or flag typed and not yet posted would wait for the introduction to move the
    // table, and be lost if the program ended first.
    Data->tblTrainingScreens->checkBrowseMode();
}
