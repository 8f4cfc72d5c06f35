/*
 * Tests how the data-aware edits (plain line edit, numeric edit and date picker) turn keystrokes
 * into dataset edits or inserts, when the typed text reaches the field, and how input is limited
 * or refused. Before each test, init builds a fixture and its facility table, counts afterInsert
 * calls, opens the table, wraps it in a data source and makes an empty window with a vertical
 * layout. showAndFocus places a widget in that window, which then owns it, and gives it the
 * keyboard focus. Tests that bind an edit to a data source on their own stack unbind it before
 * returning, because the edit lives on in the window until cleanup. cleanup deletes the window
 * first, then the source, table and fixture.
 */
#include "WidgetFixture.h"

#include "kit/db/Field.h"
#include "kit/db/Query.h"
#include "kit/services/Aborted.h"
#include "kit/services/Screen.h"
#include "kit/widgets/DbDatePicker.h"
#include "kit/widgets/DbLineEdit.h"
#include "kit/widgets/DbNumericEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kit;

// Each private slot is a Qt Test case, and a slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name without that suffix.
class tst_DbEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstChangeOnEmptyTableInserts();
    void changingKeysStartAnEdit_data();
    void changingKeysStartAnEdit();
    void navigationKeysDoNotEdit();
    void contextMenuPasteStartsAnEdit();
    void textIsWrittenWhenFocusLeaves();
    void postWritesTextStillBeingTyped();
    void moveWritesTextStillBeingTyped_data();
    void moveWritesTextStillBeingTyped();
    void escapeShowsStoredValue();
    void inputLimitedToFieldSize();
    void characterThatDoesNotFitIsNotCutInTwo();
    void readOnlyEditChangesNothing();
    void readOnlyDatasetChangesNothing();
    void followsTheCurrentRecord();
    void screenCloseWritesFocusedEdit();

    void numericStoresClampedValue_data();
    void numericStoresClampedValue();
    void numericRefusesOtherCharacters_data();
    void numericRefusesOtherCharacters();
    void numericDisplayFormat_data();
    void numericDisplayFormat();

    void dateParsesTwoDigitYears_data();
    void dateParsesTwoDigitYears();
    void datePickerStoresTypedDate_data();
    void datePickerStoresTypedDate();
    void datePickerCalendar();
    void refusedTextStopsThePost();
    void refusedTextGoesWithItsNewRecord();

private:
    void showAndFocus(QWidget *w);
    // A picker on the record's creation date, shown, with the text typed into it.
    DbDatePicker *typeDate(DataSource *to, const QString &typed);

    // Gives the tests the database (fx->db), the table factories and the recorded messages read
    // through fx->messages.
    std::unique_ptr<WidgetFixture> fx;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    std::unique_ptr<QWidget> window;
    // Number of afterInsert calls since init, so a test can tell a keystroke that inserted a
    // record from one that edited an existing record.
    int inserts = 0;
};

void tst_DbEdits::init()
{
    // A new fixture per test, so firstChangeOnEmptyTableInserts can count on finding the facility
    // table empty.
    fx = std::make_unique<WidgetFixture>();
    table = fx->facility();
    inserts = 0;
    // The hook is set before open, so every insert made during the test is counted, including one
    // started by typing.
    table->afterInsert = [this](Dataset &) { ++inserts; };
    table->open();
    source = std::make_unique<DataSource>(table.get());
    window = std::make_unique<QWidget>();
    // The layout is parented to the window, and showAndFocus adds each tested widget to it.
    new QVBoxLayout(window.get());
}

void tst_DbEdits::cleanup()
{
    // The window goes first because it owns the bound edits; deleting the source or the table
    // before it would leave those edits bound to destroyed objects while they are torn down.
    window.reset();
    source.reset();
    table.reset();
    fx.reset();
}

void tst_DbEdits::showAndFocus(QWidget *w)
{
    // addWidget reparents w into the window, so the test needs no delete of its own.
    window->layout()->addWidget(w);
    window->layout()->addWidget(new QLineEdit(window.get())); // somewhere for the focus to go
    window->show();
    QApplication::setActiveWindow(window.get());
    w->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Focus arrives through window events, so QTRY_VERIFY polls until it lands instead of checking
    // once.
    QTRY_VERIFY(w->hasFocus());
}

