/*
 * Tests how pictures move between Qt text documents and the RTF model. Images held only as pixels
 * are encoded by RtfPictureCoding as JPEG when they look like photographs, and as PNG when they
 * look like drawings or have transparent parts. JPEG and PNG bytes are kept byte for byte, and
 * other formats are re-encoded. Most cases go through throughDocument, which puts one image
 * resource into a QTextDocument, writes it with documentToRtf and reads it back with RtfReader, so
 * the size in twips (15 per pixel) is checked after a full round trip. The last case checks that
 * documents built by rtfToDocument draw pictures through a handler that follows changes to the
 * resource bytes.
 */
#include "RtfPictureCoding.h"
#include "RtfReader.h"
#include "RtfTextDocument.h"
#include "RtfWriter.h"

#include <QBuffer>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

using namespace kit;

// Registers the enum with the meta-type system so QTest data columns can carry RtfPicture::Format
// values directly.
Q_DECLARE_METATYPE(kit::RtfPicture::Format)

// How the pictures of a text are stored: JPEG and PNG bytes as they came, pixels as a
// photograph (JPEG) or as a drawing (PNG).
class tst_RtfPictures : public QObject
{
    Q_OBJECT

private slots:
    void pixelsEncodedAsTheyLook_data();
    void pixelsEncodedAsTheyLook();
    void encodedBytesKept_data();
    void encodedBytesKept();
    void otherFormatsEncoded();
    void shownSizeInProportion();
    void storedBytes();
    void picturesDrawnFromTheirBytes();
};

namespace {

// OpaqueAlpha is the photograph's noise in an ARGB32 image whose every pixel is opaque, so the
// choice of JPEG is checked against the pixels and not against the image's format.
enum class Kind { Photo, Drawing, Transparent, OpaqueAlpha };

// A photograph: every pixel its own colour. A drawing: a few flat colours and hard edges, as a
// screen shot or a sign.
QImage picture(Kind kind, const QSize &size = QSize(120, 80))
{
    // Only Photo gets RGB32. The other kinds get an alpha channel: Transparent needs it, and
    // OpaqueAlpha has one that qRgb fills with 255 everywhere.
    QImage image(size, kind == Kind::Photo ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (kind == Kind::Photo || kind == Kind::OpaqueAlpha) {
        // The fixed seed gives the same pixels on every run, so the encoder's choice of format
        // does not vary between runs.
        QRandomGenerator random(7);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // noise is 0 to 39, so the largest channels are red 100+99+39 = 238, green
                // 80+119+19 = 218 and blue 60+39 = 99, all inside 0..255 without clamping.
                const int noise = int(random.bounded(40));
                image.setPixel(x, y, qRgb(100 + x % 100 + noise, 80 + y % 120 + noise / 2,
                                          60 + noise));
            }
        }
        return image;
    }
    // Drawing and Transparent differ only in this background, white or fully transparent. Both get
    // the same red rectangle and black text, which give the flat colours and hard edges.
    image.fill(kind == Kind::Transparent ? Qt::transparent : Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(10, 10, 50, 30), Qt::red);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 40, size.width(), 30), Qt::AlignCenter, QStringLiteral("WASH"));
    return image;
}

// Encodes through QImage::save into a QBuffer over the returned array, so the test works with the
// same bytes an editor would store.
QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A document with one picture under the resource given, shown at the size given (0: none).
RtfPicture throughDocument(const QVariant &resource, double width = 0, double height = 0)
{
    // The resource is registered under the URL "pic", and the image format below names the same
    // string, so the layout and documentToRtf find the resource through that name.
    QTextDocument doc;
    doc.addResource(QTextDocument::ImageResource, QUrl(u"pic"_qs), resource);
    QTextImageFormat format;
    format.setName(u"pic"_qs);
    // A width or height of 0 is left unset, so the writer must take the missing side from the
    // picture's own pixels, as shownSizeInProportion traces.
    if (width > 0)
        format.setWidth(width);
    if (height > 0)
        format.setHeight(height);
    QTextCursor(&doc).insertImage(format);
    // The picture is taken from the RTF read back, so each check covers both writing and reading.
    const RtfReadResult back = RtfReader::read(documentToRtf(doc));
    if (back.document.blocks.isEmpty())
        return {};
    // Only the first run of the first block is looked at. A document without it gives a default
    // RtfPicture, which then fails the format and size comparisons.
    const QList<RtfRun> runs = std::get<RtfParagraph>(back.document.blocks.front()).runs;
    if (runs.isEmpty() || !runs.front().picture)
        return {};
    return *runs.front().picture;
}

// QImageReader reads the size from the encoded bytes without decoding the whole image. Bytes it
// cannot read give an invalid QSize.
QSize sizeOf(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

} // namespace

