/*
 * Checks live spelling on a QTextEdit: the red spell-check underlines it keeps as extra selections
 * outside the document, the pause before a recheck, the context menu and what its actions do to
 * the text and to the shared checker, the spelling dialog, auto-correction and local Ignore. init
 * builds a fresh fixture for each test function, with its own temporary folder for the checker's
 * files and the same two-paragraph text checked once, and cleanup destroys it. The helpers turn
 * editor state into plain values: underlined words, a menu action by name, and a position inside a
 * word.
 */
#include "LiveSpellingFixture.h"
#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedModalScreens.h"
#include "kit/spell/LiveSpelling.h"
#include "kit/spell/SpellChecker.h"
#include "kit/spell/SpellDialog.h"

#include <SpellSteps.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <optional>

using kit::LiveSpelling;
using kit::SpellChecker;

class tst_LiveSpelling : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void underlinesMisspelledWord();
    void underlineNeverEntersDocument();
    void recheckAfterPause();
    void inactive_data();
    void inactive();
    void noMenuOverCorrectWord();
    void suggestionApplied();
    void menuActions_data();
    void menuActions();
    void changeAllReplacesEveryOccurrence();
    void dialogFromMenu();
    void menuOrder();
    void autoCorrectReplacesAndCorrectsLaterTyping();
    void ignoreOverRepeatedWord();
    void ignoreHoldsForTheWordsAlreadyThere();
    void dialogSkipsIgnoredPlaces();
    void contextMenuEventOpensSpellingMenu();

private:
    QStringList underlined() const;
    QAction *action(QMenu *menu, const QString &name) const;
    int positionOf(const QString &word, int occurrence = 0) const;

    // Held in an optional so init and cleanup can build and destroy it per test; the raw pointers
    // below point into it and are only valid between init and cleanup.
    std::optional<LiveSpellingFixture> m_fixture;
    QTemporaryDir *m_dir = nullptr;
    SpellChecker *m_checker = nullptr;
    QTextEdit *m_editor = nullptr;
    LiveSpelling *m_live = nullptr;
};

void tst_LiveSpelling::init()
{
    // emplace builds the fixture's members in declaration order, so the scripted messages service
    // exists before the checker and outlives it, and the folder exists before the checker takes
    // its path.
    m_fixture.emplace();
    m_dir = &m_fixture->dir;
    m_checker = &m_fixture->checker;
    m_editor = &m_fixture->editor;
    m_live = m_fixture->live;
    // The plain text is "Wash teh hands.\nRinse the sope."; "teh" is bold so suggestionApplied can
    // check that a replacement keeps the format.
    m_editor->setHtml(QStringLiteral("<p>Wash <b>teh</b> hands.</p><p>Rinse the sope.</p>"));
    // Checks at once instead of waiting for the pause, so every test starts with "teh" and "sope"
    // underlined.
    m_live->recheckNow();
}

void tst_LiveSpelling::cleanup()
{
    m_fixture.reset();
}

// Only selections with a red SpellCheckUnderline count, so any other extra selections on the
// editor are left out; the order is that of extraSelections.
QStringList tst_LiveSpelling::underlined() const
{
    QStringList words;
    for (const auto &selection : m_editor->extraSelections()) {
        if (selection.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline
            && selection.format.underlineColor() == QColor(Qt::red))
            words.append(selection.cursor.selectedText());
    }
    return words;
}

// findChildren searches the whole object tree, so actions inside submenus are found too; object
// name or caption may match, and the first match wins.
QAction *tst_LiveSpelling::action(QMenu *menu, const QString &name) const
{
    const auto actions = menu->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->objectName() == name || a->text() == name)
            return a;
    }
    return nullptr;
}

// Returns one past the start of the chosen occurrence, a position inside the word rather than at
// its edge: in "Wash teh hands." "teh" starts at 5, so the result is 6. A word that is not there
// at all gives 0.
int tst_LiveSpelling::positionOf(const QString &word, int occurrence) const
{
    const QString text = m_editor->document()->toPlainText();
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i)
        at = text.indexOf(word, at + 1);
    return int(at) + 1;
}

void tst_LiveSpelling::underlinesMisspelledWord()
{
    QCOMPARE(underlined(), (QStringList{"teh", "sope"}));
    // issueAt is asked at a position inside the word, while the issue reports the word's start,
    // one less.
    const auto issue = m_live->issueAt(positionOf(QStringLiteral("sope")));
    QVERIFY(issue);
    QCOMPARE(issue->word, QStringLiteral("sope"));
    QCOMPARE(issue->position, positionOf(QStringLiteral("sope")) - 1);
}

