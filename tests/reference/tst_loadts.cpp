/*
 * Qt Test cases drive the training screen-shot loading window against a fixture database of three
 * Training rows. They check its look, layout, grid, navigator and focus, and how the Load button
 * writes a chosen JPEG into the ItemPicture blob of the current or a new row. init builds the
 * database and inserts the rows, then connects, then installs scripted file dialogs; cleanup
 * undoes these steps in reverse order. A test queues the path the dialog will return in
 * m_dialogs->answers before it clicks Load, then reads the results back through stored() from the
 * database file itself, so only posted values count. Tests that move the working directory into
 * the fixture end with checkHome to show that the screen set it back.
 */
#include <data/SOPData.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedFileDialogs.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/PictureView.h>
#include <kit/widgets/ScreenGeometry.h>
#include <QScreen>
#include <reference/LoadTS.h>
#include <reference/ReferenceScreens.h>

#include "ShellFixture.h"

#include <FixtureDatabase.h>
#include <FixtureText.h>
#include <PictureFixtures.h>

#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using ScopedDialogs = kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs>;
using Nav = kit::DbNavigator;

namespace {

// Gives the global data module's Training table, the dataset that gridAndNavigator shows the
// navigator is bound to; tests edit, refresh and read its state through it.
kit::Table *training()
{
    return Data->tblTrainingScreens;
}

// Clicks the centre of the cell's visual rectangle on the viewport, so the click goes through the
// view's own mouse handling and moves the current row the way a user does. visualRect is empty for
// a cell that is scrolled out of view, so the row must be visible.
void clickCell(kit::DataGrid &grid, int row, int column)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// The fixture: screen 1 with a red 64x48 shot, screen 2 without one, screen 3 with a blue 32x24
// shot; all three completed.
class tst_LoadTS : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void registeredForTheMainWindow();
    void window();
    void places_data();
    void places();
    void focus();
    void gridAndNavigator();
    void showsTheCurrentRowsPicture();
    void loadIntoAnEmptyTable();
    void loadIntoAnInsertedRow();
    void loadReplacesThePicture();
    void loadCancelled();
    void loadNotAPicture_data();
    void loadNotAPicture();
    void loadMissingFile();
    void completedClearedInTheGrid();
    void closingPostsWhatWasTyped();
    void pictureGrowsWithTheWindow();

private:
    // Reads the rows in rowid order, which is insertion order, so rows[0], rows[1] and rows[2] are
    // screens 1, 2 and 3 of the fixture and any inserted row comes last.
    QList<QVariantList> stored() const
    {
        return velmora::test::queryRows(QDir(m_fixture.path()).filePath(TData::databaseFileName()),
                                        QStringLiteral("SELECT ScreenOrder, Completed, "
                                                       "ItemPicture FROM Training ORDER BY "
                                                       "rowid"));
    }
    // Writes a one-colour JPEG of the given size into the fixture directory and returns its full
    // path, ready to queue as the dialog's answer.
    QString writePicture(const QString &name, int width, int height, Qt::GlobalColor colour)
    {
        return velmora::test::writeFile(QDir(m_fixture.path()).filePath(name),
                                        velmora::test::jpegBytes(width, height, colour));
    }
    // Expects the process working directory to be the application path with a trailing separator,
    // whichever directory the test moved it to.
    void checkHome() const
    {
        QCOMPARE(QDir::currentPath() + QDir::separator(), m_fixture.appPath());
    }

    ShellFixture m_fixture;
    // Held by pointer so that each test gets a fresh scripted dialog service in init, and so that
    // cleanup can remove it before the fixture is torn down.
    std::unique_ptr<ScopedDialogs> m_dialogs;
};

void tst_LoadTS::initTestCase()
{
    // Registration is done once for the whole run; registeredForTheMainWindow depends on it to
    // open the screen by its class name.
    registerReferenceScreens();
}

void tst_LoadTS::init()
{
    m_fixture.setUp();
    // The rows are inserted before connect, so the Training table opens already holding them, with
    // screen 1 current.
    m_fixture.exec({QStringLiteral("INSERT INTO Training (ScreenOrder, Completed, ItemPicture) "
                                   "VALUES (1, 1, %1), (2, 1, NULL), (3, 1, %2)")
                        .arg(velmora::test::sqlBlob(velmora::test::jpegBytes(64, 48, Qt::red)),
                             velmora::test::sqlBlob(
                                 velmora::test::jpegBytes(32, 24, Qt::blue)))});
    m_fixture.connect();
    m_dialogs = std::make_unique<ScopedDialogs>();
}