DbDatePicker *tst_DbEdits::typeDate(DataSource *to, const QString &typed)
{
    // Left without a parent here; showAndFocus hands it to the window.
    auto *picker = new DbDatePicker;
    picker->bind(to, QStringLiteral("CreateDate"));
    showAndFocus(picker);
    QTest::keyClicks(picker, typed);
    return picker;
}

// On an empty table the first change starts an insert, but the field gets the text only when the
// focus leaves; posting then stores the one new record.
void tst_DbEdits::firstChangeOnEmptyTableInserts()
{
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    showAndFocus(edit);
    QCOMPARE(table->recordCount(), 0);

    // Two keystrokes but one insert: only the first change starts it, and the second types into
    // the record already being inserted.
    QTest::keyClicks(edit, QStringLiteral("Ab"));
    QCOMPARE(table->state(), DatasetState::Insert);
    QCOMPARE(inserts, 1);
    QCOMPARE(edit->text(), QStringLiteral("Ab"));

    edit->clearFocus();
    QCOMPARE(table->fieldByName(QStringLiteral("FacilityName"))->asString(), QStringLiteral("Ab"));
    table->post();
    QCOMPARE(table->recordCount(), 1);
    QCOMPARE(edit->text(), QStringLiteral("Ab"));
}

// Each row presses one key on an existing record holding Old, with the cursor at the end:
// Backspace gives Ol, Delete at the end and Ctrl+X with no selection leave Old, and Ctrl+V appends
// the clipboard's clip to give Oldclip. Every row must still move the dataset into Edit.
void tst_DbEdits::changingKeysStartAnEdit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("character") << int(Qt::Key_X) << int(Qt::NoModifier) << "Oldx";
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "Ol";
    QTest::newRow("delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "Old";
    QTest::newRow("cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << "Old";
    QTest::newRow("paste") << int(Qt::Key_V) << int(Qt::ControlModifier) << "Oldclip";
}

void tst_DbEdits::changingKeysStartAnEdit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    // The row is written straight to the database, so refresh is needed for the already open table
    // to see it.
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Old')"));
    table->refresh();
    // Set before the key is pressed so the paste row has known clipboard text.
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    showAndFocus(edit);
    // end(false) moves the cursor to the end without selecting, so each key acts after the last
    // character of Old.
    edit->end(false);
    // Taking the focus alone must not start an edit.
    QCOMPARE(table->state(), DatasetState::Browse);

    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(table->state(), DatasetState::Edit);
    // An existing record is edited in place, never re-inserted.
    QCOMPARE(inserts, 0);
    QCOMPARE(edit->text(), expected);
}

// Cursor moves and Ctrl+C change no text, so the dataset must stay in Browse.
void tst_DbEdits::navigationKeysDoNotEdit()
{
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Old')"));
    table->refresh();
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    showAndFocus(edit);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(edit, key);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(table->state(), DatasetState::Browse);
}

// Paste reached without a key event must start the change just as typing does, here an insert on
// the empty table.
void tst_DbEdits::contextMenuPasteStartsAnEdit()
{
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    showAndFocus(edit);
    edit->paste(); // what the context menu's Paste calls
    QCOMPARE(table->state(), DatasetState::Insert);
    QCOMPARE(inserts, 1);
    QCOMPARE(edit->text(), QStringLiteral("clip"));
    // The edit marks itself modified after a paste, as it does after typing.
    QVERIFY(edit->isModified());
    edit->clearFocus();
    QCOMPARE(table->fieldByName(QStringLiteral("FacilityName"))->asString(),
             QStringLiteral("clip"));
}

// Typing changes only the edit until the focus leaves; the field then takes the text as an edit of
// the loaded record.
void tst_DbEdits::textIsWrittenWhenFocusLeaves()
{
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Old')"));
    table->refresh();
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    showAndFocus(edit);
    // Selecting everything first makes the typed New replace Old instead of being appended.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("New"));
    Field *name = table->fieldByName(QStringLiteral("FacilityName"));
    // Still Old while the edit keeps the focus: nothing has been written yet.
    QCOMPARE(name->asString(), QStringLiteral("Old"));
    edit->clearFocus();
    QCOMPARE(name->asString(), QStringLiteral("New"));
    // The old value still holds Old, so the write was an edit of the existing record.
    QCOMPARE(name->oldValue().toString(), QStringLiteral("Old"));
}

