#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;
class QTextImageFormat;

namespace kit {

// Sizes and draws the pictures of a document whose picture resources are their JPEG or PNG
// bytes (the texts read from RTF, the editors' pasted and inserted pictures), decoding each
// picture once. Qt's own handler decodes such a picture again for every layout pass and every
// paint: eight times to print one page that shows a photograph.
class RtfPictureHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    // Puts the handler on the document's current layout, unless it is there already. A layout
    // set later (or a document's clone) draws with Qt's own handler: slower, the same pictures.
    static void install(QTextDocument *document);

    QSizeF intrinsicSize(QTextDocument *document, int position,
                         const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document,
                    int position, const QTextFormat &format) override;

private:
    explicit RtfPictureHandler(QObject *parent);
    QImage picture(QTextDocument *document, const QTextImageFormat &format);

    struct Decoded
    {
        QByteArray bytes;   // what was decoded: a changed resource is decoded again
        QImage image;
    };
    QHash<QString, Decoded> m_decoded;
};

} // namespace kit
