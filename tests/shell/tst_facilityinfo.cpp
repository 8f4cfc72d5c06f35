/*
 * Qt Test suite for the facility information screen: each test opens TfrmFacilityInfo through the
 * FacilityScreenTest helpers over a fixture database, drives it with key and mouse clicks, then
 * checks the Facility table row, the picture view and the messages recorded by the scripted
 * services. Answers for file dialogs (m_dialogs->answers) and for confirmations
 * (m_fixture.messages->answers) are queued before the click that asks for them. Every text shown
 * to the user is captured in m_fixture.messages->shown rather than displayed. Each _data slot
 * supplies the rows for the slot of the same name, and init and cleanup wrap every test so it
 * starts from a fresh fixture.
 */
#include "FacilityScreenTest.h"

#include <data/SOPData.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/services/ScriptedFileDialogs.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/DbNumericEdit.h>
#include <kit/widgets/FontList.h>
#include <kit/widgets/PictureView.h>
#include <kit/services/ScreenRegistry.h>
#include <shell/FacilityInfo.h>
#include <shell/SOPMainMenu.h>
#include <shell/ShellScreens.h>
#include <shell/SmoothMenu.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A pixel of the dark green fixture logo, give or take what the JPEG encoding moves.
bool isDarkGreen(const QColor &c)
{
    // Qt::darkGreen is (0, 128, 0); the margins absorb JPEG drift, so (10, 140, 5) passes while a
    // white or grey background pixel fails on red and blue.
    return c.red() < 24 && c.blue() < 24 && qAbs(c.green() - 128) < 24;
}

} // namespace

class tst_FacilityInfo : public FacilityScreenTest
{
    Q_OBJECT

private slots:
    // QTest runs init before and cleanup after every test slot, and once per data row for
    // data-driven slots.
    void init();
    void cleanup();

    void windowAndControls();
    void places_data();
    void places();
    void emptyTableOpening();
    void openingShowsTheStoredRecord();
    void openingWithoutALogoShowsNone();
    void failedFacilityPostIsReportedAndCancelled();
    void fontSizeEntry_data();
    void fontSizeEntry();
    void cancelDiscardsTypedChanges();
    void loadImageThenCancel();
    void loadImageDialogCancelled();
    void loadImageNoPicture();
    void clearImage_data();
    void clearImage();
    void designerRoadThroughTheRealScreen_data();
    void designerRoadThroughTheRealScreen();
    void withoutDatabaseTheWindowAlwaysCloses_data();
    void withoutDatabaseTheWindowAlwaysCloses();
    void helpPageSaysWhatLoadImageStores();
};

void tst_FacilityInfo::init()
{
    setUpScreenTest();
}

void tst_FacilityInfo::cleanup()
{
    tearDownScreenTest();
}

void tst_FacilityInfo::windowAndControls()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Facility Information"));
    QCOMPARE(screen->helpContext(), 70);
    QCOMPARE(screen->btnClose->text(), QStringLiteral("Cancel && Close"));
    QCOMPARE(screen->btnSave->text(), QStringLiteral("Save && Close"));
    QCOMPARE(screen->fldFontSize->minimum(), 6);
    QCOMPARE(screen->fldFontSize->maximum(), 30);

    // The tab order runs down the address block, then font, size and the four buttons.
    const QList<QWidget *> order = {
        screen->fldName,     screen->fldAddress, screen->fldAddress2, screen->fldCity,
        screen->fldState,    screen->fldZip,     screen->fldPhone,    screen->fldFax,
        screen->fldCounty,   screen->fldWebSite, screen->fldTypeofFacility,
        screen->fldFontType, screen->fldFontSize, screen->btnClose,   screen->btnSave,
        screen->btnClearImage, screen->btnLoadImage};
    // Each pair is checked by following the focus chain from the earlier widget and skipping
    // everything without TabFocus, such as labels; the first focusable widget reached must be the
    // next entry.
    for (int i = 1; i < order.size(); ++i) {
        QWidget *next = order.at(i - 1)->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, order.at(i));
    }

    // Labels and controls do not overlap.
    const QRect name = screen->fldName->geometry();
    // The logo view stands beside the name field, so their rectangles must not meet.
    QVERIFY(!name.intersects(screen->imgLoaded->geometry()));
    QVERIFY(screen->fldWebSite->geometry().top() > screen->fldPhone->geometry().bottom());
    QVERIFY(screen->btnSave->geometry().left() > screen->btnClose->geometry().right());
}