void tst_DbEdits::postWritesTextStillBeingTyped()
{
    // A post started while the edit still has the focus (a shortcut key, a navigator button
    // that takes no focus) stores what was typed.
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Old')"));
    table->refresh();
    // The range 6..30 applies to what is stored, so a typed 45 has to end up as 30.
    auto *edit = new DbNumericEdit;
    edit->setRange(6, 30);
    edit->bind(source.get(), QStringLiteral("FontSize"));
    showAndFocus(edit);
    QTest::keyClicks(edit, QStringLiteral("45"));
    QVERIFY(edit->hasFocus());
    // The post is made while the edit still has the focus, so the typed text has not been written
    // by a focus change.
    table->post();
    QCOMPARE(table->state(), DatasetState::Browse);
    // Refresh re-reads the row, so the check sees what was stored in the database, not the record
    // buffer.
    table->refresh();
    QCOMPARE(table->fieldByName(QStringLiteral("FontSize"))->asFloat(), 30.0);
}

// The date row types month/day/two-digit-year, so 7/8/24 is read as 8 July 2024 and compared in
// QDate's ISO text form.
void tst_DbEdits::moveWritesTextStillBeingTyped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("line edit") << "line" << "FacilityName" << "Typed" << "Typed";
    QTest::newRow("numeric edit") << "numeric" << "FontSize" << "12" << "12";
    QTest::newRow("date picker") << "date" << "CreateDate" << "7/8/24" << "2024-07-08";
}

void tst_DbEdits::moveWritesTextStillBeingTyped()
{
    // A move made while the edit still has the focus (a navigator button that takes no focus,
    // another screen's handler) posts the record with what was typed instead of cancelling it.
    QFETCH(QString, kind);
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The date row works on the SOP listing, where the tests keep CreateDate; two records are
    // posted there so next() has a record to move to.
    std::unique_ptr<Table> moved;
    if (kind == u"date") {
        moved = fx->sopListing();
        moved->open();
        for (int i = 0; i < 2; ++i) {
            moved->insert();
            moved->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("S"));
            moved->post();
        }
        moved->first();
    } else {
        fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('One'), ('Two')"));
        table->refresh();
    }
    // The cast gives both branches of the conditional the same Dataset pointer type.
    Dataset *ds = moved ? static_cast<Dataset *>(moved.get()) : table.get();
    DataSource movedSource(ds);
    // All three kinds are used through a DbLineEdit pointer, so one code path binds, types and
    // checks them.
    DbLineEdit *edit = kind == u"numeric" ? new DbNumericEdit
                       : kind == u"date"  ? new DbDatePicker
                                          : new DbLineEdit;
    edit->bind(&movedSource, fieldName);
    showAndFocus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QVERIFY(edit->hasFocus());
    QCOMPARE(ds->state(), DatasetState::Edit);
    // Moving away while the focused edit still holds typed text must post the record with that
    // text, leaving the dataset in Browse; first() then returns to the record so its stored value
    // can be checked.
    ds->next();
    QCOMPARE(ds->state(), DatasetState::Browse);
    ds->first();
    QCOMPARE(ds->fieldByName(fieldName)->value().toString(), stored);
    // An empty message list shows that the post went through without reporting an error.
    QVERIFY(fx->messages->shown.isEmpty());
    // Unbinds before movedSource, a local, is destroyed, because the edit stays alive in the
    // window until cleanup.
    edit->bind(nullptr, QString());
}

