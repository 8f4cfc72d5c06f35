/*
 * Tests inserting pictures through the editor window opened from a RichEdit, and pasting pictures
 * into the editor itself. Each test gets fresh scripted Messages and FileDialogs services, a
 * temporary directory for the files writePicture draws, and an editor holding "Wash the sink."
 * whose window is allowed to insert pictures. The file dialog answers with the paths queued in
 * answers and records the filters it was asked with; the message service records the texts it
 * showed. Results are read back from the document's image resources through pictures, and from the
 * editor's RTF through RtfReader in storedPicture.
 */
#include "kit/richedit/RichEdit.h"
#include "kit/richedit/RichEditWindow.h"
#include "kit/rtf/RtfReader.h"
#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedFileDialogs.h"
#include "kit/services/ScriptedMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <cmath>
#include <memory>
#include <optional>

using kit::RichEdit;
using kit::RichEditWindow;

namespace {

// The pictures of a text as the text finds them among its resources, in reading order; a
// picture whose resource is missing comes out null.
QList<QImage> pictures(const QTextDocument &document)
{
    QList<QImage> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            // An image format names its resource, and the resource is looked up by that name as a
            // URL.
            const QVariant r = document.resource(QTextDocument::ImageResource,
                                                 QUrl(f.toImageFormat().name()));
            QImage image = qvariant_cast<QImage>(r);
            // A resource held as encoded bytes rather than a QImage is decoded here, so both kinds
            // count as pictures.
            if (image.isNull() && r.userType() == QMetaType::QByteArray)
                image.loadFromData(r.toByteArray());
            // A null image is still appended, so a missing resource still shows in the count.
            out << image;
        }
    }
    return out;
}

} // namespace

// Insert > Picture... of the editor window, which an opener asks for (the help texts' window):
// a picture file goes into the text at the caret and, with the window's Save and Exit, into the
// editor's text and its RTF.
class tst_RichEditPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offeredOnlyWhenAsked();
    void insertedAtTheCaret_data();
    void insertedAtTheCaret();
    void widePictureScaledToTheText();
    void nothingInserted_data();
    void nothingInserted();
    void notIntoAReadOnlyText();
    void keptBySaveAndExit();
    void insertedFileKeepsItsBytes();
    void pastedPictureKeepsItsBytes_data();
    void pastedPictureKeepsItsBytes();

private:
    QString writePicture(const QString &name, const QSize &size, const char *format,
                         bool transparent = false) const;
    RichEditWindow *openWindow();

    // Kept in optional so init and cleanup can install and remove the services around each test;
    // cleanup resets everything in the reverse of the order init made it.
    std::optional<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::optional<kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs>> m_dialogs;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RichEdit> m_edit;
};

void tst_RichEditPictures::init()
{
    m_messages.emplace();
    m_dialogs.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_edit = std::make_unique<RichEdit>();
    m_edit->setPlainText(QStringLiteral("Wash the sink."));
    // Only with this set does the editor's window offer Insert > Picture; offeredOnlyWhenAsked
    // turns it off again.
    m_edit->setEditorWindowInsertsPictures(true);
}

void tst_RichEditPictures::cleanup()
{
    m_edit.reset();
    m_dir.reset();
    m_dialogs.reset();
    m_messages.reset();
}

QString tst_RichEditPictures::writePicture(const QString &name, const QSize &size,
                                           const char *format, bool transparent) const
{
    // Transparent pictures need an alpha format; the others use RGB32 on a white ground.
    QImage image(size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? Qt::transparent : Qt::white);
    QPainter p(&image);
    // The top-left quarter is red, 20×15 for a 40×30 picture, so the picture is not one flat
    // colour.
    p.fillRect(QRect(QPoint(0, 0), size / 2), Qt::red);
    p.end();
    const QString path = m_dir->filePath(name);
    // Returns an empty path when the image cannot be saved in the given format.
    if (!image.save(path, format))
        return QString();
    return path;
}

