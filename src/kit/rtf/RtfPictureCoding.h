#pragma once

#include "RtfModel.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace kit {

// How a text stores its pictures. A picture keeps the JPEG or PNG bytes it came with, so that a
// photograph stays the JPEG it was (a 1.8 MB photo takes 1.8 MB, not the 17 MB of its pixels
// as PNG, and is written in milliseconds). A picture that exists only as pixels is encoded as a
// photograph is (JPEG) or as a drawing is (PNG): PNG keeps transparent parts and the sharp
// edges of a screen shot or a sign, JPEG takes a photograph in a tenth of the bytes.
class RtfPictureCoding
{
public:
    // Quality of the JPEG encoding: a screen shot's text stays sharp, well below the bytes
    // that quality 100 takes.
    static constexpr int jpegQuality = 90;
    // A picture with at most this many colours is a drawing, kept as PNG.
    static constexpr int drawingColours = 256;

    // The format of JPEG or PNG bytes; none for any other bytes.
    static std::optional<RtfPicture::Format> formatOf(const QByteArray &bytes);
    // The pixels encoded as a text stores them (see above); sizes in twips at 96 dots per inch.
    static RtfPicture encode(const QImage &image);
    // Picture bytes as a text stores them: JPEG and PNG as they are, unless the picture is
    // longer than maxSide pixels on a side; any other picture, or a longer one, read (scaled
    // down to maxSide while it is decoded) and encoded. Empty when the bytes hold no picture.
    static QByteArray stored(const QByteArray &bytes, int maxSide);
    // Whether the picture has parts that are not opaque.
    static bool hasTransparency(const QImage &image);
    // Whether the picture has more colours than a drawing.
    static bool isPhotograph(const QImage &image);
};

} // namespace kit
