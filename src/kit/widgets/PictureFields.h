#pragma once

#include <QString>

class QWidget;

namespace kit {

class Field;
class PictureView;

// The two picture sequences of the screens that keep JPEG pictures in blob fields.
class PictureFields
{
public:
    static constexpr const char *JpegFilter = "JPG Files|*.JPG; *.JPEG";

    // Asks for a JPEG file (kit::FileDialogs), reads it into the view as JPEG, and when the view
    // then holds a picture, puts the field's dataset into edit state if it is browsing (an empty
    // one inserts), writes the view's own JPEG encoding into the field and posts. Whatever
    // happens, the current directory is appPath afterwards. Returns whether a picture was
    // stored; throws what the file read or the post throws.
    static bool loadFromFile(PictureView &view, Field &blob, const QString &appPath,
                             QWidget *dialogParent = nullptr);

    // Blanks the view when the field's dataset has no record or the field is empty; otherwise
    // shows the field's bytes, the format told from them.
    static void show(PictureView &view, const Field &blob);
};

} // namespace kit