void tst_LiveSpelling::underlineNeverEntersDocument()
{
    QVERIFY(!underlined().isEmpty());
    QTextCursor at(m_editor->document());
    at.setPosition(positionOf(QStringLiteral("sope")));
    // The document's own character format carries no underline, and neither does its HTML: the
    // underline exists only in the extra selections.
    QCOMPARE(at.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
    const QString html = m_editor->document()->toHtml();
    QVERIFY(!html.contains(QStringLiteral("underline")));
    QVERIFY(!html.contains(QStringLiteral("wave")));
}

void tst_LiveSpelling::recheckAfterPause()
{
    // A 30 ms pause keeps the test fast; the spy is made before the insert so the rechecked signal
    // cannot be missed.
    m_live->setDelay(30);
    QSignalSpy rechecked(m_live, &LiveSpelling::rechecked);
    QTextCursor end(m_editor->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(" Then blorf."));
    // Nothing changes while the user is still typing...
    QCOMPARE(underlined(), (QStringList{"teh", "sope"}));
    // ...but after the pause the new word is underlined too.
    QVERIFY(rechecked.wait(2000));
    QCOMPARE(underlined(), (QStringList{"teh", "sope", "blorf"}));
}

void tst_LiveSpelling::inactive_data()
{
    // Each row switches live spelling off in a different way, chosen by the branches of inactive.
    QTest::addColumn<int>("how");
    QTest::newRow("read-only editor") << 0;
    QTest::newRow("option off") << 1;
    QTest::newRow("switched off") << 2;
}

void tst_LiveSpelling::inactive()
{
    QFETCH(int, how);
    if (how == 0) {
        m_editor->setReadOnly(true);
    } else if (how == 1) {
        kit::SpellOptions o = m_checker->options();
        o.liveSpelling = false;
        m_checker->setOptions(o);
        // Rechecks after the option change, so the underlines read next reflect it.
        m_live->recheckNow();
    } else {
        m_live->setEnabled(false);
    }
    QCOMPARE(underlined(), QStringList());
    // In every inactive state no menu is offered, even over a misspelt word.
    QVERIFY(!m_live->createMenu(positionOf(QStringLiteral("teh")), m_editor));
}

void tst_LiveSpelling::noMenuOverCorrectWord()
{
    // "hands" has no issue, so createMenu returns null rather than an empty menu.
    QVERIFY(!m_live->createMenu(positionOf(QStringLiteral("hands")), m_editor));
}

void tst_LiveSpelling::suggestionApplied()
{
    std::unique_ptr<QMenu> menu(m_live->createMenu(positionOf(QStringLiteral("teh")),
                                                   m_editor));
    QVERIFY(menu);
    QAction *the = nullptr;
    // Suggestions are the direct actions named "suggestion"; the one captioned "the" is picked.
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("suggestion") && a->text() == QLatin1String("the"))
            the = a;
    }
    QVERIFY(the);
    the->trigger();
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("Wash the hands.\nRinse the sope."));
    QTextCursor at(m_editor->document());
    at.setPosition(positionOf(QStringLiteral("the")));
    // Position 6 reads the format of the character before it, the 't' at 5, which must still be
    // bold after the replacement.
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(underlined(), QStringList{"sope"});
    QCOMPARE(m_checker->learnedReplacements(QStringLiteral("teh")), QStringList{"the"});
}

void tst_LiveSpelling::menuActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("ignoredByChecker");
    QTest::addColumn<bool>("customWord");
    // ignoredByChecker tells whether a second editor on the same checker also stops reporting
    // "sope"; customWord whether isCustomWord reports it afterwards. Only plain Ignore stays with
    // this editor.
    QTest::newRow("ignore") << "ignore" << false << false;
    QTest::newRow("ignore all") << "ignoreAll" << true << false;
    QTest::newRow("add") << "add" << true << true;
}

void tst_LiveSpelling::menuActions()
{
    QFETCH(QString, action);
    QFETCH(bool, ignoredByChecker);
    QFETCH(bool, customWord);
    std::unique_ptr<QMenu> menu(m_live->createMenu(positionOf(QStringLiteral("sope")),
                                                   m_editor));
    QVERIFY(menu);
    QAction *a = this->action(menu.get(), action);
    QVERIFY(a);
    a->trigger();
    QCOMPARE(underlined(), QStringList{"teh"});
    QCOMPARE(m_checker->isCustomWord(QStringLiteral("sope")), customWord);
    // A second editor on the same checker sees what the checker learned, not what one editor
    // was told to ignore.
    QTextEdit other;
    other.setPlainText(QStringLiteral("sope"));
    LiveSpelling live(m_checker, &other);
    live.recheckNow();
    QCOMPARE(live.issues().isEmpty(), ignoredByChecker);
}

