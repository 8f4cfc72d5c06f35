/*
 * Tests the Load Food Code screen (TfrmFoodLaw) against a fresh fixture database for each test.
 * init sets up the fixture, inserts three SOPs and three food-code rows, and connects, and cleanup
 * tears it down. Each test drives the screen through its SOP grid, its navigator and its two
 * rich-text editors. It then checks the shared Data tables' state and reads the database file
 * directly through stored and rowsOf to see what was actually posted. Any repositioning or
 * filtering of tblSOPListing happens before the screen is built, because the tests expect the
 * screen to start from the SOP that is current when it opens.
 */
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/ScreenGeometry.h>
#include <QScreen>
#include <reference/LoadFoodLaw.h>
#include <reference/ReferenceScreens.h>

#include "ShellFixture.h"

#include <FixtureDatabase.h>
#include <FixtureText.h>

#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <GridTexts.h>
#include <QTest>
#include <QToolButton>

using Nav = kit::DbNavigator;

namespace {

// The shared food-code table the screen edits; the navigator and both editors are checked against
// it.
kit::Table *foodCode()
{
    return Data->tblFoodCode;
}

// Reads SOPId from the current SOPListing record; it confirms where a grid click landed and drives
// standOnSop's scan.
int currentSopId()
{
    return Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger();
}

// Clicks the centre of column 0 in the given view row, so the selection change moves the SOP table
// as a user's click would. Under a filter, view rows differ from SOP ids.
void clickRow(kit::DataGrid &grid, int row)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// The fixture: three SOPs in SortOrder; SOP 2 (not required) has two food-code rows, SOP 3
// none.
//
//   SOPId  SOPName        required  completed  food code (FoodLaw / PrintVerbiage)
//   1      Washing Hands  yes       no         "Wash hands." / "Hands are washed."
//   2      Cooling        no        yes        "Cool fast." / -, then "Second row." / -
//   3      Thawing        yes       no         -
class tst_LoadFoodLaw : public QObject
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
    void tabOrder();
    void gridAndNavigator();
    void openingOnSopWithFoodCode();
    void openingOnSopWithoutFoodCodeStoresARow();
    void longTextsShownFromTheirStart();
    void movingToSopWithoutFoodCodeInsertsOne_data();
    void movingToSopWithoutFoodCodeInsertsOne();
    void movingAwayStoresTheRowEvenUnchanged();
    void typedTextStoredOnMoveAndClose();
    void severalRowsForOneSop();
    void navigatorAddsRowsToTheSop();
    void sopList_data();
    void sopList();
    void noSopListedCreatesNoRow();
    void leavesTheLastSopRanged();

private:
    // Queries the database file in the fixture directory instead of the Data tables, so it sees
    // only rows that were actually posted.
    QList<QVariantList> stored(const QString &statement) const
    {
        return velmora::test::queryRows(QDir(m_fixture.path()).filePath(TData::databaseFileName()),
                                        statement);
    }
    // Orders by rowid so the earliest-inserted row comes first; for SOP 2 that is "Cool fast.",
    // then "Second row.".
    QList<QVariantList> rowsOf(int sopId) const
    {
        return stored(QStringLiteral("SELECT FoodLaw, PrintVerbiage FROM FoodCode WHERE "
                                     "SOPDetailID = %1 ORDER BY rowid")
                          .arg(sopId));
    }
    // The SOP has one food-code row, keyed to it, both texts empty.
    void checkOneEmptyRow(int sopId) const
    {
        const auto rows = rowsOf(sopId);
        QCOMPARE(rows.size(), 1);
        // isNull requires SQL NULL in both columns, so a stored empty string would fail this
        // check.
        QVERIFY(rows[0].value(0).isNull());
        QVERIFY(rows[0].value(1).isNull());
    }
    static void standOnSop(int sopId);

    // Owns the temporary database directory that init fills and cleanup removes.
    ShellFixture m_fixture;
};

void tst_LoadFoodLaw::initTestCase()
{
    // Runs once for the whole test run, before any per-test fixture exists.
    registerReferenceScreens();
}

