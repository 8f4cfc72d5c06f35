#include "RtfPictureCoding.h"

#include "RtfDocumentBuilder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <unordered_set>

namespace kit {

std::optional<RtfPicture::Format> RtfPictureCoding::formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xff\xd8\xff"))
        return RtfPicture::Format::Jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return RtfPicture::Format::Png;
    return std::nullopt;
}

bool RtfPictureCoding::hasTransparency(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) < 255)
                return true;
        }
    }
    return false;
}

bool RtfPictureCoding::isPhotograph(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::unordered_set<QRgb> colours;
    colours.reserve(2 * drawingColours);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        QRgb last = 0;
        for (int x = 0; x < rgb.width(); ++x) {
            // A drawing is mostly runs of one colour: each run is counted once.
            if (x > 0 && line[x] == last)
                continue;
            last = line[x];
            colours.insert(last);
            if (colours.size() > size_t(drawingColours))
                return true;
        }
    }
    return false;
}

RtfPicture RtfPictureCoding::encode(const QImage &image)
{
    RtfPicture picture;
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::WriteOnly);
    if (!hasTransparency(image) && isPhotograph(image)) {
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(jpegQuality);
        writer.write(image.convertToFormat(QImage::Format_RGB32));
        picture.format = RtfPicture::Format::Jpeg;
    } else {
        QImageWriter writer(&buffer, "png");
        writer.write(image);
        picture.format = RtfPicture::Format::Png;
    }
    picture.widthTwips = int(image.width() * RtfDocumentBuilder::twipsPerPixel);
    picture.heightTwips = int(image.height() * RtfDocumentBuilder::twipsPerPixel);
    return picture;
}

QByteArray RtfPictureCoding::stored(const QByteArray &bytes, int maxSide)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const bool tooLarge = size.isValid() && (size.width() > maxSide || size.height() > maxSide);
    if (formatOf(bytes) && size.isValid() && !tooLarge)
        return bytes;
    // Scaled while it is decoded: a photo of any size reads (Qt decodes no picture of more than
    // 128 MB at its full size).
    if (tooLarge)
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image;
    if (!reader.read(&image))
        return QByteArray();
    return encode(image).data;
}

} // namespace kit
