/*
 * Tests a rich editor bound to the RTF memo field Result of the current record. init builds a
 * fresh database from the schema, stores two records whose fields hold the RTF of "Result 1" and
 * "Result 2", and binds a DbRichEdit to the table through a DataSource; cleanup frees them in
 * reverse. rtfOf and textOf turn plain text into RTF and back so checks compare text, and
 * storedResult reads through a second table object, which shows only what has been posted. The
 * tests drive the editor by keystrokes, menu actions and its editor window, then check the dataset
 * state and the field's bytes.
 */
#include "FixtureDatabase.h"
#include "kit/db/DataSource.h"
#include "kit/db/Database.h"
#include "kit/db/Query.h"
#include "kit/db/Table.h"
#include "kit/richedit/DbRichEdit.h"
#include "kit/richedit/RichEditWindow.h"
#include "kit/richedit/TabsDialog.h"
#include "kit/rtf/RtfTextDocument.h"
#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedMessages.h"
#include "kit/spell/LiveSpelling.h"
#include "kit/spell/SpellChecker.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>

using kit::DatasetState;
using kit::DbRichEdit;
using kit::FieldKind;
using kit::RichEdit;
using kit::Table;

namespace {

// The fixture bytes are whatever kit::documentToRtf writes for an unformatted document holding the
// text.
QByteArray rtfOf(const QString &text)
{
    QTextDocument doc;
    doc.setPlainText(text);
    return kit::documentToRtf(doc);
}

// Keeps only the plain text, so formatting and the reader's success result play no part in a
// comparison.
QString textOf(const QByteArray &rtf)
{
    QTextDocument doc;
    kit::rtfToDocument(rtf, &doc);
    return doc.toPlainText();
}

} // namespace

class tst_DbRichEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsFieldOfCurrentRecord();
    void showsStoredRtfFormatting();
    void typingEntersEditWithoutPosting();
    void fieldWrittenOnFocusLossOrPost_data();
    void fieldWrittenOnFocusLossOrPost();
    void undoNeverTakesTheLoadedTextAway();
    void undoInEditorWindowKeepsTheText();
    void typingRefusedWithoutAutoEdit();
    void typingIntoEmptyDatasetInserts();
    void queryIsNotEdited();
    void cancelShowsStoredTextAgain();
    void editorWindow_data();
    void editorWindow();
    void underlinesNeverReachField();
    void tabStopsReachField();
    void damagedTextIsNeverWrittenBack();

private:
    std::unique_ptr<Table> resultTable(const QString &name);
    QString storedResult(int sopId);
    void type(const QString &text);

    std::optional<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<kit::Database> m_db;
    std::unique_ptr<Table> m_table;
    std::unique_ptr<kit::DataSource> m_source;
    std::unique_ptr<DbRichEdit> m_edit;
};

// The name tells table objects apart, so a second object such as tblOther can read the same
// SOPData rows next to m_table.
std::unique_ptr<Table> tst_DbRichEdit::resultTable(const QString &name)
{
    auto t = std::make_unique<Table>(m_db.get(), name, QStringLiteral("SOPData"));
    t->setIndexName(QStringLiteral("PrimaryKey"));
    const std::pair<const char *, FieldKind> fields[] = {{"SOPId", FieldKind::Integer},
                                                         {"SOPStepId", FieldKind::Integer},
                                                         {"Result", FieldKind::Memo},
                                                         {"Verification", FieldKind::Boolean}};
    for (const auto &[fieldName, kind] : fields) {
        kit::FieldDef def;
        def.name = QString::fromLatin1(fieldName);
        def.kind = kind;
        t->addField(def);
    }
    return t;
}

// Each test gets a database of its own, so no posted change reaches another test.
void tst_DbRichEdit::init()
{
    m_messages.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(QStringLiteral("Velmora.sqlite"));
    velmora::test::createDatabaseFromSchema(path);
    m_db = std::make_unique<kit::Database>();
    m_db->setPath(path);
    m_table = resultTable(QStringLiteral("tblSOPData"));
    m_table->open();
    // Two records, SOP 1 and SOP 2, both at step 10.
    for (int sop : {1, 2}) {
        m_table->insert();
        m_table->fieldByName(QStringLiteral("SOPId"))->setAsInteger(sop);
        m_table->fieldByName(QStringLiteral("SOPStepId"))->setAsInteger(10);
        m_table->fieldByName(QStringLiteral("Result"))
            ->setBytes(rtfOf(QStringLiteral("Result %1").arg(sop)));
        m_table->post();
    }
    // The editor starts on SOP 1, which every test takes as "Result 1".
    m_table->first();
    m_source = std::make_unique<kit::DataSource>(m_table.get());
    m_edit = std::make_unique<DbRichEdit>();
    // Once both the source and the field are set, the editor shows the field of the current
    // record.
    m_edit->setDataSource(m_source.get());
    m_edit->setDataField(QStringLiteral("Result"));
}