RichEditWindow *tst_RichEditPictures::openWindow()
{
    RichEditWindow *window = m_edit->openEditorWindow();
    // The caret goes to the end of the window's text, so an inserted picture follows "Wash the
    // sink.".
    window->editor()->moveCursor(QTextCursor::End);
    return window;
}

void tst_RichEditPictures::offeredOnlyWhenAsked()
{
    RichEditWindow *offering = openWindow();
    QAction *insert = offering->action(QStringLiteral("insertPicture"));
    QVERIFY(insert);
    QVERIFY(insert->isEnabled());
    QStringList menus;
    for (QAction *a : offering->menuBar()->actions()) {
        if (a->isVisible())
            menus << a->text();
    }
    // Insert is among the visible menus only when pictures were asked for.
    QCOMPARE(menus, (QStringList{"&File", "&Edit", "&Insert", "F&ormat", "&View", "&Tools"}));
    offering->reject();

    m_edit->setEditorWindowInsertsPictures(false);
    RichEditWindow *plain = openWindow();
    for (QAction *a : plain->menuBar()->actions())
        QVERIFY2(!a->isVisible() || a->text() != QLatin1String("&Insert"), "Insert shown");
    plain->reject();
}

void tst_RichEditPictures::insertedAtTheCaret_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("transparent");
    // Each row writes a 40×30 file; the upper-case name checks that the case of the extension does
    // not matter, and the PNG that transparency does not stop insertion.
    QTest::newRow("photograph") << "sink.jpg" << QByteArray("JPEG") << false;
    QTest::newRow("upper-case name") << "SINK.JPEG" << QByteArray("JPEG") << false;
    QTest::newRow("drawing with transparent parts") << "sign.png" << QByteArray("PNG") << true;
    QTest::newRow("bitmap") << "sink.bmp" << QByteArray("BMP") << false;
}

void tst_RichEditPictures::insertedAtTheCaret()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(bool, transparent);
    const QString path = writePicture(file, QSize(40, 30), format.constData(), transparent);
    QVERIFY(!path.isEmpty());
    (*m_dialogs)->answers.push_back(path);
    RichEditWindow *window = openWindow();
    QVERIFY(window->insertPicture());
    // The file dialog was asked once, with the window's picture filter alone.
    QCOMPARE((*m_dialogs)->filters,
             QStringList{QString::fromLatin1(RichEditWindow::PictureFilter)});
    const QList<QImage> shown = pictures(*window->editor()->document());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.front().size(), QSize(40, 30));
    // The picture stands in the text as the object replacement character U+FFFC after the last
    // word.
    QCOMPARE(window->editor()->toPlainText(), QStringLiteral("Wash the sink.") + QChar(0xfffc));
    QVERIFY(window->isDocumentModified());
    QVERIFY((*m_messages)->shown.isEmpty());
    window->reject();
    // Rejecting the window leaves the editor's own text without the picture.
    QVERIFY(pictures(*m_edit->document()).isEmpty());
}

void tst_RichEditPictures::widePictureScaledToTheText()
{
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("wide.jpg"), QSize(2000, 1000),
                                                 "JPEG"));
    RichEditWindow *window = openWindow();
    QVERIFY(window->insertPicture());
    const QList<QImage> shown = pictures(*window->editor()->document());
    QCOMPARE(shown.size(), 1);
    // The 2000×1000 picture is scaled to MaxPictureWidth wide, keeping its 2:1 ratio, so its
    // height is half that width.
    QCOMPARE(shown.front().size(), QSize(RichEditWindow::MaxPictureWidth,
                                         RichEditWindow::MaxPictureWidth / 2));
    window->reject();
}

void tst_RichEditPictures::nothingInserted_data()
{
    QTest::addColumn<QString>("answer");   // "" cancels; "text" a file that is no picture
    QTest::addColumn<bool>("reported");
    // An empty answer is a cancelled dialog and shows no message; a file of plain bytes named .jpg
    // and a path never written are both reported.
    QTest::newRow("cancelled") << QString() << false;
    QTest::newRow("not a picture") << QStringLiteral("text") << true;
    QTest::newRow("missing file") << QStringLiteral("missing") << true;
}

