/*
 * Tests the record navigator: which of its buttons are enabled in each dataset state, ten-row page
 * moves, the delete confirmation, bookmarks that follow a record, tooltips and auto-repeat, and
 * what a button press does with text still held by a focused bound edit. Before each test init
 * makes only a fixture; each test builds its own SOP table, data source and navigator, and cleanup
 * drops the navigator before the source and table it is bound to. enabledButtons turns the enabled
 * buttons into one string, so a single comparison checks them all. EditWindow pairs a bound edit
 * with a navigator for the tests where typing and clicking meet.
 */
#include "WidgetFixture.h"

#include "kit/db/Field.h"
#include "kit/widgets/DbLineEdit.h"
#include "kit/widgets/DbNavigator.h"

#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kit;

using Nav = DbNavigator;

// A bound edit of SOPName above a navigator, shown and active.
struct EditWindow : QWidget
{
    // Both widgets are children of the window, so a stack EditWindow deletes them when the test
    // returns; tests still wait for the window to become active before typing.
    explicit EditWindow(DataSource *source)
    {
        auto *layout = new QVBoxLayout(this);
        edit = new DbLineEdit(this);
        edit->bind(source, QStringLiteral("SOPName"));
        layout->addWidget(edit);
        nav = new DbNavigator(this);
        nav->bind(source);
        layout->addWidget(nav);
        show();
        QApplication::setActiveWindow(this);
    }

    // Replaces the edit's text by typing.
    void retype(const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    DbLineEdit *edit;
    DbNavigator *nav;
};

class tst_DbNavigator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsFollowTheState_data();
    void buttonsFollowTheState();
    void pageButtonsMoveTenRows();
    void editOnEmptyTableInserts();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void savedPlace();
    void deleteWhileEditing_data();
    void deleteWhileEditing();
    void textTypedInABoundEditIsKept_data();
    void textTypedInABoundEditIsKept();
    void hintsAndRepeat();
    void subsetOfButtons();

private:
    // SOP 1, SOP 2 and SOP 3, the second one current, with a data source.
    void openOnSecondOfThree();

    // Reset in cleanup rather than per test, so a failing test still releases them.
    std::unique_ptr<WidgetFixture> fx;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    // Only tests that make their own navigator use this; EditWindow's navigator belongs to its
    // window.
    std::unique_ptr<DbNavigator> nav;
};

void tst_DbNavigator::init()
{
    fx = std::make_unique<WidgetFixture>();
}

void tst_DbNavigator::cleanup()
{
    // The navigator goes first because it is bound to the source, which is bound to the table.
    nav.reset();
    source.reset();
    table.reset();
    fx.reset();
}

// addSops(3) makes the three named records, and next() moves from the first to the second before
// the source is made.
void tst_DbNavigator::openOnSecondOfThree()
{
    fx->addSops(3);
    table = fx->sopListing();
    table->open();
    table->next();
    source = std::make_unique<DataSource>(table.get());
}

// Walks the buttons in enum order and joins the suffixes of the enabled ones with spaces, so the
// expected strings must list buttons in that same order.
static QString enabledButtons(const DbNavigator &nav)
{
    QStringList on;
    for (int i = 0; i < Nav::ButtonCount; ++i) {
        if (nav.button(Nav::Button(i))->isEnabled())
            on << Nav::suffix(Nav::Button(i));
    }
    return on.join(u' ');
}

// Each row gives a record count, the suffixes of buttons to click in order, and the enabled set
// that must follow. An empty table enables only Insert, Edit and Refresh; on the first record the
// backward moves are off, on the last the forward ones; while editing or inserting Post and Cancel
// replace Edit; a saved bookmark enables RestoreBookmark.
void tst_DbNavigator::buttonsFollowTheState_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("enabled");
    const QString moves = QStringLiteral("First PriorPage Prior Next NextPage Last");
    QTest::newRow("empty table") << 0 << "" << "Insert Edit Refresh";
    QTest::newRow("opened on first") << 3 << ""
        << "Next NextPage Last Insert Delete Edit Refresh SaveBookmark";
    QTest::newRow("in the middle") << 3 << "Next"
        << moves + " Insert Delete Edit Refresh SaveBookmark";
    QTest::newRow("on last") << 3 << "Last"
        << "First PriorPage Prior Insert Delete Edit Refresh SaveBookmark";
    QTest::newRow("editing") << 3 << "Next Edit"
        << moves + " Insert Delete Post Cancel Refresh SaveBookmark";
    QTest::newRow("inserting") << 3 << "Insert"
        << moves + " Insert Delete Post Cancel Refresh SaveBookmark";
    QTest::newRow("after cancel") << 3 << "Next Edit Cancel"
        << "First PriorPage Prior Next NextPage Last Insert Delete Edit Refresh SaveBookmark";
    QTest::newRow("bookmark saved") << 3 << "SaveBookmark"
        << "Next NextPage Last Insert Delete Edit Refresh SaveBookmark RestoreBookmark";
}

