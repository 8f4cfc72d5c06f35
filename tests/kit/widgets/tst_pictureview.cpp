/*
 * Checks that PictureView reads, encodes, clears, paints and places pictures, and that
 * PictureFields moves pictures between a view and a table's blob field through a scripted file
 * dialog. Each test gets a fresh WidgetFixture, which supplies the folder, database, facility
 * table and recorded messages. Each test also gets a ScriptedFileDialogs service whose queued
 * answers stand in for the user's file choice. loadFromFile is expected to leave the working
 * folder at the path it is given, so the tests move elsewhere first and cleanup puts the original
 * folder back. Several tests fill the view before a failing call, so that finding it empty
 * afterwards shows the call cleared it.
 */
#include "WidgetFixture.h"

#include "kit/db/Field.h"
#include "kit/services/ErrorGuard.h"
#include "kit/services/ScriptedFileDialogs.h"
#include "kit/widgets/PictureFields.h"
#include "kit/widgets/PictureView.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPushButton>

#include <optional>

using namespace kit;

class tst_PictureView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTripFileViewJpegView();
    void readsJpegWhateverTheExtension();
    void undecodableFileLeavesViewEmpty();
    void missingFileThrows();
    void readsBytesInOtherFormats();
    void emptyBelowTwoByTwo_data();
    void emptyBelowTwoByTwo();
    void blankPaintsBackground();
    void fitModes_data();
    void fitModes();

    void loadIntoFieldStoresViewEncoding();
    void loadIntoFieldOnEmptyTableInserts();
    void loadIntoFieldCancelledOrUnreadable_data();
    void loadIntoFieldCancelledOrUnreadable();
    void loadIntoFieldMissingFileStillRestoresFolder();
    void showFromField();
    void largePictureIsScaledWhileRead_data();
    void largePictureIsScaledWhileRead();
    void incompletePictureIsRefused_data();
    void incompletePictureIsRefused();

private:
    // The facility's logo with a Load Image button, as the screens that store pictures have it.
    struct LoadImageWindow;

    // Writes a picture whose left half (width / 2 columns) is blue and right half red into the
    // fixture folder, so colour checks survive lossy encoding and scaling; returns an empty string
    // if Qt cannot save in that format.
    QString writeImage(const QString &name, const char *format, const QSize &size);

    std::unique_ptr<WidgetFixture> fx;
    // The scoped service is installed by emplace in init and removed by reset in cleanup; dialogs
    // points into it and is nulled alongside, so no test sees a dangling pointer.
    std::optional<ScopedService<FileDialogs, ScriptedFileDialogs>> m_dialogs;
    kit::ScriptedFileDialogs *dialogs = nullptr;
    // Working folder at init; tests move the current folder, and it is the app path passed to the
    // Load Image window for large pictures.
    QString startFolder;
};

void tst_PictureView::init()
{
    fx = std::make_unique<WidgetFixture>();
    dialogs = m_dialogs.emplace().get();
    startFolder = QDir::currentPath();
}

void tst_PictureView::cleanup()
{
    // Restores the folder before the dialogs and fixture go, so no later test starts inside a
    // folder the fixture owned.
    QDir::setCurrent(startFolder);
    m_dialogs.reset();
    dialogs = nullptr;
    fx.reset();
}

QString tst_PictureView::writeImage(const QString &name, const char *format, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    // For 40 x 30 the columns 0 to 19 are blue and 20 to 39 red, so (5, 15) is blue and (35, 15)
    // red.
    for (int x = 0; x < size.width() / 2; ++x) {
        for (int y = 0; y < size.height(); ++y)
            image.setPixelColor(x, y, QColor(20, 60, 220));
    }
    const QString path = fx->dir.filePath(name);
    if (!image.save(path, format))
        return QString();
    return path;
}

void tst_PictureView::roundTripFileViewJpegView()
{
    const QString path = writeImage(QStringLiteral("logo.jpg"), "JPEG", QSize(40, 30));
    PictureView view;
    view.loadJpegFile(path);
    QVERIFY(!view.isEmpty());
    QCOMPARE(view.image().size(), QSize(40, 30));
    const QByteArray jpeg = view.toJpeg();
    // The encoding is checked twice, by its leading bytes and by QImageReader, which tells the
    // format from the content alone.
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    QBuffer buffer;
    buffer.setData(jpeg);
    QCOMPARE(QImageReader(&buffer).format(), QByteArray("jpeg"));

    PictureView second;
    QVERIFY(second.loadFromBytes(jpeg));
    QCOMPARE(second.image().size(), QSize(40, 30));
    // Lossy, but the picture is the same: blue on the left, red on the right.
    QColor left = second.image().pixelColor(5, 15);
    QColor right = second.image().pixelColor(35, 15);
    QVERIFY(left.blue() > 180 && left.red() < 60);
    QVERIFY(right.red() > 160 && right.blue() < 80);
}