// Reverse order of creation: the editor before its source, the table before the database, and the
// database before the folder holding its file.
void tst_DbRichEdit::cleanup()
{
    m_edit.reset();
    m_source.reset();
    m_table.reset();
    m_db.reset();
    m_dir.reset();
    m_messages.reset();
}

QString tst_DbRichEdit::storedResult(int sopId)
{
    // Ranged on the key, this object sees only what the database holds, so edits in m_table that
    // are not posted yet do not show here.
    auto other = resultTable(QStringLiteral("tblOther"));
    other->open();
    other->setRange({sopId});
    return textOf(other->fieldByName(QStringLiteral("Result"))->asBytes());
}

void tst_DbRichEdit::type(const QString &text)
{
    // The cursor goes to the end first so typing appends: " done" after "Result 1" gives "Result 1
    // done".
    QTextCursor end(m_edit->document());
    end.movePosition(QTextCursor::End);
    m_edit->setTextCursor(end);
    QTest::keyClicks(m_edit.get(), text);
}

void tst_DbRichEdit::showsFieldOfCurrentRecord()
{
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1"));
    // Moving the table reloads the editor.
    m_table->next();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 2"));
    // An unknown field name leaves the editor empty rather than keeping the old text.
    m_edit->setDataField(QStringLiteral("NoSuchField"));
    QCOMPARE(m_edit->toPlainText(), QString());
    m_edit->setDataField(QStringLiteral("result")); // letter case ignored
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 2"));
    // A closed table has no current record, so the editor shows nothing.
    m_table->close();
    QCOMPARE(m_edit->toPlainText(), QString());
}

void tst_DbRichEdit::showsStoredRtfFormatting()
{
    m_table->edit();
    m_table->fieldByName(QStringLiteral("Result"))
        ->setBytes("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Wash "
                   "{\\b hands}\\par}");
    // The editor shows the RTF as formatted text, not as its source.
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash hands"));
    QTextCursor c(m_edit->document());
    // A cursor's char format is that of the character before it: at 7 it is the "a" inside bold
    // "hands", and \fs20 counts half-points, so 10 points.
    c.setPosition(7);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(c.charFormat().fontPointSize(), 10.0);
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Normal));
    // What goes back into the field is RTF again, with the formatting kept.
    m_edit->setTextCursor(c);
    // Typing at position 2 puts "!" after "Wa", giving "Wa!sh hands".
    QTest::keyClicks(m_edit.get(), QStringLiteral("!"));
    // updateRecord writes the editor's text into the field of the record being edited.
    QVERIFY(m_edit->updateRecord());
    const QByteArray stored = m_table->fieldByName(QStringLiteral("Result"))->asBytes();
    QVERIFY(stored.startsWith("{\\rtf1"));
    QVERIFY(stored.contains("\\b"));
    QCOMPARE(textOf(stored), QStringLiteral("Wa!sh hands"));
}

void tst_DbRichEdit::typingEntersEditWithoutPosting()
{
    // Browse before typing proves that the keystrokes alone moved the table into Edit.
    QCOMPARE(m_table->state(), DatasetState::Browse);
    type(QStringLiteral(" done"));
    QCOMPARE(m_table->state(), DatasetState::Edit);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1 done"));
    // Typing changes the record in the table only; the database keeps the old text until post().
    QCOMPARE(storedResult(1), QStringLiteral("Result 1"));
    m_table->post();
    QCOMPARE(storedResult(1), QStringLiteral("Result 1 done"));
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1 done"));
}

// Writing a large text as RTF costs far more than a keystroke: the field takes the text when
// the editor loses the focus or the record is posted, and a move posts rather than drops it.
void tst_DbRichEdit::fieldWrittenOnFocusLossOrPost_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("focus leaves") << "focus";
    QTest::newRow("post with the focus inside") << "post";
    QTest::newRow("move with the focus inside") << "move";
}