void tst_DbNavigator::buttonsFollowTheState()
{
    QFETCH(int, records);
    QFETCH(QString, actions);
    QFETCH(QString, enabled);
    fx->addSops(records);
    table = fx->sopListing();
    table->open();
    source = std::make_unique<DataSource>(table.get());
    nav = std::make_unique<DbNavigator>();
    nav->setDeleteHandler([](Dataset &) {});
    nav->bind(source.get());
    // Each action word clicks the button whose suffix matches it.
    for (const QString &a : actions.split(u' ', Qt::SkipEmptyParts)) {
        for (int i = 0; i < Nav::ButtonCount; ++i) {
            if (Nav::suffix(Nav::Button(i)) == a)
                nav->button(Nav::Button(i))->click();
        }
    }
    QCOMPARE(enabledButtons(*nav), enabled);
}

// With 25 rows (0 to 24), NextPage goes 0, 10, 20 and then stops at 24 with NextPage disabled;
// PriorPage from 24 gives 14, Prior 13, and First 0, which disables PriorPage.
void tst_DbNavigator::pageButtonsMoveTenRows()
{
    fx->addSops(25);
    table = fx->sopListing();
    table->open();
    source = std::make_unique<DataSource>(table.get());
    nav = std::make_unique<DbNavigator>();
    nav->bind(source.get());
    nav->button(Nav::NextPage)->click();
    QCOMPARE(table->currentRow(), 10);
    nav->button(Nav::NextPage)->click();
    QCOMPARE(table->currentRow(), 20);
    nav->button(Nav::NextPage)->click();
    QCOMPARE(table->currentRow(), 24);
    QVERIFY(!nav->button(Nav::NextPage)->isEnabled());
    nav->button(Nav::PriorPage)->click();
    QCOMPARE(table->currentRow(), 14);
    nav->button(Nav::Prior)->click();
    QCOMPARE(table->currentRow(), 13);
    nav->button(Nav::First)->click();
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(!nav->button(Nav::PriorPage)->isEnabled());
}

// Edit on an empty table starts an insert instead, and afterInsert names the new record before
// Post stores it.
void tst_DbNavigator::editOnEmptyTableInserts()
{
    table = fx->sopListing();
    int inserted = 0;
    table->afterInsert = [&](Dataset &ds) {
        ++inserted;
        ds.fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("New"));
    };
    table->open();
    source = std::make_unique<DataSource>(table.get());
    nav = std::make_unique<DbNavigator>();
    nav->bind(source.get());
    nav->button(Nav::Edit)->click();
    QCOMPARE(table->state(), DatasetState::Insert);
    QCOMPARE(inserted, 1);
    nav->button(Nav::Post)->click();
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->recordCount(), 1);
    // Delete is enabled once a record exists.
    QVERIFY(nav->button(Nav::Delete)->isEnabled());
}

// answer is queued as the reply to the confirmation, and ownHandler installs a delete handler that
// counts its calls before removing the record.
void tst_DbNavigator::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("ownHandler");
    QTest::addColumn<int>("deleted");
    QTest::newRow("yes") << true << false << 1;
    QTest::newRow("no") << false << false << 0;
    QTest::newRow("yes, screen's handler") << true << true << 1;
}