void tst_RtfPictures::pixelsEncodedAsTheyLook_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<RtfPicture::Format>("format");
    QTest::newRow("photograph") << int(Kind::Photo) << RtfPicture::Format::Jpeg;
    QTest::newRow("drawing") << int(Kind::Drawing) << RtfPicture::Format::Png;
    QTest::newRow("transparent parts") << int(Kind::Transparent) << RtfPicture::Format::Png;
    QTest::newRow("photograph with an opaque alpha channel")
        << int(Kind::OpaqueAlpha) << RtfPicture::Format::Jpeg;
}

void tst_RtfPictures::pixelsEncodedAsTheyLook()
{
    // Pictures an editor holds as pixels only, as Qt keeps one it loaded itself.
    QFETCH(int, kind);
    QFETCH(RtfPicture::Format, format);
    const QImage image = picture(Kind(kind));
    // The encoder alone already picks the format and sets the width at 15 twips per pixel: 120
    // pixels give 1800 twips.
    const RtfPicture stored = RtfPictureCoding::encode(image);
    QCOMPARE(stored.format, format);
    QCOMPARE(stored.widthTwips, 120 * 15);
    // The QImage goes in as a QVariant resource, which is how an editor holds a picture it loaded
    // itself.
    const RtfPicture written = throughDocument(image);
    QCOMPARE(written.format, format);
    QCOMPARE(written.widthTwips, 120 * 15);
    QCOMPARE(written.heightTwips, 80 * 15);
    // QImage::fromData detects the format from the bytes, so this also checks that the stored data
    // are a readable image of the same size.
    const QImage back = QImage::fromData(written.data);
    QCOMPARE(back.size(), image.size());
    // Only PNG is compared pixel for pixel, because JPEG encoding loses detail.
    if (format == RtfPicture::Format::Png) {
        // Kept exactly, transparent parts transparent.
        QCOMPARE(back.convertToFormat(QImage::Format_ARGB32),
                 image.convertToFormat(QImage::Format_ARGB32));
    }
    // A QPixmap resource is written the same.
    QCOMPARE(throughDocument(QPixmap::fromImage(image)).format, format);
}

void tst_RtfPictures::encodedBytesKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<RtfPicture::Format>("format");
    // A 600 by 400 photograph is encoded as JPEG here, so the bytes come from the image plugins
    // and not from RtfPictureCoding.
    QTest::newRow("JPEG") << encoded(picture(Kind::Photo, QSize(600, 400)), "JPEG")
                          << RtfPicture::Format::Jpeg;
    QTest::newRow("PNG") << encoded(picture(Kind::Drawing), "PNG") << RtfPicture::Format::Png;
}

void tst_RtfPictures::encodedBytesKept()
{
    // A stored text's pictures, and pictures pasted into an editor, are their bytes.
    QFETCH(QByteArray, bytes);
    QFETCH(RtfPicture::Format, format);
    // The bytes go in as a QByteArray resource. Equal data afterwards means they were neither
    // decoded nor re-encoded on the way.
    const RtfPicture written = throughDocument(bytes);
    QCOMPARE(written.format, format);
    QCOMPARE(written.data, bytes);
    // The twip size follows the encoded pixels: the 600 by 400 JPEG gives 9000 by 6000 twips.
    const QSize pixels = sizeOf(bytes);
    QCOMPARE(written.widthTwips, pixels.width() * 15);
    QCOMPARE(written.heightTwips, pixels.height() * 15);
    // Read into a document and written again: the same bytes.
    RtfDocument model;
    // A second round trip starts from the model: RtfWriter, then rtfToDocument into a
    // QTextDocument, then documentToRtf and RtfReader again. The whole RtfPicture, data and size
    // included, must come back equal.
    RtfRun run;
    run.picture = written;
    model.addParagraph().runs.append(run);
    QTextDocument doc;
    QVERIFY(rtfToDocument(RtfWriter::write(model), &doc));
    const RtfDocument again = RtfReader::read(documentToRtf(doc)).document;
    // QList::value returns a default-constructed element when the index is missing, so an empty
    // result fails the comparison instead of reading out of range.
    QCOMPARE(std::get<RtfParagraph>(again.blocks.value(0)).runs.value(0).picture,
             std::optional(written));
}

void tst_RtfPictures::otherFormatsEncoded()
{
    // Bytes of a format RTF does not carry (BMP, GIF) are written as JPEG or PNG, not dropped.
    const QImage drawing = picture(Kind::Drawing);
    // The drawing's BMP bytes come back as PNG at the drawing's size, following the same
    // photograph-or-drawing choice used for pixels.
    const RtfPicture written = throughDocument(encoded(drawing, "BMP"));
    QCOMPARE(written.format, RtfPicture::Format::Png);
    QCOMPARE(QImage::fromData(written.data).size(), drawing.size());
    QCOMPARE(written.widthTwips, 120 * 15);
}