void tst_DbRichEdit::fieldWrittenOnFocusLossOrPost()
{
    QFETCH(QString, how);
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    // The editor needs a window with a second widget so the focus can leave it.
    m_edit->setParent(&window);
    // Handing the editor back to no parent keeps the window's destruction from deleting a widget
    // the unique_ptr still owns.
    const auto release = qScopeGuard([this] { m_edit->setParent(nullptr); });
    layout->addWidget(m_edit.get());
    layout->addWidget(other);
    window.show();
    // Focus events are delivered only to an exposed, active window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    m_edit->setFocus();
    const QByteArray before = m_table->fieldByName(QStringLiteral("Result"))->asBytes();
    // Counts every write into a field while the text is typed.
    QSignalSpy written(m_table.get(), &kit::Dataset::fieldChanged);
    type(QStringLiteral(" done"));
    QCOMPARE(m_table->state(), DatasetState::Edit);
    // Five keystrokes, not one write of the whole text each.
    QVERIFY2(written.size() <= 1, qPrintable(QString::number(written.size())));
    // While the focus stays inside, the field still holds the bytes read before typing.
    QCOMPARE(m_table->fieldByName(QStringLiteral("Result"))->asBytes(), before);
    if (how == QLatin1String("focus")) {
        other->setFocus();
        // The focus change is delivered through events, so the check is retried until it lands.
        QTRY_VERIFY(!m_edit->hasFocus());
        QCOMPARE(textOf(m_table->fieldByName(QStringLiteral("Result"))->asBytes()),
                 QStringLiteral("Result 1 done"));
        // Losing the focus writes the field but does not post the record.
        QCOMPARE(storedResult(1), QStringLiteral("Result 1"));
        m_table->post();
    } else if (how == QLatin1String("post")) {
        m_table->post();
    } else {
        // Moving on posts record 1 and loads record 2 into the editor.
        m_table->next();
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 2"));
    }
    // Each of the three ways ends with the record posted and the table back in Browse.
    QCOMPARE(m_table->state(), DatasetState::Browse);
    QCOMPARE(storedResult(1), QStringLiteral("Result 1 done"));
}

