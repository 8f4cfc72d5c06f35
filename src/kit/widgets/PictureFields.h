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

    // What a chosen file that is not a readable JPEG picture does besides storing nothing.
    enum class Unreadable {
        Silent,   // the view stays empty, nothing else
        Reported, // and one message names the file
    };

    // Asks for a JPEG file (kit::FileDialogs), reads it into the view as JPEG, and when the view
    // then holds a picture, puts the field's dataset into edit state if it is browsing (an empty
    // one inserts), writes the view's own JPEG encoding into the field and posts. Whatever
    // happens, also when the read or the post throws, the current directory is appPath
    // afterwards. What was on show before is never stored in place of an unreadable file.
    // Returns whether a picture was stored; throws what the file read or the post throws.
    static bool loadFromFile(PictureView &view, Field &blob, const QString &appPath,
                             QWidget *dialogParent = nullptr,
                             Unreadable unreadable = Unreadable::Silent);

    // The message of Unreadable::Reported.
    static QString unreadableMessage(const QString &path);

    // Blanks the view when the field's dataset has no record or the field is empty; otherwise
    // shows the field's bytes, the format told from them.
    static void show(PictureView &view, const Field &blob);
};

} // namespace kit
