/*
 * Qt Test cases for the list of required SOPs that the main window opens, checked through what a
 * user can click, type and see. Each test puts a scripted modal-screen service in place. The
 * service records the class name of every modal screen that opens and runs the script that m_play
 * holds for that name. openList adds the script for the list itself and then clicks the main
 * window's menu item, so the checks on the list run while it is open. The shared SOPListing
 * dataset and the fixture's database are then read to see which SOP was current, what was stored
 * and which messages were shown.
 */
#include <authoring/AuthoringScreens.h>
#include <authoring/NonRequired.h>
#include <authoring/Questionnaire.h>
#include <authoring/SOPCreatedBy.h>
#include <authoring/VelmoraForm.h>
#include <data/SOPData.h>
#include <kit/services/HelpKeyFilter.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedHelp.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DbDatePicker.h>
#include <kit/widgets/DbLineEdit.h>
#include <kit/widgets/DbRadioGroup.h>
#include <shell/SOPMainMenu.h>
#include <shell/SmoothMenu.h>

#include "SOPListFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <GridTexts.h>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// Message expected when Create / Modify SOP is pressed on Shellstock, the SOP whose pick leads to
// the contact screen.
const QString kAuthority = QStringLiteral("Please contact your Local Health Department or the "
                                          "Brennick Department of Agriculture for further "
                                          "information.");
// Message expected when OK is pressed in the Created By dialog and no name is typed or stored.
const QString kNameRequired = QStringLiteral("Created By Name and Date Required!");
// Message expected in place of the SOP picker when every SOP is already required.
const QString kNoOptional = QStringLiteral("No optional SOPs are available, all are displayed!");

// Screens of other parts, or not built yet, stand in as plain dialogs.
const QStringList kStandIns = {"TfrmContactInformation", "TfrmFacilityInfo", "TfrmSOPMaker",
                               "TfrmHelpResources"};

// Expected window title of the list. For example, caption(4) gives "List of 4 Required Standard
// Operating Procedures".
QString caption(int count)
{
    return QStringLiteral("List of %1 Required Standard Operating Procedures").arg(count);
}

// Clicks the row of an SOP as a user does.
void pick(kit::DataGrid &grid, const QString &name)
{
    // The row is found by the text shown in the grid's column. indexOf gives -1 for a name that is
    // not listed, and QVERIFY2 then fails with that name as its message.
    const int row = int(gridColumnTexts(grid).indexOf(name));
    QVERIFY2(row >= 0, qPrintable(name));
    // visualRect is in viewport coordinates, so the click goes to the viewport at the centre of
    // the cell.
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

int currentSopId()
{
    // Reads SOPId from the current record of the shared dataset. Scripts call it while a screen is
    // open to learn which SOP that screen was opened on.
    return Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger();
}

QColor paintedColour(kit::DataGrid &grid, int row)
{
    // The viewport is grabbed and rendered, so the colour checked is the one actually painted, not
    // the one held in the model.
    const QImage image = grid.viewport()->grab().toImage();
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    // The column is wider than the grid; look at the visible end of the cell, clear of text.
    return image.pixelColor(std::min(cell.right(), image.width() - 1) - 3, cell.top() + 3);
}

} // namespace

// The eight-button list is driven only through its public widgets, and each test starts from a
// freshly set up fixture and main window.
class tst_VelmoraForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, then init before and cleanup after every test function.
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    // Each *_data slot adds the rows that its same-named test fetches with QFETCH; the test runs
    // once per row.
    void caption_data();
    void caption();
    void gridOnlyBrowses();
    void keyboardReachesTheButtons();
    void skyBlueRows();
    void authoritySop_data();
    void authoritySop();
    void creator_data();
    void creator();
    void cancelledNameIsKept();
    void createdByButton();
    void noRequiredSop();
    void selectAdditional_data();
    void selectAdditional();
    void questionnaireChangesTheList_data();
    void questionnaireChangesTheList();
    void otherButtons();
    void filterLiftedOnClose();
    void reopeningStartsAtTheFirst();
    void f1OpensTheListsHelp();
    void helpPagesShip_data();
    void helpPagesShip();

private:
    // Opens the list through the main window's "Custom SOP Designer" item and hands it to
    // user; the list is then closed by its close box.
    void openList(const std::function<void(TfrmVelmora &)> &user);

    // Holds the test database and the messages and confirmations shown. It is set up in init and
    // torn down in cleanup.
    SOPListFixture m_fixture;
    // Keeps the scripted ModalScreens service in place while a test runs. cleanup resets it only
    // after the main window is gone.
    std::unique_ptr<kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens>> m_screens;
    std::unique_ptr<TfrmMainMenu> m_main;
    // Class names of the modal screens, in the order they opened, starting with the list itself.
    QStringList m_opened;
    // What the user does on each screen opened from the list, by class name; returns the
    // modal result. A screen without an entry is closed by its close box.
    std::map<QString, std::function<int(QDialog &)>> m_play;
    // SOPId that was current when the SOP Designer opened. It stays 0 when the Designer was not
    // reached, because the SOPIds seen here start at 1.
    int m_designerSop = 0;
};

