#pragma once

#include <QByteArray>
#include <QString>

namespace catalogue {

// Draws a plain title picture as JPEG: the stand-in for a missing screen shot or logo, so that
// the rows that need a picture always have one.
class TitlePicture
{
public:
    static QByteArray jpeg(const QString &title, const QString &subtitle, int width, int height);
};

} // namespace catalogue