void tst_PictureView::readsJpegWhateverTheExtension()
{
    // The content is JPEG under a .PNG name, so the read goes by content, not by extension.
    const QString path = writeImage(QStringLiteral("picture.PNG"), "JPEG", QSize(20, 10));
    PictureView view;
    view.loadJpegFile(path);
    QCOMPARE(view.image().size(), QSize(20, 10));
}

void tst_PictureView::undecodableFileLeavesViewEmpty()
{
    PictureView view;
    // The view holds a picture first, so finding it empty later shows the failed load cleared it.
    view.setImage(QImage(30, 30, QImage::Format_RGB32));
    QVERIFY(!view.isEmpty());
    // A PNG named .jpg is no readable JPEG picture; text is none either.
    const QString png = writeImage(QStringLiteral("real-png.jpg"), "PNG", QSize(20, 10));
    view.loadJpegFile(png);
    QVERIFY(view.isEmpty());
    QFile text(fx->dir.filePath(QStringLiteral("notes.jpeg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    view.setImage(QImage(30, 30, QImage::Format_RGB32));
    view.loadJpegFile(text.fileName());
    QVERIFY(view.isEmpty());
}

void tst_PictureView::missingFileThrows()
{
    PictureView view;
    view.setImage(QImage(30, 30, QImage::Format_RGB32));
    // A missing file raises std::runtime_error rather than failing quietly, yet the view is still
    // cleared.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             view.loadJpegFile(fx->dir.filePath(QStringLiteral("none.jpg"))));
    QVERIFY(view.isEmpty());
}

void tst_PictureView::readsBytesInOtherFormats()
{
    const QString path = writeImage(QStringLiteral("p.png"), "PNG", QSize(12, 8));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    PictureView view;
    QVERIFY(view.loadFromBytes(file.readAll()));
    QCOMPARE(view.image().size(), QSize(12, 8));
    // Undecodable bytes make loadFromBytes return false and also empty a view that held a picture.
    QVERIFY(!view.loadFromBytes(QByteArray("garbage")));
    QVERIFY(view.isEmpty());
}

void tst_PictureView::emptyBelowTwoByTwo_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("empty");
    // A default QSize is invalid, so the row builds a null QImage. Per these rows a picture counts
    // as empty unless at least one side reaches 2 pixels.
    QTest::newRow("none") << QSize() << true;
    QTest::newRow("1x1") << QSize(1, 1) << true;
    QTest::newRow("2x1") << QSize(2, 1) << false;
    QTest::newRow("1x2") << QSize(1, 2) << false;
    QTest::newRow("2x2") << QSize(2, 2) << false;
}

void tst_PictureView::emptyBelowTwoByTwo()
{
    QFETCH(QSize, size);
    QFETCH(bool, empty);
    PictureView view;
    view.setImage(size.isValid() ? QImage(size, QImage::Format_RGB32) : QImage());
    QCOMPARE(view.isEmpty(), empty);
}

void tst_PictureView::blankPaintsBackground()
{
    PictureView view;
    view.resize(50, 40);
    view.setBackgroundColor(QColor(10, 200, 10));
    QImage red(50, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    view.setImage(red);
    // grab renders the widget; the picture covers all 50 x 40, so the centre pixel is red, and
    // after blank the background colour shows there.
    QCOMPARE(view.grab().toImage().pixelColor(25, 20), QColor(Qt::red));
    view.blank();
    QVERIFY(view.isEmpty());
    QVERIFY(view.toJpeg().isEmpty());
    QCOMPARE(view.grab().toImage().pixelColor(25, 20), QColor(10, 200, 10));
}

void tst_PictureView::fitModes_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("drawn");
    // The enum goes through the data table as an int and is turned back into Fit at setFit.
    const int prop = int(PictureView::Fit::Proportional);
    const int shrink = int(PictureView::Fit::ShrinkOnlyTopLeft);
    // In a 200 x 200 view, 50 x 25 scales by 4 to 200 x 100 and is centred at y = (200 - 100) / 2
    // = 50; 400 x 800 scales by 0.25 to 100 x 200 at x = 50. ShrinkOnlyTopLeft keeps 50 x 25 as it
    // is and pins both to (0, 0).
    QTest::newRow("enlarged, centred") << prop << QSize(50, 25) << QRect(0, 50, 200, 100);
    QTest::newRow("shrunk, centred") << prop << QSize(400, 800) << QRect(50, 0, 100, 200);
    QTest::newRow("small stays, top left") << shrink << QSize(50, 25) << QRect(0, 0, 50, 25);
    QTest::newRow("large shrinks, top left") << shrink << QSize(400, 800) << QRect(0, 0, 100, 200);
}

void tst_PictureView::fitModes()
{
    QFETCH(int, fit);
    QFETCH(QSize, picture);
    QFETCH(QRect, drawn);
    PictureView view;
    view.resize(200, 200);
    view.setFit(PictureView::Fit(fit));
    view.setImage(QImage(picture, QImage::Format_RGB32));
    QCOMPARE(view.pictureRect(), drawn);
}

void tst_PictureView::loadIntoFieldStoresViewEncoding()
{
    // An upper-case .JPEG name is accepted, and the record already exists, so the field is updated
    // rather than a row inserted.
    const QString path = writeImage(QStringLiteral("LOGO.JPEG"), "JPEG", QSize(64, 48));
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Cafe')"));
    auto table = fx->facility();
    table->open();
    dialogs->answers.push_back(path);
    // Moving to the temp folder first makes the later check show that loadFromFile switched the
    // working folder to the path it was given.
    QDir::setCurrent(QDir::tempPath());
    PictureView view;
    QVERIFY(PictureFields::loadFromFile(view, *table->fieldByName(QStringLiteral("FacilityLogo")),
                                        fx->dir.path()));
    // The filter string handed to the dialog is compared exactly.
    QCOMPARE(dialogs->filters, QStringList{QStringLiteral("JPG Files|*.JPG; *.JPEG")});
    QCOMPARE(QDir::currentPath(), QDir(fx->dir.path()).canonicalPath());
    // Browse state means the change was posted, not left in edit.
    QCOMPARE(table->state(), DatasetState::Browse);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = table->fieldByName(QStringLiteral("FacilityLogo"))->asBytes();
    QCOMPARE(stored, view.toJpeg());
    // What is stored is the view's own re-encoding, not the file's bytes, so the two differ.
    QVERIFY(stored != file.readAll());
    QCOMPARE(table->fieldByName(QStringLiteral("FacilityName"))->asString(),
             QStringLiteral("Cafe"));
}

void tst_PictureView::loadIntoFieldOnEmptyTableInserts()
{
    const QString path = writeImage(QStringLiteral("shot.jpg"), "JPEG", QSize(32, 32));
    // A table with no rows: loadFromFile inserts a record to hold the picture, and the other field
    // stays null.
    auto table = std::make_unique<Table>(&fx->db, QStringLiteral("tblTrainingScreens"),
                                         QStringLiteral("Training"));
    table->addField(fieldDef(QStringLiteral("ScreenOrder"), FieldKind::Integer));
    table->addField(fieldDef(QStringLiteral("ItemPicture"), FieldKind::Blob));
    table->open();
    dialogs->answers.push_back(path);
    PictureView view;
    QVERIFY(PictureFields::loadFromFile(view, *table->fieldByName(QStringLiteral("ItemPicture")),
                                        fx->dir.path()));
    QCOMPARE(table->recordCount(), 1);
    QVERIFY(table->fieldByName(QStringLiteral("ScreenOrder"))->isNull());
    PictureView shown;
    PictureFields::show(shown, *table->fieldByName(QStringLiteral("ItemPicture")));
    QCOMPARE(shown.image().size(), QSize(32, 32));
}

void tst_PictureView::loadIntoFieldCancelledOrUnreadable_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled") << true;
    QTest::newRow("unreadable") << false;
}

void tst_PictureView::loadIntoFieldCancelledOrUnreadable()
{
    QFETCH(bool, cancel);
    const QString png = writeImage(QStringLiteral("fake.jpg"), "PNG", QSize(20, 20));
    // A known two-byte logo is seeded, so the check at the end shows a cancelled or unreadable
    // choice leaves the field untouched.
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityLogo) VALUES (x'0102')"));
    auto table = fx->facility();
    table->open();
    dialogs->answers.push_back(cancel ? QString() : png);
    QDir::setCurrent(QDir::tempPath());
    PictureView view;
    QVERIFY(!PictureFields::loadFromFile(view, *table->fieldByName(QStringLiteral("FacilityLogo")),
                                         fx->dir.path()));
    QCOMPARE(QDir::currentPath(), QDir(fx->dir.path()).canonicalPath());
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->fieldByName(QStringLiteral("FacilityLogo"))->asBytes(), QByteArray("\x01\x02"));
}

