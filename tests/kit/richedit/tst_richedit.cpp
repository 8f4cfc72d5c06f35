/*
 * Exercises RichEdit through a fixture base whose setUpEditor and tearDownEditor run around each
 * test, giving m_edit, m_checker and a select helper over a text that reads "Wash your hands."
 * then "Rinse the sink.". Most tests drive the editor as a user would: they build its context menu
 * at a point, trigger its menu actions or send key clicks, then read back the document, the
 * clipboard or the scroll bar. Spelling tests install a scripted ModalScreens service for the
 * length of the test, so the spell dialog answers by itself. The editor window opened from the
 * editor is checked to hand its text and its ignored words back on Save and Exit.
 */
#include "RichEditTest.h"
#include "kit/richedit/RichEditWindow.h"
#include "kit/services/ScriptedModalScreens.h"
#include "kit/spell/LiveSpelling.h"
#include "kit/spell/SpellDialog.h"

#include <SpellSteps.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextList>

using kit::RichEdit;
using kit::RichEditWindow;

// The editor itself: its context menu, the clipboard, the keys, spelling, and a text loaded in.
class tst_RichEdit : public RichEditTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuOffersEveryCommand();
    void loadedTextShowsFromItsBeginning();
    void menuEnabling_data();
    void menuEnabling();
    void cutCopyPaste();
    void bulletToggles();
    void formatKeysLeaveAReadOnlyTextAlone();
    void tabInTheEditorAndItsWindow();
    void spellCheckFromMenu();
    void liveSpellingMenuOverUnderlinedWord();
    void ignoreCarriedIntoEditorWindowAndBack();
};

void tst_RichEdit::init()
{
    setUpEditor();
}

void tst_RichEdit::cleanup()
{
    tearDownEditor();
}

void tst_RichEdit::menuOffersEveryCommand()
{
    // With no spell checker attached, the menu is the editor's own wherever it is asked for;
    // separators are dropped, and the order of the captions is part of what is compared.
    std::unique_ptr<QMenu> menu(m_edit->createContextMenu(QPoint(5, 5)));
    QStringList captions;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            captions << a->text();
    }
    QCOMPARE(captions, (QStringList{"Edit Window...", "Cut", "Copy", "Paste", "Font...",
                                    "Bullet", "Paragraph...", "Tabs...", "Find...", "Replace...",
                                    "Spell Check..."}));
}

// A long text loaded into a shown editor is read from its first line, however it was scrolled.
void tst_RichEdit::loadedTextShowsFromItsBeginning()
{
    RichEdit edit;
    edit.resize(300, 120);
    edit.show();
    // Two hundred paragraphs are far more than a 120-pixel-high editor shows, so the scroll bar
    // has room to move.
    QByteArray rtf("{\\rtf1\\ansi ");
    for (int i = 0; i < 200; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    rtf += '}';
    // The caret is put at the end before loading, so a zero position afterwards shows that setRtf
    // itself moved it to the start.
    edit.moveCursor(QTextCursor::End);
    QVERIFY(edit.setRtf(rtf));
    QCOMPARE(edit.textCursor().position(), 0);
    // Scrolling follows layout, which is done from the event loop, so pending events are handled
    // before the scroll bar is read.
    QApplication::processEvents();
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    // Loaded again while scrolled to its end: back at the top.
    edit.moveCursor(QTextCursor::End);
    edit.ensureCursorVisible();
    // Makes sure the view really was scrolled away from the top; otherwise the last check would
    // pass without proving anything.
    QVERIFY(edit.verticalScrollBar()->value() > 0);
    QVERIFY(edit.setRtf(rtf));
    QApplication::processEvents();
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
}

void tst_RichEdit::menuEnabling_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<bool>("checker");
    QTest::addColumn<QStringList>("enabled");
    // Edit Window and Find stay enabled in every row; the formatting commands and Replace come
    // only with a writable text.
    const QStringList always{"EditorWindow", "Find"};
    const QStringList formatting{"Font", "Bullet", "Paragraph", "Tabs", "Replace"};
    // With no selection, Cut and Copy have nothing to act on; Paste is on because the test always
    // puts text on the clipboard first.
    QTest::newRow("writable, no selection")
        << false << false << false << (always + formatting + QStringList{"Paste"});
    QTest::newRow("writable, selection, checker")
        << false << true << true
        << (always + formatting + QStringList{"Cut", "Copy", "Paste", "SpellCheck"});
    // Read-only with a selection adds only Copy; Spell Check stays off even though a checker is
    // attached.
    QTest::newRow("read-only, selection")
        << true << true << true << (always + QStringList{"Copy"});
}

