#include "kit/services/ScopedService.h"
#include "kit/services/ScriptedMessages.h"
#include "kit/services/ScriptedModalScreens.h"
#include "kit/spell/SpellChecker.h"
#include "kit/spell/SpellDialog.h"
#include "kit/spell/StringSpellTarget.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <optional>

using kit::SpellChecker;
using kit::SpellDialog;
using kit::SpellIssue;

namespace {

const QString completeText = QStringLiteral("The spelling check is complete.");

void press(SpellDialog *dialog, const char *button)
{
    auto *b = dialog->findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    b->click();
}

} // namespace

class tst_SpellDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttons_data();
    void buttons();
    void suggestionApplied();
    void changeAllReplacesLaterOccurrences();
    void ignoreAllSkipsLaterOccurrences();
    void addSurvivesRestart();
    void undoRevertsChangeAll();
    void undoOfAddRemovesWord();
    void wrongCorrectionIsCheckedAgain();
    void optionsApplyToTheRunningCheck();
    void optionsRemoveCustomWordOnOkOnly_data();
    void optionsRemoveCustomWordOnOkOnly();
    void checkStringReportsEnd_data();
    void checkStringReportsEnd();
    void checkEditorKeepsFormatAndUndo();
    void editorChangedDuringCheck();
    void editorDestroyedDuringCheck();
    void checkLeftOpenEndsCancelled();

private:
    using Screens = kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens>;

    std::unique_ptr<SpellDialog> dialogOn(QString *text);
    // The user's part in the next check: `script` acts on the dialog once it is shown.
    void onDialog(std::function<void(SpellDialog *)> script);
    bool runCheck(QString &text, std::function<void(SpellDialog *)> script);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SpellChecker> m_checker;
    std::optional<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messagesGuard;
    kit::ScriptedMessages *m_messages = nullptr;
    // Every wait for the user goes through it: a fault in the dialog fails, never hangs.
    std::unique_ptr<Screens> m_screens;
};

void tst_SpellDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_checker = std::make_unique<SpellChecker>(m_dir->path(),
                                               SpellChecker::defaultDictionaryBase());
    m_messages = m_messagesGuard.emplace().get();
    m_screens = std::make_unique<Screens>();
}

void tst_SpellDialog::cleanup()
{
    m_screens.reset();
    m_messagesGuard.reset();
    m_messages = nullptr;
    m_checker.reset();
    m_dir.reset();
}

std::unique_ptr<SpellDialog> tst_SpellDialog::dialogOn(QString *text)
{
    return std::make_unique<SpellDialog>(m_checker.get(),
                                         std::make_unique<kit::StringSpellTarget>(text));
}

void tst_SpellDialog::onDialog(std::function<void(SpellDialog *)> script)
{
    (*m_screens)->steps.push_back([script](QDialog &d) {
        auto *dialog = qobject_cast<SpellDialog *>(&d);
        if (dialog)
            script(dialog);
        return int(QDialog::Rejected);
    });
}

bool tst_SpellDialog::runCheck(QString &text, std::function<void(SpellDialog *)> script)
{
    onDialog(std::move(script));
    return m_checker->checkString(text);
}

void tst_SpellDialog::buttons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("expected");

    QTest::newRow("ignore twice") << "Wash teh hands and teh sink."
                                  << QStringList{"btnIgnore", "btnIgnore"}
                                  << "Wash teh hands and teh sink.";
    QTest::newRow("change") << "Wash teh hands." << QStringList{"btnChange"}
                            << "Wash the hands.";
    QTest::newRow("change then ignore") << "Wash teh hands and teh sink."
                                        << QStringList{"btnChange", "btnIgnore"}
                                        << "Wash the hands and teh sink.";
    QTest::newRow("delete repeated") << "Clean the the sink." << QStringList{"btnChange"}
                                     << "Clean the sink.";
    QTest::newRow("undo change") << "Wash teh hands and blorf."
                                 << QStringList{"btnChange", "btnUndo", "btnIgnore", "btnIgnore"}
                                 << "Wash teh hands and blorf.";
    QTest::newRow("undo ignore") << "Wash teh hands and blorf."
                                 << QStringList{"btnIgnore", "btnUndo", "btnChange", "btnIgnore"}
                                 << "Wash the hands and blorf.";
}

void tst_SpellDialog::buttons()
{
    QFETCH(QString, text);
    QFETCH(QStringList, presses);
    QFETCH(QString, expected);
    m_checker->learn(QStringLiteral("teh"), QStringLiteral("the"));
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    QVERIFY(dialog->isVisible());
    for (const QString &button : presses) {
        QVERIFY2(!dialog->isFinished(), qPrintable(button));
        press(dialog.get(), qPrintable(button));
    }
    QVERIFY(dialog->isFinished());
    QVERIFY(!dialog->wasCancelled());
    QCOMPARE(text, expected);
}