void tst_LiveSpelling::changeAllReplacesEveryOccurrence()
{
    // The pair is learned first so that "soap" is offered in the Change All submenu; position 1
    // below lies inside the first "sope".
    m_checker->learn(QStringLiteral("sope"), QStringLiteral("soap"));
    m_editor->setPlainText(QStringLiteral("sope here, sope there, sopes elsewhere"));
    m_live->recheckNow();
    std::unique_ptr<QMenu> menu(m_live->createMenu(1, m_editor));
    QVERIFY(menu);
    auto *changeAll = menu->findChild<QMenu *>(QStringLiteral("changeAll"));
    QVERIFY(changeAll);
    QAction *soap = nullptr;
    for (QAction *a : changeAll->actions()) {
        if (a->text() == QLatin1String("soap"))
            soap = a;
    }
    QVERIFY(soap);
    soap->trigger();
    // Only whole-word matches change: "sopes" keeps its spelling.
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("soap here, soap there, sopes elsewhere"));
    // One undo restores both occurrences, so Change All is a single undo step.
    m_editor->undo();
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("sope here, sope there, sopes elsewhere"));
}

void tst_LiveSpelling::dialogFromMenu()
{
    std::unique_ptr<QMenu> menu(m_live->createMenu(positionOf(QStringLiteral("teh")),
                                                   m_editor));
    // Dialogs go to the scripted screens: the step below receives the dialog and returns Rejected,
    // and shown records each dialog that was run.
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    bool sawDialog = false;
    screens->steps.push_back([&sawDialog](QDialog &d) {
        auto *dialog = qobject_cast<kit::SpellDialog *>(&d);
        // The dialog must open on the issue under the menu, "teh"; change() replaces it before the
        // dialog ends as rejected, and the replacement stays in the text.
        sawDialog = dialog && dialog->currentIssue()->word == QLatin1String("teh");
        if (dialog)
            dialog->change();
        return int(QDialog::Rejected);
    });
    action(menu.get(), QStringLiteral("spellDialog"))->trigger();
    // Polled because the dialog may open through the event loop after the trigger returns.
    QTRY_COMPARE(screens->shown.size(), 1);
    QVERIFY(sawDialog);
    QCOMPARE(m_editor->toPlainText().left(15), QStringLiteral("Wash the hands."));
}

void tst_LiveSpelling::contextMenuEventOpensSpellingMenu()
{
    // The editor must be shown and exposed so that cursorRect gives real coordinates for the word.
    m_editor->resize(400, 200);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor));
    QTextCursor c(m_editor->document());
    c.setPosition(positionOf(QStringLiteral("teh")));
    const QPoint pos = m_editor->cursorRect(c).center();
    // The event carries the local point over "teh" and its global equivalent, and goes to the
    // viewport, where QTextEdit receives mouse input.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, m_editor->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(m_editor->viewport(), &event);
    auto *menu = m_editor->findChild<QMenu *>(QStringLiteral("liveSpellingMenu"));
    QVERIFY(menu);
    // The menu may appear through the event loop, so visibility is polled; closing it keeps the
    // popup from outliving the test.
    QTRY_VERIFY(menu->isVisible());
    menu->close();
}

void tst_LiveSpelling::menuOrder()
{
    std::unique_ptr<QMenu> menu(m_live->createMenu(positionOf(QStringLiteral("sope")),
                                                   m_editor));
    QVERIFY(menu);
    QStringList captions;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->objectName() != QLatin1String("suggestion"))
            captions << a->text();
    }
    QCOMPARE(captions, (QStringList{"Spelling...", "Auto-correct", "Change All",
                                    "Add to Dictionary", "Ignore All", "Ignore"}));
}

