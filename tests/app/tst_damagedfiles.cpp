#include "ProgramFixture.h"

#include <app/VelmoraProgram.h>
#include <authoring/DefineSteps.h>
#include <authoring/VelmoraForm.h>
#include <data/SOPData.h>
#include <kit/report/ReportDocument.h>
#include <kit/report/ReportPreview.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/PictureView.h>
#include <reference/HelpResources.h>
#include <reference/LoadTS.h>
#include <reference/TrainingSession.h>
#include <shell/ContactForm.h>
#include <shell/FacilityInfo.h>
#include <shell/SOPMainMenu.h>

#include <FixtureText.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kFacilityName = QStringLiteral("Harbor Street Cafe");

// A picture that can be read, for the rows beside the damaged one.
QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

} // namespace

// Files in the working and program folders that are not what their names promise: a narration
// that is not audio, picture fields that hold no picture, a help document that is not a PDF.
// Each gives a clear message or a blank picture, and the program goes on.
class tst_DamagedFiles : public QObject
{
    Q_OBJECT

private slots:
    void narrationThatIsNotAudio();
    void picturesThatAreNotPictures_data();
    void picturesThatAreNotPictures();
    void helpDocumentThatIsNotPdf();

private:
    // A facility that is set up: the program starts straight into its main window.
    static void setUpFacility(ProgramFixture &fx);
};

void tst_DamagedFiles::setUpFacility(ProgramFixture &fx)
{
    fx.sql({QStringLiteral("INSERT INTO Facility (FacilityName, Address, City) VALUES "
                           "('%1', '12 Harbor Street', 'Portland')")
                .arg(kFacilityName),
            QStringLiteral("UPDATE Questions SET Completed = 1, Response = 0")});
}

void tst_DamagedFiles::narrationThatIsNotAudio()
{
    // The program's own audio players, on a first run.
    ProgramFixture fx(true);
    writeFile(QDir(fx.workingFolder()).filePath(QStringLiteral("Audio/Track2.MP3")),
              QByteArray("ID3 but no audio frame follows. ").repeated(100));
    fx.on(QStringLiteral("TfrmTrainingSession"), [&fx](QDialog &d) {
        auto &intro = static_cast<TfrmTrainingSession &>(d);
        // The narration of the first screen cannot be played: the audio system says so, once.
        QCOMPARE(fx.messages->shown.size(), 1);
        QVERIFY(!fx.messages->shown.first().trimmed().isEmpty());
        QVERIFY(intro.isVisible());
        // The second screen plays as ever.
        ProgramFixture::click(intro.btnNext);
        QCOMPARE(fx.messages->shown.size(), 1);
        QCOMPARE(intro.screenIndex(), 1);
        QVERIFY(!intro.imgLoaded->isEmpty());
        // Back to the first: said again, as the user asked for it again.
        ProgramFixture::click(intro.btnPrior);
        QCOMPARE(fx.messages->shown.size(), 2);
        ProgramFixture::click(intro.btnClose);
        QVERIFY(!intro.isVisible());
    });
    fx.start();
    QCOMPARE(fx.screens->shown.first(), QStringLiteral("TfrmTrainingSession"));
    QVERIFY(fx.program()->mainWindow()->isVisible());
}

void tst_DamagedFiles::picturesThatAreNotPictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("This is the logo, honestly.\n").repeated(20);
    QByteArray torn = jpeg(Qt::red);
    torn = torn.left(20) + QByteArray(torn.size(), '\x5a');
    QTest::newRow("JPEG header over garbage") << torn;
}