void tst_LoadFoodLaw::init()
{
    m_fixture.setUp();
    // The rows go in after setUp but before connect, so the Data tables already contain them when
    // they open.
    m_fixture.exec(
        {QStringLiteral("INSERT INTO SOPListing (SOPId, SOPName, SortOrder, SOPRequired, "
                        "SOPCompleted) VALUES (1, 'Washing Hands', 1, 1, 0), "
                        "(2, 'Cooling', 2, 0, 1), (3, 'Thawing', 3, 1, 0)"),
         QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw, PrintVerbiage) VALUES "
                        "(1, '{\\rtf1\\ansi Wash hands.\\par}', "
                        "'{\\rtf1\\ansi Hands are washed.\\par}'), "
                        "(2, '{\\rtf1\\ansi Cool fast.\\par}', NULL), "
                        "(2, '{\\rtf1\\ansi Second row.\\par}', NULL)")});
    m_fixture.connect();
}

void tst_LoadFoodLaw::cleanup()
{
    m_fixture.tearDown();
}

// Walks SOPListing from its first record and stops with the cursor on the matching SOP; reaching
// eof means the id is not listed.
void tst_LoadFoodLaw::standOnSop(int sopId)
{
    kit::Table *list = Data->tblSOPListing;
    for (list->first(); !list->eof(); list->next()) {
        if (currentSopId() == sopId)
            return;
    }
    QFAIL("no such SOP");
}

void tst_LoadFoodLaw::registeredForTheMainWindow()
{
    ShellFixture::checkOpensByName(QStringLiteral("TfrmFoodLaw"));
}

void tst_LoadFoodLaw::window()
{
    TfrmFoodLaw screen;
    screen.show();
    QCOMPARE(screen.windowTitle(), QStringLiteral("Load Food Code"));
    // The designed 922x656 size, converted by clientSizeOf.
    QCOMPARE(screen.size(), kit::clientSizeOf(QSize(922, 656)));
    // At its designed place, not centred; moved in only as far as a smaller screen needs.
    QVERIFY(screen.testAttribute(Qt::WA_Moved));
    // The expected position is the designed top-left (267, 228), clamped by placeWithin to the
    // screen's available area.
    QCOMPARE(screen.pos(), kit::placeWithin(screen.screen()->availableGeometry(), {267, 228},
                                            QSize(922, 656)));
    QCOMPARE(screen.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(screen.font().pixelSize(), 11);
    QCOMPARE(screen.helpContext(), 0);
    // Both editors are bound to dsrFoodCode and differ only in their field.
    for (kit::DbRichEdit *editor : {screen.wwDBRichEdit1, screen.wwDBRichEdit2}) {
        QVERIFY(!editor->isReadOnly());
        QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(editor->editorWindowCaption(), QStringLiteral("Edit Rich Text"));
        QCOMPARE(editor->dataSource(), Data->dsrFoodCode);
    }
    QCOMPARE(screen.wwDBRichEdit1->dataField(), QStringLiteral("FoodLaw"));
    QCOMPARE(screen.wwDBRichEdit2->dataField(), QStringLiteral("PrintVerbiage"));
    // The screen opens on SOP 1, the first in SortOrder, and plain text shows its RTF without
    // markup.
    QCOMPARE(screen.wwDBRichEdit1->toPlainText(), QStringLiteral("Wash hands."));
    QCOMPARE(screen.wwDBRichEdit2->toPlainText(), QStringLiteral("Hands are washed."));
}

void tst_LoadFoodLaw::places_data()
{
    ShellFixture::addPlaceColumns();
    // Each row names a control and gives its designed geometry, which places() compares against
    // the built screen.
    ShellFixture::addPlace("wwDBGrid1", 75, 10, 631, 120);
    ShellFixture::addPlace("wwDBNavigator1", 75, 145, 350, 25);
    ShellFixture::addPlace("wwDBRichEdit1", 75, 175, 736, 236);
    ShellFixture::addPlace("wwDBRichEdit2", 75, 430, 736, 136);
}

void tst_LoadFoodLaw::places()
{
    TfrmFoodLaw screen;
    ShellFixture::comparePlace(screen);
}

void tst_LoadFoodLaw::tabOrder()
{
    TfrmFoodLaw screen;
    screen.show();
    // The navigator is not among the tab stops.
    QCOMPARE(ShellFixture::tabStops(screen),
             (QList<QWidget *>{screen.wwDBGrid1, screen.wwDBRichEdit1, screen.wwDBRichEdit2}));
}

void tst_LoadFoodLaw::gridAndNavigator()
{
    TfrmFoodLaw screen;
    screen.show();
    kit::DataGrid *grid = screen.wwDBGrid1;
    QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("SOP"));
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("Completed"));
    // SOPCompleted 0/1/0 is shown as the texts False/True/False, not as a check-box column.
    QCOMPARE(gridColumnTexts(*grid, 1), (QStringList{"False", "True", "False"}));
    QVERIFY(!grid->tableModel()->isCheckColumn(1));
    QVERIFY(!grid->isEditingEnabled());
    QVERIFY(!grid->isInsertKeyEnabled());
    QVERIFY(!grid->isDeleteKeyEnabled());
    QVERIFY(grid->verticalHeader()->isVisible());
    QVERIFY(grid->tabKeyNavigation());
    QVERIFY(grid->wordWrap());
    // Every navigator button is visible.
    for (int b = 0; b < Nav::ButtonCount; ++b)
        QVERIFY(!screen.wwDBNavigator1->button(Nav::Button(b))->isHidden());
    QCOMPARE(screen.wwDBNavigator1->dataset(), foodCode());
    // The grid only picks: typing and Insert change no SOP.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClicks(grid, QStringLiteral("xyz"));
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Browse);
    QCOMPARE(Data->tblSOPListing->recordCount(), 3);
}

