/*
 * A Qt Test suite for editing through a DataGrid and a DbNavigator that share one DataSource over
 * a Table built by WidgetFixture. Each test fills the fixture's database, opens a table, shows it
 * with showWindow, and then drives the mouse and keyboard with QTest. It then checks the dataset's
 * state, its current row, the grid's current index and the rows the database now holds, read back
 * through fx->stored. The fixture's messages object records every message shown and every
 * confirmation asked, and it answers those confirmations from its answers queue. Most tests expect
 * no message to be shown.
 */
#include "WidgetFixture.h"

#include "kit/db/Field.h"
#include "kit/services/ErrorGuard.h"
#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedFileDialogs.h"
#include "kit/widgets/DataGrid.h"
#include "kit/widgets/DbNavigator.h"
#include "kit/widgets/PictureFields.h"
#include "kit/widgets/PictureView.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QToolButton>

using namespace kit;

using Nav = DbNavigator;

// A grid and a navigator over one data source, as the authoring screens place them.
class GridWindow : public QWidget
{
public:
    // The grid and the navigator are bound to the same source, so a move made in either one
    // reaches the other through that source. The navigator sits at y 310, below the grid, which is
    // 300 px tall, and the window is sized to hold both. The window does not own the source, so
    // the source must outlive it, which cleanup ensures.
    explicit GridWindow(DataSource *source)
    {
        grid = new DataGrid(this);
        grid->setGeometry(0, 0, 560, 300);
        grid->bind(source);
        nav = new DbNavigator(this);
        nav->move(0, 310);
        nav->bind(source);
        resize(580, 350);
    }

    // Both widgets are children of the window and are deleted with it. They are public so that
    // tests can click and inspect them directly.
    DataGrid *grid;
    DbNavigator *nav;
};

// One test object runs every slot. init and cleanup rebuild the fixture and the widgets around
// each run, and each *_data slot feeds rows to the slot of the same name.
class tst_GridEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void navigatorWritesTheOpenCellFirst_data();
    void navigatorWritesTheOpenCellFirst();
    void ctrlDeleteAfterNextDeletesTheHighlightedRow();
    void insertKeyWithAnOpenCell_data();
    void insertKeyWithAnOpenCell();
    void navigatorFollowsTheGrid();
    void rowChangedSeesTheInsertDefaults_data();
    void rowChangedSeesTheInsertDefaults();
    void openingACellWithoutTypingPostsNothing_data();
    void openingACellWithoutTypingPostsNothing();
    void columnKeptThroughInsertCancelAndDelete();
    void clickOnACheckBoxMakesItsCellCurrent_data();
    void clickOnACheckBoxMakesItsCellCurrent();
    void editCurrentCellTypesAfterTheText_data();
    void editCurrentCellTypesAfterTheText();
    void mouseOpensACellWithACaret_data();
    void mouseOpensACellWithACaret();
    void cellRefusesACharacterThatDoesNotFit();
    void wheelScrollsWithoutMovingAndTheRowStaysMarked();
    void numberCellTakesDigitsOnly_data();
    void numberCellTakesDigitsOnly();
    void fractionCellOpensOnTheStartOfANumber_data();
    void fractionCellOpensOnTheStartOfANumber();
    void highlightStaysOnTheCurrentRecord_data();
    void highlightStaysOnTheCurrentRecord();
    void loadImageWithoutARecordStoresThePicture_data();
    void loadImageWithoutARecordStoresThePicture();

private:
    // Shows a grid window over the table, active, with the focus in the grid.
    void showWindow(Table *over);
    // Clicks the centre of the cell's visual rectangle. It fails when the cell has no rectangle,
    // for example when it is scrolled out of sight. A QVERIFY failure returns only from this
    // helper, so the caller carries on unless it checks.
    void clickCell(int row, int column);
    // Types the keys on the closed first cell of the first row, checks the editor they open
    // (shown, or "-" for none) and leaves the row with Down.
    void typeOnFirstCell(const QString &keys, const QString &shown);
    // Types into whatever has the focus, as the keyboard does.
    static void type(const QString &text);
    // Counts as an open cell only a focused QLineEdit inside the grid, so a line edit elsewhere in
    // the window is never taken for a cell editor.
    QWidget *openEditor() const;
    // Returns an empty QString when no row has that SortOrder, because value(0) on an empty list
    // yields one. Tests use this to prove that a row was deleted.
    QString storedSopName(int sortOrder) const;

    // The members are built one on another: the table uses the fixture's db, the source wraps the
    // table, and the window binds the source. cleanup therefore releases them in the reverse
    // order.
    std::unique_ptr<WidgetFixture> fx;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<GridWindow> window;
};

// Runs before each test function and before each of its data rows, so every run starts on a new
// fixture and database.
void tst_GridEditing::init()
{
    fx = std::make_unique<WidgetFixture>();
}

// The window goes first because its grid and navigator are bound to the source. The source goes
// before the table it was built over, and the fixture goes last because the tables hold its db.
void tst_GridEditing::cleanup()
{
    window.reset();
    source.reset();
    table.reset();
    fx.reset();
}

