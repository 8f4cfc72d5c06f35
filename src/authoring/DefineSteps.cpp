#include "DefineSteps.h"

#include "StepLookupModel.h"

#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/services/ErrorGuard.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/LookupCombo.h>
#include <kit/widgets/PictureFields.h>
#include <kit/widgets/PictureView.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

namespace {

using Nav = kit::DbNavigator;
using Column = kit::GridColumn;

// A key read from a table without a current record reads 0.
int key(kit::Table *table, const char *field)
{
    return table->fieldByName(QLatin1String(field))->asInteger();
}

// Ties a detail table to its parent's key; the cancel posts a pending edit of the table.
void rangeTo(kit::Table *table, int parentKey)
{
    table->cancelRange();
    table->setRange({parentKey});
}

// The design's grid look: titles on one line, a row indicator, a horizontal scroll bar.
kit::DataGrid *grid(const char *name, const QRect &place, QWidget *parent)
{
    auto *g = kit::placed(new kit::DataGrid(parent), name, place);
    g->setRowIndicatorVisible(true);
    g->setShowGrid(true);
    return g;
}

// Runs a row-change handler as the message loop would: an error is shown and goes no further.
template<typename Handler>
void onRowChanged(kit::DataGrid *grid, QObject *context, Handler handler)
{
    QObject::connect(grid, &kit::DataGrid::rowChanged, context,
                     [handler] { kit::guarded(handler); });
}

} // namespace

