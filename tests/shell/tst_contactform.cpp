/*
 * Qt Test suite for the contact information screen, which shows one authority record of the
 * Organization table at a time. Each test starts from a fresh fixture with two seeded authorities.
 * The first is complete, with a red 20×10 JPEG logo; the second has blanks and nulls. Scripted
 * file dialogs answer picture requests, and a scripted shell records opened addresses instead of
 * opening them. Tests connect the data module, sometimes set AuthoringMode, open the screen and
 * drive it with clicks, keys, wheel events and list picks. They then check both the widgets and
 * the rows stored in the database.
 */
#include "ShellFixture.h"

#include <data/SOPData.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/services/ScriptedFileDialogs.h>
#include <kit/services/ScriptedShell.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/LinkLabel.h>
#include <kit/widgets/LookupCombo.h>
#include <kit/widgets/PictureView.h>
#include <shell/SmoothMenu.h>
#include <kit/services/ScreenRegistry.h>
#include <shell/ContactForm.h>
#include <shell/SOPMainMenu.h>
#include <shell/ShellScreens.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <optional>

namespace {

// What a user's pick in the drop-down list does: the list hides, then reports the picked row
// (none for -1), and the close-up follows once events are processed.
void pick(kit::LookupCombo &list, int row)
{
    // Opening and then hiding the popup mimics the list's close-up. With -1 no row is set and no
    // activation is sent, so only the close-up reaches the screen.
    list.showPopup();
    list.hidePopup();
    if (row >= 0) {
        list.setCurrentIndex(row);
        emit list.activated(row);
    }
    // Handlers queued by the close-up run here, so callers can check the screen as soon as pick()
    // returns.
    QCoreApplication::processEvents();
}

kit::Field *org(const QString &name)
{
    // Reads the current Organization record through the global data module. It works only between
    // setUp() and tearDown().
    return Data->tblOrganization->fieldByName(name);
}

} // namespace

class tst_ContactForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void places_data();
    void places();
    void bannerAndLink();
    void plainMode();
    void authoringModeForOneOpening();
    void failedPostOnCloseStillCloses();
    void authorityListUnderItsTitle();
    void pickAnotherAuthority();
    void closeUpWithoutPickRefreshes();
    void everyChangeOfAuthorityRefreshesLinkAndLogo_data();
    void everyChangeOfAuthorityRefreshesLinkAndLogo();
    void blankWebAddress();
    void linkOpensOnlyWebAndMail_data();
    void linkOpensOnlyWebAndMail();
    void loadImageStoresTheViewsEncoding();
    void loadImageDialogCancelled();
    void keepsThePickBetweenOpenings();
    void emptyTable();
    void hiddenSwitchThenMenuItem();

private:
    // The screen, shown and active; null when it never became active.
    std::unique_ptr<TfrmContactInformation> openScreen();

    ShellFixture m_fixture;
    // Each guard installs its scripted service for one test. The raw pointers below point into the
    // guards and are nulled in cleanup().
    std::optional<kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs>> m_dialogsGuard;
    std::optional<kit::ScopedService<kit::Shell, kit::ScriptedShell>> m_shellGuard;
    kit::ScriptedFileDialogs *m_dialogs = nullptr;
    kit::ScriptedShell *m_shell = nullptr;
};

void tst_ContactForm::init()
{
    m_fixture.setUp();
    m_dialogs = m_dialogsGuard.emplace().get();
    m_shell = m_shellGuard.emplace().get();
    // Row order matters: tests take index 0 as the health department and index 1 as the
    // agriculture department. The logo is inserted as a hex blob literal of a 20×10 JPEG. The
    // second authority has a NULL fax and logo and a web site of three blanks.
    m_fixture.exec(
        {QStringLiteral("INSERT INTO Organization (FacilityName, Address, Address2, City, State, "
                        "ZipCode, Phone, County, FaxNumber, WebSite, OrgLogo) VALUES "
                        "('County Health Department', '12 Main St', 'Suite 4', 'Brennick', 'BR',"
                        " '10001', '555-0101', 'Lake', '555-0102', 'https://health.example.gov',"
                        " X'%1'),"
                        "('Department of Agriculture', '1 Capitol Way', NULL, 'Capital', 'BR',"
                        " '10002', '555-0201', 'Hill', NULL, '   ', NULL)")
             .arg(QString::fromLatin1(ShellFixture::jpegBytes(20, 10, Qt::red).toHex()))});
}