// The table passed in must outlive the source created here; the table member usually satisfies
// this. If the window never becomes active, the QVERIFY fails inside this helper only.
void tst_GridEditing::showWindow(Table *over)
{
    source = std::make_unique<DataSource>(over);
    window = std::make_unique<GridWindow>(source.get());
    window->show();
    // Key clicks are sent to QApplication::focusWidget(), which stays null until the window is
    // active, so the window is activated and waited on before any typing.
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Puts the focus in the grid so that the first typed key reaches the grid rather than the
    // navigator.
    window->grid->setFocus();
}

void tst_GridEditing::clickCell(int row, int column)
{
    DataGrid *g = window->grid;
    const QRect cell = g->visualRect(g->model()->index(row, column));
    QVERIFY(cell.isValid());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
}

// A click on a cell that is already current opens its editor, as
// openingACellWithoutTypingPostsNothing shows. Clicking row 1 first turns the click on (0, 0) into
// a move, so the cell is current but still closed when the keys arrive.
void tst_GridEditing::typeOnFirstCell(const QString &keys, const QString &shown)
{
    clickCell(1, 0);
    clickCell(0, 0);
    type(keys);
    // "-" means the keys opened no editor and the record never left Browse.
    if (shown == u"-") {
        QVERIFY(!openEditor());
        QCOMPARE(table->state(), DatasetState::Browse);
    } else {
        QWidget *editor = openEditor();
        QVERIFY(editor);
        // The cast is sound because openEditor returns only QLineEdit instances.
        QCOMPARE(static_cast<QLineEdit *>(editor)->text(), shown);
    }
    // Down leaves the row, which closes any editor and posts the record. The closing can happen
    // after this call returns, hence the QTRY_VERIFY.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTRY_VERIFY(!openEditor());
    QCOMPARE(table->state(), DatasetState::Browse);
}

// The focus widget is read again for each character, because the first key may open an editor that
// takes the focus, and the rest must go into it. toLatin1 cannot carry characters outside Latin-1,
// so cellRefusesACharacterThatDoesNotFit sends its emoji another way.
void tst_GridEditing::type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

QWidget *tst_GridEditing::openEditor() const
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && window->grid->isAncestorOf(editor) ? editor : nullptr;
}

// The sort order is formatted straight into the query, and only the first value found is returned.
QString tst_GridEditing::storedSopName(int sortOrder) const
{
    return fx->stored(QStringLiteral("SELECT SOPName FROM SOPListing WHERE SortOrder = %1")
                      .arg(sortOrder))
        .value(0);
}

// The grid stands on row 3 of 12 when the button is pressed. rowAfter is the row expected
// afterwards: Next gives 4, Prior 2, and Next page from row 3 stops on 11, the last row. Insert
// adds a row at 3, so the count becomes 13 and the edited record moves down to row 4.
void tst_GridEditing::navigatorWritesTheOpenCellFirst_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("rowAfter");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("Post") << int(Nav::Post) << 3 << 12;
    QTest::newRow("Refresh") << int(Nav::Refresh) << 3 << 12;
    QTest::newRow("Next") << int(Nav::Next) << 4 << 12;
    QTest::newRow("Prior") << int(Nav::Prior) << 2 << 12;
    QTest::newRow("First") << int(Nav::First) << 0 << 12;
    QTest::newRow("Last") << int(Nav::Last) << 11 << 12;
    QTest::newRow("Next page") << int(Nav::NextPage) << 11 << 12;
    QTest::newRow("Insert") << int(Nav::Insert) << 3 << 13;
}

// Typing into a cell and then pressing a navigator button: the typed text reaches the record
// before the button acts, and grid and table stay on one record.
void tst_GridEditing::navigatorWritesTheOpenCellFirst()
{
    QFETCH(int, button);
    QFETCH(int, rowAfter);
    QFETCH(int, rowsAfter);
    fx->addSops(12);
    table = fx->sopListing();
    table->open();
    showWindow(table.get());
    DataGrid *g = window->grid;
    clickCell(3, 0);
    type(QStringLiteral("New item text"));
    QVERIFY(openEditor());
    QCOMPARE(table->state(), DatasetState::Edit);
    // The spy is created after the typing, so it counts only the rowChanged signals caused by the
    // button.
    QSignalSpy changed(g, &DataGrid::rowChanged);

    QTest::mouseClick(window->nav->button(Nav::Button(button)), Qt::LeftButton);

    QCOMPARE(fx->messages->shown, QStringList());
    // storedSopName(4) must hold the typed text, so the text was posted to the database and not
    // only shown in the grid.
    QCOMPARE(storedSopName(4), QStringLiteral("New item text"));
    QVERIFY(!openEditor());
    QCOMPARE(table->currentRow(), rowAfter);
    QCOMPARE(g->currentIndex().row(), rowAfter);
    QCOMPARE(g->model()->rowCount(), rowsAfter);
    QCOMPARE(table->state(),
             button == Nav::Insert ? DatasetState::Insert : DatasetState::Browse);
    // rowChanged is expected once whenever the current row moves, and once for Insert even though
    // the row number stays 3. Post and Refresh stay on row 3 and expect none. Example: Prior ends
    // on row 2, so exactly one signal is expected.
    QCOMPARE(changed.count(), rowAfter == 3 && button != Nav::Insert ? 0 : 1);
    // Inserting at row 3 pushes the edited record down one row.
    const int edited = button == Nav::Insert ? 4 : 3;
    QCOMPARE(g->model()->index(edited, 0).data().toString(), QStringLiteral("New item text"));
    // The focus must come back to the grid rather than staying on the navigator button that was
    // clicked.
    QCOMPARE(QApplication::focusWidget(), g);
}

