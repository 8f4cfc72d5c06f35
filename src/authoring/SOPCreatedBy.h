#pragma once

#include <kit/services/Screen.h>

class QLabel;
class QPushButton;

namespace kit {
class DbDatePicker;
class DbLineEdit;
} // namespace kit

// SOP Information: who created the current SOP of tblSOPListing and when, and who revised it
// and when. Whatever was typed is posted however the dialog is left; the opener reads the modal
// result (Accepted from "Continue To Next Step", Rejected from "Return to SOP Listing" and the
// close box).
//
// Name map: Label1..Label4 are the captions of the four fields, wwDBEdit1 the reviser's name,
// wwDBDateTimePicker1 the revision date, Button1 "Return to SOP Listing".
class TfrmCreatedBy : public kit::Screen
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 130;

    explicit TfrmCreatedBy(QWidget *parent = nullptr);
    ~TfrmCreatedBy() override;

    void FormClose();

    // A date that a picker cannot read keeps the dialog open on that picker, as a failing post
    // does: leaving would drop it without the user seeing what was lost.
    void done(int result) override;

    // Creation order is focus order.
    QLabel *Label1;
    kit::DbLineEdit *fldCreatedBy;
    QLabel *Label2;
    kit::DbDatePicker *fldCrateDate;
    QLabel *Label3;
    kit::DbLineEdit *wwDBEdit1;
    QLabel *Label4;
    kit::DbDatePicker *wwDBDateTimePicker1;
    QPushButton *btnNext;
    QPushButton *Button1;

protected:
    void formClose() override { FormClose(); }
};
