/*
 * Tests DataGrid over a table of 30 SOPs, where every third one cannot be modified. The tests
 * cover when rowChanged fires, how the grid's current row and the dataset's stay in step, how
 * pending edits are posted or refused on moving away, columns taken from field display settings or
 * from explicit GridColumns, the F2, Tab, Insert and Ctrl+Delete keys, the cell colour callback,
 * and reading only painted rows. init builds a fresh fixture, an opened table and a source for
 * each test. makeGrid stores the grid in the test object, so cleanup destroys it before the source
 * and table it is bound to.
 */
#include "WidgetFixture.h"

#include "kit/db/DbError.h"
#include "kit/db/Field.h"
#include "kit/services/Screen.h"
#include "kit/widgets/DataGrid.h"
#include "kit/widgets/DatasetTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace kit;

class tst_DataGrid : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rowChangedFiresFirstWhenShown();
    void rowChangedBeforeTheShowHandler();
    void rowChangedFiresOnEachKindOfChange_data();
    void rowChangedFiresOnEachKindOfChange();
    void selectingARowMovesTheDataset();
    void movingTheDatasetSelectsTheRow();
    void movingAwayPostsThePendingEdit();
    void typingInACellEditsTheRecord();
    void refusedPostKeepsTheRow();
    void columnsFromDisplaySettings();
    void explicitColumns();
    void inPlaceEditingSwitch();
    void tabWalksCellsOnlyWhileEditing_data();
    void tabWalksCellsOnlyWhileEditing();
    void insertKey_data();
    void insertKey();
    void ctrlDeleteAsksFirst_data();
    void ctrlDeleteAsksFirst();
    void cellColorsSeeThePaintedRow();
    void rowHeightAndWordWrap();
    void readsOnlyThePaintedRows();

private:
    DataGrid *makeGrid();

    std::unique_ptr<WidgetFixture> fx;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<DataGrid> grid;
};

void tst_DataGrid::init()
{
    fx = std::make_unique<WidgetFixture>();
    fx->addSops(30);
    table = fx->sopListing();
    table->open();
    source = std::make_unique<DataSource>(table.get());
}

void tst_DataGrid::cleanup()
{
    // The grid goes first, since it is bound to the source, and the source refers to the table.
    grid.reset();
    source.reset();
    table.reset();
    fx.reset();
}

DataGrid *tst_DataGrid::makeGrid()
{
    grid = std::make_unique<DataGrid>();
    // A fixed size keeps the number of visible rows small, which readsOnlyThePaintedRows depends
    // on.
    grid->resize(400, 300);
    grid->bind(source.get());
    return grid.get();
}

void tst_DataGrid::rowChangedFiresFirstWhenShown()
{
    DataGrid *g = makeGrid();
    QSignalSpy changed(g, &DataGrid::rowChanged);
    // Moving before the first show fires nothing; showing fires once with the grid already on row
    // 1, and a second show fires nothing more.
    table->next();
    QCOMPARE(changed.count(), 0);
    g->show();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(g->currentIndex().row(), 1);
    g->hide();
    g->show();
    QCOMPARE(changed.count(), 1);
}

// A screen with a grid on itself and one on a page shown later, recording what happens.
class GridScreen : public Screen
{
public:
    explicit GridScreen(DataSource *source)
    {
        auto *layout = new QVBoxLayout(this);
        front = new DataGrid(this);
        front->bind(source);
        pages = new QTabWidget(this);
        pages->addTab(new QWidget, QStringLiteral("first"));
        // Made without a parent; addTab reparents it into the tab widget.
        back = new DataGrid;
        back->bind(source);
        pages->addTab(back, QStringLiteral("second"));
        layout->addWidget(front);
        layout->addWidget(pages);
        connect(front, &DataGrid::rowChanged, this, [this] { events << QStringLiteral("front"); });
        connect(back, &DataGrid::rowChanged, this, [this] { events << QStringLiteral("back"); });
    }

    DataGrid *front;
    DataGrid *back;
    QTabWidget *pages;
    QStringList events;

protected:
    void formShow() override { events << QStringLiteral("show"); }
};

void tst_DataGrid::rowChangedBeforeTheShowHandler()
{
    GridScreen screen(source.get());
    screen.show();
    // The front grid fires before formShow, and the back grid stays silent while its page is
    // hidden.
    QCOMPARE(screen.events, (QStringList{QStringLiteral("front"), QStringLiteral("show")}));
    screen.pages->setCurrentIndex(1);
    // Showing the back page makes the back grid fire its first rowChanged.
    QCOMPARE(screen.events, (QStringList{QStringLiteral("front"), QStringLiteral("show"),
                                         QStringLiteral("back")}));
    table->next();
    // One move fires on both grids, taking the three entries to five.
    QCOMPARE(screen.events.size(), 5);
}

