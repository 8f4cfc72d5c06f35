#pragma once

#include <kit/services/Screen.h>

#include <memory>

class FoodCodeReport;
class QLabel;
class QPushButton;

namespace kit {
class DbRichEdit;
}

// "Display SOP Food Code": the food-code text of the current SOP, one food-code row at a time,
// read-only, with Prior and Next when the SOP has more than one row, and the printed
// food-code document (ppFoodCode). The opener ranges tblFoodCode to the SOP; the screen lifts
// the range when it closes.
//
// Name map: Label1 is the heading "Food Code Requiring SOP"; BitBtn1Click is the handler of
// btnPrintFoodCode ("Print Food Code").
class TfrmDisplayFoodLaw : public kit::Screen
{
    Q_OBJECT

public:
    explicit TfrmDisplayFoodLaw(QWidget *parent = nullptr);
    ~TfrmDisplayFoodLaw() override;

    static constexpr int HelpContext = 150;

    void FormShow();
    void FormClose();
    void btnPriorFoodCodeClick();
    void btnNextFoodCodeClick();
    void BitBtn1Click();

    // The printer picture of "Print Food Code", in its normal and disabled forms.
    static QIcon printerIcon();

    // Creation order is focus order.
    kit::DbRichEdit *fldFoodCode;
    QPushButton *btnPriorFoodCode;
    QPushButton *btnNextFoodCode;
    QPushButton *btnClose;
    QPushButton *btnPrintFoodCode;
    QLabel *Label1;
    std::unique_ptr<FoodCodeReport> ppFoodCode;

protected:
    void formShow() override { FormShow(); }
    void formClose() override { FormClose(); }
};