// Renaming a row, leaving it through the navigator and deleting with the keyboard deletes the
// row the grid highlights, and only that one.
void tst_GridEditing::ctrlDeleteAfterNextDeletesTheHighlightedRow()
{
    // These tests read rows back as SortOrder = grid row + 1, so Receiving is grid row 2 and
    // SortOrder 3.
    fx->addSops({QStringLiteral("Cleaning"), QStringLiteral("Personal Hygiene"),
                 QStringLiteral("Receiving"), QStringLiteral("Storage")});
    table = fx->sopListing();
    table->open();
    showWindow(table.get());
    DataGrid *g = window->grid;
    QSignalSpy changed(g, &DataGrid::rowChanged);
    clickCell(1, 0);
    // Moving from row 0 to row 1 emits rowChanged once.
    QCOMPARE(changed.count(), 1);
    type(QStringLiteral("Renamed"));
    QTest::mouseClick(window->nav->button(Nav::Next), Qt::LeftButton);

    // Next posts the rename and moves to row 2, which raises the count to 2.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(g->currentIndex().row(), 2);
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Receiving"));
    QCOMPARE(storedSopName(2), QStringLiteral("Renamed"));

    // Queues a yes for the delete confirmation. The confirmed list then records the prompt that
    // was asked.
    fx->messages->answers.push_back(true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(fx->messages->confirmed, QStringList{QStringLiteral("Delete record?")});
    QCOMPARE(fx->messages->shown, QStringList());
    QCOMPARE(storedSopName(1), QStringLiteral("Cleaning"));
    QCOMPARE(storedSopName(2), QStringLiteral("Renamed"));
    // Only Receiving, the highlighted row 2, was deleted, so no row with SortOrder 3 remains.
    QCOMPARE(storedSopName(3), QString());
    QCOMPARE(storedSopName(4), QStringLiteral("Storage"));
    QCOMPARE(table->recordCount(), 3);
    // After the delete the cursor stays on row 2, which now holds Storage in both the table and
    // the grid.
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(g->currentIndex().row(), 2);
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("Storage"));
}

void tst_GridEditing::insertKeyWithAnOpenCell_data()
{
    QTest::addColumn<bool>("defaults");
    QTest::newRow("items of a step, with insert defaults") << true;
    QTest::newRow("table without insert defaults") << false;
}

// Insert pressed while a cell is open posts the typed text and inserts the new row, as it does
// after Enter; the focus stays in the grid.
void tst_GridEditing::insertKeyWithAnOpenCell()
{
    QFETCH(bool, defaults);
    int nameColumn = 0;
    // Only the three step 5 items belong to sopLists(5), because 'Other' belongs to step 6. Those
    // rows show their name in column 1, and the other case uses column 0.
    if (defaults) {
        fx->db.exec(QStringLiteral("INSERT INTO SOPLists (ItemListing, SOPStepId) VALUES "
                                   "('Gloves', 5), ('Apron', 5), ('Hair net', 5), ('Other', 6)"));
        table = fx->sopLists(5);
        nameColumn = 1;
    } else {
        fx->addSops(3);
        table = fx->sopListing();
        table->open();
    }
    showWindow(table.get());
    DataGrid *g = window->grid;
    Field *name = table->fieldByName(defaults ? QStringLiteral("ItemListing")
                                              : QStringLiteral("SOPName"));
    clickCell(1, nameColumn);
    type(QStringLiteral("Typed"));
    QVERIFY(openEditor());
    // Insert is pressed while the editor still holds "Typed", with no Enter beforehand.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);

    QCOMPARE(fx->messages->shown, QStringList());
    QCOMPARE(table->state(), DatasetState::Insert);
    // The table counts 3 records while the grid shows 4 rows, because the inserted row is not yet
    // posted. It sits at row 1, which pushes the edited record to row 2.
    QCOMPARE(table->recordCount(), 3);
    QCOMPARE(g->model()->rowCount(), 4);
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(g->currentIndex().row(), 1);
    // The new record starts with an empty name; in the step case its SOPStepId is already filled
    // with 5.
    QVERIFY(name->isNull());
    if (defaults)
        QCOMPARE(table->fieldByName(QStringLiteral("SOPStepId"))->asInteger(), 5);
    QCOMPARE(g->model()->index(2, nameColumn).data().toString(), QStringLiteral("Typed"));
    QCOMPARE(QApplication::focusWidget(), g);

    // The new row takes typing like any other.
    clickCell(1, nameColumn);
    const QRect cell = g->visualRect(g->model()->index(1, nameColumn));
    // A double-click on the new row's name cell opens its editor.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(openEditor());
    type(QStringLiteral("Fresh"));
    // Return commits the editor text and Down posts the inserted row, after which the table counts
    // 4 records.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(fx->messages->shown, QStringList());
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->recordCount(), 4);
    // The rows are read in rowid order: "Typed" replaced the second row's name, and the posted row
    // was stored last as "Fresh".
    if (defaults) {
        QCOMPARE(fx->stored(QStringLiteral("SELECT ItemListing FROM SOPLists WHERE SOPStepId = 5 "
                                       "ORDER BY rowid")),
                 (QStringList{QStringLiteral("Gloves"), QStringLiteral("Typed"),
                              QStringLiteral("Hair net"), QStringLiteral("Fresh")}));
    } else {
        QCOMPARE(fx->stored(QStringLiteral("SELECT SOPName FROM SOPListing ORDER BY rowid")),
                 (QStringList{QStringLiteral("SOP 1"), QStringLiteral("Typed"),
                              QStringLiteral("SOP 3"), QStringLiteral("Fresh")}));
    }
}