void tst_LoadTS::cleanup()
{
    // Reverse of init: the dialog service goes before the fixture it was created after.
    m_dialogs.reset();
    m_fixture.tearDown();
}

void tst_LoadTS::registeredForTheMainWindow()
{
    ShellFixture::checkOpensByName(QStringLiteral("TfrmLoadTraining"));
}

void tst_LoadTS::window()
{
    TfrmLoadTraining screen;
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Load Training Screen Shots"));
    QCOMPARE(screen.size(), kit::clientSizeOf(QSize(928, 522)));
    // At its designed place, not centred; moved in only as far as a smaller screen needs.
    QVERIFY(screen.testAttribute(Qt::WA_Moved));
    QCOMPARE(screen.pos(), kit::placeWithin(screen.screen()->availableGeometry(), {269, 262},
                                            QSize(928, 522)));
    // Different minimum and maximum sizes mean the window can be resized, which
    // pictureGrowsWithTheWindow depends on.
    QVERIFY(screen.minimumSize() != screen.maximumSize());
    QCOMPARE(screen.font().family(), QStringLiteral("Arial"));
    // Arial 10 points: 13 pixels.
    QCOMPARE(screen.font().pixelSize(), 13);
    // A help context of 0 means no help page is tied to this window.
    QCOMPARE(screen.helpContext(), 0);
    QCOMPARE(screen.RzBitBtn2->text(), QStringLiteral("Load Training Screens"));
}

void tst_LoadTS::places_data()
{
    ShellFixture::addPlaceColumns();
    // Each row names a control and its expected geometry; places runs once per row and compares
    // the control in a screen that has not been shown.
    ShellFixture::addPlace("wwDBNavigator1", 65, 25, 350, 25);
    ShellFixture::addPlace("wwDBGrid2", 105, 60, 231, 376);
    ShellFixture::addPlace("RzBitBtn2", 455, 90, 186, 36);
    ShellFixture::addPlace("imgLoaded", 422, 141, 329, 235);
}

void tst_LoadTS::places()
{
    TfrmLoadTraining screen;
    ShellFixture::comparePlace(screen);
}

void tst_LoadTS::focus()
{
    TfrmLoadTraining screen;
    screen.show();
    // The navigator takes no part in tabbing: only the Load button and the grid are stops, and the
    // button starts with the focus.
    QCOMPARE(screen.focusWidget(), screen.RzBitBtn2);
    QCOMPARE(ShellFixture::tabStops(screen),
             (QList<QWidget *>{screen.RzBitBtn2, screen.wwDBGrid2}));
}