void tst_FacilityInfo::places_data()
{
    // Each row gives a widget name with x, y and width, plus height where a fourth number is given
    // (the two 106 by 25 buttons, the 102 by 87 logo view); comparePlace checks the opened screen
    // against the current row.
    ShellFixture::addPlaceColumns();
    ShellFixture::addPlace("fldName", 35, 28, 406);
    ShellFixture::addPlace("fldAddress", 35, 72, 406);
    ShellFixture::addPlace("fldAddress2", 35, 119, 406);
    ShellFixture::addPlace("fldCity", 35, 172, 131);
    ShellFixture::addPlace("fldState", 182, 172, 36);
    ShellFixture::addPlace("fldZip", 243, 172, 101);
    ShellFixture::addPlace("fldPhone", 35, 221, 101);
    ShellFixture::addPlace("fldFax", 167, 221, 111);
    ShellFixture::addPlace("fldCounty", 293, 221, 136);
    ShellFixture::addPlace("fldWebSite", 86, 261, 407);
    ShellFixture::addPlace("fldTypeofFacility", 125, 301, 368);
    ShellFixture::addPlace("imgLoaded", 473, 49, 102, 87);
    ShellFixture::addPlace("fldFontType", 130, 340, 186);
    ShellFixture::addPlace("fldFontSize", 394, 338, 48);
    ShellFixture::addPlace("btnClose", 50, 390, 106, 25);
    ShellFixture::addPlace("btnSave", 420, 390, 106, 25);
    ShellFixture::addPlace("btnClearImage", 473, 145, 102);
    ShellFixture::addPlace("btnLoadImage", 473, 19, 102);
}

void tst_FacilityInfo::places()
{
    auto screen = openScreen();
    QVERIFY(screen);
    // The window's fixed size is checked before the per-widget places, which are relative to it.
    QCOMPARE(screen->size(), QSize(597, 445));
    ShellFixture::comparePlace(*screen);
}

void tst_FacilityInfo::emptyTableOpening()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QVERIFY(screen->imgLoaded->isEmpty());
    QVERIFY(screen->fldName->text().isEmpty());
    QVERIFY(screen->fldFontSize->text().isEmpty());
    // On an empty table the font list falls back to the Arial entry.
    QCOMPARE(screen->fldFontType->selectedName(), arialEntry());
    // Guards the comparison above from passing with nothing selected on either side.
    QVERIFY(!arialEntry().isEmpty());
    close(*screen, screen->btnClose);
    // Cancel on an empty table must not leave a new record behind.
    QCOMPARE(Data->tblFacility->recordCount(), 0);
}

void tst_FacilityInfo::openingShowsTheStoredRecord()
{
    const QString font = otherFont();
    // The font is stored uppercased so that the selection check below proves a case-insensitive
    // match.
    seedFacility(font.toUpper(), 10);
    // The logo is written as a hex blob literal straight into the table, bypassing the screen's
    // own load path.
    m_fixture.exec(
        {QStringLiteral("UPDATE Facility SET FacilityLogo = X'%1'")
             .arg(QString::fromLatin1(ShellFixture::jpegBytes(40, 30, Qt::darkGreen).toHex()))});

    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->fldName->text(), QStringLiteral("Corner Cafe"));
    QCOMPARE(screen->fldFontSize->text(), QStringLiteral("10"));
    // The stored name is matched with letter case ignored.
    QCOMPARE(screen->fldFontType->selectedName(), font);

    // The stored logo is in the view, and the view shows it, fitted to its size.
    kit::PictureView *view = screen->imgLoaded;
    QVERIFY(!view->isEmpty());
    // The view keeps the picture at its stored 40 by 30; (20, 15) is its centre pixel.
    QCOMPARE(view->image().size(), QSize(40, 30));
    QVERIFY(isDarkGreen(view->image().pixelColor(20, 15)));
    const QRect shown = view->pictureRect();
    // Fitted by width: scaling 40 by 30 to the 102-pixel view gives about 76 pixels of height,
    // which fits inside 87, so width is the limiting side.
    QCOMPARE(shown.width(), view->width());
    const QImage drawn = view->grab().toImage();
    QVERIFY(isDarkGreen(drawn.pixelColor(shown.center())));
    // A pixel near the top of the middle column must be background, so the drawn picture does not
    // fill the view's full height.
    QVERIFY(!isDarkGreen(drawn.pixelColor(view->width() / 2, 1)));
}