void tst_DataGrid::rowChangedFiresOnEachKindOfChange_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("fired");
    QTest::newRow("next") << "next" << 1;
    QTest::newRow("next at end") << "last,next" << 1;
    QTest::newRow("refresh on same record") << "refresh" << 0;
    QTest::newRow("edit") << "edit" << 0;
    QTest::newRow("edit and post") << "edit,set,post" << 0;
    QTest::newRow("edit and cancel") << "edit,set,cancel" << 0;
    QTest::newRow("insert") << "insert" << 1;
    // Insert and post counts two, one for the move onto the new row and one for the post, while
    // edit and post moves nothing and counts zero. Range 0 matches no record and fires once; range
    // 1 keeps the record already first and fires nothing.
    QTest::newRow("insert and post") << "insert,set,post" << 2;
    QTest::newRow("insert and cancel") << "insert,cancel" << 2;
    QTest::newRow("range to no record") << "range0" << 1;
    QTest::newRow("range to the same first record") << "range1" << 0;
    QTest::newRow("setCurrentRow same row") << "row0" << 0;
}

void tst_DataGrid::rowChangedFiresOnEachKindOfChange()
{
    QFETCH(QString, action);
    QFETCH(int, fired);
    // Switched to SOPIdIndex, so the range steps filter on SOPId.
    table->setIndexName(QStringLiteral("SOPIdIndex"));
    DataGrid *g = makeGrid();
    g->show();
    QSignalSpy changed(g, &DataGrid::rowChanged);
    Field *name = table->fieldByName(QStringLiteral("SOPName"));
    for (const QString &step : action.split(u',')) {
        if (step == u"next")
            table->next();
        else if (step == u"last")
            table->last();
        else if (step == u"refresh")
            table->refresh();
        else if (step == u"edit")
            table->edit();
        else if (step == u"set")
            name->setAsString(QStringLiteral("Changed"));
        else if (step == u"post")
            table->post();
        else if (step == u"cancel")
            table->cancel();
        else if (step == u"insert")
            table->insert();
        else if (step == u"range0")
            table->setRange({0});
        else if (step == u"range1")
            table->setRange({1});
        else if (step == u"row0")
            table->setCurrentRow(0);
    }
    QCOMPARE(changed.count(), fired);
    // With no rows the grid has no current index, which is -1; otherwise it must match the
    // dataset's row.
    QCOMPARE(g->currentIndex().row(), table->rowCount() ? table->currentRow() : -1);
}

void tst_DataGrid::selectingARowMovesTheDataset()
{
    DataGrid *g = makeGrid();
    g->show();
    QSignalSpy changed(g, &DataGrid::rowChanged);
    // Row 5 holds "SOP 6". Selecting it moves the dataset and fires once, and Down moves both
    // again.
    g->setCurrentIndex(g->model()->index(5, 0));
    QCOMPARE(table->currentRow(), 5);
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("SOP 6"));
    QCOMPARE(changed.count(), 1);
    QTest::keyClick(g->viewport(), Qt::Key_Down);
    QCOMPARE(table->currentRow(), 6);
    QCOMPARE(changed.count(), 2);
}

void tst_DataGrid::movingTheDatasetSelectsTheRow()
{
    DataGrid *g = makeGrid();
    g->show();
    table->last();
    QCOMPARE(g->currentIndex().row(), 29);
    // Either a whole-row selection or a selected current cell is accepted.
    QVERIFY(g->selectionModel()->isRowSelected(29, QModelIndex())
            || g->selectionModel()->isSelected(g->currentIndex()));
    table->first();
    QCOMPARE(g->currentIndex().row(), 0);
}