void tst_LoadTS::gridAndNavigator()
{
    TfrmLoadTraining screen;
    screen.show();
    kit::DataGrid *grid = screen.wwDBGrid2;
    // ItemPicture is not a grid column; the blob of the current row appears only in imgLoaded.
    QCOMPARE(grid->model()->columnCount(), 2);
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("ScreenOrder"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Completed"));
    QVERIFY(grid->tableModel()->isCheckColumn(1));
    QVERIFY(grid->isEditingEnabled());
    // Loops over every navigator button, so a button added to the navigator must also be shown and
    // keep the standard hint and 25x25 size.
    for (int b = 0; b < Nav::ButtonCount; ++b) {
        QToolButton *button = screen.wwDBNavigator1->button(Nav::Button(b));
        QVERIFY(!button->isHidden());
        QCOMPARE(button->toolTip(), Nav::hint(Nav::Button(b)));
        QCOMPARE(button->size(), QSize(25, 25));
    }
    QCOMPARE(screen.wwDBNavigator1->dataset(), training());
}

void tst_LoadTS::showsTheCurrentRowsPicture()
{
    TfrmLoadTraining screen;
    screen.show();
    // Row 0 is current on opening, so its red 64x48 shot shows. Row 1 has a NULL picture and
    // empties the view, row 2 shows 32x24, and First returns to row 0.
    QCOMPARE(screen.imgLoaded->image().size(), QSize(64, 48));
    clickCell(*screen.wwDBGrid2, 1, 0);
    QVERIFY(screen.imgLoaded->isEmpty());
    clickCell(*screen.wwDBGrid2, 2, 0);
    QCOMPARE(screen.imgLoaded->image().size(), QSize(32, 24));
    screen.wwDBNavigator1->button(Nav::First)->click();
    QCOMPARE(screen.imgLoaded->image().size(), QSize(64, 48));
}

void tst_LoadTS::loadIntoAnEmptyTable()
{
    // refresh makes the open dataset see the now empty table, so Load has no row to write into and
    // must add one.
    m_fixture.exec({QStringLiteral("DELETE FROM Training")});
    training()->refresh();
    TfrmLoadTraining screen;
    screen.show();
    QVERIFY(screen.imgLoaded->isEmpty());
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("intro.jpg"), 80, 60, Qt::green));
    QTest::mouseClick(screen.RzBitBtn2, Qt::LeftButton);
    // The dialog is asked for JPEG files only, with the extensions in upper case.
    QCOMPARE((*m_dialogs)->filters, QStringList{QStringLiteral("JPG Files|*.JPG; *.JPEG")});
    const auto rows = stored();
    QCOMPARE(rows.size(), 1);
    // ScreenOrder and Completed of the added row stay NULL: Load fills only the picture.
    QVERIFY(rows[0].value(0).isNull());
    QVERIFY(rows[0].value(1).isNull());
    const QByteArray bytes = rows[0].value(2).toByteArray();
    QVERIFY(!bytes.contains(velmora::test::FixtureComment));
    QCOMPARE(QImage::fromData(bytes).size(), QSize(80, 60));
    // Load leaves the dataset in Browse, so its row is posted and the typed ScreenOrder below
    // needs a fresh edit.
    QCOMPARE(training()->state(), kit::DatasetState::Browse);
    QCOMPARE(screen.imgLoaded->image().size(), QSize(80, 60));
    checkHome();

    // The author numbers it in the grid and posts it.
    training()->edit();
    training()->fieldByName(QStringLiteral("ScreenOrder"))->setAsInteger(1);
    screen.wwDBNavigator1->button(Nav::Post)->click();
    QCOMPARE(stored().first().value(0), QVariant(1));
}

void tst_LoadTS::loadIntoAnInsertedRow()
{
    TfrmLoadTraining screen;
    screen.show();
    // Insert starts an unposted row with no picture, so the view is blank. The ScreenOrder typed
    // into it is posted together with the picture when Load runs, which gives a fourth stored row
    // with 4 and 40x40.
    screen.wwDBNavigator1->button(Nav::Insert)->click();
    QVERIFY(screen.imgLoaded->isEmpty());
    training()->fieldByName(QStringLiteral("ScreenOrder"))->setAsInteger(4);
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("four.jpeg"), 40, 40, Qt::cyan));
    // Calls the click handler directly instead of clicking, so the dialog answer is the only
    // input.
    screen.RzBitBtn2Click();
    QCOMPARE(training()->state(), kit::DatasetState::Browse);
    const auto rows = stored();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3].value(0), QVariant(4));
    QCOMPARE(QImage::fromData(rows[3].value(2).toByteArray()).size(), QSize(40, 40));
}

void tst_LoadTS::loadReplacesThePicture()
{
    TfrmLoadTraining screen;
    screen.show();
    // Makes row 2 (screen 3) current; only its blob changes, row 0 keeps its 64x48 shot, and no
    // confirmation message is asked for before the picture is replaced.
    clickCell(*screen.wwDBGrid2, 2, 0);
    (*m_dialogs)->answers.push_back(writePicture(QStringLiteral("new.jpg"), 20, 90, Qt::gray));
    screen.RzBitBtn2Click();
    const auto rows = stored();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(QImage::fromData(rows[2].value(2).toByteArray()).size(), QSize(20, 90));
    QCOMPARE(QImage::fromData(rows[0].value(2).toByteArray()).size(), QSize(64, 48));
    QVERIFY(m_fixture.messages->confirmed.isEmpty());
    QCOMPARE(screen.imgLoaded->image().size(), QSize(20, 90));
}

void tst_LoadTS::loadCancelled()
{
    TfrmLoadTraining screen;
    screen.show();
    const auto before = stored();
    // No answer is queued for the dialog: the stored rows, the shown picture and the dataset state
    // must all stay as they were.
    QDir::setCurrent(m_fixture.path());
    screen.RzBitBtn2Click();
    QCOMPARE(stored(), before);
    QCOMPARE(training()->state(), kit::DatasetState::Browse);
    QCOMPARE(screen.imgLoaded->image().size(), QSize(64, 48));
    checkHome();
}