// Real authoring screens are registered by name, and the names in kStandIns are then registered as
// plain QDialogs, so every screen the list can open has something to build.
void tst_VelmoraForm::initTestCase()
{
    registerAuthoringScreens();
    for (const QString &name : kStandIns)
        kit::ScreenRegistry::add(name, [] { return new QDialog; });
}

// Data comes first so the main window finds it when built. Clearing m_opened, m_play and
// m_designerSop keeps scripts and records from leaking between tests.
void tst_VelmoraForm::init()
{
    m_fixture.setUp();
    m_opened.clear();
    m_play.clear();
    m_designerSop = 0;
    // Default Designer script: it records the SOP being designed and leaves as if cancelled. Tests
    // may replace or keep it.
    m_play["TfrmSOPMaker"] = [this](QDialog &) {
        m_designerSop = currentSopId();
        return int(QDialog::Rejected);
    };
    // The service is installed before the main window is created, so any screen the window opens
    // goes through the script. The QVERIFY below checks that showing the window opens nothing.
    m_screens = std::make_unique<kit::ScopedService<kit::ModalScreens,
                                                    kit::ScriptedModalScreens>>();
    (*m_screens)->everyScreen = [this](const QString &name, QDialog &d) {
        m_opened << name;
        const auto it = m_play.find(name);
        return it != m_play.end() ? it->second(d) : int(QDialog::Rejected);
    };
    m_main = std::make_unique<TfrmMainMenu>();
    m_main->show();
    QVERIFY(m_opened.isEmpty());
}

// The main window is destroyed while the scripted service is still installed, then the service is
// dropped, and then the fixture's data is torn down.
void tst_VelmoraForm::cleanup()
{
    m_main.reset();
    m_screens.reset();
    m_fixture.tearDown();
}

// user is captured by value, so the script keeps its own copy after openList returns. user runs
// while the list is open, and the list always leaves with Rejected.
void tst_VelmoraForm::openList(const std::function<void(TfrmVelmora &)> &user)
{
    m_play["TfrmVelmora"] = [user](QDialog &d) {
        user(static_cast<TfrmVelmora &>(d));
        return int(QDialog::Rejected);
    };
    // Menu item 1 opens the list. When the call returns, the list and every screen it opened have
    // already closed.
    m_main->AdvSmoothMenu1ItemClick(m_main->AdvSmoothMenu1, 1);
}

// Fixed pixel geometry of the list. A resize by +100, +50 shows the layout rule: the grid goes
// from 672x454 to 772x504, btnModify moves from x 731 to 831, and Label1 moves from y 477 to 527
// and widens from 655 to 755.
void tst_VelmoraForm::layout()
{
    openList([](TfrmVelmora &list) {
        QCOMPARE(list.size(), QSize(947, 524));
        QCOMPARE(list.grdSOPList->geometry(), QRect(19, 8, 672, 454));
        const std::pair<QPushButton *, QRect> buttons[] = {
            {list.btnModify, {731, 17, 187, 38}},       {list.btnPrint, {731, 83, 187, 38}},
            {list.btnSelectNewSOP, {731, 149, 187, 38}},
            {list.btnAddResources, {731, 215, 187, 38}},
            {list.btnQuestionnaire, {731, 324, 187, 32}},
            {list.btnEditFacility, {731, 365, 187, 32}},
            {list.btnCreatedBy, {731, 416, 187, 32}}};
        for (const auto &[button, place] : buttons) {
            QCOMPARE(button->geometry(), place);
            // A default or auto-default button would be clicked by Enter in the dialog.
            // gridOnlyBrowses relies on Enter doing nothing.
            QVERIFY(!button->isDefault() && !button->autoDefault());
            // The text must be narrower than the button so that its caption is not clipped.
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < place.width(),
                     qPrintable(button->text()));
        }
        QCOMPARE(list.btnModify->text(), QStringLiteral("Create / Modify SOP"));
        QCOMPARE(list.btnSelectNewSOP->text(), QStringLiteral("Select Additional SOP"));
        QCOMPARE(list.Label1->geometry(), QRect(26, 477, 655, 32));
        QCOMPARE(list.Label1->text(),
                 QStringLiteral("\"Highlight the SOP that you would like to create and click on "
                                "the Create/Modify tab to write your SOP.\"  Note: Blue SOP's "
                                "cannot be modified."));
        QCOMPARE(list.Label1->palette().color(QPalette::Window), QColor(192, 220, 192));
        QVERIFY(list.Label1->autoFillBackground());
        QCOMPARE(list.grdSOPList->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("SOP"));
        QCOMPARE(list.grdSOPList->font().pixelSize(), 13);
        QVERIFY(list.grdSOPList->horizontalHeader()->font().underline());
        QCOMPARE(list.grdSOPList->rowHeightPercent(), 200);

        // Tab order: the grid, then the buttons in this order, which is not their top-to-bottom
        // order.
        const QList<QWidget *> order = {list.grdSOPList,      list.btnModify,
                                        list.btnPrint,        list.btnQuestionnaire,
                                        list.btnEditFacility, list.btnSelectNewSOP,
                                        list.btnCreatedBy,    list.btnAddResources};
        QCOMPARE(ShellFixture::tabStops(list), order);
        // The window must be active before focusWidget reports focus inside it.
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QCOMPARE(QApplication::focusWidget(), list.grdSOPList);

        // The grid grows with the window, the buttons keep to its right edge.
        list.resize(list.width() + 100, list.height() + 50);
        QCOMPARE(list.grdSOPList->geometry(), QRect(19, 8, 772, 504));
        QCOMPARE(list.btnModify->geometry(), QRect(831, 17, 187, 38));
        QCOMPARE(list.Label1->geometry(), QRect(26, 527, 755, 32));
    });
    QCOMPARE(m_opened, QStringList{"TfrmVelmora"});
}