void tst_LoadFoodLaw::openingOnSopWithFoodCode()
{
    // The spy is created before the screen, so any post made while opening would be counted.
    QSignalSpy posted(foodCode(), &kit::Dataset::posted);
    TfrmFoodLaw screen;
    screen.show();
    QCOMPARE(foodCode()->state(), kit::DatasetState::Browse);
    // Only SOP 1's row is visible out of the three rows in the file, and the count of 3 shows that
    // opening inserted nothing.
    QCOMPARE(foodCode()->recordCount(), 1);
    QCOMPARE(posted.count(), 0);
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM FoodCode")).first().value(0),
             QVariant(3));
}

void tst_LoadFoodLaw::openingOnSopWithoutFoodCodeStoresARow()
{
    // Must run before the screen is built, so the screen opens on SOP 3, which has no food code.
    standOnSop(3);
    TfrmFoodLaw screen;
    screen.show();
    QCOMPARE(foodCode()->state(), kit::DatasetState::Browse);
    // Opening on an SOP without rows has already stored one empty row and returned the table to
    // Browse.
    checkOneEmptyRow(3);
    QCOMPARE(screen.wwDBRichEdit1->toPlainText(), QString());
}

void tst_LoadFoodLaw::longTextsShownFromTheirStart()
{
    QStringList paragraphs;
    // Sixty paragraphs overflow both editors so they get a real scroll range (maximum > 0). The
    // check is that the view and cursor still start at 0.
    for (int i = 1; i <= 60; ++i)
        paragraphs << QStringLiteral("Paragraph %1 of the food code.").arg(i);
    const QString rtf = QString::fromLatin1(velmora::test::rtfParagraphs(paragraphs));
    // %1 appears twice, so both columns receive the same quoted RTF for SOP 1.
    m_fixture.exec({QStringLiteral("UPDATE FoodCode SET FoodLaw = %1, PrintVerbiage = %1 WHERE "
                                   "SOPDetailID = 1")
                        .arg(velmora::test::sqlText(rtf))});
    // Rereads the updated row before the screen opens.
    foodCode()->refresh();
    TfrmFoodLaw screen;
    screen.show();
    for (kit::DbRichEdit *editor : {screen.wwDBRichEdit1, screen.wwDBRichEdit2}) {
        QVERIFY(editor->verticalScrollBar()->maximum() > 0);
        QCOMPARE(editor->verticalScrollBar()->value(), 0);
        QCOMPARE(editor->textCursor().position(), 0);
    }
}

void tst_LoadFoodLaw::movingToSopWithoutFoodCodeInsertsOne_data()
{
    // Runs the same check with the pending insert finished either by leaving the SOP or by closing
    // the screen.
    QTest::addColumn<bool>("close");
    QTest::newRow("then moving on") << false;
    QTest::newRow("then closing") << true;
}