void tst_RtfPictures::shownSizeInProportion()
{
    const QByteArray png = encoded(picture(Kind::Drawing), "PNG");
    // With only the width set, the height keeps the 120:80 proportion: 60 pixels wide gives 60 ×
    // 80 / 120 = 40 high, so 900 by 600 twips.
    RtfPicture written = throughDocument(png, 60);
    QCOMPARE(written.widthTwips, 60 * 15);
    QCOMPARE(written.heightTwips, 40 * 15);
    // With only the height set, 160 pixels gives a width of 160 × 120 / 80 = 240, so 3600 by 2400
    // twips.
    written = throughDocument(png, 0, 160);
    QCOMPARE(written.widthTwips, 240 * 15);
    QCOMPARE(written.heightTwips, 160 * 15);
    // With both sides set, they are kept as given even though 30 by 30 breaks the picture's
    // proportion.
    written = throughDocument(png, 30, 30);
    QCOMPARE(written.widthTwips, 30 * 15);
    QCOMPARE(written.heightTwips, 30 * 15);
}

void tst_RtfPictures::storedBytes()
{
    const QByteArray jpeg = encoded(picture(Kind::Photo, QSize(300, 200)), "JPEG");
    // The bound equals the longer side of 300 pixels here, so the JPEG is returned as it came.
    QCOMPARE(RtfPictureCoding::stored(jpeg, 300), jpeg);
    QCOMPARE(RtfPictureCoding::formatOf(jpeg), std::optional(RtfPicture::Format::Jpeg));
    // Longer than the bound: scaled down, a photograph staying JPEG.
    const QByteArray smaller = RtfPictureCoding::stored(jpeg, 150);
    // With a bound of 150, the 300 by 200 picture is halved on both sides to 150 by 100.
    QCOMPARE(sizeOf(smaller), QSize(150, 100));
    QCOMPARE(RtfPictureCoding::formatOf(smaller), std::optional(RtfPicture::Format::Jpeg));
    // Another format: encoded.
    const QByteArray gif = encoded(picture(Kind::Drawing), "BMP");
    QCOMPARE(RtfPictureCoding::formatOf(RtfPictureCoding::stored(gif, 4096)),
             std::optional(RtfPicture::Format::Png));
    // No picture: nothing.
    QVERIFY(RtfPictureCoding::stored("no picture", 4096).isEmpty());
    // Empty input, text that is not a picture, and a picture cut to its first 2 bytes all give an
    // empty array instead of a broken picture.
    QVERIFY(RtfPictureCoding::stored(QByteArray(), 4096).isEmpty());
    QVERIFY(RtfPictureCoding::stored(jpeg.left(2), 4096).isEmpty());
}

void tst_RtfPictures::picturesDrawnFromTheirBytes()
{
    // Texts read from RTF draw their pictures through a handler that decodes each once; a
    // picture whose bytes change is drawn anew.
    const auto filled = [](const QColor &colour) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        return encoded(image, "PNG");
    };
    RtfDocument model;
    RtfRun run;
    // Width and height are 0, so the layout takes the size from the PNG's 40 by 30 pixels. The
    // document width of 40.0 checked below depends on this.
    run.picture = RtfPicture{RtfPicture::Format::Png, filled(Qt::red), 0, 0};
    model.addParagraph().runs.append(run);
    QTextDocument doc;
    QVERIFY(rtfToDocument(RtfWriter::write(model), &doc));
    // With no margin, the picture starts at 0,0 of the page, so pixel (20,15) lies inside the 40
    // by 30 picture.
    doc.setDocumentMargin(0);
    // The handler is looked up on the layout and identified by its meta-object class name through
    // inherits.
    QObject *handler = dynamic_cast<QObject *>(
        doc.documentLayout()->handlerForObject(QTextFormat::ImageObject));
    QVERIFY(handler && handler->inherits("kit::RtfPictureHandler"));
    const auto drawn = [&doc] {
        QImage page(100, 60, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        doc.drawContents(&p);
        p.end();
        return page.pixelColor(20, 15);
    };
    QCOMPARE(doc.documentLayout()->documentSize().width(), 40.0);
    // The picture is drawn twice, so the second drawing uses whatever the handler kept from the
    // first and must still show red.
    QCOMPARE(drawn(), QColor(Qt::red));
    QCOMPARE(drawn(), QColor(Qt::red));
    QString name;
    // The resource name is the one rtfToDocument gave the picture. It is read from the image
    // fragment of the first block instead of being assumed.
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            name = it.fragment().charFormat().toImageFormat().name();
    }
    QVERIFY(!name.isEmpty());
    // The name stays the same and only the bytes change to a green PNG, so green on the next
    // drawing shows the handler follows the bytes under the name.
    doc.addResource(QTextDocument::ImageResource, QUrl(name), filled(Qt::green));
    QCOMPARE(drawn(), QColor(Qt::green));
}

QTEST_MAIN(tst_RtfPictures)
#include "tst_rtfpictures.moc"