void tst_VelmoraForm::caption_data()
{
    // update is applied before the list opens. names are the expected rows in grid order.
    QTest::addColumn<QString>("update");
    QTest::addColumn<QStringList>("names");
    // With the fixture's data, four of the six SOPs are required.
    QTest::newRow("four required")
        << QString() << QStringList{"Washing Hands", "Cooling", "Reheating", "Shellstock"};
    QTest::newRow("every SOP required")
        << "UPDATE SOPListing SET SOPRequired = 1"
        << QStringList{"Washing Hands", "Cooling", "Date Marking", "Reheating", "Thawing",
                       "Shellstock"};
    // A NULL SOPRequired on SOPId 2 drops Cooling from the default four, which leaves three rows.
    QTest::newRow("an empty flag is not required")
        << "UPDATE SOPListing SET SOPRequired = NULL WHERE SOPId = 2"
        << QStringList{"Washing Hands", "Reheating", "Shellstock"};
    // SortOrder 0 on SOPId 11 moves Shellstock ahead of the rows with lower keys.
    QTest::newRow("listed in sort order, not by key")
        << "UPDATE SOPListing SET SortOrder = 0 WHERE SOPId = 11"
        << QStringList{"Shellstock", "Washing Hands", "Cooling", "Reheating"};
}

void tst_VelmoraForm::caption()
{
    QFETCH(QString, update);
    QFETCH(QStringList, names);
    // An empty update keeps the fixture's data as it is.
    if (!update.isEmpty())
        m_fixture.exec({update});
    openList([&](TfrmVelmora &list) {
        QCOMPARE(list.windowTitle(), ::caption(int(names.size())));
        QCOMPARE(gridColumnTexts(*list.grdSOPList), names);
        // The list opens on its first row, and the shared dataset's current record agrees with it.
        QCOMPARE(list.grdSOPList->currentIndex().row(), 0);
        QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPName"))->asString(),
                 names.first());
    });
}

// Typing, Insert, Ctrl+Delete and double clicks in the list change nothing; Enter and Esc do
// not close it.
void tst_VelmoraForm::gridOnlyBrowses()
{
    openList([this](TfrmVelmora &list) {
        kit::DataGrid *grid = list.grdSOPList;
        // Down moves from the first row to SOPId 2 before any edit attempt, so the edits target
        // Cooling.
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(currentSopId(), 2);
        QTest::keyClicks(grid, QStringLiteral("Renamed"));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(grid, Qt::Key_Insert);
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(list.isVisible());
        // Browse state shows that no edit or insert was left pending by the keys above.
        QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Browse);
        QCOMPARE(gridColumnTexts(*grid).size(), SOPListFixture::RequiredCount);
        QVERIFY(m_fixture.messages->confirmed.isEmpty());
        // Ctrl+End still reaches the last row, SOPId 11, so the grid keeps navigating after the
        // refused edits.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(currentSopId(), 11);
    });
    // After the list closes, the database still has all six SOPs and Cooling keeps its name.
    QCOMPARE(m_fixture.sqlValue("SELECT COUNT(*) FROM SOPListing").toInt(), 6);
    QCOMPARE(m_fixture.stored(2, "SOPName").toString(), QStringLiteral("Cooling"));
    QCOMPARE(m_opened, QStringList{"TfrmVelmora"});
}

