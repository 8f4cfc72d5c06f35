#pragma once

#include <kit/services/Screen.h>

#include <memory>

class QLabel;
class SOPReport;
class QPushButton;

namespace kit {
class Anchors;
class DataGrid;
struct GridCell;
} // namespace kit

// The list of required SOPs, the hub of the user's SOP work: it filters tblSOPListing to the
// SOPs the facility has to write, and every button acts on the SOP picked in the grid (its
// current record) or on the list as a whole.
//
// The filter is lifted again when the list closes, so that screens opened later from the main
// window see the whole catalogue.
//
// Name map: Label1 is the hint under the grid.
class TfrmVelmora : public kit::Screen
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 140;
    // The SOP that the health authorities write with the facility, not the SOP Designer.
    static constexpr int AuthoritySopId = 11;

    explicit TfrmVelmora(QWidget *parent = nullptr);
    ~TfrmVelmora() override;

    void FormShow();
    void FormClose();
    void grdSOPListCalcCellColors(kit::GridCell &cell);
    void btnModifyClick();
    void btnPrintClick();
    void btnSelectNewSOPClick();
    void btnAddResourcesClick();
    void btnQuestionnaireClick();
    void LoadQuestionnaire();
    void btnEditFacilityClick();
    void LoadFacilityForm();
    void btnCreatedByClick();

    // Creation order; the focus order differs (see the constructor).
    kit::DataGrid *grdSOPList;
    QPushButton *btnModify;
    QPushButton *btnPrint;
    QPushButton *btnSelectNewSOP;
    QPushButton *btnAddResources;
    QPushButton *btnQuestionnaire;
    QPushButton *btnEditFacility;
    QPushButton *btnCreatedBy;
    QLabel *Label1;

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }

private:
    // The report's part of the screen: the file formats the print dialog does not offer, and
    // the printed SOP itself.
    void withdrawReportFileFormats();
    void printSop();

    void applyCaption();
    void liftRequiredFilter();

    kit::Anchors *m_anchors;
    // The printed SOP lives as long as the list: the fonts it was given stay between prints.
    std::unique_ptr<SOPReport> m_sopReport;
};
