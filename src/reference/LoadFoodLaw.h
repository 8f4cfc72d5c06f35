#pragma once

#include <kit/services/Screen.h>

namespace kit {
class DataGrid;
class DbNavigator;
class DbRichEdit;
} // namespace kit

// "Load Food Code", the authoring screen on which the food-code texts of the catalogue are
// written: for the SOP picked in the grid, its food-code text (FoodLaw, upper editor) and the
// wording printed on the SOP (PrintVerbiage, lower editor).
//
// Moving to an SOP puts its first food-code row into editing, creating the row when the SOP has
// none; moving on or closing the screen stores it. While no SOP is listed at all there is no
// SOP to key a row to: nothing is created and nothing can be typed.
//
// Name map: wwDBGrid1 lists the SOPs; wwDBRichEdit1 is the food-code text, wwDBRichEdit2 the
// printed wording; wwDBNavigator1 works on the SOP's food-code rows.
class TfrmFoodLaw : public kit::Screen
{
    Q_OBJECT

public:
    explicit TfrmFoodLaw(QWidget *parent = nullptr);
    ~TfrmFoodLaw() override;

    void wwDBGrid1RowChanged();
    void FormShow();
    void FormClose();

    // Creation order is focus order.
    kit::DataGrid *wwDBGrid1;
    kit::DbRichEdit *wwDBRichEdit1;
    kit::DbRichEdit *wwDBRichEdit2;
    kit::DbNavigator *wwDBNavigator1;

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }

private:
    void rangeToCurrentSop();
    void allowTyping(bool on);
};