// A record without a logo shows none, whatever the view showed before.
void tst_FacilityInfo::openingWithoutALogoShowsNone()
{
    seedFacility(arialEntry(), 10);
    auto screen = openScreen();
    QVERIFY(screen);
    // A picture is put in by hand; calling FormShow again must clear it because the record has no
    // logo.
    screen->imgLoaded->setImage(QImage(QSize(8, 8), QImage::Format_RGB32));
    screen->FormShow();
    QVERIFY(screen->imgLoaded->isEmpty());
}

void tst_FacilityInfo::failedFacilityPostIsReportedAndCancelled()
{
    seedFacility(arialEntry(), 12);
    // The trigger aborts every UPDATE on Facility, so the save's post of the edited record fails.
    m_fixture.exec({QStringLiteral("CREATE TRIGGER NoFacility BEFORE UPDATE ON Facility "
                                   "BEGIN SELECT RAISE(ABORT, 'locked'); END")});
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldPhone->setFocus();
    QTest::keyClicks(screen->fldPhone, QStringLiteral("9"));
    close(*screen, screen->btnSave);
    QCOMPARE(m_fixture.messages->shown,
             QStringList{QStringLiteral("An Error Has Occured Saving Facility Information.")});
    // After the failed post the edit is cancelled: the table is back in Browse and the seeded
    // phone value remains.
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("Phone")).toString(),
             QStringLiteral("555-0100"));
}

void tst_FacilityInfo::fontSizeEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    // Typed text against the 6 to 30 range: values outside it are clamped to the nearest bound,
    // and an emptied field stores null.
    QTest::newRow("below the minimum") << QStringLiteral("4") << QVariant(6.0);
    QTest::newRow("above the maximum") << QStringLiteral("45") << QVariant(30.0);
    QTest::newRow("in range") << QStringLiteral("14") << QVariant(14.0);
    QTest::newRow("emptied") << QString() << QVariant();
    // The '.' is refused as a key, so only 1 and 5 arrive and the field holds 15.
    QTest::newRow("decimal separator refused") << QStringLiteral("1.5") << QVariant(15.0);
}

void tst_FacilityInfo::fontSizeEntry()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldFontSize->setFocus();
    screen->fldFontSize->selectAll();
    // Deleting the selection empties the field so the typed text replaces the seeded 12 instead of
    // being appended.
    QTest::keyClick(screen->fldFontSize, Qt::Key_Delete);
    QTest::keyClicks(screen->fldFontSize, typed);
    // Moving focus away is what writes the edit's value into the FontSize field.
    screen->fldName->setFocus();
    const QVariant value = fieldValue(Data->tblFacility, QStringLiteral("FontSize"));
    // Nullness is compared first because a null QVariant converts to 0.0 and would otherwise look
    // like a stored zero.
    QCOMPARE(value.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(value.toDouble(), stored.toDouble());
}

void tst_FacilityInfo::cancelDiscardsTypedChanges()
{
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldName->setFocus();
    QTest::keyClicks(screen->fldName, QStringLiteral(" and Grill"));
    close(*screen, screen->btnClose);
    // Cancel & Close rejects the dialog and leaves the stored name untouched.
    QCOMPARE(screen->result(), int(QDialog::Rejected));
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("FacilityName")).toString(),
             QStringLiteral("Corner Cafe"));
}

