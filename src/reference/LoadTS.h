#pragma once

#include <kit/services/Screen.h>

class QPushButton;

namespace kit {
class Anchors;
class DataGrid;
class DbNavigator;
class PictureView;
} // namespace kit

// "Load Training Screen Shots", the authoring screen that keeps the screen shots of the
// introduction (the rows of Training): the grid and navigator add, number, flag and delete
// rows, "Load Training Screens" (RzBitBtn2) stores the picture of a JPEG file in the current
// row, and the view shows the current row's picture.
//
// Name map: RzBitBtn2 is "Load Training Screens"; wwDBGrid2 and wwDBNavigator1 list the rows;
// imgLoaded shows the current row's picture.
class TfrmLoadTraining : public kit::Screen
{
    Q_OBJECT

public:
    explicit TfrmLoadTraining(QWidget *parent = nullptr);
    ~TfrmLoadTraining() override;

    void RzBitBtn2Click();
    void wwDBGrid2RowChanged();
    void FormClose();

    // Creation order is focus order.
    QPushButton *RzBitBtn2;
    kit::PictureView *imgLoaded;
    kit::DataGrid *wwDBGrid2;
    kit::DbNavigator *wwDBNavigator1;

protected:
    void formClose() override { FormClose(); }

private:
    kit::Anchors *m_anchors;
};