void tst_DataGrid::movingAwayPostsThePendingEdit()
{
    DataGrid *g = makeGrid();
    g->show();
    // setData on row 2 moves the dataset there and starts an edit, and moving to row 7 posts it.
    QVERIFY(g->model()->setData(g->model()->index(2, 0), QStringLiteral("Edited")));
    QCOMPARE(table->state(), DatasetState::Edit);
    QCOMPARE(table->currentRow(), 2);
    g->setCurrentIndex(g->model()->index(7, 0));
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->currentRow(), 7);
    QCOMPARE(g->currentIndex().row(), 7);
    QCOMPARE(g->model()->index(2, 0).data().toString(), QStringLiteral("Edited"));

    // A new record left unchanged is dropped on leaving it; the grid follows.
    table->insert();
    QCOMPARE(g->model()->rowCount(), 31);
    const QRect first = g->visualRect(g->model()->index(0, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(g->model()->rowCount(), 30);
    QCOMPARE(g->currentIndex().row(), table->currentRow());
}

void tst_DataGrid::typingInACellEditsTheRecord()
{
    DataGrid *g = makeGrid();
    g->show();
    // The window must be active and focused so that F2 opens an editor that takes the focus, where
    // focusWidget can find it.
    QApplication::setActiveWindow(g);
    g->setFocus();
    g->setCurrentIndex(g->model()->index(3, 0));
    QTest::keyClick(g->viewport(), Qt::Key_F2);
    QCOMPARE(table->state(), DatasetState::Edit);
    // The row header shows a pencil while the row is in edit, "*" on an inserted row and a
    // triangle while browsing.
    QCOMPARE(g->model()->headerData(3, Qt::Vertical).toString(), QStringLiteral("\u270E"));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && g->isAncestorOf(editor));
    // The editor's limit of 150 comes from the size of the SOPName field.
    QCOMPARE(editor->maxLength(), 150);
    editor->setText(QStringLiteral("Typed in place"));
    QTest::keyClick(editor, Qt::Key_Return); // the view commits the editor from its event loop
    QTRY_COMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(),
             QStringLiteral("Typed in place"));
    g->setCurrentIndex(g->model()->index(4, 0));
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(g->model()->index(3, 0).data().toString(), QStringLiteral("Typed in place"));

    // With editing off, F2 opens no editor and the record stays in Browse.
    g->setEditingEnabled(false);
    QTest::keyClick(g->viewport(), Qt::Key_F2);
    QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QCOMPARE(table->state(), DatasetState::Browse);
}

void tst_DataGrid::refusedPostKeepsTheRow()
{
    // Every post is refused, so the move away shows the error, stays in Edit on row 2 and moves
    // the grid back.
    table->beforePost = [](Dataset &) { throw DbError(QStringLiteral("Refused")); };
    DataGrid *g = makeGrid();
    g->show();
    QSignalSpy changed(g, &DataGrid::rowChanged);
    QVERIFY(g->model()->setData(g->model()->index(2, 0), QStringLiteral("Edited")));
    g->setCurrentIndex(g->model()->index(6, 0));
    QCOMPARE(fx->messages->shown, QStringList{QStringLiteral("Refused")});
    QCOMPARE(table->state(), DatasetState::Edit);
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(g->currentIndex().row(), 2);
    QCOMPARE(changed.count(), 1); // the setData's move onto row 2
}