void tst_FacilityInfo::loadImageThenCancel()
{
    // The file holds JPEG data under a name without a JPEG extension; the test expects the load to
    // succeed all the same.
    const QString file = m_fixture.writeJpeg(QStringLiteral("logo.jpeg.txt"), 64, 48, Qt::red);
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldName->setFocus();
    QTest::keyClicks(screen->fldName, QStringLiteral("Corner Cafe"));
    // The scripted open-file dialog returns the next queued answer.
    m_dialogs->answers.push_back(file);
    // The current folder is moved away so that the check below shows Load Image leaves it at the
    // application folder.
    QDir::setCurrent(m_fixture.path());
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);

    // The filter is passed in the screen's "label|patterns" form.
    QCOMPARE(m_dialogs->filters, QStringList{QStringLiteral("JPG Files|*.JPG; *.JPEG")});
    QCOMPARE(QDir::currentPath() + QDir::separator(), m_fixture.appPath());
    QVERIFY(!screen->imgLoaded->isEmpty());
    close(*screen, screen->btnClose);

    // What Load Image posted, the name typed before it included, stays.
    QCOMPARE(Data->tblFacility->recordCount(), 1);
    QCOMPARE(fieldValue(Data->tblFacility, QStringLiteral("FacilityName")).toString(),
             QStringLiteral("Corner Cafe"));
    QImage stored;
    // The stored blob must decode as JPEG at the file's original 64 by 48.
    QVERIFY(stored.loadFromData(
        Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->asBytes(), "JPEG"));
    QCOMPARE(stored.size(), QSize(64, 48));
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_FacilityInfo::loadImageDialogCancelled()
{
    seedFacility(arialEntry(), 12);
    auto screen = openScreen();
    QVERIFY(screen);
    QDir::setCurrent(m_fixture.path());
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QCOMPARE(QDir::currentPath() + QDir::separator(), m_fixture.appPath());
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QVERIFY(Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->isNull());
    QVERIFY(screen->isVisible());
}

void tst_FacilityInfo::loadImageNoPicture()
{
    seedFacility(arialEntry(), 12);
    // A file with a .jpg name but plain text inside is expected to be refused quietly: no message
    // and no logo.
    const QString file = QDir(m_fixture.path()).filePath(QStringLiteral("notes.jpg"));
    QFile text(file);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    auto screen = openScreen();
    QVERIFY(screen);
    m_dialogs->answers.push_back(file);
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QVERIFY(m_fixture.messages->shown.isEmpty());
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QVERIFY(Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->isNull());

    // A name that names no file is reported by the default error handler.
    m_dialogs->answers.push_back(QDir(m_fixture.path()).filePath(QStringLiteral("gone.jpg")));
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QVERIFY(screen->isVisible());
}

void tst_FacilityInfo::clearImage_data()
{
    // Each row sets the answer to the "Clear Image?" confirmation, the way the window is left and
    // whether a logo must remain stored.
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<bool>("logoKept");
    // Cancel discards the clearing, so the logo posted by Load Image remains; Save and the close
    // box both store the cleared field; answering No keeps the logo whichever way the window is
    // left.
    QTest::newRow("cleared, then Cancel && Close") << true << QStringLiteral("cancel") << true;
    QTest::newRow("cleared, then Save && Close") << true << QStringLiteral("save") << false;
    QTest::newRow("cleared, then the close box") << true << QStringLiteral("box") << false;
    QTest::newRow("answered No") << false << QStringLiteral("box") << true;
}

void tst_FacilityInfo::clearImage()
{
    QFETCH(bool, answerYes);
    QFETCH(QString, closeBy);
    QFETCH(bool, logoKept);
    seedFacility(arialEntry(), 12);
    const QString file = m_fixture.writeJpeg(QStringLiteral("logo.jpg"), 32, 32, Qt::blue);
    auto screen = openScreen();
    QVERIFY(screen);
    // Loading a picture first posts a logo, so there is something to clear.
    m_dialogs->answers.push_back(file);
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QVERIFY(!Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->isNull());

    // The queued answer is consumed by the confirmation that Clear Image asks.
    m_fixture.messages->answers.push_back(answerYes);
    QTest::mouseClick(screen->btnClearImage, Qt::LeftButton);
    QCOMPARE(m_fixture.messages->confirmed, QStringList{QStringLiteral("Clear Image?")});
    // The view empties only when the confirmation was answered Yes.
    QCOMPARE(screen->imgLoaded->isEmpty(), answerYes);

    if (closeBy == u"cancel")
        close(*screen, screen->btnClose);
    else if (closeBy == u"save")
        close(*screen, screen->btnSave);
    else
        screen->close();
    QVERIFY(!screen->isVisible());
    QCOMPARE(Data->tblFacility->state(), kit::DatasetState::Browse);
    QCOMPARE(!Data->tblFacility->fieldByName(QStringLiteral("FacilityLogo"))->isNull(), logoKept);
}

void tst_FacilityInfo::designerRoadThroughTheRealScreen_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("message");
    // Each row pairs the name typed in the facility screen with the one message the main menu is
    // then expected to show.
    QTest::newRow("named and saved") << QStringLiteral("Corner Cafe")
                                     << QStringLiteral("This screen is not available in this "
                                                       "version of Velmora.");
    QTest::newRow("left without a name")
        << QString()
        << QStringLiteral("Facility Information is Required, Please reselect and complete the "
                          "facility information!");
}