// A user without a mouse picks an SOP with the arrow keys and goes on to the buttons with Tab:
// the grid's Tab leaves it instead of moving the pick.
void tst_VelmoraForm::keyboardReachesTheButtons()
{
    openList([](TfrmVelmora &list) {
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QCOMPARE(QApplication::focusWidget(), list.grdSOPList);
        QTest::keyClick(list.grdSOPList, Qt::Key_Down);
        QCOMPARE(currentSopId(), 2);
        QTest::keyClick(list.grdSOPList, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list.btnModify);
        // Tab leaves the grid without moving the current record.
        QCOMPARE(currentSopId(), 2);
        QTest::keyClick(list.btnModify, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), list.grdSOPList);
        // Backtab from the grid wraps to the last tab stop, btnAddResources, as the order checked
        // in layout gives.
        QTest::keyClick(list.grdSOPList, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), list.btnAddResources);
        QCOMPARE(currentSopId(), 2);
    });
}

// Rows whose CanBeModified is false or empty are sky blue in every cell; such an SOP still
// opens in the SOP Designer.
void tst_VelmoraForm::skyBlueRows()
{
    // Every SOP gets a creator, so Create / Modify on Cooling goes straight to the Designer rather
    // than to the Created By dialog, as the creator rows show.
    m_fixture.exec({"UPDATE SOPListing SET CreatedBy = 'Ann'"});
    openList([this](TfrmVelmora &list) {
        kit::DataGrid *grid = list.grdSOPList;
        const QColor skyBlue(166, 202, 240);
        // Row 0 is the current one and painted as selected; look at the others.
        QVERIFY(paintedColour(*grid, 1) == skyBlue);   // Cooling: false
        QVERIFY(paintedColour(*grid, 2) == skyBlue);   // Reheating: empty
        QVERIFY(paintedColour(*grid, 3) != skyBlue);   // Shellstock: true
        // Once Cooling is picked, row 0 is no longer selected and its own colour can be read.
        pick(*grid, QStringLiteral("Cooling"));
        QVERIFY(paintedColour(*grid, 0) != skyBlue);   // Washing Hands: true
        list.btnModify->click();
    });
    QCOMPARE(m_opened, (QStringList{"TfrmVelmora", "TfrmSOPMaker"}));
    // The Designer opened on Cooling, SOPId 2, even though its row is sky blue.
    QCOMPARE(m_designerSop, 2);
}

void tst_VelmoraForm::authoritySop_data()
{
    QTest::addColumn<QString>("update");
    // The three rows give the same result, so the path for Shellstock does not depend on
    // CreatedBy, SOPCompleted or RevisedBy.
    QTest::newRow("no creator") << QString();
    QTest::newRow("completed, no reviser")
        << "UPDATE SOPListing SET CreatedBy = 'Ann', SOPCompleted = 1 WHERE SOPId = 11";
    QTest::newRow("creator") << "UPDATE SOPListing SET CreatedBy = 'Ann' WHERE SOPId = 11";
}

// The SOP the authorities write: the message and the contact screen, nothing else.
void tst_VelmoraForm::authoritySop()
{
    QFETCH(QString, update);
    if (!update.isEmpty())
        m_fixture.exec({update});
    openList([](TfrmVelmora &list) {
        pick(*list.grdSOPList, QStringLiteral("Shellstock"));
        list.btnModify->click();
    });
    // Only the contact screen follows the list. Neither the Created By dialog nor the Designer
    // opens, and the authority message is the only one shown.
    QCOMPARE(m_opened, (QStringList{"TfrmVelmora", "TfrmContactInformation"}));
    QCOMPARE(m_fixture.messages->shown, QStringList{kAuthority});
}