void tst_RichEditPictures::nothingInserted()
{
    QFETCH(QString, answer);
    QFETCH(bool, reported);
    QString path;
    if (answer == QLatin1String("text")) {
        path = m_dir->filePath(QStringLiteral("notes.jpg"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    } else if (answer == QLatin1String("missing")) {
        path = m_dir->filePath(QStringLiteral("gone.jpg"));
    }
    (*m_dialogs)->answers.push_back(path);
    RichEditWindow *window = openWindow();
    QVERIFY(!window->insertPicture());
    QCOMPARE(window->editor()->toPlainText(), QStringLiteral("Wash the sink."));
    // A failed insertion leaves the text and its modified state as they were.
    QVERIFY(!window->isDocumentModified());
    if (reported) {
        // The message names the path with native separators.
        QCOMPARE((*m_messages)->shown,
                 QStringList{QStringLiteral("The file \"%1\" is not a picture that can be read. "
                                            "Nothing was inserted.")
                                 .arg(QDir::toNativeSeparators(path))});
    } else {
        QVERIFY((*m_messages)->shown.isEmpty());
    }
    window->reject();
}

void tst_RichEditPictures::notIntoAReadOnlyText()
{
    m_edit->setReadOnly(true);
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("sink.jpg"), QSize(40, 30),
                                                 "JPEG"));
    RichEditWindow *window = openWindow();
    // With the editor read-only, the action is disabled and a direct call returns false before any
    // file dialog is shown, so no filter is recorded.
    QVERIFY(!window->action(QStringLiteral("insertPicture"))->isEnabled());
    QVERIFY(!window->insertPicture());
    QVERIFY((*m_dialogs)->filters.isEmpty());
    QVERIFY(pictures(*window->editor()->document()).isEmpty());
    window->reject();
}

// The picture comes back with the text into the editor, shows there and is written with the
// text's RTF.
void tst_RichEditPictures::keptBySaveAndExit()
{
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("sink.jpg"), QSize(40, 30),
                                                 "JPEG"));
    RichEditWindow *window = openWindow();
    QVERIFY(window->insertPicture());
    // Accepting is Save and Exit: the window's text, picture included, goes back to the editor.
    window->accept();
    const QList<QImage> shown = pictures(*m_edit->document());
    QCOMPARE(shown.size(), 1);
    QVERIFY(!shown.front().isNull());
    QCOMPARE(shown.front().size(), QSize(40, 30));
    const QByteArray rtf = m_edit->rtf();
    // The RTF holds the picture as a pict group marked as JPEG, and reading that RTF into a new
    // editor gives back one 40×30 picture.
    QVERIFY(rtf.contains("\\pict"));
    QVERIFY(rtf.contains("\\jpegblip"));

    RichEdit reread;
    QVERIFY(reread.setRtf(rtf));
    QCOMPARE(pictures(*reread.document()).size(), 1);
    QCOMPARE(pictures(*reread.document()).front().size(), QSize(40, 30));
}

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The one picture of an editor's text as its RTF stores it.
std::optional<kit::RtfPicture> storedPicture(const RichEdit &edit)
{
    std::optional<kit::RtfPicture> found;
    // RtfReader parses the editor's RTF; if several runs held pictures, the last one found would
    // be the one returned.
    kit::RtfReader::read(edit.rtf()).document.forEachParagraph([&](const kit::RtfParagraph &p) {
        for (const kit::RtfRun &run : p.runs) {
            if (run.picture)
                found = run.picture;
        }
    });
    return found;
}

} // namespace

void tst_RichEditPictures::insertedFileKeepsItsBytes()
{
    // A JPEG file put in as it is stays that JPEG, not pixels encoded again.
    const QString path = writePicture(QStringLiteral("sink.jpg"), QSize(40, 30), "JPEG");
    (*m_dialogs)->answers.push_back(path);
    RichEditWindow *window = openWindow();
    QVERIFY(window->insertPicture());
    window->accept();
    const std::optional<kit::RtfPicture> stored = storedPicture(*m_edit);
    QVERIFY(stored);
    QCOMPARE(stored->format, kit::RtfPicture::Format::Jpeg);
    // The stored data must equal the file byte for byte.
    QCOMPARE(stored->data, fileBytes(path));
}