void tst_DamagedFiles::picturesThatAreNotPictures()
{
    QFETCH(QByteArray, bytes);
    ProgramFixture fx;
    setUpFacility(fx);
    const QString damaged = velmora::test::sqlBlob(bytes);
    const QString good = velmora::test::sqlBlob(jpeg(Qt::darkGreen));
    // The logo, the first item of the first step (the second item has a picture that can be
    // read), the first screen shot of the introduction, the first authority's logo.
    fx.sql({QStringLiteral("UPDATE Facility SET FacilityLogo = %1").arg(damaged),
            QStringLiteral("UPDATE SOPLists SET ItemPicture = %1 WHERE rowid = (SELECT rowid FROM "
                           "SOPLists WHERE SOPStepId = 1 ORDER BY rowid LIMIT 1)")
                .arg(damaged),
            QStringLiteral("UPDATE SOPLists SET ItemPicture = %1 WHERE rowid = (SELECT rowid FROM "
                           "SOPLists WHERE SOPStepId = 1 ORDER BY rowid LIMIT 1 OFFSET 1)")
                .arg(good),
            QStringLiteral("UPDATE Training SET ItemPicture = %1 WHERE ScreenOrder = 1")
                .arg(damaged),
            QStringLiteral("UPDATE Organization SET OrgLogo = %1 WHERE rowid = (SELECT MIN(rowid) "
                           "FROM Organization)")
                .arg(damaged)});
    fx.start();
    QCOMPARE(fx.screens->shown, QStringList());
    QCOMPARE(fx.messages->shown, QStringList());

    // The introduction: the first screen shows no picture, the second its own.
    fx.on(QStringLiteral("TfrmTrainingSession"), [](QDialog &d) {
        auto &intro = static_cast<TfrmTrainingSession &>(d);
        QVERIFY(intro.imgLoaded->isEmpty());
        ProgramFixture::click(intro.btnNext);
        QVERIFY(!intro.imgLoaded->isEmpty());
        ProgramFixture::click(intro.btnPrior);
        QVERIFY(intro.imgLoaded->isEmpty());
        ProgramFixture::click(intro.btnClose);
    });
    fx.clickMenuItem(0);

    // The authorities' contacts.
    fx.on(QStringLiteral("TfrmContactInformation"), [](QDialog &d) {
        auto &contact = static_cast<TfrmContactInformation &>(d);
        QVERIFY(contact.Image1->isEmpty());
        contact.close();
    });
    fx.clickMenuItem(2);

    // The facility's logo on its screen and on the printed SOP.
    fx.on(QStringLiteral("TfrmVelmora"), [&fx](QDialog &d) {
        auto &list = static_cast<TfrmVelmora &>(d);
        fx.on(QStringLiteral("TfrmFacilityInfo"), [](QDialog &f) {
            auto &facility = static_cast<TfrmFacilityInfo &>(f);
            QVERIFY(facility.imgLoaded->isEmpty());
            ProgramFixture::click(facility.btnClose);
        });
        ProgramFixture::click(list.btnEditFacility);
        const QString pdf = QDir(fx.workingFolder()).filePath(QStringLiteral("sop.pdf"));
        fx.on(QStringLiteral("ReportPreview"), [&fx, pdf](QDialog &p) {
            auto &preview = static_cast<kit::ReportPreview &>(p);
            QCOMPARE(preview.document().pageCount(), 1);
            fx.fileDialogs->answers.push_back(pdf);
            fx.fileDialogs->chosenFilters.push_back(QStringLiteral("PDF Files"));
            ProgramFixture::click(preview.btnSaveToFile);
            ProgramFixture::click(preview.btnClose);
        });
        ProgramFixture::clickCell(list.grdSOPList, 0, 0);
        ProgramFixture::click(list.btnPrint);
        QVERIFY(ProgramFixture::pdfText(pdf).contains(kFacilityName));
        list.close();
    });
    fx.clickMenuItem(1);

    // The maintenance screens of the authoring switch: list items and screen shots.
    QTest::mouseClick(fx.program()->mainWindow()->Label1, Qt::LeftButton);
    fx.on(QStringLiteral("TfrmDefineSOPSteps"), [](QDialog &d) {
        auto &define = static_cast<TfrmDefineSOPSteps &>(d);
        QCOMPARE(Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asInteger(), 1);
        QCOMPARE(define.grdLists->currentIndex().row(), 0);
        QVERIFY(define.imgLoaded->isEmpty());
        ProgramFixture::clickCell(define.grdLists, 1, 0);
        QVERIFY(!define.imgLoaded->isEmpty());
        ProgramFixture::clickCell(define.grdLists, 0, 0);
        QVERIFY(define.imgLoaded->isEmpty());
        define.close();
    });
    ProgramFixture::click(fx.program()->mainWindow()->Button2);
    fx.on(QStringLiteral("TfrmLoadTraining"), [](QDialog &d) {
        auto &shots = static_cast<TfrmLoadTraining &>(d);
        QVERIFY(shots.imgLoaded->isEmpty());
        ProgramFixture::clickCell(shots.wwDBGrid2, 1, 0);
        QVERIFY(!shots.imgLoaded->isEmpty());
        ProgramFixture::clickCell(shots.wwDBGrid2, 0, 0);
        QVERIFY(shots.imgLoaded->isEmpty());
        shots.close();
    });
    ProgramFixture::click(fx.program()->mainWindow()->Button1);

    QCOMPARE(fx.unplayed, QStringList());
    QCOMPARE(fx.messages->shown, QStringList());
}

void tst_DamagedFiles::helpDocumentThatIsNotPdf()
{
    ProgramFixture fx;
    setUpFacility(fx);
    // A document of the first SOP whose PDF is a damaged copy, in this program's folder.
    const QString document = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("HelpResources/Forms/Sink Log.PDF"));
    writeFile(document, QByteArray("Sink Log\nDate  Sink  Checked by\n").repeated(40));
    const auto removeDocument = qScopeGuard([&] { QFile::remove(document); });
    fx.sql({QStringLiteral("DELETE FROM HelpDocs"),
            QStringLiteral("INSERT INTO HelpDocs (DocName, DocPath, SOPID) "
                           "VALUES ('Sink Log', 'Forms\\', 1)")});
    fx.start();
    fx.on(QStringLiteral("TfrmHelpResources"), [&fx](QDialog &d) {
        auto &resources = static_cast<TfrmHelpResources &>(d);
        QCOMPARE(resources.grdHelpDocs->model()->rowCount(), 1);
        ProgramFixture::clickCell(resources.grdHelpDocs, 0, 0);
        ProgramFixture::click(resources.btnOpenDocument);
        QCOMPARE(fx.messages->shown,
                 QStringList{QStringLiteral("The document \"Forms\\Sink Log.PDF\" cannot be "
                                            "opened: the file is not a PDF document.")});
        QVERIFY(fx.shell->opened.isEmpty());
        ProgramFixture::click(resources.btnClose);
    });
    fx.clickMenuItem(3);
    QCOMPARE(fx.unplayed, QStringList());
}

QTEST_MAIN(tst_DamagedFiles)
#include "tst_damagedfiles.moc"