void tst_LoadFoodLaw::movingToSopWithoutFoodCodeInsertsOne()
{
    QFETCH(bool, close);
    TfrmFoodLaw screen;
    screen.show();
    // Row 2 of the unfiltered grid is SOP 3, which has no food-code rows.
    clickRow(*screen.wwDBGrid1, 2);
    QCOMPARE(currentSopId(), 3);
    // The new row is in Insert with SOPDetailID already set to 3 but is not yet in the file.
    QCOMPARE(foodCode()->state(), kit::DatasetState::Insert);
    QCOMPARE(foodCode()->fieldByName(QStringLiteral("SOPDetailID"))->asInteger(), 3);
    QVERIFY(rowsOf(3).isEmpty());
    if (close)
        screen.reject();
    else
        clickRow(*screen.wwDBGrid1, 0);
    // Either path must leave exactly one empty row keyed to SOP 3.
    checkOneEmptyRow(3);
}

void tst_LoadFoodLaw::movingAwayStoresTheRowEvenUnchanged()
{
    TfrmFoodLaw screen;
    screen.show();
    // Spy created after show, so only posts caused by the clicks are counted.
    QSignalSpy posted(foodCode(), &kit::Dataset::posted);
    clickRow(*screen.wwDBGrid1, 1);
    // Arriving on SOP 2 puts its row into Edit with no typing, and nothing is posted yet.
    QCOMPARE(foodCode()->state(), kit::DatasetState::Edit);
    QCOMPARE(screen.wwDBRichEdit1->toPlainText(), QStringLiteral("Cool fast."));
    QCOMPARE(posted.count(), 0);
    clickRow(*screen.wwDBGrid1, 0);
    // Leaving posts once even though nothing changed, and SOP 1's row is then in Edit. SOP 2 still
    // has two rows, so the post updated a row rather than adding one.
    QCOMPARE(posted.count(), 1);
    QCOMPARE(foodCode()->state(), kit::DatasetState::Edit);
    QCOMPARE(rowsOf(2).size(), 2);
}

void tst_LoadFoodLaw::typedTextStoredOnMoveAndClose()
{
    TfrmFoodLaw screen;
    screen.show();
    // Browsing after opening: the first keystroke starts the edit.
    QCOMPARE(foodCode()->state(), kit::DatasetState::Browse);
    // Moves the cursor to the end so the typed words follow "Wash hands.".
    screen.wwDBRichEdit1->moveCursor(QTextCursor::End);
    QTest::keyClicks(screen.wwDBRichEdit1, QStringLiteral(" Often."));
    QCOMPARE(foodCode()->state(), kit::DatasetState::Edit);
    // Moving to SOP 2 posts the typed text, which the LIKE pattern finds appended to SOP 1's law.
    clickRow(*screen.wwDBGrid1, 1);
    QCOMPARE(velmora::test::queryRows(QDir(m_fixture.path()).filePath(TData::databaseFileName()),
                                      QStringLiteral("SELECT COUNT(*) FROM FoodCode WHERE "
                                                     "FoodLaw LIKE '%Wash hands. Often.%'"))
                 .first()
                 .value(0),
             QVariant(1));

    screen.wwDBRichEdit2->moveCursor(QTextCursor::End);
    QTest::keyClicks(screen.wwDBRichEdit2, QStringLiteral("Printed."));
    // Closing posts the edit to SOP 2's current row, its first by rowid, and leaves the table in
    // Browse.
    screen.reject();
    QVERIFY(!screen.isVisible());
    QCOMPARE(foodCode()->state(), kit::DatasetState::Browse);
    QVERIFY(rowsOf(2).first().value(1).toString().contains(QStringLiteral("Printed.")));
}