void tst_DataGrid::columnsFromDisplaySettings()
{
    DataGrid *g = makeGrid();
    DatasetTableModel *m = g->tableModel();
    // SOPId is hidden; SOPName carries its label and width.
    QCOMPARE(m->columnCount(), 3);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("SOP"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("CanBeModified"));
    QCOMPARE(m->widthInCharacters(0), 90);
    // Width in pixels is the character count times the average character width, plus 8.
    QCOMPARE(g->columnWidth(0), 90 * g->fontMetrics().averageCharWidth() + 8);
    QVERIFY(m->isCheckColumn(1));
    QVERIFY(!m->isCheckColumn(0));
    // Boolean fields show as a check state with no display text; row 2 is "SOP 3", which is
    // unmodifiable.
    QCOMPARE(m->index(2, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(m->index(0, 1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(m->index(0, 1).data(Qt::DisplayRole), QVariant());
}

void tst_DataGrid::explicitColumns()
{
    DataGrid *g = makeGrid();
    // Field name, width in characters and title; the flag column also asks for Text style.
    GridColumn name{QStringLiteral("SOPName"), 80, QStringLiteral("SOP ")};
    GridColumn flag{QStringLiteral("CanBeModified"), 5, QStringLiteral("Completed"),
                    GridColumn::Style::Text};
    g->setColumns({name, flag});
    DatasetTableModel *m = g->tableModel();
    QCOMPARE(m->columnCount(), 2);
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("SOP "));
    QCOMPARE(g->columnWidth(0), 80 * g->fontMetrics().averageCharWidth() + 8);
    // Five characters are too narrow for "Completed": the column widens as far as its title
    // needs to read whole, and no further.
    const int margin = g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, g);
    const int title = g->horizontalHeader()->fontMetrics().horizontalAdvance(
                          QStringLiteral("Completed"))
                      + 2 * margin;
    QVERIFY(5 * g->fontMetrics().averageCharWidth() + 8 < title);
    QVERIFY2(g->columnWidth(1) >= title, qPrintable(QString::number(g->columnWidth(1))));
    QCOMPARE(g->columnWidth(1), g->horizontalHeader()->sectionSizeHint(1));
    QVERIFY(!m->isCheckColumn(1));
    // Text style shows the boolean as words: "False" for "SOP 3".
    QCOMPARE(m->index(2, 1).data().toString(), QStringLiteral("False"));
}

void tst_DataGrid::inPlaceEditingSwitch()
{
    DataGrid *g = makeGrid();
    DatasetTableModel *m = g->tableModel();
    QVERIFY(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
    // A check column accepts CheckStateRole and writes the field; cancel undoes the change.
    QVERIFY(m->setData(m->index(2, 1), int(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(table->fieldByName(QStringLiteral("CanBeModified"))->asBoolean());
    table->cancel();

    g->setEditingEnabled(false);
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable));
    // With editing off, the flags drop both editable and checkable, setData is refused and Space
    // starts no edit.
    QVERIFY(!m->setData(m->index(2, 1), int(Qt::Checked), Qt::CheckStateRole));
    g->show();
    g->setCurrentIndex(m->index(2, 1));
    QTest::keyClick(g->viewport(), Qt::Key_Space);
    QCOMPARE(table->state(), DatasetState::Browse);
}

void tst_DataGrid::tabWalksCellsOnlyWhileEditing_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("leaves");
    // While browsing, Tab and Ctrl+Tab both leave the grid; while editing, Tab moves to the next
    // cell and only Ctrl+Tab leaves.
    QTest::newRow("browsing, Tab") << false << int(Qt::NoModifier) << true;
    QTest::newRow("browsing, Ctrl+Tab") << false << int(Qt::ControlModifier) << true;
    QTest::newRow("editing, Tab") << true << int(Qt::NoModifier) << false;
    QTest::newRow("editing, Ctrl+Tab") << true << int(Qt::ControlModifier) << true;
}

void tst_DataGrid::tabWalksCellsOnlyWhileEditing()
{
    QFETCH(bool, editing);
    QFETCH(int, modifiers);
    QFETCH(bool, leaves);
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *g = new DataGrid(&window);
    g->bind(source.get());
    g->setEditingEnabled(editing);
    auto *after = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(g);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    // Waits for the window to be active, so focus moves really happen before they are checked.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    g->setFocus();
    g->setCurrentIndex(g->model()->index(2, 0));
    QCOMPARE(table->currentRow(), 2);

    const auto mods = Qt::KeyboardModifiers(modifiers);
    QTest::keyClick(g, Qt::Key_Tab, mods);
    QCOMPARE(QApplication::focusWidget(), leaves ? static_cast<QWidget *>(after) : g);
    // Either way the dataset stays on row 2; Tab within the grid moves only the column.
    QCOMPARE(table->currentRow(), 2);
    if (!leaves)
        QCOMPARE(g->currentIndex().column(), 1);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Backtab, mods);
    // Backtab mirrors Tab: when leaving it goes back to the field before the grid.
    QCOMPARE(QApplication::focusWidget(), leaves ? static_cast<QWidget *>(before) : g);
}

void tst_DataGrid::insertKey_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void tst_DataGrid::insertKey()
{
    QFETCH(bool, enabled);
    DataGrid *g = makeGrid();
    g->setInsertKeyEnabled(enabled);
    g->show();
    QSignalSpy changed(g, &DataGrid::rowChanged);
    // When enabled, Insert adds a 31st row, fires once and marks the new row's header with "*".
    QTest::keyClick(g->viewport(), Qt::Key_Insert);
    QCOMPARE(table->state() == DatasetState::Insert, enabled);
    QCOMPARE(changed.count(), enabled ? 1 : 0);
    QCOMPARE(g->model()->rowCount(), enabled ? 31 : 30);
    QCOMPARE(g->currentIndex().row(), table->currentRow());
    QCOMPARE(g->model()->headerData(table->currentRow(), Qt::Vertical).toString(),
             enabled ? QStringLiteral("*") : QStringLiteral("\u25B6"));
}

void tst_DataGrid::ctrlDeleteAsksFirst_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("ownHandler");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("deleted");
    // Columns: whether the key works, the queued answer, whether the screen sets its own handler,
    // the confirmations expected and the rows deleted.
    QTest::newRow("yes") << true << true << false << 1 << 1;
    QTest::newRow("no") << true << false << false << 1 << 0;
    QTest::newRow("switched off") << false << true << false << 0 << 0;
    QTest::newRow("screen's handler") << true << true << true << 1 << 0;
}

void tst_DataGrid::ctrlDeleteAsksFirst()
{
    QFETCH(bool, enabled);
    QFETCH(bool, answer);
    QFETCH(bool, ownHandler);
    QFETCH(int, asked);
    QFETCH(int, deleted);
    DataGrid *g = makeGrid();
    g->setDeleteKeyEnabled(enabled);
    QList<int> handled;
    if (ownHandler)
        g->setDeleteHandler([&](Dataset &ds) { handled << ds.currentRow(); });
    g->show();
    table->setCurrentRow(4);
    QSignalSpy changed(g, &DataGrid::rowChanged);
    // The scripted service gives this answer to the next confirmation.
    fx->messages->answers.push_back(answer);
    QTest::keyClick(g->viewport(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(fx->messages->confirmed.size(), asked);
    if (asked)
        QCOMPARE(fx->messages->confirmed.first(), QStringLiteral("Delete record?"));
    // Once confirmed, a screen's own handler gets the dataset on row 4 instead of the grid
    // deleting it.
    QCOMPARE(handled, ownHandler ? QList<int>{4} : QList<int>());
    QCOMPARE(g->model()->rowCount(), 30 - deleted);
    QCOMPARE(table->recordCount(), 30 - deleted);
    QCOMPARE(changed.count(), deleted);
    // After a delete the grid stays on row 4, which now holds "SOP 6".
    QCOMPARE(g->currentIndex().row(), 4);
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(),
             deleted ? QStringLiteral("SOP 6") : QStringLiteral("SOP 5"));
}

void tst_DataGrid::cellColorsSeeThePaintedRow()
{
    DataGrid *g = makeGrid();
    QMap<int, bool> seen;
    // Called for each painted cell; unmodifiable rows get a light blue background.
    g->setCellColorHandler([&](GridCell &cell) {
        const bool modifiable = cell.boolValue(QStringLiteral("CanBeModified"));
        seen[cell.row] = modifiable;
        if (!modifiable)
            cell.background = QColor(0xA6, 0xCA, 0xF0);
    });
    g->show();
    const QImage shot = g->grab().toImage();
    QVERIFY(!seen.isEmpty());
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        QCOMPARE(it.value(), (it.key() + 1) % 3 != 0);
    // Row 3 ("SOP 3") cannot be modified: its cells are painted sky blue.
    const QRect cell = g->visualRect(g->model()->index(2, 0));
    QVERIFY(cell.isValid());
    // visualRect is in viewport coordinates, so it is mapped to the grid's own coordinates to read
    // the grab; the (2, 2) offset moves off the cell's edge.
    const QPoint inShot = g->viewport()->mapTo(g, cell.topLeft()) + QPoint(2, 2);
    QCOMPARE(shot.pixelColor(inShot), QColor(0xA6, 0xCA, 0xF0));
}

void tst_DataGrid::rowHeightAndWordWrap()
{
    DataGrid *g = makeGrid();
    const int single = g->verticalHeader()->defaultSectionSize();
    // With wrap on, 200 percent gives two line spacings plus 4 pixels.
    g->setRowHeightPercent(200);
    g->setWordWrapEnabled(true);
    QVERIFY(g->wordWrap());
    QCOMPARE(g->verticalHeader()->defaultSectionSize(),
             g->fontMetrics().lineSpacing() * 2 + 4);
    QVERIFY(g->verticalHeader()->defaultSectionSize() > single);
    g->setRowIndicatorVisible(false);
    g->setTitlesVisible(false);
    QVERIFY(g->verticalHeader()->isHidden());
    QVERIFY(g->horizontalHeader()->isHidden());
}

void tst_DataGrid::readsOnlyThePaintedRows()
{
    // Adds 3000 more rows, 3030 in all; refresh lets the open table see them.
    fx->addSops(3000);
    table->refresh();
    DataGrid *g = makeGrid();
    QSet<int> painted;
    g->setCellColorHandler([&](GridCell &cell) { painted.insert(cell.row); });
    g->show();
    (void)g->grab();
    QCOMPARE(g->model()->rowCount(), 3030);
    QVERIFY(!painted.isEmpty());
    // Fewer than 100 painted rows shows that only the visible rows were read, not all 3030.
    QVERIFY(painted.size() < 100);
    // Moving to the last record scrolls the grid so that row 3029 is painted.
    table->last();
    painted.clear();
    (void)g->grab();
    QVERIFY(painted.contains(3029));
    QVERIFY(painted.size() < 100);
}

QTEST_MAIN(tst_DataGrid)
#include "tst_datagrid.moc"
