#include "PictureView.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <stdexcept>

namespace kit {

namespace {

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
