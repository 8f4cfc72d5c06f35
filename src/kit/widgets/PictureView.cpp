#include "PictureView.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <stdexcept>

namespace kit {

namespace {

// Whether JPEG bytes run on to their end marker. A file cut short (an interrupted copy or
// download) still decodes, its missing part grey, with no more than a warning; the markers tell
// it apart: the segments before each scan carry their lengths, and a scan's coded data runs to
// the next marker that is not a restart marker.
bool reachesEndMarker(const QByteArray &bytes)
{
    const auto at = [&bytes](qsizetype i) { return uchar(bytes.at(i)); };
    if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8)
        return false;
    qsizetype i = 2;
    while (i + 1 < bytes.size()) {
        if (at(i) != 0xFF) {
            // Stray bytes before a marker: the decoder skips them, so does this walk.
            i = bytes.indexOf('\xFF', i);
            if (i < 0)
                return false;
            continue;
        }
        const uchar marker = at(i + 1);
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (i + 1 >= bytes.size())
            return false;
        i += (at(i) << 8) | at(i + 1);
        if (marker != 0xDA)
            continue;
        // Coded data of a scan: 0xFF is followed by a stuffed 0x00 or a restart marker.
        while ((i = bytes.indexOf('\xFF', i)) >= 0 && i + 1 < bytes.size()) {
            const uchar next = at(i + 1);
            if (next != 0x00 && (next < 0xD0 || next > 0xD7))
                break;
            i += 2;
        }
        if (i < 0)
            return false;
    }
    return false;
}

// Reads a picture, scaled down while it is decoded when it is larger than a stored picture may
// be. Returns a null image when the reader cannot read it.
QImage readScaled(QImageReader &reader)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > PictureView::MaxPictureSide
            || size.height() > PictureView::MaxPictureSide)) {
        reader.setScaledSize(size.scaled(PictureView::MaxPictureSide,
                                         PictureView::MaxPictureSide, Qt::KeepAspectRatio));
    }
    QImage image;
    reader.read(&image);
    return image;
}

} // namespace

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
    , m_background(palette().color(QPalette::Window))
{
    setCursor(Qt::ArrowCursor);
}

void PictureView::loadJpegFile(const QString &path)
{
    m_image = QImage();
    update();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2")
                                     .arg(path, file.errorString())
                                     .toStdString());
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    if (!size.isValid())
        return; // no JPEG picture at all: the view stays empty, as for any unreadable file
    if (!reachesEndMarker(bytes)) {
        throw std::runtime_error(QStringLiteral("The picture \"%1\" is incomplete: the file ends "
                                                "before the picture does. It was not loaded.")
                                     .arg(path)
                                     .toStdString());
    }
    const QImage image = readScaled(reader);
    if (image.isNull()) {
        throw std::runtime_error(QStringLiteral("The picture \"%1\" (%2 x %3 pixels) could not "
                                                "be read: %4. It was not loaded.")
                                     .arg(path)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(reader.errorString())
                                     .toStdString());
    }
    setImage(image);
}

bool PictureView::loadFromBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QImage image = readScaled(reader);
    setImage(image);
    return !image.isNull();
}

QByteArray PictureView::toJpeg() const
{
    if (m_image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality);
    // JPEG has no alpha: a transparent picture is laid on the background first.
    QImage flat(m_image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, m_image);
    }
    if (!writer.write(flat))
        throw std::runtime_error(writer.errorString().toStdString());
    return bytes;
}

void PictureView::blank()
{
    setImage(QImage());
}

bool PictureView::isEmpty() const
{
    return m_image.width() < 2 && m_image.height() < 2;
}

void PictureView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void PictureView::setFit(Fit fit)
{
    m_fit = fit;
    update();
}

void PictureView::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

QRect PictureView::pictureRect() const
{
    if (m_image.isNull())
        return QRect();
    const QSize area = contentsRect().size();
    QSize size = m_image.size();
    if (m_fit == Fit::Proportional || size.width() > area.width()
        || size.height() > area.height())
        size.scale(area, Qt::KeepAspectRatio);
    QPoint topLeft = contentsRect().topLeft();
    if (m_fit == Fit::Proportional)
        topLeft += QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    return QRect(topLeft, size);
}

QSize PictureView::sizeHint() const
{
    return QSize(120, 120);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    if (isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_image);
}

} // namespace kit