void tst_LoadFoodLaw::severalRowsForOneSop()
{
    TfrmFoodLaw screen;
    screen.show();
    // The second visit checks that returning to SOP 2 starts again on its first row, not where
    // Next left it, and that neither visit adds a row.
    for (int visit = 0; visit < 2; ++visit) {
        clickRow(*screen.wwDBGrid1, 1);
        QCOMPARE(foodCode()->recordCount(), 2);
        QCOMPARE(foodCode()->currentRow(), 0);
        QCOMPARE(foodCode()->state(), kit::DatasetState::Edit);
        QCOMPARE(screen.wwDBRichEdit1->toPlainText(), QStringLiteral("Cool fast."));
        screen.wwDBNavigator1->button(Nav::Next)->click();
        QCOMPARE(screen.wwDBRichEdit1->toPlainText(), QStringLiteral("Second row."));
        clickRow(*screen.wwDBGrid1, 0);
    }
    QCOMPARE(rowsOf(2).size(), 2);
}

void tst_LoadFoodLaw::navigatorAddsRowsToTheSop()
{
    TfrmFoodLaw screen;
    screen.show();
    // A row inserted through the navigator on SOP 1 is keyed to SOP 1, giving it two rows both in
    // the file and in the table.
    screen.wwDBNavigator1->button(Nav::Insert)->click();
    QCOMPARE(foodCode()->state(), kit::DatasetState::Insert);
    QTest::keyClicks(screen.wwDBRichEdit1, QStringLiteral("More law."));
    screen.wwDBNavigator1->button(Nav::Post)->click();
    QCOMPARE(rowsOf(1).size(), 2);
    QCOMPARE(foodCode()->recordCount(), 2);
}

void tst_LoadFoodLaw::sopList_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<QStringList>("sops");
    // The required filter keeps the SOPs with SOPRequired = 1, which are Washing Hands and
    // Thawing.
    QTest::newRow("required-SOP filter") << true << QStringList{"Washing Hands", "Thawing"};
    QTest::newRow("no filter") << false << QStringList{"Washing Hands", "Cooling", "Thawing"};
}

void tst_LoadFoodLaw::sopList()
{
    QFETCH(bool, required);
    QFETCH(QStringList, sops);
    if (required)
        ShellFixture::filterToRequiredSops();
    TfrmFoodLaw screen;
    screen.show();
    QCOMPARE(gridColumnTexts(*screen.wwDBGrid1, 0), sops);
    // The screen leaves the SOP list's filter flag as it found it.
    QCOMPARE(Data->tblSOPListing->isFiltered(), required);
}

void tst_LoadFoodLaw::noSopListedCreatesNoRow()
{
    // No SOP id exceeds 100, so the grid is empty.
    Data->tblSOPListing->setFilter(QStringLiteral("SOPId > 100"));
    Data->tblSOPListing->setFiltered(true);
    {
        TfrmFoodLaw screen;
        screen.show();
        QCOMPARE(screen.wwDBGrid1->model()->rowCount(), 0);
        QCOMPARE(foodCode()->state(), kit::DatasetState::Browse);
        // With no SOP, the editors are read-only and Insert is disabled. Typing and clicking
        // anyway must leave the count at 3 and store no row keyed to SOPDetailID 0.
        QVERIFY(screen.wwDBRichEdit1->isReadOnly());
        QVERIFY(screen.wwDBRichEdit2->isReadOnly());
        QVERIFY(!screen.wwDBNavigator1->button(Nav::Insert)->isEnabled());
        QTest::keyClicks(screen.wwDBRichEdit1, QStringLiteral("typed"));
        QTest::mouseClick(screen.wwDBNavigator1->button(Nav::Insert), Qt::LeftButton);
        screen.reject();
    }
    QCOMPARE(stored(QStringLiteral("SELECT COUNT(*) FROM FoodCode")).first().value(0),
             QVariant(3));
    QVERIFY(rowsOf(0).isEmpty());
}

void tst_LoadFoodLaw::leavesTheLastSopRanged()
{
    {
        TfrmFoodLaw screen;
        screen.show();
        clickRow(*screen.wwDBGrid1, 1);
        screen.reject();
    }
    // After closing on SOP 2, the food-code table keeps its range on SOP 2's two rows in Browse,
    // and SOPListing stays on SOP 2 without a range.
    QVERIFY(foodCode()->hasRange());
    QCOMPARE(foodCode()->state(), kit::DatasetState::Browse);
    QCOMPARE(foodCode()->recordCount(), 2);
    QCOMPARE(currentSopId(), 2);
    QVERIFY(!Data->tblSOPListing->hasRange());
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_LoadFoodLaw)
#include "tst_loadfoodlaw.moc"