void tst_ContactForm::cleanup()
{
    // Releases the guards in reverse order of init(), then removes the fixture.
    m_shellGuard.reset();
    m_dialogsGuard.reset();
    m_shell = nullptr;
    m_dialogs = nullptr;
    m_fixture.tearDown();
}

std::unique_ptr<TfrmContactInformation> tst_ContactForm::openScreen()
{
    // Tests that set AuthoringMode or move the table before opening call connect() themselves.
    // This check keeps openScreen() from connecting again, and it also lets a second opening find
    // the table as the first screen left it.
    if (!Data->tblOrganization->isActive())
        m_fixture.connect();
    auto screen = std::make_unique<TfrmContactInformation>();
    screen->show();
    screen->activateWindow();
    // A window that is not active takes no typed keys: the test could not do what it says.
    if (!QTest::qWaitForWindowActive(screen.get()))
        return nullptr;
    return screen;
}

void tst_ContactForm::places_data()
{
    ShellFixture::addPlaceColumns();
    // Only Image1, Panel1 and Button1 have their height checked. Width 0 leaves fldWebSite,
    // lblWebSite and btnLoadImage at their own widths.
    ShellFixture::addPlace("Image1", 10, 4, 86, 81);
    ShellFixture::addPlace("Panel1", 110, 5, 343, 63);
    ShellFixture::addPlace("fldFacName", 45, 102, 411);
    ShellFixture::addPlace("fldAddress", 45, 129, 406);
    ShellFixture::addPlace("fldAddress2", 45, 156, 406);
    ShellFixture::addPlace("fldCity", 45, 184, 131);
    ShellFixture::addPlace("fldState", 192, 184, 36);
    ShellFixture::addPlace("fldZip", 253, 184, 101);
    ShellFixture::addPlace("fldPhone", 45, 231, 101);
    ShellFixture::addPlace("fldFax", 177, 231, 111);
    ShellFixture::addPlace("fldCounty", 303, 231, 136);
    ShellFixture::addPlace("fldWebSite", 149, 269, 0);
    ShellFixture::addPlace("lblWebSite", 117, 290, 0);
    ShellFixture::addPlace("fldWebLink", 115, 306, 241);
    ShellFixture::addPlace("btnLoadImage", 30, 308, 0);
    ShellFixture::addPlace("Button1", 372, 308, 75, 25);
}

void tst_ContactForm::places()
{
    m_fixture.connect();
    // Authoring mode shows btnLoadImage, lblWebSite and fldWebLink, which plainMode finds hidden,
    // so every row's control is on the screen.
    Data->AuthoringMode = true;
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->size(), QSize(475, 349));
    ShellFixture::comparePlace(*screen);
}

// The banner inside its panel; the link as wide as its text, so that only the address opens it,
// and within the window.
void tst_ContactForm::bannerAndLink()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->lblBanner->parentWidget(), screen->Panel1);
    QCOMPARE(screen->lblBanner->pos(), QPoint(102, 17));
    QVERIFY(screen->Panel1->rect().contains(screen->lblBanner->geometry()));
    const QRect link = screen->fldWebSite->geometry();
    // The link's width must equal its size hint. The check repeats after picking the second
    // authority, so the width has to follow the new text rather than keep the first one's.
    QCOMPARE(link.width(), screen->fldWebSite->sizeHint().width());
    QVERIFY(screen->rect().contains(link));
    pick(*screen->fldFacName, 1);
    QCOMPARE(screen->fldWebSite->width(), screen->fldWebSite->sizeHint().width());
}