void tst_VelmoraForm::creator_data()
{
    // Each update is a SET clause for SOPId 4 only.
    QTest::addColumn<QString>("update");     // of Reheating, SOPId 4
    QTest::addColumn<QString>("typedName");  // into the dialog's Created By
    QTest::addColumn<QString>("typedDate");
    QTest::addColumn<QString>("leave");      // "ok", "cancel" or "close box"
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QVariant>("storedName");

    const QStringList dialog = {"TfrmVelmora", "TfrmCreatedBy"};
    const QStringList designer = {"TfrmVelmora", "TfrmSOPMaker"};
    const QStringList both = {"TfrmVelmora", "TfrmCreatedBy", "TfrmSOPMaker"};
    const QString ann = QStringLiteral("Ann");

    // Leaving the dialog without a name opens nothing more and stores nothing, so the stored name
    // stays NULL.
    QTest::newRow("no name, Cancel")
        << QString() << QString() << QString() << "cancel" << dialog << QStringList{}
        << QVariant();
    QTest::newRow("no name, close box")
        << QString() << QString() << QString() << "close box" << dialog << QStringList{}
        << QVariant();
    // OK with no name shows kNameRequired and does not go on to the Designer.
    QTest::newRow("no name, OK with it still empty")
        << QString() << QString() << QString() << "ok" << dialog << QStringList{kNameRequired}
        << QVariant();
    QTest::newRow("no name, OK with only a date")
        << QString() << QString() << "3/1/24" << "ok" << dialog << QStringList{kNameRequired}
        << QVariant();
    // A typed name is stored, and OK goes on to the Designer.
    QTest::newRow("no name, a name typed, OK")
        << QString() << ann << QString() << "ok" << both << QStringList{} << QVariant(ann);
    // An SOP with a creator that is not completed skips the dialog, whatever RevisedBy holds.
    QTest::newRow("name, not completed")
        << "CreatedBy = 'Ann'" << QString() << QString() << "" << designer << QStringList{}
        << QVariant(ann);
    QTest::newRow("name, not completed, reviser")
        << "CreatedBy = 'Ann', SOPCompleted = 0, RevisedBy = 'Bo'" << QString() << QString()
        << "" << designer << QStringList{} << QVariant(ann);
    QTest::newRow("name, completion empty")
        << "CreatedBy = 'Ann', SOPCompleted = NULL" << QString() << QString() << "" << designer
        << QStringList{} << QVariant(ann);
    // A completed SOP without a reviser shows the dialog again, and OK goes on even with nothing
    // typed; Cancel stops at the dialog.
    QTest::newRow("completed without reviser, OK with it still empty")
        << "CreatedBy = 'Ann', SOPCompleted = 1" << QString() << QString() << "ok" << both
        << QStringList{} << QVariant(ann);
    QTest::newRow("completed without reviser, Cancel")
        << "CreatedBy = 'Ann', SOPCompleted = 1" << QString() << QString() << "cancel" << dialog
        << QStringList{} << QVariant(ann);
    QTest::newRow("completed with reviser")
        << "CreatedBy = 'Ann', SOPCompleted = 1, RevisedBy = 'Bo'" << QString() << QString()
        << "" << designer << QStringList{} << QVariant(ann);
    // A name made only of blanks counts as a name and is kept unchanged.
    QTest::newRow("a name of blanks")
        << "CreatedBy = '   '" << QString() << QString() << "" << designer << QStringList{}
        << QVariant(QStringLiteral("   "));
    // An empty string is handled like a missing name even when a date is stored, and the empty
    // string stays in the database.
    QTest::newRow("an empty name with a date")
        << "CreatedBy = '', CreateDate = '2024-03-01'" << QString() << QString() << "ok"
        << dialog << QStringList{kNameRequired} << QVariant(QString());
}

void tst_VelmoraForm::creator()
{
    QFETCH(QString, update);
    QFETCH(QString, typedName);
    QFETCH(QString, typedDate);
    QFETCH(QString, leave);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, messages);
    QFETCH(QVariant, storedName);

    if (!update.isEmpty())
        m_fixture.exec({QStringLiteral("UPDATE SOPListing SET %1 WHERE SOPId = 4").arg(update)});
    int dialogSop = 0;
    // The script captures these locals by reference. It runs inside openList, before creator
    // returns.
    m_play["TfrmCreatedBy"] = [&](QDialog &d) {
        auto &dialog = static_cast<TfrmCreatedBy &>(d);
        dialogSop = currentSopId();
        if (!typedName.isEmpty())
            QTest::keyClicks(dialog.fldCreatedBy, typedName);
        if (!typedDate.isEmpty())
            QTest::keyClicks(dialog.fldCrateDate, typedDate);
        // btnNext acts as OK, Button1 as Cancel, and close() as the close box. The dialog's own
        // result is returned so the list acts on it.
        if (leave == QLatin1String("ok"))
            dialog.btnNext->click();
        else if (leave == QLatin1String("cancel"))
            dialog.Button1->click();
        else
            dialog.close();
        return dialog.result();
    };
    openList([](TfrmVelmora &list) {
        pick(*list.grdSOPList, QStringLiteral("Reheating"));
        list.btnModify->click();
    });
    QCOMPARE(m_opened, opened);
    QCOMPARE(m_fixture.messages->shown, messages);
    // The SOP ids are checked only for screens that opened, to show that both were on Reheating.
    if (opened.contains(QStringLiteral("TfrmCreatedBy")))
        QCOMPARE(dialogSop, 4);
    if (opened.contains(QStringLiteral("TfrmSOPMaker")))
        QCOMPARE(m_designerSop, 4);
    // A null QVariant means nothing was written to CreatedBy.
    QCOMPARE(m_fixture.stored(4, "CreatedBy"), storedName);
}