// Escape puts the stored value back in the edit, and leaving the focus afterwards leaves the
// record unmodified.
void tst_DbEdits::escapeShowsStoredValue()
{
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Stored')"));
    table->refresh();
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    showAndFocus(edit);
    // The cursor goes to the end so the typed text is appended, giving Stored typed.
    edit->end(false);
    QTest::keyClicks(edit, QStringLiteral(" typed"));
    QCOMPARE(edit->text(), QStringLiteral("Stored typed"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QStringLiteral("Stored"));
    edit->clearFocus();
    QCOMPARE(table->fieldByName(QStringLiteral("FacilityName"))->asString(),
             QStringLiteral("Stored"));
    QVERIFY(!table->isModified());
}

// The edit's maximum length follows the field's size: State allows 2 characters, so the Z of TXZ
// is dropped, and FacilityName allows 40.
void tst_DbEdits::inputLimitedToFieldSize()
{
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("State"));
    showAndFocus(edit);
    QCOMPARE(edit->maxLength(), 2);
    QTest::keyClicks(edit, QStringLiteral("TXZ"));
    QCOMPARE(edit->text(), QStringLiteral("TX"));
    edit->clearFocus();
    QCOMPARE(table->fieldByName(QStringLiteral("State"))->asString(), QStringLiteral("TX"));

    // Never shown or focused: binding alone sets the maximum length.
    auto *name = new DbLineEdit;
    name->bind(source.get(), QStringLiteral("FacilityName"));
    QCOMPARE(name->maxLength(), 40);
}

// An emoji takes two of the field's units: typed into the last free one it is refused whole,
// not stored as half a character.
void tst_DbEdits::characterThatDoesNotFitIsNotCutInTwo()
{
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("State"));
    showAndFocus(edit);
    // A single code point stored as two UTF-16 units.
    const QString smile = QStringLiteral("\U0001F600");
    QTest::keyClicks(edit, QStringLiteral("T"));
    // Key_unknown with text delivers both units in one key event, as an input method would.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, smile, Qt::NoModifier);
    // After T only one unit is free out of 2, so the whole character is refused and the cursor
    // stays after T.
    QCOMPARE(edit->text(), QStringLiteral("T"));
    QCOMPARE(edit->cursorPosition(), 1);
    // With the T gone both units are free, so the same character now fits exactly.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, smile, Qt::NoModifier);
    QCOMPARE(edit->text(), smile);
    edit->clearFocus();
    QCOMPARE(table->fieldByName(QStringLiteral("State"))->asString(), smile);
}

// On a read-only edit neither a character nor Backspace starts an insert on the empty table, and
// the text stays empty.
void tst_DbEdits::readOnlyEditChangesNothing()
{
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    edit->setReadOnly(true);
    showAndFocus(edit);
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->recordCount(), 0);
    QCOMPARE(edit->text(), QString());
}

// A query result cannot be edited, so typing leaves the query in Browse, keeps the shown Q, and
// shows no message.
void tst_DbEdits::readOnlyDatasetChangesNothing()
{
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Q')"));
    Query query(&fx->db, QStringLiteral("sqlFacility"));
    query.setSql({QStringLiteral("Select FacilityName from Facility")});
    query.open();
    DataSource querySource(&query);
    auto *edit = new DbLineEdit;
    edit->bind(&querySource, QStringLiteral("FacilityName"));
    showAndFocus(edit);
    QCOMPARE(edit->text(), QStringLiteral("Q"));
    QTest::keyClicks(edit, QStringLiteral("x"));
    QCOMPARE(query.state(), DatasetState::Browse);
    QCOMPARE(edit->text(), QStringLiteral("Q"));
    QVERIFY(fx->messages->shown.isEmpty());
    // Unbinds before querySource and query, both locals, are destroyed while the edit lives on in
    // the window.
    edit->bind(nullptr, QString());
}

// The edit shows the current record's value without being shown or focused, follows next(), shows
// a value set on the field, and goes back to the stored value on cancel.
void tst_DbEdits::followsTheCurrentRecord()
{
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('One'), ('Two')"));
    table->refresh();
    auto *edit = new DbLineEdit;
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    QCOMPARE(edit->text(), QStringLiteral("One"));
    table->next();
    QCOMPARE(edit->text(), QStringLiteral("Two"));
    table->edit();
    table->fieldByName(QStringLiteral("FacilityName"))->setAsString(QStringLiteral("Set"));
    QCOMPARE(edit->text(), QStringLiteral("Set"));
    table->cancel();
    QCOMPARE(edit->text(), QStringLiteral("Two"));
}