void tst_RichEdit::menuEnabling()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, selection);
    QFETCH(bool, checker);
    QFETCH(QStringList, enabled);
    // The clipboard always holds text, so whether Paste is enabled turns only on whether the text
    // is writable.
    QApplication::clipboard()->setText(QStringLiteral("x"));
    m_edit->setReadOnly(readOnly);
    if (selection)
        select(QStringLiteral("hands"));
    if (checker)
        m_edit->setSpellChecker(m_checker.get());
    // Actions are compared by objectName, not caption, and both lists are sorted, so menu order
    // does not matter here.
    std::unique_ptr<QMenu> menu(m_edit->createContextMenu(QPoint(300, 150)));
    QStringList actual;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->isEnabled())
            actual << a->objectName();
    }
    std::sort(actual.begin(), actual.end());
    std::sort(enabled.begin(), enabled.end());
    QCOMPARE(actual, enabled);
}

void tst_RichEdit::cutCopyPaste()
{
    select(QStringLiteral("hands"));
    // The commands are triggered through their actions directly, without opening a menu.
    m_edit->menuAction(MA::Copy)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("hands"));
    select(QStringLiteral("sink"));
    m_edit->menuAction(MA::Cut)->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("sink"));
    // Cut removes only the selected word, leaving the period and the first paragraph in place.
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash your hands.\nRinse the ."));
    // Paste goes in at the caret, which Cut left where the word was.
    m_edit->menuAction(MA::Paste)->trigger();
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash your hands.\nRinse the sink."));
}

void tst_RichEdit::bulletToggles()
{
    select(QStringLiteral("hands"));
    // Bullet makes the paragraph holding the selection a disc list item; triggered a second time
    // it takes the list away again.
    m_edit->menuAction(MA::Bullet)->trigger();
    QVERIFY(m_edit->textCursor().currentList());
    QCOMPARE(m_edit->textCursor().currentList()->format().style(), QTextListFormat::ListDisc);
    // The other paragraph is not touched.
    QVERIFY(!m_edit->document()->lastBlock().textList());
    m_edit->menuAction(MA::Bullet)->trigger();
    QVERIFY(!m_edit->textCursor().currentList());
}