void tst_DbNavigator::deleteAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(bool, ownHandler);
    QFETCH(int, deleted);
    fx->addSops(3);
    table = fx->sopListing();
    table->open();
    source = std::make_unique<DataSource>(table.get());
    nav = std::make_unique<DbNavigator>();
    int calls = 0;
    if (ownHandler)
        nav->setDeleteHandler([&](Dataset &ds) {
            ++calls;
            ds.remove();
        });
    nav->bind(source.get());
    // Moves to SOP 2, the record to be deleted.
    nav->button(Nav::Next)->click();
    // Queued before the click so the confirmation takes it.
    fx->messages->answers.push_back(answer);
    nav->button(Nav::Delete)->click();
    // The same question is asked exactly once whether the default deletion or the handler runs.
    QCOMPARE(fx->messages->confirmed, QStringList{QStringLiteral("Delete record?")});
    QCOMPARE(calls, ownHandler ? 1 : 0);
    QCOMPARE(table->recordCount(), 3 - deleted);
    // After deleting SOP 2 the current record is SOP 3; a refusal leaves SOP 2 current.
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(),
             deleted ? QStringLiteral("SOP 3") : QStringLiteral("SOP 2"));
    // Reopening re-reads the table, showing that the deletion reached the database.
    table->close();
    table->open();
    QCOMPARE(table->recordCount(), 3 - deleted);
}

void tst_DbNavigator::savedPlace()
{
    fx->addSops(5);
    table = fx->sopListing();
    table->open();
    source = std::make_unique<DataSource>(table.get());
    nav = std::make_unique<DbNavigator>();
    nav->bind(source.get());
    // Row 3 counts from 0, so the bookmark is on SOP 4.
    table->setCurrentRow(3);
    nav->button(Nav::SaveBookmark)->click();
    table->first();
    nav->button(Nav::RestoreBookmark)->click();
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("SOP 4"));
    // The place is the record, not the row number: a record inserted before it moves it down.
    fx->db.exec(QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder) VALUES ('SOP 0', 0)"));
    nav->button(Nav::Refresh)->click();
    table->first();
    nav->button(Nav::RestoreBookmark)->click();
    QCOMPARE(table->currentRow(), 4);
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(), QStringLiteral("SOP 4"));
}

// Deleting an edited SOP 2 leaves SOP 1 and SOP 3 with SOP 3 current, while deleting a record
// being inserted only drops it, so all three stay and SOP 2 is current again.
void tst_DbNavigator::deleteWhileEditing_data()
{
    QTest::addColumn<bool>("inserting");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("currentAfter");
    QTest::newRow("record being edited")
        << false << QStringList{QStringLiteral("SOP 1"), QStringLiteral("SOP 3")} << "SOP 3";
    QTest::newRow("record being inserted")
        << true << QStringList{QStringLiteral("SOP 1"), QStringLiteral("SOP 2"),
                               QStringLiteral("SOP 3")}
        << "SOP 2";
}

// Delete stays enabled while a record is edited or inserted; it deletes the record shown (a new
// one is just dropped) and writes none of the typing.
void tst_DbNavigator::deleteWhileEditing()
{
    QFETCH(bool, inserting);
    QFETCH(QStringList, stored);
    QFETCH(QString, currentAfter);
    openOnSecondOfThree();
    EditWindow window(source.get());
    QVERIFY(QTest::qWaitForWindowActive(&window));
    DbLineEdit *edit = window.edit;
    DbNavigator *n = window.nav;
    // A real mouse click, so the press behaves as it would in use.
    QTest::mouseClick(n->button(inserting ? Nav::Insert : Nav::Edit), Qt::LeftButton);
    window.retype(QStringLiteral("Typed"));
    QVERIFY(n->button(Nav::Delete)->isEnabled());
    // Queued so the confirmation answers yes.
    fx->messages->answers.push_back(true);

    QTest::mouseClick(n->button(Nav::Delete), Qt::LeftButton);

    QCOMPARE(fx->messages->confirmed, QStringList{QStringLiteral("Delete record?")});
    // No message: the typed text was discarded, not refused.
    QCOMPARE(fx->messages->shown, QStringList());
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(), currentAfter);
    QCOMPARE(edit->text(), currentAfter);
    QVERIFY(n->button(Nav::Edit)->isEnabled());
    QVERIFY(!n->button(Nav::Post)->isEnabled());
    // After Refresh the stored names, in sort order, must match the row, so Typed was never
    // written.
    QTest::mouseClick(n->button(Nav::Refresh), Qt::LeftButton);
    QCOMPARE(fx->stored(QStringLiteral("SELECT SOPName FROM SOPListing ORDER BY SortOrder")),
             stored);
}