void tst_PictureView::loadIntoFieldMissingFileStillRestoresFolder()
{
    auto table = fx->facility();
    table->open();
    // This file is never written, so the read throws; the record count of 0 shows nothing was
    // inserted before the throw.
    dialogs->answers.push_back(fx->dir.filePath(QStringLiteral("typed-name.jpg")));
    QDir::setCurrent(QDir::tempPath());
    PictureView view;
    QVERIFY_THROWS_EXCEPTION(
        std::runtime_error,
        PictureFields::loadFromFile(view, *table->fieldByName(QStringLiteral("FacilityLogo")),
                                    fx->dir.path()));
    QCOMPARE(QDir::currentPath(), QDir(fx->dir.path()).canonicalPath());
    QCOMPARE(table->recordCount(), 0);
}

void tst_PictureView::showFromField()
{
    auto table = fx->facility();
    table->open();
    Field *logo = table->fieldByName(QStringLiteral("FacilityLogo"));
    PictureView view;
    view.setImage(QImage(10, 10, QImage::Format_RGB32));
    PictureFields::show(view, *logo); // no record
    QVERIFY(view.isEmpty());

    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('x')"));
    table->refresh();
    view.setImage(QImage(10, 10, QImage::Format_RGB32));
    // refresh picks up the new row, whose logo is null, and show still empties the view.
    PictureFields::show(view, *logo); // empty blob
    QVERIFY(view.isEmpty());

    PictureView source;
    source.setImage(QImage(16, 9, QImage::Format_RGB32));
    // edit, setBytes and post store a real JPEG, which show decodes back to 16 x 9.
    table->edit();
    logo->setBytes(source.toJpeg());
    table->post();
    PictureFields::show(view, *logo);
    QCOMPARE(view.image().size(), QSize(16, 9));
}