// Returns, in this fixed order, the suffixes of the movement buttons that are enabled, so the
// result compares directly with the list of plain names in navigatorFollowsTheGrid.
static QStringList enabledMoves(const DbNavigator &nav)
{
    QStringList on;
    for (Nav::Button b : {Nav::First, Nav::PriorPage, Nav::Prior, Nav::Next, Nav::NextPage,
                          Nav::Last}) {
        if (nav.button(b)->isEnabled())
            on << Nav::suffix(b);
    }
    return on;
}

// The navigator's buttons follow moves made in the grid with the keyboard and the mouse.
void tst_GridEditing::navigatorFollowsTheGrid()
{
    fx->addSops(12);
    table = fx->sopListing();
    table->open();
    showWindow(table.get());
    const QStringList all{QStringLiteral("First"), QStringLiteral("PriorPage"),
                          QStringLiteral("Prior"), QStringLiteral("Next"),
                          QStringLiteral("NextPage"), QStringLiteral("Last")};
    // On row 0 only Next, NextPage and Last are enabled, which is all.mid(3). One row down all six
    // are enabled, and on the last row only the first three are.
    QCOMPARE(enabledMoves(*window->nav), all.mid(3));
    QTest::keyClick(window->grid->viewport(), Qt::Key_Down);
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(enabledMoves(*window->nav), all);

    QTest::mouseClick(window->nav->button(Nav::Last), Qt::LeftButton);
    QCOMPARE(enabledMoves(*window->nav), all.mid(0, 3));
    clickCell(4, 0);
    QCOMPARE(table->currentRow(), 4);
    QCOMPARE(enabledMoves(*window->nav), all);

    // Ctrl+Home returns to row 0, and the navigator goes back to the forward moves only.
    QTest::keyClick(window->grid->viewport(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(enabledMoves(*window->nav), all.mid(3));
}

// items is the number of rows the step has before the insert; 0 inserts into an empty table.
void tst_GridEditing::rowChangedSeesTheInsertDefaults_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Insert key") << 2 << true;
    QTest::newRow("navigator's Insert") << 2 << false;
    QTest::newRow("navigator's Insert, step without items") << 0 << false;
}

// The grid reports the new row once it exists with its defaults.
void tst_GridEditing::rowChangedSeesTheInsertDefaults()
{
    QFETCH(int, items);
    QFETCH(bool, byKey);
    for (int i = 0; i < items; ++i)
        fx->db.exec(QStringLiteral("INSERT INTO SOPLists (ItemListing, SOPStepId) VALUES "
                                   "('Item', 5)"));
    table = fx->sopLists(5);
    showWindow(table.get());
    QList<QVariant> stepSeen;
    QList<QVariant> selectedSeen;
    // Samples the fields only for rowChanged signals that arrive in Insert state. The one expected
    // sample proves that SOPStepId 5 and ItemSelected false were filled in before the grid
    // reported the row.
    connect(window->grid, &DataGrid::rowChanged, this, [&] {
        if (table->state() != DatasetState::Insert)
            return;
        stepSeen << table->fieldByName(QStringLiteral("SOPStepId"))->value();
        selectedSeen << table->fieldByName(QStringLiteral("ItemSelected"))->value();
    });
    if (byKey)
        QTest::keyClick(window->grid->viewport(), Qt::Key_Insert);
    else
        QTest::mouseClick(window->nav->button(Nav::Insert), Qt::LeftButton);
    QCOMPARE(table->state(), DatasetState::Insert);
    QCOMPARE(stepSeen, QList<QVariant>{5});
    QCOMPARE(selectedSeen, QList<QVariant>{false});
}

void tst_GridEditing::numberCellTakesDigitsOnly_data()
{
    QTest::addColumn<QString>("stored");  // the cell's value before
    QTest::addColumn<QString>("keys");    // typed on the closed cell
    QTest::addColumn<QString>("shown");   // in the cell editor afterwards ("-" for none open)
    QTest::addColumn<QString>("after");   // stored once the row is left
    QTest::newRow("letter on a value") << "20" << "a" << "-" << "20";
    QTest::newRow("letter on an empty cell") << "NULL" << "x" << "-" << "";
    QTest::newRow("digits on a value") << "20" << "35" << "35" << "35";
    QTest::newRow("letters among digits") << "20" << "3b5" << "35" << "35";
    QTest::newRow("sign and digits") << "NULL" << "-4" << "-4" << "-4";
}

// The cells of a number field take the characters of a number: a letter typed on such a cell
// rings the bell and opens no editor (no editor shows a 0 that was never stored), and a letter
// typed into an open one is refused.
void tst_GridEditing::numberCellTakesDigitsOnly()
{
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    // stored is pasted raw into the SQL, so "NULL" stores a null. The second row, with 90, gives
    // typeOnFirstCell a row 1 to click first.
    fx->db.exec(QStringLiteral("INSERT INTO SOPSteps (SortOrder, SOPId) VALUES (%1, 1), (90, 1)")
                    .arg(stored));
    // A hand-built table in which SortOrder, an Integer field titled Order, is column 0, so the
    // keys land on a number cell.
    table = std::make_unique<Table>(&fx->db, QStringLiteral("tblSOPSteps"),
                                    QStringLiteral("SOPSteps"));
    table->addField(fieldDef(QStringLiteral("SortOrder"), FieldKind::Integer, 0,
                             QStringLiteral("Order"), 10));
    table->addField(fieldDef(QStringLiteral("SOPStepID"), FieldKind::AutoInc, 0,
                             QStringLiteral("SOPStepID"), 10));
    table->open();
    showWindow(table.get());
    typeOnFirstCell(keys, shown);
    // typeOnFirstCell reports failures with QVERIFY, which returns only from the helper, so the
    // test stops here rather than checking the database after a failed step.
    if (QTest::currentTestFailed())
        return;
    // The first row in rowid order is the one that was typed on. For the letter typed on an empty
    // cell, the expected empty string is the untouched null.
    QCOMPARE(fx->stored(QStringLiteral("SELECT SortOrder FROM SOPSteps ORDER BY rowid")).value(0),
             after);
    QCOMPARE(fx->messages->shown, QStringList());
}

void tst_GridEditing::fractionCellOpensOnTheStartOfANumber_data()
{
    QTest::addColumn<QString>("keys");  // typed on the closed cell
    QTest::addColumn<QString>("shown"); // in the cell editor afterwards ("-" for none open)
    QTest::addColumn<QString>("after"); // stored once the row is left
    // ".5" opens an editor and is stored as 0.5, and "2e1" is stored as 20. A lone "e" or "E"
    // opens nothing and leaves the 12.
    QTest::newRow("letter e") << "e"
                              << "-"
                              << "12";
    QTest::newRow("capital E") << "E"
                               << "-"
                               << "12";
    QTest::newRow("a fraction") << ".5"
                                << ".5"
                                << "0.5";
    QTest::newRow("with an exponent") << "2e1"
                                      << "2e1"
                                      << "20";
}

// A fractional number's exponent comes after its digits: an "e" typed on the closed cell of a
// fractional field is a letter like any other and opens no editor.
void tst_GridEditing::fractionCellOpensOnTheStartOfANumber()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    fx->db.exec(QStringLiteral(
        "INSERT INTO Facility (FacilityName, FontSize) VALUES ('Grill', 12), ('Cafe', 9)"));
    table = fx->facility();
    table->open();
    showWindow(table.get());
    // The grid shows only FontSize, titled Size, so column 0 is the fractional cell; editing is
    // then switched on for the grid.
    window->grid->setColumns({{QStringLiteral("FontSize"), 6, QStringLiteral("Size")}});
    window->grid->setEditingEnabled(true);
    typeOnFirstCell(keys, shown);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(fx->stored(QStringLiteral("SELECT FontSize FROM Facility ORDER BY rowid")).value(0),
             after);
    QCOMPARE(fx->messages->shown, QStringList());
}