void tst_RichEditPictures::pastedPictureKeepsItsBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("asDataLink");   // the HTML holds the picture itself
    QTest::addColumn<bool>("kept");         // stored as the file's own bytes
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<int>("shownWidth");    // pixels at 96 per inch
    const int page = RichEditWindow::MaxPictureWidth;
    // A 1600-pixel-wide photograph is shown at MaxPictureWidth but stored whole, as its own bytes.
    QTest::newRow("photograph") << "photo.jpg" << QSize(1600, 1200) << false << true
                                << QSize(1600, 1200) << page;
    QTest::newRow("small drawing") << "sign.png" << QSize(100, 50) << false << true
                                   << QSize(100, 50) << 100;
    // The same PNG, given this time as a data URL inside the HTML instead of a link to the file.
    QTest::newRow("drawing in the HTML") << "sign.png" << QSize(100, 50) << true << true
                                         << QSize(100, 50) << 100;
    // A BMP is not kept as its own bytes; only the size of the stored picture is checked.
    QTest::newRow("bitmap") << "sink.bmp" << QSize(100, 50) << false << false << QSize(100, 50)
                            << 100;
    // A 5000×100 banner is stored 4096 wide, the height scaled as 100 × 4096 / 5000 = 81.92 and
    // kept as 81.
    QTest::newRow("longer than a stored picture may be")
        << "banner.png" << QSize(5000, 100) << false << false << QSize(4096, 81) << page;
}

void tst_RichEditPictures::pastedPictureKeepsItsBytes()
{
    // HTML pasted from LibreOffice or a browser names its pictures; the text is stored with
    // the pictures' own bytes, not with their pixels (a 1.8 MB photograph took 17 MB as PNG).
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(bool, asDataLink);
    QFETCH(bool, kept);
    QFETCH(QSize, storedSize);
    QFETCH(int, shownWidth);
    // The format to write comes from the extension in upper case: photo.jpg gives JPG, sign.png
    // gives PNG.
    const QByteArray format = file.section(u'.', -1).toUpper().toLatin1();
    const QString path = writePicture(file, size, format.constData());
    QVERIFY(!path.isEmpty());
    const QByteArray bytes = fileBytes(path);
    // A data link carries the file's bytes in base64; otherwise the HTML names the file by its
    // file URL.
    const QString source = asDataLink ? QStringLiteral("data:image/png;base64,")
                                            + QString::fromLatin1(bytes.toBase64())
                                      : QUrl::fromLocalFile(path).toString();
    // The clipboard takes ownership of the mime data once it is set.
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<p>Soap <img src=\"%1\"> here</p>").arg(source));
    QApplication::clipboard()->setMimeData(mime);
    m_edit->moveCursor(QTextCursor::End);
    m_edit->paste();
    // The pasted paragraph joins the end of the existing one, with the picture as U+FFFC between
    // "Soap" and "here".
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash the sink.Soap \ufffc here"));
    const std::optional<kit::RtfPicture> stored = storedPicture(*m_edit);
    QVERIFY(stored);
    if (kept)
        QCOMPARE(stored->data, bytes);
    // Decoding the stored data gives the stored size, whether the data is the file's own or newly
    // encoded.
    QCOMPARE(QImage::fromData(stored->data).size(), storedSize);
    // RTF sizes are in twips, 15 to a pixel at 96 per inch; for the photograph the height is
    // shownWidth × 15 × 1200 / 1600, rounded to the nearest twip.
    QCOMPARE(stored->widthTwips, shownWidth * 15);
    QCOMPARE(stored->heightTwips, int(std::lround(shownWidth * 15.0 * storedSize.height()
                                                  / storedSize.width())));
    // One Undo takes the paste back, its picture's size with it.
    m_edit->undo();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash the sink."));
}

QTEST_MAIN(tst_RichEditPictures)
#include "tst_richeditpictures.moc"
