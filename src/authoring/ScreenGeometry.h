#pragma once

#include <QSize>

// The screens are laid out in client coordinates; their sizes are given as outer window sizes
// with the usual frame of a dialog: 8 pixels at each side and a 31-pixel caption.
inline QSize clientSizeOf(const QSize &outer)
{
    return outer - QSize(16, 39);
}