void tst_ContactForm::plainMode()
{
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->windowTitle(), QStringLiteral("Contact Information"));
    QCOMPARE(screen->helpContext(), 30);
    QCOMPARE(screen->lblBanner->text(), QStringLiteral("VELMORA"));
    QCOMPARE(screen->fldFacName->shownText(), QStringLiteral("County Health Department"));
    QCOMPARE(screen->fldAddress->text(), QStringLiteral("12 Main St"));
    QCOMPARE(screen->fldFax->text(), QStringLiteral("555-0102"));
    QCOMPARE(screen->fldWebSite->text(), QStringLiteral("https://health.example.gov"));
    // The logo is the seeded 20×10 blob, decoded into the view.
    QCOMPARE(screen->Image1->image().size(), QSize(20, 10));

    // fldWebLink is read-only here too. The authority list fldFacName is a drop-down and is not
    // among these edits.
    for (kit::DbLineEdit *edit : {screen->fldAddress, screen->fldAddress2, screen->fldCity,
                                  screen->fldState, screen->fldZip, screen->fldPhone,
                                  screen->fldFax, screen->fldCounty, screen->fldWebLink})
        QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
    QVERIFY(screen->btnLoadImage->isHidden());
    QVERIFY(screen->lblWebSite->isHidden());
    QVERIFY(screen->fldWebLink->isHidden());

    // Typing into a read-only field changes nothing.
    screen->fldCity->setFocus();
    QTest::keyClicks(screen->fldCity, QStringLiteral("x"));
    // A key typed into a read-only edit must leave the table in Browse, never in Edit.
    QCOMPARE(Data->tblOrganization->state(), kit::DatasetState::Browse);

    QTest::mouseClick(screen->Button1, Qt::LeftButton);
    QVERIFY(!screen->isVisible());
    // Button1 rejects the dialog, and AuthoringMode is false afterwards.
    QCOMPARE(screen->result(), int(QDialog::Rejected));
    QVERIFY(!Data->AuthoringMode);
}

void tst_ContactForm::authoringModeForOneOpening()
{
    m_fixture.connect();
    // Connecting first keeps openScreen() from connecting again. The mode is set before the screen
    // is built, so the screen opens in authoring.
    Data->AuthoringMode = true;
    {
        auto screen = openScreen();
        QVERIFY(screen);
        for (kit::DbLineEdit *edit : {screen->fldAddress, screen->fldAddress2, screen->fldCity,
                                      screen->fldState, screen->fldZip, screen->fldPhone,
                                      screen->fldFax, screen->fldCounty})
            QVERIFY2(!edit->isReadOnly(), qPrintable(edit->objectName()));
        QVERIFY(screen->fldWebLink->isReadOnly());
        QVERIFY(screen->btnLoadImage->isVisible());
        QVERIFY(screen->lblWebSite->isVisible());
        QCOMPARE(screen->lblWebSite->text(), QStringLiteral("Web Site"));
        QVERIFY(screen->fldWebLink->isVisible());
        QCOMPARE(screen->fldWebLink->text(), QStringLiteral("https://health.example.gov"));

        screen->fldCounty->setFocus();
        screen->fldCounty->selectAll();
        // selectAll() then typing replaces "Lake" with "Lakeside". Moving the focus away leaves
        // the record in Edit, not yet posted.
        QTest::keyClicks(screen->fldCounty, QStringLiteral("Lakeside"));
        screen->fldAddress->setFocus();
        QCOMPARE(Data->tblOrganization->state(), kit::DatasetState::Edit);
        // The close box stores the typed change and clears the mode.
        screen->close();
        QVERIFY(!Data->AuthoringMode);
        QCOMPARE(Data->tblOrganization->state(), kit::DatasetState::Browse);
        // refresh() rereads the stored row, so the check sees what was posted rather than the edit
        // buffer.
        Data->tblOrganization->refresh();
        QCOMPARE(org(QStringLiteral("County"))->asString(), QStringLiteral("Lakeside"));
    }
    // This opening does not set the mode, and the screen comes up plain: the mode lasted one
    // opening only.
    auto again = openScreen();
    QVERIFY(again);
    QVERIFY(again->fldCounty->isReadOnly());
    QVERIFY(again->btnLoadImage->isHidden());
}

// The window has no cancel button: a change that cannot be stored must not keep it open.
void tst_ContactForm::failedPostOnCloseStillCloses()
{
    // The trigger aborts every UPDATE of Organization, so the post made by the close button fails.
    m_fixture.exec({QStringLiteral("CREATE TRIGGER NoOrganization BEFORE UPDATE ON Organization "
                                   "BEGIN SELECT RAISE(ABORT, 'locked'); END")});
    m_fixture.connect();
    Data->AuthoringMode = true;
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldCounty->setFocus();
    screen->fldCounty->selectAll();
    QTest::keyClicks(screen->fldCounty, QStringLiteral("Lakeside"));
    QTest::mouseClick(screen->Button1, Qt::LeftButton);

    // Exactly one scripted message reports the failure. The screen still closes rejected, the edit
    // is dropped back to Browse, and the stored county stays "Lake".
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QVERIFY(!screen->isVisible());
    QCOMPARE(screen->result(), int(QDialog::Rejected));
    QVERIFY(!Data->AuthoringMode);
    QCOMPARE(Data->tblOrganization->state(), kit::DatasetState::Browse);
    Data->tblOrganization->refresh();
    QCOMPARE(org(QStringLiteral("County"))->asString(), QStringLiteral("Lake"));
}

