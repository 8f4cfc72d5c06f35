#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QWidget>

namespace kit {

// A picture view: reads a picture file as JPEG whatever its extension, reads bytes in any format
// Qt recognises, encodes its picture as JPEG, and blanks itself to its background colour.
//
// It counts as empty while its picture is less than 2 pixels wide and less than 2 pixels high.
// A read that fails leaves it empty, never showing the picture it held before.
class PictureView : public QWidget
{
    Q_OBJECT

public:
    enum class Fit {
        Proportional,        // enlarged or shrunk to the view, proportions kept, centred
        ShrinkOnlyTopLeft,   // shrunk to fit when larger, proportions kept; at the top left
    };

    // Quality (0 to 100) of the JPEG encoding that is stored: high enough that a screen shot's
    // text stays sharp, and well below the bytes that quality 100 takes.
    static constexpr int JpegQuality = 90;
    // The longest side, in pixels, of a picture as the view reads it: a larger one is scaled
    // down while it is decoded, so a photo of any size loads (Qt decodes no picture of more
    // than 128 MB) and is stored at a size the database and the report handle well. A 4K
    // screen shot is kept whole.
    static constexpr int MaxPictureSide = 4096;

    explicit PictureView(QWidget *parent = nullptr);

    // Reads a file as a JPEG picture, scaled down to MaxPictureSide. A file that holds no JPEG
    // picture leaves the view empty, without error. Throws std::runtime_error, leaving the view
    // empty, when the file cannot be opened, when the picture is incomplete (the file ends
    // before its end marker) and when it cannot be decoded; the message says why.
    void loadJpegFile(const QString &path);
    // Reads a picture from bytes, the format told from the bytes, scaled down to MaxPictureSide;
    // returns whether one was read.
    bool loadFromBytes(const QByteArray &bytes);
    // The picture encoded as JPEG; empty bytes for an empty view.
    QByteArray toJpeg() const;

    void blank();
    bool isEmpty() const;
    const QImage &image() const { return m_image; }
    void setImage(const QImage &image);

    void setFit(Fit fit);
    Fit fit() const { return m_fit; }
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_background; }

    // Where the picture is drawn inside the view.
    QRect pictureRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    Fit m_fit = Fit::Proportional;
    QColor m_background;
};

} // namespace kit