// Ctrl+B on a text the user may not change changes nothing.
void tst_RichEdit::formatKeysLeaveAReadOnlyTextAlone()
{
    m_edit->setReadOnly(true);
    // Everything is selected, so a format key that did act would reach the character checked
    // below.
    m_edit->selectAll();
    QTest::keyClick(m_edit.get(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(m_edit.get(), Qt::Key_U, Qt::ControlModifier);
    QVERIFY(!m_edit->document()->isModified());
    QTextCursor c(m_edit->document());
    // Position 1 reads the format of the first character, which lies inside the selection the keys
    // were sent to.
    c.setPosition(1);
    QVERIFY(c.charFormat().fontWeight() < QFont::DemiBold);
}

// Tab leaves the editor and Ctrl+Tab types a tab; the editor window, which is for writing,
// takes Tab as a character.
void tst_RichEdit::tabInTheEditorAndItsWindow()
{
    const QString text = m_edit->toPlainText();
    m_edit->moveCursor(QTextCursor::End);
    // Plain Tab moves focus on and leaves the text as it was.
    QTest::keyClick(m_edit.get(), Qt::Key_Tab);
    QCOMPARE(m_edit->toPlainText(), text);
    QTest::keyClick(m_edit.get(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(m_edit->toPlainText(), text + u'\t');
    // The window's editor starts with the editor's text, tab included, so one more Tab there makes
    // it end in two tabs.
    RichEditWindow *window = m_edit->openEditorWindow();
    window->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(window->editor(), Qt::Key_Tab);
    QCOMPARE(window->editor()->toPlainText(), text + QStringLiteral("\t\t"));
    // Rejecting closes the window without handing its text back.
    window->reject();
}

void tst_RichEdit::spellCheckFromMenu()
{
    m_edit->setPlainText(QStringLiteral("Wash teh hands."));
    m_edit->setSpellChecker(m_checker.get());
    // learn gives the checker a suggestion for "teh", which the dialog's Change button then puts
    // in.
    m_checker->learn(QStringLiteral("teh"), QStringLiteral("the"));
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    // The scripted screen presses Change in the spell dialog when it is shown, in place of a user.
    screens->steps.push_back(velmora::test::pressInSpellDialog(&kit::SpellDialog::change));
    m_edit->menuAction(MA::SpellCheck)->trigger();
    // QTRY keeps processing events until the dialog has been shown once.
    QTRY_COMPARE(screens->shown.size(), 1);
    QCOMPARE(m_edit->toPlainText(), QStringLiteral("Wash the hands."));
}

void tst_RichEdit::liveSpellingMenuOverUnderlinedWord()
{
    m_edit->setPlainText(QStringLiteral("Wash teh hands."));
    m_edit->setSpellChecker(m_checker.get());
    QVERIFY(m_edit->liveSpelling());
    // recheckNow runs the check straight away, so the single underline, for "teh", exists before
    // the extra selections are counted.
    m_edit->liveSpelling()->recheckNow();
    QCOMPARE(m_edit->extraSelections().size(), 1);
    m_edit->show();
    // cursorRect gives points that land on the words only once the widget is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
    QTextCursor c(m_edit->document());
    // In "Wash teh hands." the letters of "teh" are at 5 to 7, so position 6 gets live spelling's
    // menu; position 12 is inside "hands", spelled right, so the editor's own menu comes back.
    c.setPosition(6);
    std::unique_ptr<QMenu> live(m_edit->createContextMenu(m_edit->cursorRect(c).center()));
    QCOMPARE(live->objectName(), QStringLiteral("liveSpellingMenu"));
    c.setPosition(12);
    std::unique_ptr<QMenu> own(m_edit->createContextMenu(m_edit->cursorRect(c).center()));
    QCOMPARE(own->objectName(), QStringLiteral("richEditMenu"));
    // Turning live spelling off takes its underlines away too.
    m_edit->setLiveSpellingEnabled(false);
    QVERIFY(m_edit->extraSelections().isEmpty());
}

// What the user told live spelling to ignore stays ignored in the editor window, in the spell
// check run there, and after Save and Exit; what was ignored in the window comes back with it.
void tst_RichEdit::ignoreCarriedIntoEditorWindowAndBack()
{
    m_edit->setPlainText(QStringLiteral("Wash teh hands. Rinse the sope. Dry with a clth."));
    m_edit->setSpellChecker(m_checker.get());
    kit::LiveSpelling *live = m_edit->liveSpelling();
    live->recheckNow();
    // Lists the words of the current issues in the order issues() gives them.
    const auto words = [](kit::LiveSpelling *l) {
        QStringList list;
        for (const kit::SpellIssue &issue : l->issues())
            list << issue.word;
        return list;
    };
    QCOMPARE(words(live), (QStringList{"teh", "sope", "clth"}));
    m_edit->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
    QTextCursor at(m_edit->document());
    // Position 6 falls inside "teh", so the menu there is live spelling's, with its ignore action.
    at.setPosition(6);
    std::unique_ptr<QMenu> menu(m_edit->createContextMenu(m_edit->cursorRect(at).center()));
    QAction *ignore = menu->findChild<QAction *>(QStringLiteral("ignore"));
    QVERIFY(ignore);
    ignore->trigger();
    // Ignoring drops "teh" from the issues at once, without another recheck.
    QCOMPARE(words(live), (QStringList{"sope", "clth"}));

    // The window's editor has its own live spelling, which starts out ignoring "teh" as the editor
    // does.
    RichEditWindow *window = m_edit->openEditorWindow();
    kit::LiveSpelling *inner = window->editor()->liveSpelling();
    QVERIFY(inner);
    inner->recheckNow();
    QCOMPARE(words(inner), (QStringList{"sope", "clth"}));
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    QString first;
    // The scripted step records the first word the spell dialog reports; "sope" coming first shows
    // that the spell check run in the window also skips "teh".
    screens->steps.push_back(velmora::test::noteFirstSpellIssue(&first));
    window->editor()->checkSpelling();
    QCOMPARE(first, QStringLiteral("sope"));

    // A word is ignored in the window only, and the window's text is edited before Save and Exit.
    inner->ignoreHere(QStringLiteral("sope"));
    QTextCursor end(window->editor()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" Done."));
    window->action(QStringLiteral("saveAndExit"))->trigger();
    // After Save and Exit the editor's own live spelling skips "sope" as well, leaving only
    // "clth".
    live->recheckNow();
    QCOMPARE(words(live), QStringList{"clth"});
}

QTEST_MAIN(tst_RichEdit)
#include "tst_richedit.moc"