// A screen whose close handler posts, as the SOP information dialog does.
class PostingScreen : public Screen
{
public:
    explicit PostingScreen(Dataset *dataset)
        : m_dataset(dataset)
    {}

protected:
    // Posts only while the dataset is editing; in screenCloseWritesFocusedEdit this covers the
    // insert started by typing.
    void formClose() override
    {
        if (m_dataset->isEditing())
            m_dataset->post();
    }

private:
    // Not owned by the screen; the test's table outlives it.
    Dataset *m_dataset;
};

// Typing into the empty table starts an insert, and closing the screen runs formClose, whose post
// must carry the text still held by the focused edit; the record is stored and the screen is
// hidden.
void tst_DbEdits::screenCloseWritesFocusedEdit()
{
    PostingScreen screen(table.get());
    // Parented to the stack screen rather than the test window, so it is deleted with the screen
    // at the end of the test.
    auto *edit = new DbLineEdit(&screen);
    edit->bind(source.get(), QStringLiteral("FacilityName"));
    auto *layout = new QVBoxLayout(&screen);
    layout->addWidget(edit);
    screen.show();
    QApplication::setActiveWindow(&screen);
    edit->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QTest::keyClicks(edit, QStringLiteral("Typed"));
    screen.close();
    QVERIFY(!screen.isVisible());
    QCOMPARE(table->state(), DatasetState::Browse);
    QCOMPARE(table->recordCount(), 1);
    QCOMPARE(table->fieldByName(QStringLiteral("FacilityName"))->asString(),
             QStringLiteral("Typed"));
}

// With the range 6..30, 4 and -5 are stored as 6, 45 as 30, +20 as 20, and an emptied edit or a
// lone sign stores a null value and shows an empty text.
void tst_DbEdits::numericStoresClampedValue_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inside") << "12" << QVariant(12.0) << "12";
    QTest::newRow("below") << "4" << QVariant(6.0) << "6";
    QTest::newRow("above") << "45" << QVariant(30.0) << "30";
    QTest::newRow("negative") << "-5" << QVariant(6.0) << "6";
    QTest::newRow("signed") << "+20" << QVariant(20.0) << "20";
    QTest::newRow("emptied") << "" << QVariant() << "";
    QTest::newRow("sign alone") << "-" << QVariant() << "";
}

void tst_DbEdits::numericStoresClampedValue()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    // The record starts at 10 so that every row visibly changes it.
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FontSize) VALUES (10)"));
    table->refresh();
    auto *edit = new DbNumericEdit;
    edit->setRange(6, 30);
    edit->bind(source.get(), QStringLiteral("FontSize"));
    showAndFocus(edit);
    QCOMPARE(edit->text(), QStringLiteral("10"));
    // Clearing the text first makes the typed row text the whole new value.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    edit->clearFocus();
    const QVariant value = table->fieldByName(QStringLiteral("FontSize"))->value();
    QCOMPARE(value.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(value.toDouble(), stored.toDouble());
    QCOMPARE(edit->text(), shown);
}

// Rows give what is typed, what the edit keeps, and how many keyRefused signals that input emits:
// in 1.5 only the dot is refused, leaving 15, and in -+3 the second sign is refused, leaving -3.
void tst_DbEdits::numericRefusesOtherCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("refused");
    QTest::newRow("decimal separator") << "1.5" << "15" << 1;
    QTest::newRow("letters") << "1a2b" << "12" << 2;
    QTest::newRow("sign after digit") << "1-" << "1" << 1;
    QTest::newRow("second sign") << "-+3" << "-3" << 1;
    QTest::newRow("leading sign") << "-3" << "-3" << 0;
    QTest::newRow("blank") << "1 2" << "12" << 1;
}

void tst_DbEdits::numericRefusesOtherCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, refused);
    auto *edit = new DbNumericEdit;
    edit->bind(source.get(), QStringLiteral("FontSize"));
    showAndFocus(edit);
    // Counts each emission of keyRefused, one per refused character.
    QSignalSpy beeps(edit, &DbLineEdit::keyRefused);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    QCOMPARE(beeps.count(), refused);
}

// Unfocused display uses comma thousands separators and puts negatives in parentheses: 1234567
// shows as 1,234,567 and -1234 as (1,234).
void tst_DbEdits::numericDisplayFormat_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("small") << qint64(12) << "12";
    QTest::newRow("thousands") << qint64(1234567) << "1,234,567";
    QTest::newRow("negative") << qint64(-1234) << "(1,234)";
}