void tst_GridEditing::openingACellWithoutTypingPostsNothing_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("click on the current cell") << true;
    QTest::newRow("F2 and Enter") << false;
}

void tst_GridEditing::openingACellWithoutTypingPostsNothing()
{
    QFETCH(bool, byMouse);
    fx->addSops(4);
    table = fx->sopListing();
    int posts = 0;
    // Counts every post the table attempts, so the test can show that opening and closing an
    // untouched cell writes nothing.
    table->beforePost = [&](Dataset &) { ++posts; };
    table->open();
    showWindow(table.get());
    // The first click makes row 1 current, and a second click on that current cell opens it. A
    // view opens such a cell only once the double-click interval has passed, which is why
    // QTRY_VERIFY waits for it.
    clickCell(1, 0);
    if (byMouse) {
        clickCell(1, 0);
        QTRY_VERIFY(openEditor());
    } else {
        QTest::keyClick(window->grid->viewport(), Qt::Key_F2);
        QVERIFY(openEditor());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!openEditor()); // the view closes the cell from its event loop
    }
    // Down leaves the row. With nothing typed, the table must stay in Browse with no post.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(posts, 0);
    QCOMPARE(fx->messages->shown, QStringList());
}

// The cursor stays in its column when rows come and go.
void tst_GridEditing::columnKeptThroughInsertCancelAndDelete()
{
    fx->db.exec(QStringLiteral("INSERT INTO SOPLists (ItemListing, SOPStepId) VALUES "
                               "('Gloves', 5), ('Apron', 5), ('Hair net', 5)"));
    table = fx->sopLists(5);
    showWindow(table.get());
    DataGrid *g = window->grid;
    clickCell(1, 1);
    QCOMPARE(g->currentIndex(), g->model()->index(1, 1));
    // Insert adds the row at the current position, and the cursor stays at (1, 1).
    QTest::keyClick(g->viewport(), Qt::Key_Insert);
    QCOMPARE(table->state(), DatasetState::Insert);
    QCOMPARE(g->currentIndex(), g->model()->index(1, 1));
    // Escape cancels the insert: the row count falls back to 3, the column stays 1, and the grid
    // row matches the table's current row.
    QTest::keyClick(g->viewport(), Qt::Key_Escape);
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(g->model()->rowCount(), 3);
    QCOMPARE(g->currentIndex().column(), 1);
    QCOMPARE(g->currentIndex().row(), table->currentRow());
    // Confirms the delete, after which the column is still 1 and the grid is still on the table's
    // record.
    fx->messages->answers.push_back(true);
    QTest::keyClick(g->viewport(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(g->model()->rowCount(), 2);
    QCOMPARE(g->currentIndex().column(), 1);
    QCOMPARE(g->currentIndex().row(), table->currentRow());
    QCOMPARE(fx->messages->shown, QStringList());
}

// A click on a check box ticks it and moves the cell there, so that the Space that follows
// unticks it again instead of writing a blank over the item's text.
void tst_GridEditing::clickOnACheckBoxMakesItsCellCurrent_data()
{
    // Row 0 is the row already in hand after the first click; row 1 makes the check box click
    // change the record as well.
    QTest::addColumn<int>("row");
    QTest::newRow("the row in hand") << 0;
    QTest::newRow("another row") << 1;
}

void tst_GridEditing::clickOnACheckBoxMakesItsCellCurrent()
{
    QFETCH(int, row);
    fx->db.exec(QStringLiteral("INSERT INTO SOPLists (ItemListing, SOPStepId, ItemSelected) "
                               "VALUES ('Gloves', 5, 0), ('Apron', 5, 0)"));
    table = fx->sopLists(5);
    showWindow(table.get());
    DataGrid *g = window->grid;
    // Starts in the text column, so the click must move the current cell to column 0.
    clickCell(0, 1);
    QCOMPARE(g->currentIndex(), g->model()->index(0, 1));
    const QRect cell = g->visualRect(g->model()->index(row, 0));
    // Aims at the middle of an indicator assumed to start 3 px in from the cell's left edge, with
    // the style's indicator width.
    const int box = g->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() + 3 + box / 2, cell.center().y()));
    QCOMPARE(table->currentRow(), row);
    QVERIFY(table->fieldByName(QStringLiteral("ItemSelected"))->asBoolean());
    QCOMPARE(g->currentIndex(), g->model()->index(row, 0));
    // Space on the check box cell that is now current unticks it, opens no editor and leaves the
    // item's text as it was.
    QTest::keyClick(g->viewport(), Qt::Key_Space);
    QVERIFY(!openEditor());
    QCOMPARE(table->fieldByName(QStringLiteral("ItemListing"))->asString(),
             row == 0 ? QStringLiteral("Gloves") : QStringLiteral("Apron"));
    QVERIFY(!table->fieldByName(QStringLiteral("ItemSelected"))->asBoolean());
}