void tst_LoadTS::loadNotAPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Two inputs, each saved under a .jpg name: plain text, and a valid 200x150 JPEG with its last
    // 40 bytes cut off.
    QTest::newRow("text") << QByteArray("not a picture");
    const QByteArray whole = velmora::test::jpegBytes(200, 150, Qt::darkBlue);
    QTest::newRow("JPEG cut short") << whole.left(whole.size() - 40);
}

void tst_LoadTS::loadNotAPicture()
{
    QFETCH(QByteArray, bytes);
    TfrmLoadTraining screen;
    screen.show();
    const auto before = stored();
    const QString file = velmora::test::writeFile(
        QDir(m_fixture.path()).filePath(QStringLiteral("readme.jpg")), bytes);
    (*m_dialogs)->answers.push_back(file);
    QDir::setCurrent(m_fixture.path());
    QTest::mouseClick(screen.RzBitBtn2, Qt::LeftButton);
    // Exactly one message is shown, and it names the file with native separators; the view is
    // blanked while the table keeps its old data.
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QVERIFY(m_fixture.messages->shown.first().contains(QDir::toNativeSeparators(file)));
    QVERIFY(screen.imgLoaded->isEmpty());
    QCOMPARE(stored(), before);
    QCOMPARE(training()->state(), kit::DatasetState::Browse);
    checkHome();
}

void tst_LoadTS::loadMissingFile()
{
    TfrmLoadTraining screen;
    screen.show();
    const auto before = stored();
    (*m_dialogs)->answers.push_back(QDir(m_fixture.path()).filePath(QStringLiteral("no.jpg")));
    QDir::setCurrent(m_fixture.path());
    QTest::mouseClick(screen.RzBitBtn2, Qt::LeftButton);
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QVERIFY(m_fixture.messages->shown.first().contains(QStringLiteral("no.jpg")));
    QCOMPARE(stored(), before);
    checkHome();
}

void tst_LoadTS::completedClearedInTheGrid()
{
    TfrmLoadTraining screen;
    screen.show();
    kit::DataGrid *grid = screen.wwDBGrid2;
    // Completed of row 1 (screen 2), which the fixture stores as 1 and the grid shows as checked.
    const QModelIndex box = grid->model()->index(1, 1);
    QCOMPARE(box.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // Unticking the box through the model puts the dataset in Edit; clicking another row then
    // posts it, so stored row 1 reads 0 while row 0 keeps 1.
    QVERIFY(grid->model()->setData(box, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(training()->state(), kit::DatasetState::Edit);
    clickCell(*grid, 0, 0);
    QCOMPARE(training()->state(), kit::DatasetState::Browse);
    const auto rows = stored();
    QCOMPARE(rows[1].value(1), QVariant(0));
    QCOMPARE(rows[0].value(1), QVariant(1));
    // Ticked again.
    QVERIFY(grid->model()->setData(grid->model()->index(1, 1), Qt::Checked,
                                   Qt::CheckStateRole));
    // The box is ticked again and posted with the navigator this time, which brings row 1 back to
    // 1.
    screen.wwDBNavigator1->button(Nav::Post)->click();
    QCOMPARE(stored()[1].value(1), QVariant(1));
}

void tst_LoadTS::closingPostsWhatWasTyped()
{
    {
        TfrmLoadTraining screen;
        screen.show();
        training()->edit();
        training()->fieldByName(QStringLiteral("ScreenOrder"))->setAsInteger(7);
        // The screen is rejected and destroyed in the inner scope; the ScreenOrder 7 typed into
        // the first row is stored, the table is back in Browse and no range is left on it.
        screen.reject();
        QVERIFY(!screen.isVisible());
    }
    QCOMPARE(training()->state(), kit::DatasetState::Browse);
    QCOMPARE(stored()[0].value(0), QVariant(7));
    QVERIFY(!training()->hasRange());
}

void tst_LoadTS::pictureGrowsWithTheWindow()
{
    TfrmLoadTraining screen;
    screen.show();
    const QRect picture = screen.imgLoaded->geometry();
    const QRect grid = screen.wwDBGrid2->geometry();
    // Growing the window by 100x50 moves the picture's right and bottom edges by exactly that much
    // and leaves its top-left corner and the grid unchanged.
    screen.resize(screen.size() + QSize(100, 50));
    QCOMPARE(screen.imgLoaded->geometry(), picture.adjusted(0, 0, 100, 50));
    QCOMPARE(screen.wwDBGrid2->geometry(), grid);
}

QTEST_MAIN(tst_LoadTS)
#include "tst_loadts.moc"