void tst_DbEdits::numericDisplayFormat()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(DbNumericEdit::formatted(value), text);
    // The value is written raw into the SQL, so the edit has to format it on reading.
    fx->db.exec(QStringLiteral("INSERT INTO Facility (FontSize) VALUES (%1)").arg(value));
    table->refresh();
    auto *edit = new DbNumericEdit;
    edit->bind(source.get(), QStringLiteral("FontSize"));
    // Checked before the edit is shown: the formatted text is set by binding alone.
    QCOMPARE(edit->text(), text);
    showAndFocus(edit);
    // With the focus the edit shows the plain number so it can be typed over, and leaving the
    // focus brings back the formatted text without putting the dataset into Edit.
    QCOMPARE(edit->text(), QString::number(value));
    edit->clearFocus();
    QCOMPARE(edit->text(), text);
    QCOMPARE(table->state(), DatasetState::Browse);
}

// Rows are month/day/year: years 0 to 49 map to 2000 to 2049 and 50 to 99 to 1950 to 1999, a
// one-digit 7 gives 2007, a four-digit year is kept, dashes separate like slashes, and an
// impossible month, day or non-numeric text gives a null QDate.
void tst_DbEdits::dateParsesTwoDigitYears_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("49 is 2049") << "3/4/49" << QDate(2049, 3, 4);
    QTest::newRow("50 is 1950") << "3/4/50" << QDate(1950, 3, 4);
    QTest::newRow("99 is 1999") << "12/31/99" << QDate(1999, 12, 31);
    QTest::newRow("00 is 2000") << "2/29/00" << QDate(2000, 2, 29);
    QTest::newRow("one digit") << "1/2/7" << QDate(2007, 1, 2);
    QTest::newRow("four digits") << "7/4/1776" << QDate(1776, 7, 4);
    QTest::newRow("dashes") << "10-11-12" << QDate(2012, 10, 11);
    QTest::newRow("no month 13") << "13/1/20" << QDate();
    QTest::newRow("no 30 February") << "2/30/20" << QDate();
    QTest::newRow("words") << "today" << QDate();
}

void tst_DbEdits::dateParsesTwoDigitYears()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // parse is static, so it is checked without a widget.
    QCOMPARE(DbDatePicker::parse(text), date);
}

// An empty text stores a null date, while a text that is not a valid date keeps the earlier
// 2001-05-06 and reports one message.
void tst_DbEdits::datePickerStoresTypedDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("stored");
    QTest::addColumn<int>("errors");
    QTest::newRow("two-digit year") << "3/4/49" << QDate(2049, 3, 4) << 0;
    QTest::newRow("empty") << "" << QDate() << 0;
    QTest::newRow("invalid") << "2/30/20" << QDate(2001, 5, 6) << 1;
}

void tst_DbEdits::datePickerStoresTypedDate()
{
    QFETCH(QString, typed);
    QFETCH(QDate, stored);
    QFETCH(int, errors);
    auto sops = fx->sopListing();
    sops->open();
    sops->insert();
    // A stored date gives the picker a known starting text, shown as 5/6/2001.
    sops->fieldByName(QStringLiteral("CreateDate"))->setAsDate(QDate(2001, 5, 6));
    sops->post();
    DataSource sopSource(sops.get());
    auto *picker = new DbDatePicker;
    picker->bind(&sopSource, QStringLiteral("CreateDate"));
    showAndFocus(picker);
    QCOMPARE(picker->text(), QStringLiteral("5/6/2001"));
    // Selecting everything and pressing Delete empties the picker, so the typed row text is its
    // whole content.
    picker->selectAll();
    QTest::keyClick(picker, Qt::Key_Delete);
    QTest::keyClicks(picker, typed);
    picker->clearFocus();
    QCOMPARE(sops->fieldByName(QStringLiteral("CreateDate"))->asDate(), stored);
    // Exactly the expected number of messages, so a valid or empty date reports nothing.
    QCOMPARE(fx->messages->shown.size(), errors);
    picker->bind(nullptr, QString());
}

