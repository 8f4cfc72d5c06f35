#include "LoadFoodLaw.h"

#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/services/ErrorGuard.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QTextCursor>

namespace {

kit::DbRichEdit *editor(const char *name, const QRect &place, const QString &field,
                        QWidget *parent)
{
    auto *e = kit::placed(new kit::DbRichEdit(parent), name, place);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setEditorWindowCaption(QStringLiteral("Edit Rich Text"));
    e->setDataSource(Data->dsrFoodCode);
    e->setDataField(field);
    // Shown, an editor scrolls to its caret, which loading the text left at the end of it.
    e->moveCursor(QTextCursor::Start);
    return e;
}

} // namespace

TfrmFoodLaw::TfrmFoodLaw(QWidget *parent)
    : kit::Screen(parent)
    , wwDBGrid1(kit::placed(new kit::DataGrid(this), "wwDBGrid1", {75, 10, 631, 120}))
    , wwDBRichEdit1(editor("wwDBRichEdit1", {75, 175, 736, 236}, QStringLiteral("FoodLaw"), this))
    , wwDBRichEdit2(editor("wwDBRichEdit2", {75, 430, 736, 136},
                           QStringLiteral("PrintVerbiage"), this))
    , wwDBNavigator1(kit::placed(new kit::DbNavigator(this), "wwDBNavigator1",
                                 {75, 145, 350, 25}))
{
    setObjectName(QStringLiteral("frmFoodLaw"));
    setWindowTitle(QStringLiteral("Load Food Code"));
    setFont(kit::pixelFont(QStringLiteral("MS Sans Serif"), 11));

    // The grid only picks the SOP.
    wwDBGrid1->setEditingEnabled(false);
    wwDBGrid1->setInsertKeyEnabled(false);
    wwDBGrid1->setDeleteKeyEnabled(false);
    wwDBGrid1->setRowIndicatorVisible(true);
    wwDBGrid1->setShowGrid(true);
    wwDBGrid1->setWordWrapEnabled(true);
    wwDBGrid1->setTabKeyNavigation(true);
    wwDBGrid1->setColumns({{QStringLiteral("SOPName"), 80, QStringLiteral("SOP")},
                           {QStringLiteral("SOPCompleted"), 5, QStringLiteral("Completed"),
                            kit::GridColumn::Style::Text}});
    wwDBGrid1->bind(Data->dsrSOPListing);
    connect(wwDBGrid1, &kit::DataGrid::rowChanged, this,
            [this] { kit::guarded([this] { wwDBGrid1RowChanged(); }); });

    wwDBNavigator1->bind(Data->dsrFoodCode);

    const QSize outer(922, 656);
    setFixedSize(kit::clientSizeOf(outer));
    // This window stands where it was laid out, not centred.
    kit::placeOnScreen(this, {267, 228}, outer);
}

TfrmFoodLaw::~TfrmFoodLaw() = default;

void TfrmFoodLaw::wwDBGrid1RowChanged()
{
    kit::Table *foodCode = Data->tblFoodCode;
    if (foodCode->isEditing())
        foodCode->post();
    const bool listed = !Data->tblSOPListing->isEmpty();
    allowTyping(listed);
    rangeToCurrentSop();
    // Without an SOP the row would be keyed 0, an SOP that does not exist.
    if (!listed)
        return;
    if (foodCode->isEmpty())
        foodCode->insert();
    else
        foodCode->edit();
}

void TfrmFoodLaw::FormShow()
{
    Data->tblSOPListing->cancelRange();
    // Ends the edit begun by the first row change: an untouched row goes back to browsing, a
    // row just created for an SOP without one is stored.
    rangeToCurrentSop();
}

void TfrmFoodLaw::FormClose()
{
    kit::Table *foodCode = Data->tblFoodCode;
    if (foodCode->isEditing())
        foodCode->post();
}

void TfrmFoodLaw::rangeToCurrentSop()
{
    kit::Table *foodCode = Data->tblFoodCode;
    foodCode->cancelRange();
    foodCode->setRange({Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger()});
}

void TfrmFoodLaw::allowTyping(bool on)
{
    wwDBRichEdit1->setReadOnly(!on);
    wwDBRichEdit2->setReadOnly(!on);
    wwDBNavigator1->setEnabled(on);
}