void tst_SpellDialog::suggestionApplied()
{
    QString text = QStringLiteral("Store deliveries you recieve at once.");
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("recieve"));
    const int row = int(dialog->suggestions().indexOf(QStringLiteral("receive")));
    QVERIFY(row >= 0);
    dialog->chooseSuggestion(row);
    QCOMPARE(dialog->replacementText(), QStringLiteral("receive"));
    press(dialog.get(), "btnChange");
    QCOMPARE(text, QStringLiteral("Store deliveries you receive at once."));
    QVERIFY(dialog->isFinished());
    // The choice is learned: it is offered first next time.
    QCOMPARE(m_checker->suggestions(QStringLiteral("recieve")).value(0),
             QStringLiteral("receive"));
}

void tst_SpellDialog::changeAllReplacesLaterOccurrences()
{
    QString text = QStringLiteral("Chill the sope, then heat the sope and serve sope.");
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    dialog->setReplacementText(QStringLiteral("soup"));
    press(dialog.get(), "btnChangeAll");
    QVERIFY(dialog->isFinished());
    QCOMPARE(text, QStringLiteral("Chill the soup, then heat the soup and serve soup."));
}

void tst_SpellDialog::ignoreAllSkipsLaterOccurrences()
{
    QString text = QStringLiteral("Zorbl first, zorbl never, Zorbl last, and blorf.");
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("Zorbl"));
    press(dialog.get(), "btnIgnoreAll");
    // Ignore All is exact: the small-letter form is still reported.
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("zorbl"));
    press(dialog.get(), "btnIgnore");
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("blorf"));
    QVERIFY(m_checker->isIgnored(QStringLiteral("Zorbl")));
}

void tst_SpellDialog::addSurvivesRestart()
{
    QString text = QStringLiteral("Velmora prints it.");
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    press(dialog.get(), "btnAdd");
    QVERIFY(dialog->isFinished());
    dialog.reset();
    m_checker.reset();
    SpellChecker again(m_dir->path(), SpellChecker::defaultDictionaryBase());
    QVERIFY(again.isWordAccepted(QStringLiteral("Velmora")));
}

void tst_SpellDialog::undoRevertsChangeAll()
{
    QString text = QStringLiteral("sope and sope and blorf");
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    dialog->setReplacementText(QStringLiteral("soap"));
    press(dialog.get(), "btnChangeAll");
    QCOMPARE(text, QStringLiteral("soap and soap and blorf"));
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("blorf"));
    press(dialog.get(), "btnUndo");
    QCOMPARE(text, QStringLiteral("sope and sope and blorf"));
    QCOMPARE(dialog->currentIssue()->position, 0);
    // The mapping is gone too: ignoring the first leaves the second to ask about.
    press(dialog.get(), "btnIgnore");
    QCOMPARE(dialog->currentIssue()->position, 9);
}

void tst_SpellDialog::undoOfAddRemovesWord()
{
    QString other = QStringLiteral("Velmora and blorf");
    auto dialog = dialogOn(&other);
    QVERIFY(dialog->start());
    press(dialog.get(), "btnAdd");
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("blorf"));
    press(dialog.get(), "btnUndo");
    QVERIFY(!m_checker->isCustomWord(QStringLiteral("Velmora")));
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("Velmora"));
}

void tst_SpellDialog::wrongCorrectionIsCheckedAgain()
{
    QString text = QStringLiteral("Wash teh hands.");
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    dialog->setReplacementText(QStringLiteral("thw"));
    press(dialog.get(), "btnChange");
    QVERIFY(!dialog->isFinished());
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("thw"));
}

void tst_SpellDialog::optionsApplyToTheRunningCheck()
{
    QString text = QStringLiteral("Clean the the sink with SNEEZGARD.");
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    QCOMPARE(dialog->currentIssue()->kind, SpellIssue::Kind::Repeated);
    press(dialog.get(), "btnOptions");
    auto *options = dialog->optionsDialog();
    QVERIFY(options);
    QVERIFY(options->isVisible());
    options->checkBox(QStringLiteral("reportRepeated"))->setChecked(false);
    options->checkBox(QStringLiteral("ignoreUpcase"))->setChecked(true);
    options->accept();
    QVERIFY(dialog->isFinished());
    QVERIFY(!m_checker->options().reportRepeated);
    QVERIFY(m_checker->options().ignoreUpcase);
}

void tst_SpellDialog::optionsRemoveCustomWordOnOkOnly_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("ok") << true;
    QTest::newRow("cancel") << false;
}

