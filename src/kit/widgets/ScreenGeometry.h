#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace kit {

// Screens are laid out as designed: every control at its design rectangle in client pixels
// (setGeometry), fonts in pixels, the window's size given as its outer size. docs/screens.md has
// the whole convention; Anchors makes a sizeable screen's controls follow the window.
//
// Outer sizes include the frame of the program's dialogs: a 4-pixel border at each side and a
// 30-pixel caption (the facility screen is 605 x 479 around a 597 x 445 client area).
inline QSize clientSizeOf(const QSize &outer)
{
    return outer - QSize(8, 34);
}

// Where a window that the design places on the screen (rather than centring it) stands: its
// outer top left corner at the design's place, moved in only as far as the whole window then
// fits on the available area of a screen smaller than the design's.
QPoint placeWithin(const QRect &available, const QPoint &designed, const QSize &outer);

// Puts a window of the given outer size at its design place on its screen (placeWithin), so that
// it is not centred when it is shown.
void placeOnScreen(QWidget *window, const QPoint &designed, const QSize &outer);

// A font of the design's pixel size. The design's point sizes are pixels at 96 dots per inch:
// 8 points are 11 pixels, 10 points 13, 12 points 16.
QFont pixelFont(const QString &family, int pixels, bool bold = false);

// Creates nothing; names a child and puts it at its design rectangle.
template<typename W>
W *placed(W *widget, const char *objectName, const QRect &design)
{
    widget->setObjectName(QLatin1String(objectName));
    widget->setGeometry(design);
    return widget;
}

// A push button at its design rectangle. Enter presses no button of a screen (kit::Screen), so
// no button is drawn as the one Enter would press either.
QPushButton *placedButton(QWidget *parent,
                          const char *objectName,
                          const QString &caption,
                          const QRect &design);

// The caption of a control (its buddy), in the control's parent: above the control at its left
// edge, or on the control's line starting at left. In the control's font, sized to its text.
QLabel *captionAbove(QWidget *control, const QString &text);
QLabel *captionBeside(QWidget *control, const QString &text, int left);

} // namespace kit
