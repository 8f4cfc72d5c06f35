#pragma once

#include <kit/services/Screen.h>

#include <QRect>

class QPushButton;

namespace kit {
class DataGrid;
class DbNavigator;
class DbRichEdit;
class LookupCombo;
class PictureView;
} // namespace kit

// "Define SOP Steps", the authoring screen that edits the shipped catalogue in place: the SOPs,
// the steps of the SOP in hand, the list items and help text of the step in hand, and a copy of
// all items of one step onto another.
//
// Three grids cascade through their row changes: a new SOP in hand re-ranges the steps, a new
// step re-ranges the items, a new item shows its picture. What the user types is posted by the
// navigators, by the moves and re-ranges of the tables, by the picture, help and copy buttons,
// and, so that nothing typed is lost when the program ends, when the screen closes.
//
// Name map: wwDBNavigator3/wwDBGrid1 the SOPs, wwDBNavigator2/wwDBGrid2 the steps,
// wwDBNavigator1/grdLists the items; Button1 "Copy Lists" from the step picked in
// wwDBLookupCombo1 onto the one picked in wwDBLookupCombo2; RzBitBtn1 "Load Image"; Button2
// "Help " opens the editor window of the hidden fldHelp; wwDBRichEdit1 the step's instruction.
class TfrmDefineSOPSteps : public kit::Screen
{
    Q_OBJECT

public:
    explicit TfrmDefineSOPSteps(QWidget *parent = nullptr);
    ~TfrmDefineSOPSteps() override;

    void wwDBGrid1RowChanged();
    void wwDBGrid2RowChanged();
    void grdListsRowChanged();
    void RzBitBtn1Click();
    void Button2Click();
    void Button1Click();
    void FormClose();

    // Where the window opens: at its design place, 311, 208, moved in as far as needed for the
    // whole window to stand on the screen's free area.
    static QPoint openingPlace(const QRect &available);

    kit::DbNavigator *wwDBNavigator3;
    kit::DataGrid *wwDBGrid1;
    QPushButton *Button1;
    kit::LookupCombo *wwDBLookupCombo1;
    kit::LookupCombo *wwDBLookupCombo2;
    QPushButton *RzBitBtn1;
    kit::PictureView *imgLoaded;
    kit::DbNavigator *wwDBNavigator2;
    kit::DataGrid *wwDBGrid2;
    kit::DbNavigator *wwDBNavigator1;
    kit::DataGrid *grdLists;
    QPushButton *Button2;
    kit::DbRichEdit *fldHelp;
    kit::DbRichEdit *wwDBRichEdit1;

protected:
    void formShow() override;
    void formClose() override { FormClose(); }
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpGrids();
    void setUpStepChoices();
    // The picture keeps its place in proportion to the window, as a control without anchors.
    void placePicture();

    QSize m_designSize;
    QRect m_pictureDesign;
};