void tst_SpellDialog::optionsRemoveCustomWordOnOkOnly()
{
    QFETCH(bool, ok);
    m_checker->addWord(QStringLiteral("Velmora"));
    m_checker->addWord(QStringLiteral("sanitiser"));
    QString text = QStringLiteral("Velmora sanitiser blorf");
    auto dialog = dialogOn(&text);
    QVERIFY(dialog->start());
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("blorf"));
    press(dialog.get(), "btnOptions");
    auto *options = dialog->optionsDialog();
    QCOMPARE(options->customWords(), (QStringList{"Velmora", "sanitiser"}));
    options->removeCustomWord(QStringLiteral("sanitiser"));
    QVERIFY(m_checker->isCustomWord(QStringLiteral("sanitiser")));
    if (ok)
        options->accept();
    else
        options->reject();
    QCOMPARE(m_checker->isCustomWord(QStringLiteral("sanitiser")), !ok);
    QVERIFY(m_checker->isCustomWord(QStringLiteral("Velmora")));
    QCOMPARE(m_checker->check(QStringLiteral("sanitiser")).size(), ok ? 1 : 0);
    // The running check goes on from where it stood.
    QCOMPARE(dialog->currentIssue()->word, QStringLiteral("blorf"));
}

void tst_SpellDialog::checkStringReportsEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("clean text") << "All clean here." << "" << true << "All clean here.";
    QTest::newRow("changed") << "Wash teh hands." << "btnChange" << true << "Wash the hands.";
    QTest::newRow("cancelled") << "Wash teh hands." << "btnCancel" << false
                               << "Wash teh hands.";
}

void tst_SpellDialog::checkStringReportsEnd()
{
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(bool, completed);
    QFETCH(QString, expected);
    m_checker->learn(QStringLiteral("teh"), QStringLiteral("the"));
    const bool result = runCheck(text, [button](SpellDialog *d) {
        press(d, qPrintable(button));
    });
    QCOMPARE(result, completed);
    QCOMPARE(text, expected);
    QCOMPARE(m_messages->shown, completed ? QStringList{completeText} : QStringList());
}

void tst_SpellDialog::checkEditorKeepsFormatAndUndo()
{
    QTextEdit editor;
    editor.setHtml(QStringLiteral("<p>Wash <b>teh</b> hands and <i>sope</i> dish.</p>"));
    m_checker->learn(QStringLiteral("teh"), QStringLiteral("the"));
    m_checker->learn(QStringLiteral("sope"), QStringLiteral("soap"));
    onDialog([](SpellDialog *d) {
        press(d, "btnChange");
        press(d, "btnChange");
    });
    QVERIFY(m_checker->checkEditor(&editor));
    QCOMPARE((*m_screens)->shown, QStringList{QStringLiteral("kit::SpellDialog")});
    QCOMPARE(editor.toPlainText(), QStringLiteral("Wash the hands and soap dish."));
    QTextCursor at(editor.document());
    at.setPosition(6);
    QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
    at.setPosition(20);
    QVERIFY(at.charFormat().fontItalic());
    editor.undo();
    QCOMPARE(editor.toPlainText(), QStringLiteral("Wash the hands and sope dish."));
    QCOMPARE(m_messages->shown, QStringList{completeText});
}

void tst_SpellDialog::editorChangedDuringCheck()
{
    QTextEdit editor;
    editor.setPlainText(QStringLiteral("Wash teh hands."));
    m_checker->learn(QStringLiteral("teh"), QStringLiteral("the"));
    onDialog([&editor](SpellDialog *d) {
        // The dialog is not modal: the user types into the editor meanwhile.
        QTextCursor c(editor.document());
        c.insertText(QStringLiteral("Please "));
        press(d, "btnChange");
        // Nothing was replaced at the old place; the word is shown again where it is now.
        QCOMPARE(editor.toPlainText(), QStringLiteral("Please Wash teh hands."));
        QCOMPARE(d->currentIssue()->position, 12);
        press(d, "btnChange");
    });
    QVERIFY(m_checker->checkEditor(&editor));
    QCOMPARE(editor.toPlainText(), QStringLiteral("Please Wash the hands."));
}

void tst_SpellDialog::editorDestroyedDuringCheck()
{
    auto *editor = new QTextEdit;
    editor->setPlainText(QStringLiteral("Wash teh hands."));
    onDialog([editor](SpellDialog *) { delete editor; });
    QVERIFY(!m_checker->checkEditor(editor));
    QCOMPARE(m_messages->shown, QStringList());
}

// A dialog left open when the user's part is played ends the check as cancelled: the caller
// goes on at once, the text unchanged.
void tst_SpellDialog::checkLeftOpenEndsCancelled()
{
    QString text = QStringLiteral("Wash teh hands.");
    QTextEdit editor;
    editor.setPlainText(text);
    QTextCursor at(editor.document());
    at.setPosition(3);
    editor.setTextCursor(at);
    QVERIFY(!runCheck(text, [](SpellDialog *d) { QVERIFY(d->isVisible()); }));
    QCOMPARE(text, QStringLiteral("Wash teh hands."));
    onDialog([](SpellDialog *d) { QCOMPARE(d->currentIssue()->word, QStringLiteral("teh")); });
    QVERIFY(!m_checker->checkEditor(&editor));
    QCOMPARE(editor.textCursor().position(), 3);
    QCOMPARE(m_messages->shown, QStringList());
    QCOMPARE((*m_screens)->shown.size(), 2);
}

QTEST_MAIN(tst_SpellDialog)
#include "tst_spelldialog.moc"