// Next posts and moves to SOP 3, while Refresh and Post stay on the edited record, which now shows
// Typed.
void tst_DbNavigator::textTypedInABoundEditIsKept_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("currentAfter");
    QTest::newRow("Next") << int(Nav::Next) << "SOP 3";
    QTest::newRow("Refresh") << int(Nav::Refresh) << "Typed";
    QTest::newRow("Post") << int(Nav::Post) << "Typed";
}

// A navigator button pressed while the focused edit holds typed text: the text is posted, as
// it would be when the edit lost the focus.
void tst_DbNavigator::textTypedInABoundEditIsKept()
{
    QFETCH(int, button);
    QFETCH(QString, currentAfter);
    openOnSecondOfThree();
    EditWindow window(source.get());
    QVERIFY(QTest::qWaitForWindowActive(&window));
    DbLineEdit *edit = window.edit;
    DbNavigator *n = window.nav;
    // Typing alone, with no Edit click, puts the table into Edit.
    window.retype(QStringLiteral("Typed"));
    QCOMPARE(table->state(), DatasetState::Edit);

    QTest::mouseClick(n->button(Nav::Button(button)), Qt::LeftButton);

    QCOMPARE(fx->messages->shown, QStringList());
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->fieldByName(QStringLiteral("SOPName"))->asString(), currentAfter);
    QCOMPARE(edit->text(), currentAfter);
    // In every row the record with SortOrder 2, the one that was current, holds Typed in the
    // database.
    QCOMPARE(fx->stored(QStringLiteral("SELECT SOPName FROM SOPListing WHERE SortOrder = 2")),
             QStringList{QStringLiteral("Typed")});
}

// Checks the tooltip texts, and that the six move buttons repeat while held, starting after 500 ms
// and repeating every 100 ms, while Delete does not repeat.
void tst_DbNavigator::hintsAndRepeat()
{
    DbNavigator n;
    QCOMPARE(n.button(Nav::First)->toolTip(), QStringLiteral("Move to first record"));
    QCOMPARE(n.button(Nav::PriorPage)->toolTip(), QStringLiteral("Move backward 10 records"));
    QCOMPARE(n.button(Nav::NextPage)->toolTip(), QStringLiteral("Move forward 10 records"));
    QCOMPARE(n.button(Nav::Post)->toolTip(), QStringLiteral("Post changes of current record"));
    QCOMPARE(n.button(Nav::Cancel)->toolTip(),
             QStringLiteral("Cancel changes made to current record"));
    QCOMPARE(n.button(Nav::Refresh)->toolTip(),
             QStringLiteral("Refresh the contents of the dataset"));
    QCOMPARE(n.button(Nav::SaveBookmark)->toolTip(), QStringLiteral("Bookmark current record"));
    QCOMPARE(n.button(Nav::RestoreBookmark)->toolTip(),
             QStringLiteral("Go back to saved bookmark"));
    for (Nav::Button b : {Nav::First, Nav::PriorPage, Nav::Prior, Nav::Next, Nav::NextPage,
                          Nav::Last}) {
        QVERIFY(n.button(b)->autoRepeat());
        QCOMPARE(n.button(b)->autoRepeatDelay(), 500);
        QCOMPARE(n.button(b)->autoRepeatInterval(), 100);
    }
    QVERIFY(!n.button(Nav::Delete)->autoRepeat());
}

// Only the listed buttons are shown; show() is needed because a child of a hidden widget never
// reports itself visible.
void tst_DbNavigator::subsetOfButtons()
{
    DbNavigator n;
    n.setVisibleButtons({Nav::First, Nav::PriorPage, Nav::Prior, Nav::Next, Nav::NextPage,
                         Nav::Last});
    n.show();
    QVERIFY(n.button(Nav::Next)->isVisible());
    QVERIFY(!n.button(Nav::Insert)->isVisible());
    QVERIFY(!n.button(Nav::RestoreBookmark)->isVisible());
}

// Builds the application object Qt Test needs for widgets and runs every slot of tst_DbNavigator.
QTEST_MAIN(tst_DbNavigator)
#include "tst_dbnavigator.moc"