void tst_ContactForm::authorityListUnderItsTitle()
{
    auto screen = openScreen();
    QVERIFY(screen);
    // One column, the authority's name, 40 characters wide under the title "Facility Name".
    auto *list = qobject_cast<QTableView *>(screen->fldFacName->view());
    QVERIFY(list);
    QVERIFY(!list->horizontalHeader()->isHidden());
    QCOMPARE(list->model()->columnCount(), 1);
    QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Facility Name"));
    // The column must hold 40 average characters of the list's own font; at an average width of 6
    // px, that is at least 240 px.
    QVERIFY(list->columnWidth(0) >= 40 * list->fontMetrics().averageCharWidth());
    QCOMPARE(list->font().family(), QStringLiteral("MS Sans Serif"));
    // Picked from that list, an authority becomes the current one.
    pick(*screen->fldFacName, 1);
    QCOMPARE(org(QStringLiteral("FacilityName"))->asString(),
             QStringLiteral("Department of Agriculture"));
    QCOMPARE(screen->fldFacName->currentText(), QStringLiteral("Department of Agriculture"));
}

void tst_ContactForm::pickAnotherAuthority()
{
    auto screen = openScreen();
    QVERIFY(screen);
    pick(*screen->fldFacName, 1);

    QCOMPARE(org(QStringLiteral("FacilityName"))->asString(),
             QStringLiteral("Department of Agriculture"));
    QCOMPARE(screen->fldAddress->text(), QStringLiteral("1 Capitol Way"));
    QCOMPARE(screen->fldCounty->text(), QStringLiteral("Hill"));
    // The second authority has a NULL logo, so the picture is cleared rather than left showing the
    // first authority's logo.
    QVERIFY(screen->Image1->isEmpty());
    // A web address of blanks shows as its blanks after a pick and opens nothing.
    QCOMPARE(screen->fldWebSite->text(), QStringLiteral("   "));
    QTest::mouseClick(screen->fldWebSite, Qt::LeftButton);
    QVERIFY(m_shell->opened.isEmpty());
}

void tst_ContactForm::closeUpWithoutPickRefreshes()
{
    auto screen = openScreen();
    QVERIFY(screen);
    // The stored address changes behind the screen's back; closing the list shows it.
    screen->fldWebSite->setText(QString());
    screen->Image1->blank();
    // -1 closes the list without a pick. The screen must still reload the link and the logo from
    // the current record, bringing back the address and the picture cleared above.
    pick(*screen->fldFacName, -1);
    QCOMPARE(screen->fldWebSite->text(), QStringLiteral("https://health.example.gov"));
    QVERIFY(!screen->Image1->isEmpty());
}

void tst_ContactForm::everyChangeOfAuthorityRefreshesLinkAndLogo_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Down and Up keys") << "keys";
    QTest::newRow("mouse wheel") << "wheel";
}

