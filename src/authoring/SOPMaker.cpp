#include "SOPMaker.h"

#include "SOPHelpFile.h"
#include "ToolBarSpellButton.h"

#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/services/ErrorGuard.h>
#include <kit/services/Help.h>
#include <kit/services/Messages.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/spell/SpellChecker.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbDatePicker.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/ScreenGeometry.h>

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStackedWidget>

namespace {

constexpr int Font10pt = 13;
constexpr int Font12pt = 16;

kit::Field *field(const kit::Dataset *dataset, const char *name)
{
    return dataset->fieldByName(QLatin1String(name));
}

void postPending(kit::Dataset *dataset)
{
    if (dataset->isEditing())
        dataset->post();
}

// Setting a range replaces the one before, ending a pending edit just as lifting it would; only
// without reading the whole table in between.
void rangeTo(kit::Table *table, const QVariantList &keyValues)
{
    table->setRange(keyValues);
}

enum class Weight { Bold, Plain };

QLabel *label(const char *name, const QString &text, const QRect &place, int pixels,
              QWidget *parent, Weight weight = Weight::Bold)
{
    auto *l = kit::placed(new QLabel(text, parent), name, place);
    l->setFont(kit::pixelFont(QStringLiteral("Arial"), pixels, weight == Weight::Bold));
    return l;
}

// Rich texts are sized in points, the size they are stored and printed in: text typed into an
// empty editor starts in the screen's 12 points.
kit::DbRichEdit *richEdit(const char *name, const QRect &place, QWidget *parent)
{
    auto *edit = kit::placed(new kit::DbRichEdit(parent), name, place);
    edit->setFont(QFont(QStringLiteral("Arial"), 12));
    return edit;
}

// A step's instruction: read-only unless the authoring switch is allowed, on a cream ground so
// that it never looks like the text the user writes.
kit::DbRichEdit *instruction(const char *name, const QRect &place, QWidget *parent)
{
    auto *edit = richEdit(name, place, parent);
    edit->setReadOnly(true);
    QPalette cream = edit->palette();
    cream.setColor(QPalette::Base, QColor(255, 251, 240));
    edit->setPalette(cream);
    edit->setDataSource(Data->dsrSOPSteps);
    edit->setDataField(QStringLiteral("StepDetail"));
    return edit;
}

// Keeps a screen's own controls disabled while it lives: the window stays visible but takes no
// input. Windows of the screen (a spell dialog) are left alone.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(QWidget *screen)
    {
        for (QWidget *child : screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && child->isEnabled()) {
                child->setEnabled(false);
                m_disabled << child;
            }
        }
    }
    ~ControlsDisabled()
    {
        for (const QPointer<QWidget> &child : std::as_const(m_disabled)) {
            if (child)
                child->setEnabled(true);
        }
    }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
};

} // namespace

TfrmSOPMaker::TfrmSOPMaker(QWidget *parent)
    : kit::Screen(parent)
    , btnNext(kit::placedButton(this, "btnNext", QStringLiteral("Next Step"), {680, 444, 110, 30}))
    , pcSOP(kit::placed(new QStackedWidget(this), "pcSOP", {0, 0, 800, 438}))
{
    setObjectName(QStringLiteral("frmSOPMaker"));
    setWindowTitle(QStringLiteral("SOP Designer"));
    setFixedSize(kit::clientSizeOf(QSize(808, 547)));
    setFont(kit::pixelFont(QStringLiteral("Arial"), Font12pt));
    setHelpContext(HelpContext);

    buildTextPage();
    buildListPage();
    buildBottomRow();

    fldHelp = new SOPHelpFile(this);
    SpeedButton1 = kit::placed(new ToolBarSpellButton(this), "SpeedButton1", {0, 0, 28, 28});

    connect(fldResults, &kit::RichEdit::editorWindowOpened, this,
            [this](kit::RichEditWindow *window) { SpeedButton1->standIn(window); });
    connect(SpeedButton1->defaultAction(), &QAction::triggered, this,
            [this] { kit::guarded([this] { SpeedButton1Click(); }); });

    onClicked(btnNext, [this] { btnNextClick(); });
    onClicked(btnPrior, [this] { btnPriorClick(); });
    setModalResult(btnClose, QDialog::Accepted);
    onClicked(btnCancelChanges, [this] { btnCancelChangesClick(); });
    onClicked(btnAddItem, [this] { btnAddItemClick(); });
    onClicked(btnEditItem, [this] { btnEditItemClick(); });
    onClicked(btnSaveItem, [this] { btnSaveItemClick(); });
    onClicked(btnCancel, [this] { btnCancelClick(); });
    onClicked(btnSpellCheck, [this] { btnSpellCheckClick(); });
    onClicked(btnSOPHelp, [this] { btnSOPHelpClick(); });
    onClicked(btnFoodLaw, [this] { btnFoodLawClick(); });
    onClicked(btnHelp, [this] { btnHelpClick(); });
    // Enter presses the focused button.
    for (QPushButton *b : {btnNext, btnCancelChanges, btnAddItem, btnEditItem, btnSaveItem,
                           btnCancel, btnSpellCheck, btnPrior, btnClose, btnSOPHelp, btnFoodLaw,
                           btnHelp})
        b->setAutoDefault(true);
}