// "Return to SOP Listing" keeps the name typed; the next Create / Modify SOP goes straight to
// the SOP Designer.
void tst_VelmoraForm::cancelledNameIsKept()
{
    // The name is typed and then Cancel is pressed. The list's second click, below, finds the name
    // already stored.
    m_play["TfrmCreatedBy"] = [](QDialog &d) {
        auto &dialog = static_cast<TfrmCreatedBy &>(d);
        QTest::keyClicks(dialog.fldCreatedBy, QStringLiteral("Maria Lopez"));
        dialog.Button1->click();
        return dialog.result();
    };
    openList([](TfrmVelmora &list) {
        pick(*list.grdSOPList, QStringLiteral("Cooling"));
        // The first click opens the dialog and the second goes straight to the Designer, because a
        // name is stored by then.
        list.btnModify->click();
        list.btnModify->click();
    });
    QCOMPARE(m_opened, (QStringList{"TfrmVelmora", "TfrmCreatedBy", "TfrmSOPMaker"}));
    QCOMPARE(m_fixture.stored(2, "CreatedBy").toString(), QStringLiteral("Maria Lopez"));
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

// "Created By" opens the dialog whatever the SOP holds, and its result leads nowhere.
void tst_VelmoraForm::createdByButton()
{
    // SOP 4 is completed and revised, so Create / Modify would skip the dialog. The Created By
    // button opens it anyway.
    m_fixture.exec({"UPDATE SOPListing SET CreatedBy = 'Ann', SOPCompleted = 1, "
                    "RevisedBy = 'Bo' WHERE SOPId = 4"});
    m_play["TfrmCreatedBy"] = [](QDialog &d) {
        auto &dialog = static_cast<TfrmCreatedBy &>(d);
        // "5/6/24" is typed as month/day/year and is stored in RevisedDate as 2024-05-06.
        QTest::keyClicks(dialog.wwDBDateTimePicker1, QStringLiteral("5/6/24"));
        dialog.btnNext->click();
        return dialog.result();
    };
    openList([](TfrmVelmora &list) {
        pick(*list.grdSOPList, QStringLiteral("Reheating"));
        list.btnCreatedBy->click();
    });
    QCOMPARE(m_opened, (QStringList{"TfrmVelmora", "TfrmCreatedBy"}));
    QCOMPARE(m_fixture.stored(4, "RevisedDate").toString(), QStringLiteral("2024-05-06"));
}

// With no required SOP the list is empty and counts 0; the buttons that describe the current
// SOP have none to describe and add nothing to the catalogue.
void tst_VelmoraForm::noRequiredSop()
{
    // No SOP is required, so the list has no rows.
    m_fixture.exec({"UPDATE SOPListing SET SOPRequired = 0"});
    // This script is ready to store a name if the dialog ever opened. The checks below show that
    // it never runs and that no row is added.
    m_play["TfrmCreatedBy"] = [](QDialog &d) {
        auto &dialog = static_cast<TfrmCreatedBy &>(d);
        QTest::keyClicks(dialog.fldCreatedBy, QStringLiteral("Ann"));
        dialog.btnNext->click();
        return dialog.result();
    };
    openList([](TfrmVelmora &list) {
        QCOMPARE(list.windowTitle(), ::caption(0));
        QCOMPARE(list.grdSOPList->model()->rowCount(), 0);
        list.btnModify->click();
        list.btnCreatedBy->click();
        QTest::keyClick(list.grdSOPList, Qt::Key_Insert);
        QCOMPARE(list.grdSOPList->model()->rowCount(), 0);
    });
    QCOMPARE(m_fixture.sqlValue("SELECT COUNT(*) FROM SOPListing").toInt(), 6);
    QCOMPARE(m_opened, QStringList{"TfrmVelmora"});
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_VelmoraForm::selectAdditional_data()
{
    // required holds two characters, for SOP 3 and then SOP 5: 1 for true, 0 for false and - for
    // NULL.
    QTest::addColumn<QString>("update");
    QTest::addColumn<int>("down");      // rows moved down in the picker
    QTest::addColumn<QString>("leave"); // "select", "cancel" or "close box"
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("required"); // SOPRequired of SOPs 3 and 5

    const QStringList picker = {"TfrmVelmora", "TfrmSelectSOP"};
    // When all SOPs are already required, the picker does not open and kNoOptional is shown
    // instead.
    QTest::newRow("none left") << "UPDATE SOPListing SET SOPRequired = 1" << 0 << "select"
                               << QStringList{"TfrmVelmora"} << QStringList{kNoOptional} << 6
                               << "11";
    // By default SOPs 3 and 5 are the optional ones. Selecting the first marks SOP 3 ("10") and
    // the count goes from 4 to 5; one row down marks SOP 5 ("01").
    QTest::newRow("first, Select") << QString() << 0 << "select" << picker << QStringList{} << 5
                                   << "10";
    QTest::newRow("second, Select") << QString() << 1 << "select" << picker << QStringList{}
                                    << 5 << "01";
    // Cancel and the close box change no flag, and the count stays 4.
    QTest::newRow("Cancel") << QString() << 1 << "cancel" << picker << QStringList{} << 4
                            << "00";
    QTest::newRow("close box") << QString() << 0 << "close box" << picker << QStringList{} << 4
                               << "00";
    // A NULL flag on SOP 3 still puts it in the picker, and selecting it stores 1.
    QTest::newRow("an empty flag counts as optional")
        << "UPDATE SOPListing SET SOPRequired = NULL WHERE SOPId = 3" << 0 << "select" << picker
        << QStringList{} << 5 << "10";
}

void tst_VelmoraForm::selectAdditional()
{
    QFETCH(QString, update);
    QFETCH(int, down);
    QFETCH(QString, leave);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, messages);
    QFETCH(int, count);
    QFETCH(QString, required);

    if (!update.isEmpty())
        m_fixture.exec({update});
    // Button2 selects and Button1 cancels, after down presses of the Down key in the picker's
    // grid.
    m_play["TfrmSelectSOP"] = [&](QDialog &d) {
        auto &dialog = static_cast<TfrmSelectSOP &>(d);
        for (int i = 0; i < down; ++i)
            QTest::keyClick(dialog.wwDBGrid1, Qt::Key_Down);
        if (leave == QLatin1String("select"))
            dialog.Button2->click();
        else if (leave == QLatin1String("cancel"))
            dialog.Button1->click();
        else
            dialog.close();
        return dialog.result();
    };
    QStringList before;
    QStringList after;
    openList([&](TfrmVelmora &list) {
        // Rows are captured before and after the picker. Every earlier row must still be listed
        // afterwards.
        before = gridColumnTexts(*list.grdSOPList);
        list.btnSelectNewSOP->click();
        // The title already reflects the new count when the click returns.
        QCOMPARE(list.windowTitle(), ::caption(count));
        after = gridColumnTexts(*list.grdSOPList);
    });
    QCOMPARE(m_opened, opened);
    QCOMPARE(m_fixture.messages->shown, messages);
    QCOMPARE(after.size(), count);
    for (const QString &name : before)
        QVERIFY(after.contains(name));
    // Reads SOPRequired as stored and encodes it as one character, as in the required column.
    const auto flag = [this](int sop) {
        const QVariant v = m_fixture.stored(sop, "SOPRequired");
        return v.isNull() ? QChar(u'-') : v.toBool() ? QChar(u'1') : QChar(u'0');
    };
    QCOMPARE(QString(flag(3)) + flag(5), required);
    // The picker only changes flags and never adds SOPs to the table.
    QCOMPARE(m_fixture.sqlValue("SELECT COUNT(*) FROM SOPListing").toInt(), 6);
}

void tst_VelmoraForm::questionnaireChangesTheList_data()
{
    // title names the question to answer. yes picks button 0 of the response group, and otherwise
    // button 1 is picked.
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("names");
    // A Yes on "Date marking" adds Date Marking, which gives five rows.
    QTest::newRow("an answer turns Yes")
        << "Date marking" << true
        << QStringList{"Washing Hands", "Cooling", "Date Marking", "Reheating", "Shellstock"};
    // A No on "Hands" drops Washing Hands, which gives three rows.
    QTest::newRow("an answer turns No")
        << "Hands" << false << QStringList{"Cooling", "Reheating", "Shellstock"};
}

// The real questionnaire, opened from the list: a changed answer changes the list and its
// count once the questionnaire closes.
void tst_VelmoraForm::questionnaireChangesTheList()
{
    QFETCH(QString, title);
    QFETCH(bool, yes);
    QFETCH(QStringList, names);
    m_play["TfrmQuestionnaire"] = [&](QDialog &d) {
        auto &q = static_cast<TfrmQuestionnaire &>(d);
        // Next is pressed at most three times while looking for the title. If it is not found, the
        // question then showing is answered.
        for (int i = 0; i < 3 && q.lblTitle->text() != title; ++i)
            q.btnNext->click();
        q.fldResponse->button(yes ? 0 : 1)->click();
        q.btnClose->click();
        return q.result();
    };
    openList([&](TfrmVelmora &list) {
        // The list's title and rows are read as soon as the questionnaire closes.
        list.btnQuestionnaire->click();
        QCOMPARE(list.windowTitle(), ::caption(int(names.size())));
        QCOMPARE(gridColumnTexts(*list.grdSOPList), names);
    });
    QCOMPARE(m_opened, (QStringList{"TfrmVelmora", "TfrmQuestionnaire"}));
}

void tst_VelmoraForm::otherButtons()
{
    int resourcesSop = 0;
    m_play["TfrmHelpResources"] = [&](QDialog &) {
        resourcesSop = currentSopId();
        return int(QDialog::Rejected);
    };
    int printedSop = 0;
    m_play["ReportPreview"] = [&](QDialog &) {
        printedSop = currentSopId();
        return int(QDialog::Accepted);
    };
    openList([](TfrmVelmora &list) {
        pick(*list.grdSOPList, QStringLiteral("Cooling"));
        list.btnEditFacility->click();
        list.btnAddResources->click();
        list.btnPrint->click();
        // None of these three buttons changes the list's count.
        QCOMPARE(list.windowTitle(), ::caption(SOPListFixture::RequiredCount));
    });
    QCOMPARE(m_opened, (QStringList{"TfrmVelmora", "TfrmFacilityInfo", "TfrmHelpResources",
                                    "ReportPreview"}));
    // Both the resources screen and the report opened on Cooling, SOPId 2.
    QCOMPARE(resourcesSop, 2);
    QCOMPARE(printedSop, 2);
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

// The required filter is the list's own: once it closes, the main window's other screens see
// the whole catalogue, with the SOP picked last still current.
void tst_VelmoraForm::filterLiftedOnClose()
{
    QStringList seenByResources;
    // Records the current SOPId and the dataset's record count, as the resources screen sees them.
    m_play["TfrmHelpResources"] = [&](QDialog &) {
        seenByResources << QString::number(currentSopId())
                        << QString::number(Data->tblSOPListing->recordCount());
        return int(QDialog::Rejected);
    };
    openList([](TfrmVelmora &list) {
        pick(*list.grdSOPList, QStringLiteral("Reheating"));
        // While the list is open, the shared dataset is filtered to the required SOPs.
        QVERIFY(Data->tblSOPListing->isFiltered());
    });
    QVERIFY(!Data->tblSOPListing->isFiltered());
    QCOMPARE(Data->tblSOPListing->recordCount(), 6);
    QCOMPARE(currentSopId(), 4);
    // Menu item 3 opens the resources screen straight from the main window. It sees Reheating,
    // SOPId 4, among all six records.
    m_main->AdvSmoothMenu1ItemClick(m_main->AdvSmoothMenu1, 3);
    QCOMPARE(seenByResources, (QStringList{"4", "6"}));
}

void tst_VelmoraForm::reopeningStartsAtTheFirst()
{
    // The list is closed with Shellstock current, and SOPId 11 stays current after it closes.
    openList([](TfrmVelmora &list) { pick(*list.grdSOPList, QStringLiteral("Shellstock")); });
    QCOMPARE(currentSopId(), 11);
    int first = 0;
    // A second opening moves back to the first row, SOPId 1.
    openList([&](TfrmVelmora &list) {
        first = currentSopId();
        QCOMPARE(list.windowTitle(), ::caption(SOPListFixture::RequiredCount));
    });
    QCOMPARE(first, 1);
}

void tst_VelmoraForm::f1OpensTheListsHelp()
{
    // Help requests are recorded by the scripted Help service. The key filter, installed on the
    // whole application, turns F1 into a help request for the screen that has focus.
    kit::ScopedService<kit::Help, kit::ScriptedHelp> help;
    kit::HelpKeyFilter filter;
    qApp->installEventFilter(&filter);
    m_play["TfrmCreatedBy"] = [](QDialog &d) {
        QTest::keyClick(static_cast<TfrmCreatedBy &>(d).fldCreatedBy, Qt::Key_F1);
        return int(QDialog::Rejected);
    };
    m_play["TfrmSelectSOP"] = [](QDialog &d) {
        QTest::keyClick(static_cast<TfrmSelectSOP &>(d).wwDBGrid1, Qt::Key_F1);
        return int(QDialog::Rejected);
    };
    openList([](TfrmVelmora &list) {
        QTest::keyClick(list.grdSOPList, Qt::Key_F1);
        list.btnCreatedBy->click();
        list.btnSelectNewSOP->click();
    });
    qApp->removeEventFilter(&filter);
    // The filter is removed before the help service goes out of scope. The contexts are those of
    // the list (140), the Created By dialog (130) and the SOP picker (100), in the order F1 was
    // pressed.
    QCOMPARE(help->contexts, (QList<int>{140, 130, 100}));
}

void tst_VelmoraForm::helpPagesShip_data()
{
    // Each context used by f1OpensTheListsHelp must have a help page in the application directory.
    QTest::addColumn<int>("context");
    QTest::newRow("additional SOP") << 100;
    QTest::newRow("SOP information") << 130;
    QTest::newRow("required-SOP list") << 140;
}

void tst_VelmoraForm::helpPagesShip()
{
    QFETCH(int, context);
    ShellFixture::checkHelpPage(QStringLiteral(VELMORA_APP_DIR), context);
}

// QTEST_MAIN builds the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_VelmoraForm)
#include "tst_velmoraform.moc"
