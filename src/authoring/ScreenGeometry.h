#pragma once

#include <QSize>

// The screens are laid out in client coordinates; their sizes are given as outer window sizes
// with the frame of the program's dialogs: a 4-pixel border at each side and a 30-pixel caption
// (the facility screen is 605 x 479 around a 597 x 445 client area).
inline QSize clientSizeOf(const QSize &outer)
{
    return outer - QSize(8, 34);
}