// Calls loadFromFile from a button click through guarded, with this window passed along as well;
// the tests below expect a refusal to reach fx->messages as one message naming the file.
struct tst_PictureView::LoadImageWindow : QWidget
{
    LoadImageWindow(Field *logo, const QString &appPath)
    {
        view = new PictureView(this);
        view->setGeometry(0, 0, 120, 90);
        button = new QPushButton(QStringLiteral("Load Image"), this);
        button->move(130, 0);
        // The field and app path are captured by value, so the lambda does not depend on the
        // constructor's arguments after it returns.
        connect(button, &QPushButton::clicked, this, [this, logo, appPath] {
            guarded([&] { PictureFields::loadFromFile(*view, *logo, appPath, this); });
        });
        show();
    }

    PictureView *view;
    QPushButton *button;
};

void tst_PictureView::largePictureIsScaledWhileRead_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("stored");
    const int max = PictureView::MaxPictureSide;
    // 5,800 x 5,800 pixels take 134 MB decoded, more than Qt decodes at once.
    QTest::newRow("5800 x 5800") << QSize(5800, 5800) << QSize(max, max);
    // 9000 x 1500 and 1000 x 6000 both have a short side one sixth of the long one, so either one
    // scaled to max on its long side keeps 682 on the short side.
    QTest::newRow("wide") << QSize(9000, 1500) << QSize(max, 682);
    QTest::newRow("tall") << QSize(1000, 6000) << QSize(682, max);
    // A picture no wider than max is stored at its own size.
    QTest::newRow("at the limit") << QSize(max, 1200) << QSize(max, 1200);
}

