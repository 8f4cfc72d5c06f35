#pragma once

#include <kit/services/Screen.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class SOPHelpFile;
class ToolBarSpellButton;

namespace kit {
class DataGrid;
class DbDatePicker;
class DbLineEdit;
class DbRichEdit;
class Table;
} // namespace kit

// The SOP Designer: walks through the steps of the current SOP (tblSOPListing) in index order
// and lets the user write the facility's own text of each step, or tick and edit the items of
// its lists. Everything it writes goes straight into the shared tables of Data; a pending
// result, item or date is stored when the user moves to another step or closes the screen.
//
// Name map:
//   pcSOP         the two pages, switched only by the handlers: TabSheet2 the text page
//                 (a step without list items), TabSheet3 the list page
//   Label6        "Instruction Box:" over fldStepDetails, the step's instruction (text page)
//   Label1        "Enter SOP details below:" over fldResults, the facility's text of the step
//   Label4        "Right Mouse for Edit Options" beside btnCancelChanges
//   fldListSOPDetail  the step's instruction on the list page
//   Label5        "Add specific SOP items below:" over grdLists, the step's items
//   btnClose      "Stop and Close Form";  btnSOPHelp "SOP Examples";  btnFoodLaw "Resources"
//   Label2, Label3  "Created By:" and "Created On:" beside fldCreatedBy and fldCreatedOn
//   fldHelp       the step's help text, only ever seen in its window "SOP Help File"
//   SpeedButton1  the spell-check button of fldResults' editor window (hidden on the screen)
class TfrmSOPMaker : public kit::Screen
{
    Q_OBJECT

public:
    explicit TfrmSOPMaker(QWidget *parent = nullptr);
    ~TfrmSOPMaker() override;

    static constexpr int HelpContext = 10;
    static constexpr int TextPageHelpContext = 15;
    static constexpr int ListPageHelpContext = 60;

    void FormShow();
    void FormClose();
    void btnNextClick();
    void btnPriorClick();
    void SetButtonsVisible();
    void btnCancelChangesClick();
    void btnAddItemClick();
    void btnEditItemClick();
    void btnSaveItemClick();
    void btnCancelClick();
    void btnSpellCheckClick();
    void SpeedButton1Click();
    void btnSOPHelpClick();
    void btnFoodLawClick();
    void btnHelpClick();

    // Creation order is focus order: "Next Step" has the focus when the screen opens.
    QPushButton *btnNext;
    QStackedWidget *pcSOP;
    QWidget *TabSheet2;
    QLabel *Label6;
    kit::DbRichEdit *fldStepDetails;
    QLabel *Label1;
    kit::DbRichEdit *fldResults;
    QPushButton *btnCancelChanges;
    QLabel *Label4;
    QWidget *TabSheet3;
    kit::DbRichEdit *fldListSOPDetail;
    QLabel *Label5;
    kit::DataGrid *grdLists;
    QPushButton *btnAddItem;
    QPushButton *btnEditItem;
    QPushButton *btnSaveItem;
    QPushButton *btnCancel;
    QPushButton *btnSpellCheck;
    QPushButton *btnPrior;
    QPushButton *btnClose;
    QPushButton *btnSOPHelp;
    QPushButton *btnFoodLaw;
    QPushButton *btnHelp;
    QLabel *Label2;
    kit::DbLineEdit *fldCreatedBy;
    QLabel *Label3;
    kit::DbDatePicker *fldCreatedOn;
    SOPHelpFile *fldHelp;
    ToolBarSpellButton *SpeedButton1;

    // True while the item spell check runs; the screen takes no input meanwhile.
    bool isCheckingItem() const { return m_checkingItem; }

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTextPage();
    void buildListPage();
    void buildBottomRow();
    void loadStep(bool prefill);
    void verificationPrefill();
    void focusItemCell();

    // Set by a handler that closes the window; the close happens once the handler is over.
    bool m_closeRequested = false;
    bool m_checkingItem = false;
};