TfrmSOPMaker::~TfrmSOPMaker() = default;

void TfrmSOPMaker::buildTextPage()
{
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    pcSOP->addWidget(TabSheet2);
    Label6 = label("Label6", QStringLiteral("Instruction Box:"), {10, 6, 300, 18}, Font10pt,
                   TabSheet2);
    fldStepDetails = instruction("fldStepDetails", {10, 26, 780, 132}, TabSheet2);
    Label1 = label("Label1", QStringLiteral("Enter SOP details below:"), {10, 166, 300, 18},
                   Font10pt, TabSheet2);
    fldResults = richEdit("fldResults", {10, 186, 780, 208}, TabSheet2);
    fldResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fldResults->setDataSource(Data->dsrSOPData);
    fldResults->setDataField(QStringLiteral("Result"));
    fldResults->setSpellChecker(Data->AddictSpell31());
    btnCancelChanges = kit::placedButton(
        TabSheet2, "btnCancelChanges", QStringLiteral("Cancel Changes"), {10, 402, 140, 30});
    Label4 = label("Label4", QStringLiteral("Right Mouse for Edit Options"), {166, 408, 300, 18},
                   Font10pt, TabSheet2);
}

void TfrmSOPMaker::buildListPage()
{
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    pcSOP->addWidget(TabSheet3);
    fldListSOPDetail = instruction("fldListSOPDetail", {10, 8, 780, 132}, TabSheet3);
    Label5 = label("Label5", QStringLiteral("Add specific SOP items below:"), {10, 148, 400, 22},
                   Font12pt, TabSheet3);
    grdLists = kit::placed(new kit::DataGrid(TabSheet3), "grdLists", {10, 172, 780, 222});
    grdLists->setColumns({{QStringLiteral("ItemSelected"), 5, QStringLiteral("Selected"),
                           kit::GridColumn::Style::CheckBox},
                          {QStringLiteral("ItemListing"), 50, QStringLiteral("Item"),
                           kit::GridColumn::Style::Text}});
    grdLists->setDeleteKeyEnabled(false);
    grdLists->bind(Data->dsrSOPLists);
    int x = 10;
    const auto itemButton = [&](const char *name, const QString &text) {
        QPushButton *b = kit::placedButton(TabSheet3, name, text, {x, 402, 116, 30});
        x += 126;
        return b;
    };
    btnAddItem = itemButton("btnAddItem", QStringLiteral("Add Item"));
    btnEditItem = itemButton("btnEditItem", QStringLiteral("Edit Item"));
    btnSaveItem = itemButton("btnSaveItem", QStringLiteral("Save Item"));
    btnCancel = itemButton("btnCancel", QStringLiteral("Cancel Item"));
    btnSpellCheck = itemButton("btnSpellCheck", QStringLiteral("Spell Check"));
}