// Up and Down on the closed list, and the mouse wheel over it, change the authority without a
// close-up: the link and the logo must follow all the same, and the link open the new site.
void tst_ContactForm::everyChangeOfAuthorityRefreshesLinkAndLogo()
{
    QFETCH(QString, how);
    // Gives the second authority a real site, so the click after the change has something to open.
    m_fixture.exec({QStringLiteral("UPDATE Organization SET WebSite = 'https://agri.example.gov' "
                                   "WHERE FacilityName = 'Department of Agriculture'")});
    auto screen = openScreen();
    QVERIFY(screen);
    kit::LookupCombo *list = screen->fldFacName;
    // turn(true) moves to the next authority with Key_Down or a wheel delta of -120, one standard
    // notch. turn(false) moves back with Key_Up or +120.
    const auto turn = [&](bool down) {
        if (how == QLatin1String("keys")) {
            list->setFocus();
            QTest::keyClick(list, down ? Qt::Key_Down : Qt::Key_Up);
        } else {
            const QPoint at = list->rect().center();
            // No pixel delta, no buttons or modifiers, no scroll phase, and not inverted, so only
            // the angle delta counts.
            QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &wheel);
        }
        // Lets queued handlers run before the checks, as pick() does.
        QCoreApplication::processEvents();
    };
    turn(true);
    QCOMPARE(org(QStringLiteral("FacilityName"))->asString(),
             QStringLiteral("Department of Agriculture"));
    QCOMPARE(screen->fldAddress->text(), QStringLiteral("1 Capitol Way"));
    QCOMPARE(screen->fldWebSite->text(), QStringLiteral("https://agri.example.gov"));
    QVERIFY(screen->Image1->isEmpty());
    // The click must open the new site, which shows that the link's target followed the change and
    // not only its text.
    QTest::mouseClick(screen->fldWebSite, Qt::LeftButton);
    QCOMPARE(m_shell->opened.size(), 1);
    QCOMPARE(m_shell->opened.first().toString(), QStringLiteral("https://agri.example.gov"));

    turn(false);
    QCOMPARE(org(QStringLiteral("FacilityName"))->asString(),
             QStringLiteral("County Health Department"));
    QCOMPARE(screen->fldWebSite->text(), QStringLiteral("https://health.example.gov"));
    QCOMPARE(screen->Image1->image().size(), QSize(20, 10));
}

void tst_ContactForm::blankWebAddress()
{
    m_fixture.connect();
    // Moves to the last row before the screen is built, so the screen must open on the current
    // record, not the first.
    Data->tblOrganization->last();
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->fldFacName->shownText(), QStringLiteral("Department of Agriculture"));
    // On opening, the three-blank address shows as empty text. After a pick, pickAnotherAuthority
    // sees the blanks themselves; either way nothing opens.
    QVERIFY(screen->fldWebSite->text().isEmpty());
    QTest::mouseClick(screen->fldWebSite, Qt::LeftButton);
    QVERIFY(m_shell->opened.isEmpty());
}

void tst_ContactForm::linkOpensOnlyWebAndMail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << QStringLiteral("https://health.example.gov")
                           << QStringLiteral("https://health.example.gov");
    QTest::newRow("bare host") << QStringLiteral("www.agriculture.example.gov")
                               << QStringLiteral("http://www.agriculture.example.gov");
    QTest::newRow("mail") << QStringLiteral("mailto:food@health.example.gov")
                          << QStringLiteral("mailto:food@health.example.gov");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << QString();
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << QString();
}

void tst_ContactForm::linkOpensOnlyWebAndMail()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    // Every row gets the address, and the screen opens on the first row.
    m_fixture.exec({QStringLiteral("UPDATE Organization SET WebSite = '%1'").arg(address)});
    auto screen = openScreen();
    QVERIFY(screen);
    QCOMPARE(screen->fldWebSite->text(), address);
    QTest::mouseClick(screen->fldWebSite, Qt::LeftButton);
    if (opened.isEmpty()) {
        QVERIFY(m_shell->opened.isEmpty());
    } else {
        QCOMPARE(m_shell->opened.size(), 1);
        QCOMPARE(m_shell->opened.first().toString(), opened);
    }
}