// The main menu's "Custom SOP Designer" on an empty facility table, through the real screen;
// with every question answered the road ends at the SOP list (not built into this test).
void tst_FacilityInfo::designerRoadThroughTheRealScreen()
{
    QFETCH(QString, typedName);
    QFETCH(QString, message);
    // Registration lets the main menu open TfrmFacilityInfo by its class name through the modal
    // screen service.
    registerShellScreens();
    QStringList opened;
    bool active = false;
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    // Every modal screen the menu opens comes here instead of running its own loop; anything other
    // than the facility screen is rejected at once.
    screens->everyScreen = [&](const QString &className, QDialog &d) {
        opened << className;
        auto *screen = qobject_cast<TfrmFacilityInfo *>(&d);
        if (!screen)
            return int(QDialog::Rejected);
        screen->show();
        screen->activateWindow();
        // Typing only happens once the window is active, so keystrokes reach the name field; the
        // flag is asserted after the menu returns.
        active = QTest::qWaitForWindowActive(screen);
        if (active && !typedName.isEmpty()) {
            screen->fldName->setFocus();
            QTest::keyClicks(screen->fldName, typedName);
        }
        // Save closes the screen, and its dialog result goes back to the menu as the modal result.
        QTest::mouseClick(screen->btnSave, Qt::LeftButton);
        return screen->result();
    };
    TfrmMainMenu main;
    m_fixture.connect();
    // Item 1 is the menu's designer entry, which asks for facility information while the table is
    // empty.
    main.AdvSmoothMenu1->clickItem(1);
    QVERIFY(active);
    QCOMPARE(opened, QStringList{QStringLiteral("TfrmFacilityInfo")});
    QCOMPARE(m_fixture.messages->shown, QStringList{message});
    // Both rows leave one facility record, including the row where no name was typed.
    QCOMPARE(Data->tblFacility->recordCount(), 1);
}

void tst_FacilityInfo::withoutDatabaseTheWindowAlwaysCloses_data()
{
    QTest::addColumn<QString>("how");
    // The three ways out of the screen, each run against closed tables.
    QTest::newRow("Cancel & Close") << "cancel";
    QTest::newRow("close box") << "closeBox";
    QTest::newRow("Save & Close") << "save";
}

// Started from a folder without the database every table is closed; the screen opens over
// them, and whichever way the user leaves, the window closes.
void tst_FacilityInfo::withoutDatabaseTheWindowAlwaysCloses()
{
    QFETCH(QString, how);
    // No connect is made in this test, so the facility table must still be closed.
    QVERIFY(!Data->tblFacility->isActive());
    // Built directly rather than through openScreen, which expects an open database.
    TfrmFacilityInfo screen;
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    if (how == QLatin1String("cancel"))
        QTest::mouseClick(screen.btnClose, Qt::LeftButton);
    else if (how == QLatin1String("closeBox"))
        screen.close();
    else
        QTest::mouseClick(screen.btnSave, Qt::LeftButton);
    QVERIFY(!screen.isVisible());
    // Cancel does nothing on a closed table, as on an open one; the close box has nothing to
    // store. Only the save, which has a record to write, says that it could not.
    if (how != QLatin1String("save"))
        QCOMPARE(m_fixture.messages->shown, QStringList());
    else
        QVERIFY(m_fixture.messages->shown.size() <= 1);
}

// Load Image posts the facility record, and with it every change typed before it: the help page
// must not promise that Cancel & Close forgets those.
void tst_FacilityInfo::helpPageSaysWhatLoadImageStores()
{
    // The help page is read from the application folder given by the build macro; simplified()
    // collapses whitespace so phrases split across HTML lines still match.
    QFile page(QStringLiteral(VELMORA_APP_DIR "/Help/70.html"));
    QVERIFY(page.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(page.readAll()).simplified();
    QVERIFY(!text.contains(QStringLiteral("except a logo")));
    QVERIFY(text.contains(QStringLiteral("everything typed before it")));
}

// QTEST_MAIN supplies main and runs the slots; the .moc include provides the meta-object code for
// a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(tst_FacilityInfo)
#include "tst_facilityinfo.moc"