void tst_GridEditing::editCurrentCellTypesAfterTheText_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    QTest::newRow("text cell") << 1 << "Gloves on";
    QTest::newRow("check box cell") << 0 << "Gloves";
}

void tst_GridEditing::editCurrentCellTypesAfterTheText()
{
    QFETCH(int, column);
    QFETCH(QString, stored);
    fx->db.exec(QStringLiteral("INSERT INTO SOPLists (ItemListing, SOPStepId, ItemSelected) "
                               "VALUES ('Gloves', 5, 0)"));
    table = fx->sopLists(5);
    showWindow(table.get());
    DataGrid *g = window->grid;
    // The cell is made current in code and opened with editCurrentCell rather than by a click.
    g->setCurrentIndex(g->model()->index(0, column));
    g->editCurrentCell();
    // Only the text column opens an editor. On the check box column nothing opens, and the posted
    // text stays "Gloves".
    QCOMPARE(openEditor() != nullptr, column == 1);
    if (column == 1)
        type(QStringLiteral(" on"));
    table->post();
    QCOMPARE(table->fieldByName(QStringLiteral("ItemListing"))->asString(), stored);
}

void tst_GridEditing::mouseOpensACellWithACaret_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click on the current cell") << false;
    QTest::newRow("double-click") << true;
}

// A cell opened by the mouse takes the caret where it was clicked, as a text box does: the first
// key then goes into the text instead of replacing all of it.
void tst_GridEditing::mouseOpensACellWithACaret()
{
    QFETCH(bool, doubleClick);
    fx->db.exec(QStringLiteral("INSERT INTO SOPLists (ItemListing, SOPStepId, ItemSelected) "
                               "VALUES ('Gloves', 5, 0), ('Apron', 5, 0)"));
    table = fx->sopLists(5);
    showWindow(table.get());
    DataGrid *g = window->grid;
    const QRect cell = g->visualRect(g->model()->index(0, 1));
    // 20 px past the width of "Gloves" lies beyond the end of the text, so the caret should land
    // after its 6 characters.
    const QPoint afterText(cell.left() + g->fontMetrics().horizontalAdvance(QStringLiteral("Gloves")) + 20,
                           cell.center().y());
    if (doubleClick) {
        // The first click makes the cell current, so the double-click opens it.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, afterText);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, afterText);
    } else {
        clickCell(0, 1);
        // Waiting longer than the double-click interval makes the next click a single click on the
        // current cell, not the second half of a double-click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, afterText);
    }
    QTRY_VERIFY(openEditor());
    auto *editor = static_cast<QLineEdit *>(openEditor());
    // With nothing selected, the typed " on" is added after "Gloves" instead of replacing it.
    QVERIFY(!editor->hasSelectedText());
    QCOMPARE(editor->cursorPosition(), 6);
    type(QStringLiteral(" on"));
    QCOMPARE(editor->text(), QStringLiteral("Gloves on"));
}

