#include "RtfPictureHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

namespace kit {

namespace {

// The dots per inch at which QTextDocument lays out a picture's size without a paint device.
constexpr double layoutDpi = 96.0;

} // namespace

RtfPictureHandler::RtfPictureHandler(QObject *parent)
    : QObject(parent)
{}

void RtfPictureHandler::install(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    if (dynamic_cast<RtfPictureHandler *>(layout->handlerForObject(QTextFormat::ImageObject)))
        return;
    // Owned by the layout: it goes with it.
    layout->registerHandler(QTextFormat::ImageObject, new RtfPictureHandler(layout));
}

QImage RtfPictureHandler::picture(QTextDocument *document, const QTextImageFormat &format)
{
    const QString name = format.name();
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(name));
    switch (resource.userType()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = resource.toByteArray();
        const auto known = m_decoded.constFind(name);
        if (known != m_decoded.constEnd() && known->bytes.isSharedWith(bytes))
            return known->image;
        const QImage image = QImage::fromData(bytes);
        m_decoded.insert(name, {bytes, image});
        return image;
    }
    case QMetaType::QImage:
        return qvariant_cast<QImage>(resource);
    case QMetaType::QPixmap:
        return qvariant_cast<QPixmap>(resource).toImage();
    default: {
        // As Qt does: a name that is a picture file's.
        QImage image(name);
        if (!image.isNull())
            document->addResource(QTextDocument::ImageResource, QUrl(name), image);
        return image;
    }
    }
}

QSizeF RtfPictureHandler::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const QTextImageFormat f = format.toImageFormat();
    const bool hasWidth = f.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = f.hasProperty(QTextFormat::ImageHeight);
    QSizeF size(f.width(), f.height());
    if (!hasWidth || !hasHeight) {
        const QSizeF pixels = picture(document, f).deviceIndependentSize();
        if (!hasWidth && !hasHeight)
            size = pixels;
        else if (!hasWidth && pixels.height() > 0)
            size.setWidth(size.height() * pixels.width() / pixels.height());
        else if (!hasHeight && pixels.width() > 0)
            size.setHeight(size.width() * pixels.height() / pixels.width());
    }
    // Whole pixels, as Qt's own handler gives them.
    size = QSizeF(qRound(size.width()), qRound(size.height()));
    if (const QPaintDevice *device = document->documentLayout()->paintDevice())
        size *= device->logicalDpiY() / layoutDpi;
    return size;
}

void RtfPictureHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document,
                                   int, const QTextFormat &format)
{
    const QTextImageFormat f = format.toImageFormat();
    const QVariant resource = document->resource(QTextDocument::ImageResource, QUrl(f.name()));
    if (resource.userType() == QMetaType::QPixmap) {
        const QPixmap pixmap = qvariant_cast<QPixmap>(resource);
        painter->drawPixmap(rect, pixmap, pixmap.rect());
        return;
    }
    const QImage image = picture(document, f);
    if (!image.isNull())
        painter->drawImage(rect, image, image.rect());
}

} // namespace kit