void tst_ContactForm::loadImageStoresTheViewsEncoding()
{
    // The name has no JPEG extension. The 120×90 checks below show that the picture is still read
    // from the file's content.
    const QString file = m_fixture.writeJpeg(QStringLiteral("seal.picture"), 120, 90, Qt::green);
    m_fixture.connect();
    Data->AuthoringMode = true;
    auto screen = openScreen();
    QVERIFY(screen);
    screen->fldPhone->setFocus();
    screen->fldPhone->selectAll();
    // A phone change is left pending before the load and must be stored together with the logo.
    QTest::keyClicks(screen->fldPhone, QStringLiteral("555-0999"));

    // The scripted dialog answers the next open-file request with this path.
    m_dialogs->answers.push_back(file);
    // The folder is made current before the click, so the check below shows that the load leaves
    // AppPath current rather than where it started.
    QDir::setCurrent(m_fixture.path());
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);

    QCOMPARE(m_dialogs->filters, QStringList{QStringLiteral("JPG Files|*.JPG; *.JPEG")});
    QCOMPARE(QDir::currentPath() + QDir::separator(), m_fixture.appPath());
    QCOMPARE(Data->tblOrganization->state(), kit::DatasetState::Browse);
    // Posted with the address change typed before; the bytes are the view's own encoding.
    Data->tblOrganization->refresh();
    QCOMPARE(org(QStringLiteral("Phone"))->asString(), QStringLiteral("555-0999"));
    const QByteArray stored = org(QStringLiteral("OrgLogo"))->asBytes();
    // The stored bytes must be the view's own JPEG encoding, not the file's bytes, and they must
    // decode back to the 120×90 picture.
    QCOMPARE(stored, screen->imgLoaded->toJpeg());
    QImage picture;
    QVERIFY(picture.loadFromData(stored, "JPEG"));
    QCOMPARE(picture.size(), QSize(120, 90));
    QCOMPARE(screen->Image1->image().size(), QSize(120, 90));
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_ContactForm::loadImageDialogCancelled()
{
    m_fixture.connect();
    Data->AuthoringMode = true;
    auto screen = openScreen();
    QVERIFY(screen);
    const QByteArray before = org(QStringLiteral("OrgLogo"))->asBytes();
    // With no answer queued, the dialog comes back without a file. The directory still ends at
    // AppPath, and the logo, the table state and the 20×10 picture stay as they were.
    QDir::setCurrent(m_fixture.path());
    QTest::mouseClick(screen->btnLoadImage, Qt::LeftButton);
    QCOMPARE(QDir::currentPath() + QDir::separator(), m_fixture.appPath());
    QCOMPARE(org(QStringLiteral("OrgLogo"))->asBytes(), before);
    QCOMPARE(Data->tblOrganization->state(), kit::DatasetState::Browse);
    QCOMPARE(screen->Image1->image().size(), QSize(20, 10));
}

void tst_ContactForm::keepsThePickBetweenOpenings()
{
    {
        auto screen = openScreen();
        QVERIFY(screen);
        pick(*screen->fldFacName, 1);
        // Each opening builds a new screen. The table stays active in the data module, so the
        // second screen finds the record picked on the first.
        screen->close();
    }
    auto again = openScreen();
    QVERIFY(again);
    QCOMPARE(again->fldFacName->shownText(), QStringLiteral("Department of Agriculture"));
    QCOMPARE(again->fldCity->text(), QStringLiteral("Capital"));
}

void tst_ContactForm::emptyTable()
{
    // Rows are deleted through the fixture's own connection before the data module connects. The
    // screen then opens on an empty table and must show no logo, no link and no message.
    m_fixture.exec({QStringLiteral("DELETE FROM Organization")});
    auto screen = openScreen();
    QVERIFY(screen);
    QVERIFY(screen->Image1->isEmpty());
    QVERIFY(screen->fldWebSite->text().isEmpty());
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

// The road a maintainer takes: the hidden switch, then the menu item; the next opening is plain.
void tst_ContactForm::hiddenSwitchThenMenuItem()
{
    // Gives the main menu a facility record.
    m_fixture.exec({QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Cafe')")});
    // Registers the screens by class name, so the menu can open them through the registry.
    registerShellScreens();
    QList<bool> authoringShown;
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    // Each modal opening runs this instead of exec(). It shows the contact screen, records whether
    // it came up in authoring (load button visible and city editable), clicks Button1 and returns
    // the screen's result. Any other screen is rejected without being shown.
    screens->everyScreen = [&authoringShown](const QString &className, QDialog &d) {
        auto *screen = qobject_cast<TfrmContactInformation *>(&d);
        if (className != u"TfrmContactInformation" || !screen)
            return int(QDialog::Rejected);
        screen->show();
        authoringShown << (screen->btnLoadImage->isVisible() && !screen->fldCity->isReadOnly());
        QTest::mouseClick(screen->Button1, Qt::LeftButton);
        return screen->result();
    };
    TfrmMainMenu main;
    main.show();
    // Label1 is the hidden switch. Menu item 2 is then clicked twice, and the expected {true,
    // false} says only the first of those openings is in authoring.
    QTest::mouseClick(main.Label1, Qt::LeftButton);
    main.AdvSmoothMenu1->clickItem(2);
    main.AdvSmoothMenu1->clickItem(2);
    QCOMPARE(authoringShown, (QList<bool>{true, false}));
    QVERIFY(!Data->AuthoringMode);
}

QTEST_MAIN(tst_ContactForm)
#include "tst_contactform.moc"
