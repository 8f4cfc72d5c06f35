#pragma once

#include <kit/services/Screen.h>

class QPushButton;

namespace kit {
class DataGrid;
}

// Select Additional SOP: lists the optional SOPs (tblNonRequiredSOP) and lets the user pick one.
// The pick is the table's current record when the dialog closes with Accepted ("Select"); the
// opener makes it required. The grid only browses, so that picking cannot rename, add or
// delete a catalogue SOP.
//
// Name map: Button1 "Cancel", Button2 "Select", wwDBGrid1 the list.
class TfrmSelectSOP : public kit::Screen
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 100;

    explicit TfrmSelectSOP(QWidget *parent = nullptr);
    ~TfrmSelectSOP() override;

    // Creation order is focus order.
    QPushButton *Button1;
    QPushButton *Button2;
    kit::DataGrid *wwDBGrid1;
};