// Auto-correct replaces the word and remembers the pair: the misspelling typed again is
// corrected as soon as the word ends, also with a checker started afresh.
void tst_LiveSpelling::autoCorrectReplacesAndCorrectsLaterTyping()
{
    // Learning the pair first is what puts "soap" into the Auto-correct submenu.
    m_checker->learn(QStringLiteral("sope"), QStringLiteral("soap"));
    std::unique_ptr<QMenu> menu(m_live->createMenu(positionOf(QStringLiteral("sope")),
                                                   m_editor));
    auto *autoCorrect = menu->findChild<QMenu *>(QStringLiteral("autoCorrect"));
    QVERIFY(autoCorrect);
    QAction *soap = nullptr;
    for (QAction *a : autoCorrect->actions()) {
        if (a->text() == QLatin1String("soap"))
            soap = a;
    }
    QVERIFY(soap);
    soap->trigger();
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("Wash teh hands.\nRinse the soap."));
    QCOMPARE(m_checker->autoCorrection(QStringLiteral("sope")), QStringLiteral("soap"));

    m_editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_editor, QStringLiteral(" More sope"));
    // Lets queued work run; "sope" must still be there, because the word has not ended yet.
    QCoreApplication::processEvents();
    QVERIFY(m_editor->toPlainText().endsWith(QStringLiteral("More sope")));
    // The comma ends the word, which brings the correction; QTRY waits for it.
    QTest::keyClicks(m_editor, QStringLiteral(","));
    QTRY_VERIFY(m_editor->toPlainText().endsWith(QStringLiteral("More soap,")));
    // Undo right after it takes the correction back, and the word stays as typed.
    QTest::keyClick(m_editor, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_editor->toPlainText().endsWith(QStringLiteral("More sope,")));
    // Typing on does not bring back a correction that was undone.
    QTest::keyClicks(m_editor, QStringLiteral(" please"));
    QCoreApplication::processEvents();
    QVERIFY(m_editor->toPlainText().endsWith(QStringLiteral("More sope, please")));

    // A new checker on the same folder reads the stored pair, so auto-corrections are kept in the
    // checker's files.
    SpellChecker again(m_dir->path(), SpellChecker::defaultDictionaryBase());
    QCOMPARE(again.autoCorrection(QStringLiteral("sope")), QStringLiteral("soap"));
}

void tst_LiveSpelling::ignoreOverRepeatedWord()
{
    m_editor->setPlainText(QStringLiteral("Clean the the sink."));
    m_live->recheckNow();
    // Both "the" are spelled right; only the second is reported, as a repetition, and its
    // selection starts at the blank before it.
    QCOMPARE(underlined(), QStringList{" the"});
    std::unique_ptr<QMenu> menu(m_live->createMenu(positionOf(QStringLiteral("the"), 1),
                                                   m_editor));
    QVERIFY(menu);
    QStringList captions;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            captions << a->text();
    }
    // A repeated word gets a shorter menu than a misspelling: no suggestions, Auto-correct, Change
    // All, Add to Dictionary or Ignore All.
    QCOMPARE(captions, (QStringList{"Delete Repeated Word", "Spelling...", "Ignore"}));
    action(menu.get(), QStringLiteral("ignore"))->trigger();
    QCOMPARE(underlined(), QStringList());
    QCOMPARE(m_editor->toPlainText(), QStringLiteral("Clean the the sink."));
    // A repetition typed later is reported.
    m_editor->moveCursor(QTextCursor::End);
    m_editor->insertPlainText(QStringLiteral(" Dry it it."));
    m_live->recheckNow();
    QCOMPARE(underlined(), QStringList{" it"});
}

// Ignore holds for the occurrences in the text when it is chosen: the same word typed later is
// reported again, and a changed occurrence is checked again.
void tst_LiveSpelling::ignoreHoldsForTheWordsAlreadyThere()
{
    m_editor->setPlainText(QStringLiteral("Mix the sope. Rinse the sope away."));
    m_live->recheckNow();
    // Ignore at the first "sope" clears both underlines already in the text.
    QCOMPARE(underlined(), (QStringList{"sope", "sope"}));
    std::unique_ptr<QMenu> menu(m_live->createMenu(positionOf(QStringLiteral("sope")),
                                                   m_editor));
    action(menu.get(), QStringLiteral("ignore"))->trigger();
    QCOMPARE(underlined(), QStringList());
    m_editor->moveCursor(QTextCursor::End);
    m_editor->insertPlainText(QStringLiteral(" More sope."));
    m_live->recheckNow();
    QCOMPARE(underlined(), QStringList{"sope"});
    // The one issue left is the third "sope", the one just typed; positionOf minus one is its
    // start.
    QCOMPARE(m_live->issues().first().position, positionOf(QStringLiteral("sope"), 2) - 1);
    // Ignore is kept by the live spelling only; the checker does not treat the word as ignored.
    QVERIFY(!m_checker->isIgnored(QStringLiteral("sope")));
}

// The spell dialog run on the editor passes over what its live spelling was told to ignore.
void tst_LiveSpelling::dialogSkipsIgnoredPlaces()
{
    m_live->ignoreHere(QStringLiteral("teh"));
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    QString first;
    screens->steps.push_back(velmora::test::noteFirstSpellIssue(&first));
    // checkEditor runs the dialog over the editor; with the places of "teh" marked by ignoreHere,
    // the first issue it offers must be "sope".
    m_checker->checkEditor(m_editor);
    QCOMPARE(first, QStringLiteral("sope"));
}

QTEST_MAIN(tst_LiveSpelling)
#include "tst_livespelling.moc"
