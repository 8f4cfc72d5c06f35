#include "TitlePicture.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace catalogue {

QByteArray TitlePicture::jpeg(const QString &title, const QString &subtitle, int width,
                              int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient background(0, 0, 0, height);
        background.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
        background.setColorAt(1, QColor(0x2e, 0x75, 0x59));
        painter.fillRect(image.rect(), background);

        painter.setPen(QColor(255, 255, 255, 60));
        painter.setBrush(Qt::NoBrush);
        const int inset = height / 12;
        painter.drawRoundedRect(image.rect().adjusted(inset, inset, -inset, -inset), 12, 12);

        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        font.setPixelSize(qMax(12, height / 7));
        painter.setFont(font);
        painter.setPen(Qt::white);
        const QRect upper(0, 0, width, height * 55 / 100);
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, title);

        font.setBold(false);
        font.setPixelSize(qMax(10, height / 16));
        painter.setFont(font);
        painter.setPen(QColor(0xe8, 0xf1, 0xea));
        const QRect lower(width / 10, height * 60 / 100, width * 8 / 10, height * 30 / 100);
        painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, subtitle);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 88);
    return bytes;
}

} // namespace catalogue