// Loading a text is not a step of the user's: Undo right after it leaves the text alone.
void tst_DbRichEdit::undoNeverTakesTheLoadedTextAway()
{
    // Shown so the click and key events reach the editor.
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
    // Loading the text left no undo step behind.
    QVERIFY(!m_edit->document()->isUndoAvailable());
    // The click puts the focus into the text before Ctrl+Z is pressed.
    QTest::mouseClick(m_edit->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(m_edit.get(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(m_edit.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1"));
    // Undo changed nothing, so the table never entered Edit.
    QCOMPARE(m_table->state(), DatasetState::Browse);
    // Nor after moving to another record.
    m_table->next();
    QTest::keyClick(m_edit.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 2"));
    QCOMPARE(m_table->state(), DatasetState::Browse);
}

// The road of the fault: the editor window, a click into the text, Ctrl+Z twice, Save and Exit.
void tst_DbRichEdit::undoInEditorWindowKeepsTheText()
{
    m_edit->show();
    // The window edits a copy of the editor's document.
    kit::RichEditWindow *window = m_edit->openEditorWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    RichEdit *inner = window->editor();
    QAction *undo = window->action(QStringLiteral("undo"));
    QAction *redo = window->action(QStringLiteral("redo"));
    // Both start disabled because loading the copy is no undo step.
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    QTest::mouseClick(inner->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(inner, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(inner, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(inner->toPlainText(), QStringLiteral("Result 1"));
    // Undo right after loading leaves the window's document unmodified.
    QVERIFY(!window->isDocumentModified());
    // The buttons and menu items follow the document's undo state.
    QTest::keyClicks(inner, QStringLiteral("ab"));
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QVERIFY(redo->isEnabled());
    // One undo removed both typed letters, since the text is back to the eight characters of
    // "Result 1".
    QCOMPARE(inner->toPlainText().size(), QStringLiteral("Result 1").size());
    window->action(QStringLiteral("saveAndExit"))->trigger();
    // The copy ends as it began, so Save and Exit writes nothing and the table stays in Browse.
    QCOMPARE(m_table->state(), DatasetState::Browse);
    QCOMPARE(textOf(m_table->fieldByName(QStringLiteral("Result"))->asBytes()),
             QStringLiteral("Result 1"));
}

void tst_DbRichEdit::typingRefusedWithoutAutoEdit()
{
    // Without auto edit, typing cannot move the table into Edit, so it is refused.
    m_source->setAutoEdit(false);
    type(QStringLiteral("x"));
    QCOMPARE(m_table->state(), DatasetState::Browse);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1"));
    // Once the screen has put the table into edit, typing goes through.
    m_table->edit();
    type(QStringLiteral("!"));
    QVERIFY(m_edit->updateRecord());
    QCOMPARE(textOf(m_table->fieldByName(QStringLiteral("Result"))->asBytes()),
             QStringLiteral("Result 1!"));
}

void tst_DbRichEdit::typingIntoEmptyDatasetInserts()
{
    // No record has SOPId 99, so the range is empty and the editor shows nothing.
    m_table->setRange({99});
    QVERIFY(m_table->isEmpty());
    QCOMPARE(m_edit->toPlainText(), QString());
    type(QStringLiteral("New"));
    // Typing into an empty dataset inserts a record rather than editing one.
    QCOMPARE(m_table->state(), DatasetState::Insert);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("New"));
    QVERIFY(m_edit->updateRecord());
    QCOMPARE(textOf(m_table->fieldByName(QStringLiteral("Result"))->asBytes()),
             QStringLiteral("New"));
}

void tst_DbRichEdit::queryIsNotEdited()
{
    kit::Query query(m_db.get(), QStringLiteral("sqlResults"));
    // A query result cannot be edited, so both typing and the editor window must leave it alone.
    query.setSql({QStringLiteral("SELECT Result FROM SOPData ORDER BY SOPId")});
    query.open();
    kit::DataSource source(&query);
    m_edit->setDataSource(&source);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1"));
    type(QStringLiteral("x"));
    // The keystroke was dropped, not only kept out of the query.
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1"));
    QCOMPARE(query.state(), DatasetState::Browse);
    kit::RichEditWindow *window = m_edit->openEditorWindow();
    QTextCursor(window->editor()->document()).insertText(QStringLiteral("y"));
    // Accepting the window's changed copy still leaves the query in Browse.
    window->accept();
    QCOMPARE(query.state(), DatasetState::Browse);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1"));
    auto *messages = dynamic_cast<kit::ScriptedMessages *>(&kit::Messages::instance());
    // Refusing the edit shows the user no message.
    QCOMPARE(messages->shown, QStringList());
}

void tst_DbRichEdit::cancelShowsStoredTextAgain()
{
    type(QStringLiteral(" changed"));
    QCOMPARE(m_table->state(), DatasetState::Edit);
    // Cancel reloads the stored text and clears the document's modified flag.
    m_table->cancel();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Result 1"));
    QVERIFY(!m_edit->document()->isModified());
}

// Each row names the auto edit setting, whether the window's copy is changed, whether it is
// accepted, and the state and field text expected.
void tst_DbRichEdit::editorWindow_data()
{
    QTest::addColumn<bool>("autoEdit");
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<DatasetState>("state");
    QTest::addColumn<QString>("field");
    const QString changed = QStringLiteral("Result 1 edited");
    const QString original = QStringLiteral("Result 1");
    QTest::newRow("ok after change") << true << true << true << DatasetState::Edit << changed;
    // Accepting a changed copy enters Edit even when typing would not.
    QTest::newRow("ok after change, no auto edit")
        << false << true << true << DatasetState::Edit << changed;
    QTest::newRow("cancel after change")
        << true << true << false << DatasetState::Browse << original;
    // Accepting an unchanged copy writes nothing, so the table stays in Browse.
    QTest::newRow("ok without change")
        << true << false << true << DatasetState::Browse << original;
}

void tst_DbRichEdit::editorWindow()
{
    QFETCH(bool, autoEdit);
    QFETCH(bool, change);
    QFETCH(bool, ok);
    QFETCH(DatasetState, state);
    QFETCH(QString, field);
    m_source->setAutoEdit(autoEdit);
    kit::RichEditWindow *window = m_edit->openEditorWindow();
    QCOMPARE(window->editor()->toPlainText(), QStringLiteral("Result 1"));
    if (change) {
        // Changed through a cursor on the copy, so neither keystrokes nor focus are involved.
        QTextCursor c(window->editor()->document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral(" edited"));
    }
    // Editing the window's copy touches nothing yet.
    QCOMPARE(m_table->state(), DatasetState::Browse);
    // Save and Exit accepts the window; Escape dismisses it.
    if (ok)
        window->action(QStringLiteral("saveAndExit"))->trigger();
    else
        QTest::keyClick(window->editor(), Qt::Key_Escape);
    QCOMPARE(m_table->state(), state);
    QCOMPARE(textOf(m_table->fieldByName(QStringLiteral("Result"))->asBytes()), field);
    // The field editor shows what the field holds after the window closes.
    QCOMPARE(m_edit->toPlainText(), field);
    // Never posted from here.
    QCOMPARE(storedResult(1), QStringLiteral("Result 1"));
}

void tst_DbRichEdit::underlinesNeverReachField()
{
    // A checker with a configuration folder of its own, freed when the test returns.
    QTemporaryDir config;
    kit::SpellChecker checker(config.path(), kit::SpellChecker::defaultDictionaryBase());
    m_edit->setSpellChecker(&checker);
    type(QStringLiteral(" teh"));
    // Rechecks at once, so the misspelling is underlined before the count is taken.
    m_edit->liveSpelling()->recheckNow();
    // The one extra selection is the underline under "teh".
    QCOMPARE(m_edit->extraSelections().size(), 1);
    // Typing after the check proves the write comes after the underline exists.
    type(QStringLiteral("."));
    QVERIFY(m_edit->updateRecord());
    const QByteArray bytes = m_table->fieldByName(QStringLiteral("Result"))->asBytes();
    QVERIFY(bytes.startsWith("{\\rtf1"));
    QVERIFY(!bytes.contains("\\ul"));
    QTextDocument stored;
    kit::rtfToDocument(bytes, &stored);
    QCOMPARE(stored.toPlainText(), QStringLiteral("Result 1 teh."));
    // Reads back every fragment of every block so no underline hides in any one run of text.
    for (QTextBlock b = stored.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QCOMPARE(f.underlineStyle(), QTextCharFormat::NoUnderline);
        }
    }
}

void tst_DbRichEdit::tabStopsReachField()
{
    // Through the tab dialog in the field's own editor...
    m_edit->menuAction(RichEdit::MenuAction::Tabs)->trigger();
    auto *dialog = m_edit->findChild<kit::TabsDialog *>();
    QVERIFY(dialog);
    // Stops set out of order; they come back sorted.
    dialog->setStop(1.5);
    dialog->setStop(0.5);
    dialog->accept();
    // Accepting the dialog changes the text, so the table enters Edit.
    QCOMPARE(m_table->state(), DatasetState::Edit);
    m_table->post();
    // ...and through the editor window's copy, a right-aligned stop on a new paragraph.
    kit::RichEditWindow *window = m_edit->openEditorWindow();
    QTextCursor c(window->editor()->document());
    c.movePosition(QTextCursor::End);
    QTextBlockFormat right;
    // A right-aligned stop at 480, matching \tqr\tx7200 in the stored RTF.
    right.setTabPositions({QTextOption::Tab(480, QTextOption::RightTab)});
    c.insertBlock(right);
    c.insertText(QStringLiteral("Total\t12"));
    window->action(QStringLiteral("saveAndExit"))->trigger();
    // The window's Save and Exit only writes the field; post() stores it.
    m_table->post();

    // What is stored, read back as another screen would.
    auto other = resultTable(QStringLiteral("tblOther"));
    other->open();
    other->setRange({1});
    const QByteArray stored = other->fieldByName(QStringLiteral("Result"))->asBytes();
    // \tx values are twips, 1440 per inch, so stops at 0.5 and 1.5 give 720 and 2160, and 480
    // gives 7200 at 96 per inch.
    QVERIFY2(stored.contains("\\tx720\\tx2160"), stored.constData());
    QVERIFY2(stored.contains("\\tqr\\tx7200"), stored.constData());
    // Leaving record 1 and coming back reloads it from the field, so the checks see what the field
    // gives back.
    m_table->next();
    m_table->prior();
    const QTextBlock first = m_edit->document()->firstBlock();
    QCOMPARE(first.text(), QStringLiteral("Result 1"));
    const QList<QTextOption::Tab> left = first.blockFormat().tabPositions();
    QCOMPARE(left.size(), 2);
    // 0.5 and 1.5 inches at 96 per inch give 48 and 144.
    QCOMPARE(left[0].position, 48.0);
    QCOMPARE(left[1].position, 144.0);
    // A stop stored without \tqr reads back as a left stop.
    QCOMPARE(left[1].type, QTextOption::LeftTab);
    const QTextBlock second = first.next();
    QCOMPARE(second.text(), QStringLiteral("Total\t12"));
    QCOMPARE(second.blockFormat().tabPositions(),
             QList<QTextOption::Tab>({QTextOption::Tab(480, QTextOption::RightTab)}));
}

// A text the reader could not read whole shows what could be read, read-only under a notice,
// and no way of editing writes the shortened text over the stored one.
void tst_DbRichEdit::damagedTextIsNeverWrittenBack()
{
    const QByteArray damaged = "{\\rtf1\\ansi Wash your hands.\\par Rinse \\'zz the sink.\\par}";
    QTextDocument probe;
    // Makes sure the reader reports this fixture as damaged; without that, nothing below tests
    // damaged text.
    QVERIFY2(!kit::rtfToDocument(damaged, &probe), "the fixture must read as damaged");
    m_table->edit();
    m_table->fieldByName(QStringLiteral("Result"))->setBytes(damaged);
    // Posted, so reading the record again loads the damaged text into the editor.
    m_table->post();
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
    QVERIFY(m_edit->isDamaged());
    QVERIFY(m_edit->isReadOnly());
    QVERIFY(m_edit->damagedNotice()->isVisible());
    QVERIFY(m_edit->damagedNotice()->text().contains(QStringLiteral("could not be read")));
    // The part that could be read is shown.
    QVERIFY(m_edit->toPlainText().startsWith(QStringLiteral("Wash your hands.")));

    // A screen that makes its editor writable does not make this text writable.
    m_edit->setReadOnly(false);
    // While the text is damaged, the editor stays read-only whatever the screen sets.
    QVERIFY(m_edit->isReadOnly());
    type(QStringLiteral("x"));
    // Inserting straight into the document must not change the shown text either.
    QTextCursor(m_edit->document()).insertText(QStringLiteral("Always "));
    // None of the attempts moved the table into Edit.
    QCOMPARE(m_table->state(), DatasetState::Browse);
    QVERIFY(m_edit->toPlainText().startsWith(QStringLiteral("Wash your hands.")));

    kit::RichEditWindow *window = m_edit->openEditorWindow();
    QVERIFY(window->editor()->isReadOnly());
    // The window repeats the editor's notice in its status bar.
    auto *why = window->statusBar()->findChild<QLabel *>(QStringLiteral("damagedNotice"));
    QVERIFY(why);
    QCOMPARE(why->text(), m_edit->damagedNotice()->text());
    QTextCursor(window->editor()->document()).insertText(QStringLiteral("z"));
    // Save and Exit on the read-only copy writes nothing.
    window->action(QStringLiteral("saveAndExit"))->trigger();
    QCOMPARE(m_table->state(), DatasetState::Browse);

    // Posting the record again must keep the damaged bytes as they were stored, not the shortened
    // text.
    m_table->edit();
    m_table->post();
    auto other = resultTable(QStringLiteral("tblOther"));
    other->open();
    other->setRange({1});
    // The stored field still holds the exact damaged bytes.
    QCOMPARE(other->fieldByName(QStringLiteral("Result"))->asBytes(), damaged);

    // An intact text on the next record is writable again, as the screen asked.
    m_table->next();
    // Record 2 reads whole, so the damage notice and the forced read-only state end.
    QVERIFY(!m_edit->isDamaged());
    QVERIFY(!m_edit->isReadOnly());
    QVERIFY(!m_edit->damagedNotice()->isVisible());
    // Read-only set by the screen on an intact record stays after passing through the damaged
    // record and back.
    m_edit->setReadOnly(true);
    m_table->prior();
    m_table->next();
    QVERIFY(m_edit->isReadOnly());
}

// Creates the application the widget tests need and runs every slot above.
QTEST_MAIN(tst_DbRichEdit)
#include "tst_dbrichedit.moc"