void tst_PictureView::largePictureIsScaledWhileRead()
{
    QFETCH(QSize, size);
    QFETCH(QSize, stored);
    const QString path = writeImage(QStringLiteral("photo.jpg"), "JPEG", size);
    QVERIFY(!path.isEmpty());
    auto table = fx->facility();
    table->open();
    Field *logo = table->fieldByName(QStringLiteral("FacilityLogo"));
    dialogs->answers.push_back(path);
    LoadImageWindow window(logo, startFolder);
    QTest::mouseClick(window.button, Qt::LeftButton);
    // An empty message list shows the large read raised no error through guarded.
    QCOMPARE(fx->messages->shown, QStringList());
    QCOMPARE(window.view->image().size(), stored);
    // Blue on the left half, red on the right, after scaling too.
    const QColor left = window.view->image().pixelColor(stored.width() / 4, stored.height() / 2);
    QVERIFY(left.blue() > 180 && left.red() < 60);
    QCOMPARE(table->recordCount(), 1);
    QBuffer bytes;
    bytes.setData(logo->asBytes());
    // QImageReader::size reads only the header, confirming that the stored bytes hold the scaled
    // picture.
    QCOMPARE(QImageReader(&bytes, "jpeg").size(), stored);
}

void tst_PictureView::incompletePictureIsRefused_data()
{
    QTest::addColumn<int>("keptPercent");
    QTest::addColumn<bool>("thumbnail");
    QTest::newRow("three fifths") << 60 << false;
    QTest::newRow("all but the end marker") << 99 << false;
    // The third row inserts a small complete JPEG inside an APP1 segment, so a decoder that
    // stopped at the first end marker would wrongly take the cut file as whole.
    QTest::newRow("an embedded thumbnail's end marker does not count") << 60 << true;
}

// A picture cut short (an interrupted copy) is refused with a message and stores nothing,
// rather than stored with its missing part grey.
void tst_PictureView::incompletePictureIsRefused()
{
    QFETCH(int, keptPercent);
    QFETCH(bool, thumbnail);
    const QString whole = writeImage(QStringLiteral("whole.jpg"), "JPEG", QSize(320, 240));
    QFile file(whole);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    if (thumbnail) {
        // An APP1 segment after the start marker that holds a complete small JPEG.
        const QByteArray small = QByteArray::fromHex("FFD8FFD9");
        QByteArray app1 = QByteArray::fromHex("FFE1");
        // The segment length counts its own two bytes, the six bytes of the "Exif" header and the
        // four embedded bytes: 2 + 6 + 4 = 12.
        const int length = 2 + 6 + int(small.size());
        app1 += char(length >> 8);
        app1 += char(length & 0xFF);
        app1 += QByteArray("Exif\0\0", 6) + small;
        // Offset 2 puts the segment straight after the start marker.
        bytes.insert(2, app1);
    }
    // 60 keeps three fifths of the bytes; 99 keeps all but the last two, which the row name calls
    // the end marker.
    const qsizetype kept = keptPercent == 99 ? bytes.size() - 2 : bytes.size() * keptPercent / 100;
    const QString path = fx->dir.filePath(QStringLiteral("cut.jpg"));
    QFile cut(path);
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(kept));
    cut.close();

    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityLogo) VALUES (x'0102')"));
    auto table = fx->facility();
    table->open();
    Field *logo = table->fieldByName(QStringLiteral("FacilityLogo"));
    dialogs->answers.push_back(path);
    QDir::setCurrent(QDir::tempPath());
    LoadImageWindow window(logo, fx->dir.path());
    // The view holds a picture first, so the later isEmpty check shows the refusal cleared it.
    window.view->setImage(QImage(30, 30, QImage::Format_RGB32));
    QTest::mouseClick(window.button, Qt::LeftButton);
    QCOMPARE(fx->messages->shown.size(), 1);
    QVERIFY2(fx->messages->shown.first().contains(QStringLiteral("cut.jpg")),
             qPrintable(fx->messages->shown.first()));
    QVERIFY(window.view->isEmpty());
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(logo->asBytes(), QByteArray("\x01\x02"));
    // The working folder is restored to the app path even though the load was refused.
    QCOMPARE(QDir::currentPath(), QDir(fx->dir.path()).canonicalPath());

    // The whole file, and the same with bytes after its end, load.
    QFile tail(path);
    QVERIFY(tail.open(QIODevice::WriteOnly));
    // Bytes after the end are tolerated: the whole picture loads and is stored.
    tail.write(bytes + QByteArray("trailing data"));
    tail.close();
    dialogs->answers.push_back(path);
    QTest::mouseClick(window.button, Qt::LeftButton);
    // Still one message: the good load adds none.
    QCOMPARE(fx->messages->shown.size(), 1);
    QCOMPARE(window.view->image().size(), QSize(320, 240));
    QVERIFY(logo->asBytes().startsWith("\xFF\xD8"));
}

QTEST_MAIN(tst_PictureView)
#include "tst_pictureview.moc"