void TfrmSOPMaker::buildBottomRow()
{
    btnPrior
        = kit::placedButton(this, "btnPrior", QStringLiteral("Prior Step"), {10, 444, 110, 30});
    btnClose = kit::placedButton(
        this, "btnClose", QStringLiteral("Stop and Close Form"), {130, 444, 176, 30});
    btnSOPHelp = kit::placedButton(
        this, "btnSOPHelp", QStringLiteral("SOP Examples"), {316, 444, 136, 30});
    btnFoodLaw
        = kit::placedButton(this, "btnFoodLaw", QStringLiteral("Resources"), {462, 444, 110, 30});
    btnHelp = kit::placedButton(this, "btnHelp", QStringLiteral("Help "), {582, 444, 88, 30});
    btnPrior->hide();
    btnClose->hide();

    const QFont small = kit::pixelFont(QStringLiteral("Arial"), Font10pt);
    // The captions of the two fields are plain, as the fields are; the page labels are bold.
    Label2 = label("Label2", QStringLiteral("Created By:"), {10, 486, 80, 18}, Font10pt, this,
                   Weight::Plain);
    fldCreatedBy = kit::placed(new kit::DbLineEdit(this), "fldCreatedBy", {92, 482, 300, 24});
    fldCreatedBy->setFont(small);
    fldCreatedBy->setReadOnly(true);
    fldCreatedBy->bind(Data->dsrSOPListing, QStringLiteral("CreatedBy"));
    Label3 = label("Label3", QStringLiteral("Created On:"), {560, 486, 84, 18}, Font10pt, this,
                   Weight::Plain);
    fldCreatedOn = kit::placed(new kit::DbDatePicker(this), "fldCreatedOn", {646, 482, 144, 24});
    fldCreatedOn->setFont(small);
    fldCreatedOn->bind(Data->dsrSOPListing, QStringLiteral("CreateDate"));

    // The design's tab order: from "Next Step" into the pages, then the bottom row left to
    // right, then the date.
    QWidget *order[] = {btnNext,     fldStepDetails,   fldResults, btnCancelChanges,
                        fldListSOPDetail, grdLists, btnAddItem, btnEditItem,
                        btnSaveItem, btnCancel,     btnSpellCheck, btnPrior,
                        btnClose,    btnSOPHelp,    btnFoodLaw, btnHelp,
                        fldCreatedBy, fldCreatedOn};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TfrmSOPMaker::FormShow()
{
    kit::Table *steps = Data->tblSOPSteps;
    rangeTo(steps, {field(Data->tblSOPListing, "SOPId")->asInteger()});
    steps->first();
    loadStep(true);
    // Without a step there is nothing to write for: typing would store a text that belongs to
    // no step, or insert a step.
    const bool noStep = steps->isEmpty();
    fldResults->setReadOnly(noStep || !field(Data->tblSOPListing, "CanBeModified")->asBoolean());
    if (Data->AuthoringAllowed && !noStep) {
        fldResults->setReadOnly(false);
        fldStepDetails->setReadOnly(false);
        fldListSOPDetail->setReadOnly(false);
    }
}

void TfrmSOPMaker::loadStep(bool prefill)
{
    const int sopId = field(Data->tblSOPListing, "SOPId")->asInteger();
    const int stepId = field(Data->tblSOPSteps, "SOPStepID")->asInteger();
    rangeTo(Data->tblSOPLists, {stepId});
    rangeTo(Data->tblSOPData, {sopId, stepId});
    if (!Data->tblSOPLists->isEmpty()) {
        pcSOP->setCurrentWidget(TabSheet3);
    } else {
        pcSOP->setCurrentWidget(TabSheet2);
        if (prefill)
            verificationPrefill();
    }
    SetButtonsVisible();
}

// A verification step without a text gets its help text as a proposal, not yet stored. The
// result table keeps the step's range while the row is inserted, so that dropping the proposal
// leaves the editor on this step's (missing) text and not on another step's.
void TfrmSOPMaker::verificationPrefill()
{
    kit::Table *results = Data->tblSOPData;
    if (!results->isEmpty())
        return;
    if (!field(Data->tblSOPSteps, "Verification")->asBoolean())
        return;
    kit::Table *help = Data->tblHelpFile;
    rangeTo(help, {field(Data->tblSOPSteps, "SOPStepID")->asInteger()});
    if (help->recordCount() != 1)
        return;
    results->insert();
    field(results, "Result")->setValue(field(help, "HelpTopic")->value());
}

void TfrmSOPMaker::SetButtonsVisible()
{
    const bool textPage = pcSOP->currentWidget() == TabSheet2;
    btnPrior->setVisible(true);
    btnClose->setVisible(true);
    btnSOPHelp->setVisible(textPage);
}

void TfrmSOPMaker::btnNextClick()
{
    const auto closeWhenOver = qScopeGuard([this] {
        if (std::exchange(m_closeRequested, false))
            done(QDialog::Rejected);
    });
    postPending(Data->tblSOPData);
    kit::Table *steps = Data->tblSOPSteps;
    steps->next();
    if (steps->eof()
        && kit::Messages::instance().confirm(
            QStringLiteral("SOP Steps Completed, return to SOP Lists?"))) {
        kit::Table *listing = Data->tblSOPListing;
        if (!listing->isEditing())
            listing->edit();
        field(listing, "SOPCompleted")->setAsBoolean(true);
        listing->post();
        m_closeRequested = true;
    }
    loadStep(true);
}

void TfrmSOPMaker::btnPriorClick()
{
    postPending(Data->tblSOPData);
    Data->tblSOPSteps->prior();
    loadStep(false);
}

void TfrmSOPMaker::btnCancelChangesClick()
{
    if (kit::Messages::instance().confirm(QStringLiteral("Cancel changes?")))
        Data->tblSOPData->cancel();
}

void TfrmSOPMaker::btnAddItemClick()
{
    Data->tblSOPLists->insert();
    focusItemCell();
}

void TfrmSOPMaker::btnEditItemClick()
{
    Data->tblSOPLists->edit();
    focusItemCell();
    grdLists->editCurrentCell();
}

void TfrmSOPMaker::btnSaveItemClick()
{
    postPending(Data->tblSOPLists);
}

void TfrmSOPMaker::btnCancelClick()
{
    Data->tblSOPLists->cancel();
    grdLists->setFocus();
}

// The grid's cell for the item's text, so that what the user types next goes into it.
void TfrmSOPMaker::focusItemCell()
{
    const int row = Data->tblSOPLists->currentRow();
    const int column = grdLists->tableModel()->columnOfField(QStringLiteral("ItemListing"));
    if (row >= 0 && column >= 0)
        grdLists->setCurrentIndex(grdLists->tableModel()->index(row, column));
    grdLists->setFocus();
}

void TfrmSOPMaker::btnSpellCheckClick()
{
    kit::Table *items = Data->tblSOPLists;
    postPending(items);
    kit::Field *text = field(items, "ItemListing");
    Data->SpellText = text->asString();
    {
        // The step and the item stay put until the check is over, so that the corrections go
        // back into the item that was checked.
        const ControlsDisabled blocked(this);
        const QScopedValueRollback checking(m_checkingItem, true);
        Data->AddictSpell31()->checkString(Data->SpellText, this);
    }
    if (Data->SpellText == text->asString())
        return;
    if (!items->isEditing())
        items->edit();
    text->setAsString(Data->SpellText);
}

// Checks the text the user sees: the editor window's copy while the window is open (its OK then
// writes the corrections back), else the result editor itself.
void TfrmSOPMaker::SpeedButton1Click()
{
    kit::RichEdit *target = fldResults;
    if (auto *window = fldResults->findChild<kit::RichEditWindow *>();
        window && window->isVisible())
        target = window->editor();
    if (!target->isReadOnly())
        Data->AddictSpell31()->checkEditor(target);
}

void TfrmSOPMaker::btnSOPHelpClick()
{
    kit::Table *help = Data->tblHelpFile;
    rangeTo(help, {field(Data->tblSOPSteps, "SOPStepID")->asInteger()});
    if (help->recordCount() == 1)
        fldHelp->showWindow();
    else
        kit::Messages::instance().showMessage(QStringLiteral("No help file for step!"));
}

void TfrmSOPMaker::btnFoodLawClick()
{
    kit::ScreenRegistry::show(QStringLiteral("TfrmHelpResources"));
}

void TfrmSOPMaker::btnHelpClick()
{
    kit::Help::instance().showContext(pcSOP->currentWidget() == TabSheet2 ? TextPageHelpContext
                                                                          : ListPageHelpContext);
}

void TfrmSOPMaker::FormClose()
{
    // The instruction and the help text can be edited too (authoring, "SOP Help File"): they
    // are stored here as well, or they would wait for some later screen to move their table, or
    // be lost when the program ends.
    for (kit::Table *table : {Data->tblSOPListing, Data->tblFoodCode, Data->tblSOPData,
                              Data->tblSOPLists, Data->tblSOPSteps, Data->tblHelpFile})
        postPending(table);
}

void TfrmSOPMaker::closeEvent(QCloseEvent *event)
{
    if (m_checkingItem) {
        event->ignore();
        return;
    }
    kit::Screen::closeEvent(event);
}
