#pragma once

#include <QString>

class QWidget;

namespace kit {
class Field;
class PictureView;
} // namespace kit

// "Load Image" and "Load Training Screens": a JPEG file chosen by the author becomes the picture
// of the current record of a catalogue table.
//
// The stored bytes are the view's own JPEG encoding, never a copy of the file. A file that is no
// readable JPEG picture leaves the view empty, stores nothing and is named in one message; what
// the view showed before is never stored in its place. Whatever happens, also when the read or
// the post throws, the current directory is appPath afterwards.
class PictureLoad
{
public:
    // Asks for the file; when the view then holds a picture, puts the field's dataset into edit
    // if it is browsing (an empty one inserts), writes the picture and posts. Returns whether a
    // picture was stored; throws what the read or the post throws.
    static bool fromFile(kit::PictureView &view, kit::Field &blob, const QString &appPath,
                         QWidget *dialogParent);

    static QString unreadableMessage(const QString &path);
};