// The cell's editor counts the field's size as the field does: an emoji that would take the last
// free unit and one more is not taken, rather than stored as half a character.
void tst_GridEditing::cellRefusesACharacterThatDoesNotFit()
{
    fx->db.exec(QStringLiteral("INSERT INTO SOPLists (ItemListing, SOPStepId) VALUES ('', 5)"));
    table = fx->sopLists(5);
    showWindow(table.get());
    clickCell(0, 1);
    // 149 units leave exactly one free unit in the field.
    type(QString(149, u'a'));
    auto *editor = static_cast<QLineEdit *>(openEditor());
    QVERIFY(editor);
    // The emoji is sent with sendKeyEvent because type() cannot carry it. It is two UTF-16 units,
    // which is one more than the space left, so the text must stay unchanged.
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral("\U0001F600"),
                        Qt::NoModifier);
    QCOMPARE(editor->text(), QString(149, u'a'));
}

// Whether the row indicator of a row is painted: dark pixels inside its header section.
static bool indicatorPainted(DataGrid *g, int row)
{
    // Returns false when the row's section is not wholly inside the header viewport, so a row
    // scrolled away never counts as marked.
    QHeaderView *header = g->verticalHeader();
    const int top = header->sectionViewportPosition(row);
    const int height = header->sectionSize(row);
    if (top < 0 || top + height > header->viewport()->height())
        return false;
    const QImage shot = header->viewport()->grab().toImage();
    // Scans the section with a 2 px margin on each side and counts any pixel with qGray below 100
    // as part of the indicator.
    for (int y = top + 2; y < top + height - 2; ++y) {
        for (int x = 2; x < shot.width() - 2; ++x) {
            if (qGray(shot.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

static void wheel(DataGrid *g, int notches)
{
    const QPointF at(g->viewport()->rect().center());
    // The angle delta is -120 per notch, so a positive count scrolls toward later rows and a
    // negative count scrolls back. The event is sent directly and handled before sendEvent
    // returns.
    QWheelEvent event(at, g->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &event);
}

// The wheel scrolls the rows and leaves the current record where it is; the navigator acts on
// that record, and it is marked as current whenever it is in sight.
void tst_GridEditing::wheelScrollsWithoutMovingAndTheRowStaysMarked()
{
    // 80 rows are enough to scroll row 2 out of sight.
    fx->addSops(80);
    table = fx->sopListing();
    table->open();
    showWindow(table.get());
    DataGrid *g = window->grid;
    clickCell(2, 0);
    QVERIFY(indicatorPainted(g, 2));
    QVERIFY(!indicatorPainted(g, 3));

    wheel(g, 6);
    QVERIFY(g->rowAt(0) > 2);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(g->currentIndex().row(), 2);
    // Edit acts on the current record, row 2, even while that row is out of sight.
    QTest::mouseClick(window->nav->button(Nav::Edit), Qt::LeftButton);
    QCOMPARE(table->state(), DatasetState::Edit);
    wheel(g, -6);
    QCOMPARE(g->rowAt(0), 0);
    // Once row 2 is back in view, its header shows the edit-state text and the indicator is
    // painted.
    QCOMPARE(g->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("\u270E"));
    QVERIFY(indicatorPainted(g, 2));

    wheel(g, 6);
    // Cancel and Next act while the rows are scrolled away. After scrolling back, the mark has
    // moved from row 2 to row 3.
    QTest::mouseClick(window->nav->button(Nav::Cancel), Qt::LeftButton);
    QTest::mouseClick(window->nav->button(Nav::Next), Qt::LeftButton);
    QCOMPARE(table->currentRow(), 3);
    QCOMPARE(g->currentIndex().row(), 3);
    wheel(g, -6);
    QVERIFY(indicatorPainted(g, 3));
    QVERIFY(!indicatorPainted(g, 2));
}

// The step definition and screen-shot screens: a grid whose row change shows the row's picture,
// and a Load Image button, on a table without records.
class PictureGridWindow : public GridWindow
{
public:
    // Adds a picture view and a Load Image button below the inherited grid. Each rowChanged shows
    // the picture field in the view, and the button loads a file into the field inside guarded.
    // The Field behind picture must outlive the window, because the lambdas keep only the pointer.
    PictureGridWindow(DataSource *source, Field *picture, const QString &appPath)
        : GridWindow(source)
    {
        view = new PictureView(this);
        view->setGeometry(360, 310, 100, 80);
        button = new QPushButton(QStringLiteral("Load Image"), this);
        button->move(470, 310);
        resize(580, 400);
        connect(grid, &DataGrid::rowChanged, this, [this, picture] {
            PictureFields::show(*view, *picture);
        });
        connect(button, &QPushButton::clicked, this, [this, picture, appPath] {
            guarded([&] { PictureFields::loadFromFile(*view, *picture, appPath, this); });
        });
    }

    PictureView *view;
    QPushButton *button;
};

void tst_GridEditing::highlightStaysOnTheCurrentRecord_data()
{
    QTest::addColumn<bool>("refused"); // the post refused, or the posted row sorted elsewhere
    QTest::addColumn<int>("row");      // the current record afterwards
    QTest::newRow("post refused") << true << 0;
    QTest::newRow("posted row sorts to the end") << false << 0;
}

// Down on a row whose post is refused stays on that row, and a new row that sorts elsewhere
// once posted leaves the grid on the record the dataset moved to: the highlighted cell is the
// current record's, which Ctrl+Delete deletes and the detail grids show, and not the one
// below it.
void tst_GridEditing::highlightStaysOnTheCurrentRecord()
{
    // Both cases work in column 1, and both expect to end on row 0 with one message shown only
    // when the post is refused.
    QFETCH(bool, refused);
    QFETCH(int, row);
    int column = 1;
    if (refused) {
        fx->db.exec(QStringLiteral(
            "INSERT INTO SOPSteps (SortOrder, SOPId) VALUES (10, 1), (20, 1), (30, 1)"));
        table = std::make_unique<Table>(
            &fx->db, QStringLiteral("tblSOPSteps"), QStringLiteral("SOPSteps"));
        table->addField(fieldDef(
            QStringLiteral("SortOrder"), FieldKind::Integer, 0, QStringLiteral("Order"), 10));
        table->addField(fieldDef(
            QStringLiteral("SOPStepID"), FieldKind::AutoInc, 0, QStringLiteral("SOPStepID"), 10));
        table->open();
    } else {
        fx->db.exec(QStringLiteral("INSERT INTO SOPLists (ItemListing, SOPStepId) VALUES "
                                   "('Gloves', 5), ('Apron', 5), ('Hair net', 5)"));
        table = fx->sopLists(5);
    }
    showWindow(table.get());
    DataGrid *g = window->grid;
    // Clicking row 1 and then row 0 leaves cell 0 current but closed, as in typeOnFirstCell.
    clickCell(1, column);
    clickCell(0, column);
    if (refused) {
        type(QStringLiteral("2"));
    } else {
        QTest::keyClick(g, Qt::Key_Insert);
        type(QStringLiteral("New"));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);

    QCOMPARE(fx->messages->shown.size(), refused ? 1 : 0);
    QCOMPARE(table->currentRow(), row);
    QCOMPARE(g->currentIndex().row(), row);
    // Exactly one cell is selected, and it is the current one, so the highlight sits on the
    // table's record and not on the row below it.
    QCOMPARE(g->selectionModel()->selectedIndexes(), QModelIndexList{g->currentIndex()});
}

void tst_GridEditing::loadImageWithoutARecordStoresThePicture_data()
{
    QTest::addColumn<bool>("training");
    QTest::newRow("step without items") << false;
    QTest::newRow("empty Training table") << true;
}

void tst_GridEditing::loadImageWithoutARecordStoresThePicture()
{
    QFETCH(bool, training);
    // Both cases start on an empty table: a hand-built Training table with a blob ItemPicture, or
    // step 7, which this test gives no items.
    if (training) {
        table = std::make_unique<Table>(&fx->db, QStringLiteral("tblTrainingScreens"),
                                        QStringLiteral("Training"));
        table->addField(fieldDef(QStringLiteral("ScreenOrder"), FieldKind::Integer));
        table->addField(fieldDef(QStringLiteral("Completed"), FieldKind::Boolean));
        table->addField(fieldDef(QStringLiteral("ItemPicture"), FieldKind::Blob, 0, QString(),
                                 0, false));
        table->open();
    } else {
        table = fx->sopLists(7);
    }
    // A 64×48 solid image is saved as a JPEG in the fixture's folder, for the scripted dialog to
    // hand back.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(20, 60, 220));
    const QString path = fx->dir.filePath(QStringLiteral("shot.jpg"));
    QVERIFY(picture.save(path, "JPEG"));
    // While dialogs is in scope, the file dialog service is the scripted one, which answers with
    // the queued path.
    ScopedService<FileDialogs, ScriptedFileDialogs> dialogs;
    dialogs->answers.push_back(path);
    const QString startFolder = QDir::currentPath();
    source = std::make_unique<DataSource>(table.get());
    Field *blob = table->fieldByName(QStringLiteral("ItemPicture"));
    // The window is local, so it is destroyed when the test returns, before cleanup resets the
    // source it is bound to.
    PictureGridWindow w(source.get(), blob, startFolder);
    w.show();

    QTest::mouseClick(w.button, Qt::LeftButton);

    QCOMPARE(fx->messages->shown, QStringList());
    QCOMPARE(table->state(), DatasetState::Browse);
    // Loading into an empty table creates one record and posts it, which leaves the table in
    // Browse.
    QCOMPARE(table->recordCount(), 1);
    QVERIFY(!w.view->isEmpty());
    QCOMPARE(w.view->image().size(), QSize(64, 48));
    const QByteArray stored = blob->asBytes();
    // The field holds bytes that start with the JPEG start-of-image marker, and the database
    // column holds exactly that many bytes.
    QVERIFY(stored.startsWith("\xFF\xD8"));
    QCOMPARE(fx->stored(QStringLiteral("SELECT length(ItemPicture) FROM %1")
                            .arg(training ? QStringLiteral("Training")
                                          : QStringLiteral("SOPLists"))),
             QStringList{QString::number(stored.size())});
    // The created item belongs to step 7, the step the table was opened for.
    if (!training) {
        QCOMPARE(fx->stored(QStringLiteral("SELECT SOPStepId FROM SOPLists")),
                 QStringList{QStringLiteral("7")});
    }
}

// QTEST_MAIN creates the QApplication the widget tests need. The moc include is required because
// the Q_OBJECT test class is defined in this .cpp file.
QTEST_MAIN(tst_GridEditing)
#include "tst_gridediting.moc"