TfrmDefineSOPSteps::TfrmDefineSOPSteps(QWidget *parent)
    : kit::Screen(parent)
    , wwDBNavigator3(kit::placed(new Nav(this), "wwDBNavigator3", {8, 8, 350, 25}))
    , wwDBGrid1(grid("wwDBGrid1", {8, 36, 600, 130}, this))
    , Button1(kit::placedButton(this, "Button1", QStringLiteral("Copy Lists"), {620, 8, 100, 25}))
    , wwDBLookupCombo1(
          kit::placed(new kit::LookupCombo(this), "wwDBLookupCombo1", {620, 40, 246, 21}))
    , wwDBLookupCombo2(
          kit::placed(new kit::LookupCombo(this), "wwDBLookupCombo2", {620, 68, 246, 21}))
    , RzBitBtn1(
          kit::placedButton(this, "RzBitBtn1", QStringLiteral("Load Image"), {742, 100, 124, 25}))
    , imgLoaded(kit::placed(new kit::PictureView(this), "imgLoaded", {742, 130, 124, 115}))
    , wwDBNavigator2(kit::placed(new Nav(this), "wwDBNavigator2", {8, 176, 350, 25}))
    , wwDBGrid2(grid("wwDBGrid2", {8, 204, 350, 190}, this))
    , wwDBNavigator1(kit::placed(new Nav(this), "wwDBNavigator1", {366, 176, 275, 25}))
    , grdLists(grid("grdLists", {366, 204, 368, 190}, this))
    , Button2(kit::placedButton(this, "Button2", QStringLiteral("Help "), {742, 262, 124, 40}))
    , fldHelp(kit::placed(new kit::DbRichEdit(this), "fldHelp", {742, 262, 124, 40}))
    , wwDBRichEdit1(kit::placed(new kit::DbRichEdit(this), "wwDBRichEdit1", {8, 404, 771, 156}))
{
    setObjectName(QStringLiteral("frmDefineSOPSteps"));
    setWindowTitle(QStringLiteral("Define SOP Steps"));
    setFont(kit::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    wwDBNavigator3->bind(Data->dsrSOPListing);
    wwDBNavigator2->bind(Data->dsrSOPSteps);
    wwDBNavigator1->setVisibleButtons({Nav::First, Nav::PriorPage, Nav::Prior, Nav::Next,
                                       Nav::NextPage, Nav::Last, Nav::Insert, Nav::Delete,
                                       Nav::Edit, Nav::Post, Nav::Cancel});
    wwDBNavigator1->bind(Data->dsrSOPLists);
    setUpGrids();
    setUpStepChoices();

    imgLoaded->setFit(kit::PictureView::Fit::Proportional);

    Button2->setFont(kit::pixelFont(QStringLiteral("Arial"), 13));

    fldHelp->setVisible(false);
    fldHelp->setEditorWindowCaption(QStringLiteral("SOP Help File"));
    fldHelp->setDataSource(Data->dsrHelpFile);
    fldHelp->setDataField(QStringLiteral("HelpTopic"));

    // A rich text is sized in points, the size it is stored and printed in.
    wwDBRichEdit1->setFont(QFont(QStringLiteral("Arial"), 10));
    wwDBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    wwDBRichEdit1->setEditorWindowCaption(QStringLiteral("Edit Rich Text"));
    wwDBRichEdit1->setDataSource(Data->dsrSOPSteps);
    wwDBRichEdit1->setDataField(QStringLiteral("StepDetail"));

    onClicked(Button1, [this] { Button1Click(); });
    onClicked(RzBitBtn1, [this] { RzBitBtn1Click(); });
    onClicked(Button2, [this] { Button2Click(); });

    resize(kit::clientSizeOf(QSize(882, 606)));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(openingPlace(screen->availableGeometry()));
    m_designSize = size();
    m_pictureDesign = imgLoaded->geometry();
    grdLists->setFocus();
}

TfrmDefineSOPSteps::~TfrmDefineSOPSteps() = default;

void TfrmDefineSOPSteps::setUpGrids()
{
    // The SOP grid only picks the SOP in hand: SOPs change through their navigator alone.
    wwDBGrid1->setEditingEnabled(false);
    wwDBGrid1->setInsertKeyEnabled(false);
    wwDBGrid1->setDeleteKeyEnabled(false);
    wwDBGrid1->setColumns({{QStringLiteral("SOPName"), 80, QStringLiteral("SOP")},
                           {QStringLiteral("CanBeModified"), 5, QStringLiteral("CanBeModified"),
                            Column::Style::CheckBox}});
    wwDBGrid1->bind(Data->dsrSOPListing);

    wwDBGrid2->setColumns({{QStringLiteral("SortOrder"), 10, QStringLiteral("Order")},
                           {QStringLiteral("SOPId"), 10, QStringLiteral("SOPId")},
                           {QStringLiteral("SOPStepID"), 10, QStringLiteral("SOPStepID")},
                           {QStringLiteral("Verification"), 5, QStringLiteral("Ver."),
                            Column::Style::CheckBox}});
    wwDBGrid2->bind(Data->dsrSOPSteps);

    grdLists->setColumns({{QStringLiteral("ItemSelected"), 5, QStringLiteral("Selected"),
                           Column::Style::Text},
                          {QStringLiteral("ItemListing"), 30, QStringLiteral("Item")},
                          {QStringLiteral("CreateNewSOP"), 5, QStringLiteral("Create "),
                           Column::Style::CheckBox}});
    grdLists->bind(Data->dsrSOPLists);

    onRowChanged(wwDBGrid1, this, [this] { wwDBGrid1RowChanged(); });
    onRowChanged(wwDBGrid2, this, [this] { wwDBGrid2RowChanged(); });
    onRowChanged(grdLists, this, [this] { grdListsRowChanged(); });
}

void TfrmDefineSOPSteps::setUpStepChoices()
{
    for (auto [combo, steps] : {std::pair{wwDBLookupCombo1, Data->tblFromStep},
                                std::pair{wwDBLookupCombo2, Data->tblToStep}}) {
        // Both start empty, while their tables keep the step picked last in this run.
        combo->setFollowsRecord(false);
        combo->bind(new kit::DataSource(steps, combo), QStringLiteral("SOPStepID"));
        // The drop-down's own model goes under the texts, which the combo box takes over; a
        // combo box deletes a replaced model that it owns.
        QAbstractItemModel *rows = combo->model();
        auto *texts = new StepLookupModel(combo);
        rows->setParent(texts);
        texts->setSourceModel(rows);
        combo->setModel(texts);
        combo->setCurrentIndex(-1);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // A list of every step of the catalogue: a scrolling list of some rows, not one as
        // high as the screen.
        combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        combo->setMaxVisibleItems(15);
        combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        combo->view()->setMinimumWidth(480);
        combo->view()->setTextElideMode(Qt::ElideRight);
    }
    // A step added or deleted here is listed, or no longer, at once.
    const auto relist = [this] {
        for (auto [combo, steps] : {std::pair{wwDBLookupCombo1, Data->tblFromStep},
                                    std::pair{wwDBLookupCombo2, Data->tblToStep}}) {
            const bool picked = combo->currentIndex() >= 0;
            steps->refresh();
            combo->setCurrentIndex(picked ? steps->currentRow() : -1);
        }
    };
    connect(Data->tblSOPSteps, &kit::Dataset::posted, this, [relist] { kit::guarded(relist); });
    connect(Data->tblSOPSteps, &kit::Dataset::removed, this, [relist] { kit::guarded(relist); });
    kit::guarded(relist);
}

QPoint TfrmDefineSOPSteps::openingPlace(const QRect &available)
{
    // Laid out for a large screen: on a small one the window would hang over its right and
    // bottom edges, the item grid's navigator and the instruction out of reach.
    return kit::placeWithin(available, QPoint(311, 208), QSize(882, 606));
}

void TfrmDefineSOPSteps::wwDBGrid1RowChanged()
{
    rangeTo(Data->tblSOPSteps, key(Data->tblSOPListing, "SOPId"));
}

void TfrmDefineSOPSteps::wwDBGrid2RowChanged()
{
    imgLoaded->blank();
    rangeTo(Data->tblSOPLists, key(Data->tblSOPSteps, "SOPStepID"));
}

void TfrmDefineSOPSteps::grdListsRowChanged()
{
    kit::PictureFields::show(*imgLoaded,
                             *Data->tblSOPLists->fieldByName(QStringLiteral("ItemPicture")));
}

void TfrmDefineSOPSteps::RzBitBtn1Click()
{
    kit::PictureFields::loadFromFile(
        *imgLoaded, *Data->tblSOPLists->fieldByName(QStringLiteral("ItemPicture")),
        Data->AppPath, this, kit::PictureFields::Unreadable::Reported);
}

void TfrmDefineSOPSteps::Button2Click()
{
    kit::Table *steps = Data->tblSOPSteps;
    // A step still being inserted gets its key from the post; its help row needs that key.
    if (steps->isEditing())
        steps->post();
    kit::Table *help = Data->tblHelpFile;
    rangeTo(help, key(steps, "SOPStepID"));
    if (help->isEmpty()) {
        help->insert();
        help->post();
    }
    fldHelp->openEditorWindow();
}

void TfrmDefineSOPSteps::Button1Click()
{
    const int target = key(Data->tblToStep, "SOPStepID");
    kit::Table *items = Data->tblSOPLists;
    rangeTo(items, key(Data->tblFromStep, "SOPStepID"));

    // The source items are read before anything is written: copied onto their own step, the
    // copies would otherwise join the very range being walked.
    struct Item
    {
        QVariant text;
        QVariant picture;
    };
    QList<Item> source;
    const int text = items->fieldByName(QStringLiteral("ItemListing"))->index();
    const int picture = items->fieldByName(QStringLiteral("ItemPicture"))->index();
    for (int row = 0; row < items->rowCount(); ++row)
        source.append({items->rowValue(row, text), items->rowValue(row, picture)});

    kit::Table *copy = Data->tblCopyList;
    for (const Item &item : std::as_const(source)) {
        copy->insert();
        copy->fieldByName(QStringLiteral("ItemSelected"))->setAsBoolean(false);
        copy->fieldByName(QStringLiteral("SOPStepId"))->setAsInteger(target);
        copy->fieldByName(QStringLiteral("ItemListing"))->setValue(item.text);
        if (!item.picture.isNull())
            copy->fieldByName(QStringLiteral("ItemPicture"))->setValue(item.picture);
        copy->post();
    }
    rangeTo(items, key(Data->tblSOPSteps, "SOPStepID"));
}

void TfrmDefineSOPSteps::formShow()
{
    // Shown, an editor scrolls to its caret, which loading the instruction of the step in hand
    // left at the end of it: the instruction is read from its start.
    wwDBRichEdit1->moveCursor(QTextCursor::Start);
    wwDBRichEdit1->verticalScrollBar()->setValue(0);
}

void TfrmDefineSOPSteps::FormClose()
{
    // Whatever was typed and not yet posted would wait for the next screen that moves these
    // tables, and be lost if the program ended first.
    Data->tblHelpFile->checkBrowseMode();
    Data->tblSOPLists->checkBrowseMode();
    Data->tblSOPSteps->checkBrowseMode();
    Data->tblSOPListing->checkBrowseMode();
}

void TfrmDefineSOPSteps::resizeEvent(QResizeEvent *event)
{
    kit::Screen::resizeEvent(event);
    placePicture();
}

void TfrmDefineSOPSteps::placePicture()
{
    if (m_designSize.isEmpty())
        return;
    // Its centre stays where it was in proportion to the client area; its size stays.
    const QPointF centre = QRectF(m_pictureDesign).center();
    const double x = centre.x() * width() / m_designSize.width();
    const double y = centre.y() * height() / m_designSize.height();
    QRect place = m_pictureDesign;
    place.moveCenter(QPoint(qRound(x), qRound(y)));
    imgLoaded->setGeometry(place);
}