// Alt+Down opens the calendar; a day picked on the empty table inserts a record, writes the date,
// closes the calendar and shows the date as M/d/yyyy.
void tst_DbEdits::datePickerCalendar()
{
    auto sops = fx->sopListing();
    sops->open();
    DataSource sopSource(sops.get());
    auto *picker = new DbDatePicker;
    picker->bind(&sopSource, QStringLiteral("CreateDate"));
    showAndFocus(picker);
    QTest::keyClick(picker, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(picker->calendar() && picker->calendar()->isVisible());
    // Picking a day on the empty table inserts the record and writes the date.
    Q_EMIT picker->calendar()->clicked(QDate(2024, 2, 29));
    QVERIFY(!picker->calendar()->isVisible());
    QCOMPARE(sops->state(), DatasetState::Insert);
    QCOMPARE(sops->fieldByName(QStringLiteral("CreateDate"))->asDate(), QDate(2024, 2, 29));
    QCOMPARE(picker->text(), QStringLiteral("2/29/2024"));
    // On a read-only picker showCalendar must not open the calendar.
    picker->setReadOnly(true);
    picker->showCalendar();
    QVERIFY(!picker->calendar()->isVisible());
    picker->bind(nullptr, QString());
}

void tst_DbEdits::refusedTextStopsThePost()
{
    // A post that asks the picker for a date it cannot read fails: reported once, and not
    // again at every later post or close that asks; leaving the picker tries it anew.
    auto sops = fx->sopListing();
    sops->open();
    DataSource sopSource(sops.get());
    // The first keystroke on the empty SOP table starts the insert that post will try to store.
    auto *picker = typeDate(&sopSource, QStringLiteral("2/30/20"));
    QCOMPARE(sops->state(), DatasetState::Insert);
    const QStringList refused{QStringLiteral("'2/30/20' is not a valid date")};
    // Two passes: the second proves that neither post nor first() reports the same refused text
    // again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The refused date makes post throw Aborted and leaves the record in Insert.
        QVERIFY_THROWS_EXCEPTION(Aborted, sops->post());
        QCOMPARE(fx->messages->shown, refused);
        QCOMPARE(sops->state(), DatasetState::Insert);
        // Moving also asks for the date, and it fails the same way without another message.
        QVERIFY_THROWS_EXCEPTION(Aborted, sops->first());
        QCOMPARE(fx->messages->shown, refused);
    }
    QCOMPARE(sops->recordCount(), 0);
    // Leaving the picker with Tab checks the text again, so the message appears a second time; the
    // focus is then kept on the picker with the bad text selected.
    QTest::keyClick(picker, Qt::Key_Tab);
    QCOMPARE(fx->messages->shown, refused + refused);
    QTRY_VERIFY(picker->hasFocus());
    QTRY_COMPARE(picker->selectedText(), QStringLiteral("2/30/20"));
    // Typing over the selection replaces the refused text, so this post succeeds and adds no
    // message.
    QTest::keyClicks(picker, QStringLiteral("2/29/20"));
    sops->post();
    QCOMPARE(sops->fieldByName(QStringLiteral("CreateDate"))->asDate(), QDate(2020, 2, 29));
    QCOMPARE(fx->messages->shown.size(), 2);
    picker->bind(nullptr, QString());
}

void tst_DbEdits::refusedTextGoesWithItsNewRecord()
{
    // Deleting a new record drops whatever its edits hold: a text the field refuses neither
    // keeps the record nor is reported again.
    auto sops = fx->sopListing();
    sops->open();
    DataSource sopSource(sops.get());
    auto *picker = typeDate(&sopSource, QStringLiteral("2/30/20"));
    QCOMPARE(sops->state(), DatasetState::Insert);
    QVERIFY_THROWS_EXCEPTION(Aborted, sops->post());
    QCOMPARE(fx->messages->shown.size(), 1);
    // Removing the new record while its text is refused returns to Browse with nothing stored,
    // reports nothing new and empties the picker.
    sops->remove();
    QCOMPARE(sops->state(), DatasetState::Browse);
    QCOMPARE(sops->recordCount(), 0);
    QCOMPARE(fx->messages->shown.size(), 1);
    QVERIFY(picker->text().isEmpty());
    picker->bind(nullptr, QString());
}

// Builds the application object Qt Test needs for widgets and runs every slot of tst_DbEdits.
QTEST_MAIN(tst_DbEdits)
#include "tst_dbedits.moc"
