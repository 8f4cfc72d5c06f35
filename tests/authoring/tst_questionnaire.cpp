/*
 * Tests the questionnaire form TfrmQuestionnaire, which walks four questions (Cooling, Thawing,
 * Reheating, Cooling again) with a Yes/No Response group and saves each answer, along with SOP
 * required flags, as the user moves between questions or closes. Each test seeds stored answers
 * through QuestionnaireFixture as one character per question in questionnaire order, 'Y' or 'N'
 * for an answer and '.' for none, then builds a fresh TData into the global Data, opens the form
 * and compares stored answers and flags afterwards. requiredFlags gives one character per SOP.
 * Messages and help requests go to scripted services that init installs and whose recorded lists
 * the tests read. The last test reaches the form through the main window and the screen registry.
 */
#include <authoring/AuthoringScreens.h>
#include <authoring/QuestPrompt.h>
#include <authoring/Questionnaire.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/services/Help.h>
#include <kit/services/HelpKeyFilter.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedHelp.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/widgets/DbRadioGroup.h>
#include <shell/SOPMainMenu.h>
#include <shell/Skin.h>

#include "QuestionnaireFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <memory>
#include <optional>

using kit::ScriptedMessages;

namespace {

// The form's texts as the messages service records them; tests compare whole lists against these,
// so the wording must match exactly.
const QString kShowFirstOpen = QStringLiteral("The first unanswered question will be displayed!");
const QString kShowCompleted =
    QStringLiteral("Questionnaire has been completed, the first question will be displayed!");
const QString kComplete = QStringLiteral("Questionnaire complete, continue to create SOP!");
const QString kNotComplete = QStringLiteral(
    "Questionnaire is NOT complete, all questions must be completed prior to creating SOP!");

// Item indices of the Response group: Yes and No follow its items' order, and None is the
// itemIndex when no button is checked.
enum { None = -1, Yes = 0, No = 1 };

} // namespace

class tst_Questionnaire : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void opening_data();
    void opening();
    void nextWithoutSelection();
    void nextSavesAndShowsStored();
    void endOfList_data();
    void endOfList();
    void priorOnFirst_data();
    void priorOnFirst();
    void priorToOpenQuestion_data();
    void priorToOpenQuestion();
    void priorDropsUnsavedAnswer();
    void stopAndClose_data();
    void stopAndClose();
    void twoQuestionsOneSop_data();
    void twoQuestionsOneSop();
    void emptyTable_data();
    void emptyTable();
    void questionText_data();
    void questionText();
    void help();
    void failingSaveKeepsWindowOpen();
    void readOnlyDatabaseRefusesTheAnswerOnce();
    void failingShowStillOpens();
    void keyboard();
    void mainWindow_data();
    void mainWindow();

private:
    void sql(const QStringList &statements) { m_fixture->sql(statements); }
    QVariant sqlValue(const QString &statement) { return m_fixture->sqlValue(statement); }
    void storeAnswers(const QString &states) { m_fixture->storeAnswers(states); }
    QString storedAnswers() { return m_fixture->storedAnswers(); }
    QString requiredFlags() { return m_fixture->requiredFlags(); }
    std::unique_ptr<TfrmQuestionnaire> openForm(const QString &states);
    void nextUntil(TfrmQuestionnaire &form, const QString &title);

    std::unique_ptr<QuestionnaireFixture> m_fixture;
    std::unique_ptr<TData> m_data;
    // Held in optional so init can emplace fresh guards for each test and cleanup can drop them in
    // a set order; m_messages and m_help point into them and are cleared with them.
    std::optional<kit::ScopedService<kit::Messages, ScriptedMessages>> m_messagesGuard;
    std::optional<kit::ScopedService<kit::Help, kit::ScriptedHelp>> m_helpGuard;
    ScriptedMessages *m_messages = nullptr;
    kit::ScriptedHelp *m_help = nullptr;
};

void tst_Questionnaire::init()
{
    m_fixture = std::make_unique<QuestionnaireFixture>();
    // emplace builds a new guard, and get gives the scripted object whose shown list the tests
    // compare.
    m_messages = m_messagesGuard.emplace().get();
    m_help = m_helpGuard.emplace().get();
}

void tst_Questionnaire::cleanup()
{
    // Data is cleared before m_data is destroyed, so the global never points at a deleted TData;
    // the fixture is released last.
    m_helpGuard.reset();
    m_help = nullptr;
    Data = nullptr;
    m_data.reset();
    m_messagesGuard.reset();
    m_messages = nullptr;
    m_fixture.reset();
}

std::unique_ptr<TfrmQuestionnaire> tst_Questionnaire::openForm(const QString &states)
{
    // Answers are stored before TData is created and connected, so the form reads the seeded
    // states when it opens.
    storeAnswers(states);
    m_data = std::make_unique<TData>();
    Data = m_data.get();
    Data->AuthoringAllowed = true;
    Data->ConnectNexus();
    auto form = std::make_unique<TfrmQuestionnaire>();
    form->show();
    return form;
}

void tst_Questionnaire::nextUntil(TfrmQuestionnaire &form, const QString &title)
{
    // Clicks Next until the title matches, at most once per title, so a title that is never
    // reached ends in a failed comparison instead of an endless loop.
    for (int i = 0; i < QuestionnaireFixture::Titles.size() && form.lblTitle->text() != title; ++i)
        form.btnNext->click();
    QCOMPARE(form.lblTitle->text(), title);
}

void tst_Questionnaire::layout_data()
{
    QTest::addColumn<bool>("skin");
    QTest::newRow("plain style") << false;
    QTest::newRow("program's skin") << true;
}

void tst_Questionnaire::layout()
{
    QFETCH(bool, skin);
    // The scope guard restores style and palette even if a check fails, so Skin::install in the
    // skinned row does not carry into later tests.
    const QString previousStyle = QApplication::style()->name();
    const QPalette previousPalette = QApplication::palette();
    const auto restore = qScopeGuard([&] {
        QApplication::setStyle(previousStyle);
        QApplication::setPalette(previousPalette);
    });
    if (skin)
        Skin::install();
    auto form = openForm(QStringLiteral("...."));
    QCOMPARE(form->windowTitle(), QStringLiteral("Questionnaire"));
    // 827 x 268 outside; the program's dialogs have a 4-pixel border and a 30-pixel caption, as
    // the facility screen's 605 x 479 around its 597 x 445.
    QCOMPARE(form->size(), QSize(819, 234));
    QCOMPARE(form->fldResponse->title(), QStringLiteral("Response"));
    QCOMPARE(form->fldResponse->items(), (QStringList{"Yes", "No"}));
    QCOMPARE(form->fldResponse->button(Yes)->text(), QStringLiteral("Yes"));
    QCOMPARE(form->fldResponse->button(No)->text(), QStringLiteral("No"));
    // Yes and No sit on one line, each at least its size hint and inside the group box, so neither
    // label is clipped under either style.
    QVERIFY(form->fldResponse->button(Yes)->y() == form->fldResponse->button(No)->y());
    for (int item : {Yes, No}) {
        const QRadioButton *radio = form->fldResponse->button(item);
        QVERIFY(radio->height() >= radio->sizeHint().height());
        QVERIFY(radio->width() >= radio->sizeHint().width());
        QVERIFY(form->fldResponse->rect().contains(radio->geometry()));
    }
    QCOMPARE(form->Button1->text(), QStringLiteral("Help"));
    QCOMPARE(form->btnPrior->text(), QStringLiteral("Previous Question"));
    QCOMPARE(form->btnClose->text(), QStringLiteral("Stop and Close Form"));
    QCOMPARE(form->btnNext->text(), QStringLiteral("Next Question"));
    QCOMPARE(form->fldQuestion->geometry(), QRect(240, 65, 516, 95));
    QCOMPARE(form->lblTitle->geometry(), QRect(240, 23, 551, 38));
    for (QWidget *w : form->findChildren<QWidget *>())
        QVERIFY2(form->rect().contains(w->geometry()), qPrintable(w->objectName()));
    QList<QWidget *> stops;
    // Walks the focus chain from the form back round to itself, keeping only widgets that take Tab
    // focus, which yields the order the user tabs through.
    for (QWidget *w = form->nextInFocusChain(); w != form.get(); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            stops << w;
    }
    const QList<QWidget *> order = {form->fldResponse->button(Yes), form->fldResponse->button(No),
                                    form->btnNext,  form->btnPrior, form->btnClose,
                                    form->fldQuestion, form->Button1};
    QCOMPARE(stops, order);
}

void tst_Questionnaire::opening_data()
{
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("selection");
    // With every question answered the form says so and shows the first question with its stored
    // answer; if the first is open it shows it silently; otherwise it announces and shows the
    // first open one, so "YN.." opens on Reheating. A lowercase 'y', the rows named stale
    // response, counts as open and shows no selection.
    QTest::newRow("all answered, first Yes") << "YNNY" << QStringList{kShowCompleted}
                                             << "Cooling" << int(Yes);
    QTest::newRow("all answered, first No") << "NYYY" << QStringList{kShowCompleted}
                                            << "Cooling" << int(No);
    QTest::newRow("first open") << ".YN." << QStringList{} << "Cooling" << int(None);
    QTest::newRow("first open, stale response") << "yYN." << QStringList{} << "Cooling"
                                                << int(None);
    QTest::newRow("answered before the first open") << "YN.." << QStringList{kShowFirstOpen}
                                                    << "Reheating" << int(None);
    QTest::newRow("only the last open") << "YNY." << QStringList{kShowFirstOpen}
                                        << "Cooling again" << int(None);
}

void tst_Questionnaire::opening()
{
    QFETCH(QString, states);
    QFETCH(QStringList, messages);
    QFETCH(QString, title);
    QFETCH(int, selection);
    auto form = openForm(states);
    QCOMPARE(m_messages->shown, messages);
    QCOMPARE(form->lblTitle->text(), title);
    QCOMPARE(form->fldResponse->itemIndex(), selection);
    QCOMPARE(Data->tblQuestions->fieldByName("Title")->asString(), title);
    QVERIFY(form->fldQuestion->toPlainText().startsWith(QStringLiteral("Do you")));
    // Opening leaves the questions table on its PrimaryKey index and stores nothing, whichever
    // question it picked.
    QCOMPARE(Data->tblQuestions->indexName(), QStringLiteral("PrimaryKey"));
    QCOMPARE(storedAnswers(), states);
}

void tst_Questionnaire::nextWithoutSelection()
{
    auto form = openForm(QStringLiteral("...."));
    // Next with nothing selected moves on without a message and saves nothing: answers stay "...."
    // and flags keep their seeded "10-0".
    form->btnNext->click();
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Thawing"));
    QCOMPARE(form->fldResponse->itemIndex(), int(None));
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(form->isVisible());
    QCOMPARE(storedAnswers(), QStringLiteral("...."));
    QCOMPARE(requiredFlags(), QStringLiteral("10-0"));
}

void tst_Questionnaire::nextSavesAndShowsStored()
{
    // "Y.N." opens on Thawing, the first open question, after a kShowFirstOpen message that the
    // clear discards.
    auto form = openForm(QStringLiteral("Y.N."));
    m_messages->shown.clear();
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Thawing"));
    form->fldResponse->button(Yes)->click();
    form->btnNext->click();
    // Next saves the Yes for Thawing and sets that question's SOP flag, the third character, from
    // '-' to '1'; Reheating then shows its stored No.
    QCOMPARE(storedAnswers(), QStringLiteral("YYN."));
    QCOMPARE(requiredFlags(), QStringLiteral("1010"));
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Reheating"));
    QCOMPARE(form->fldResponse->itemIndex(), int(No));
    QVERIFY(m_messages->shown.isEmpty());
}

void tst_Questionnaire::endOfList_data()
{
    QTest::addColumn<QString>("states");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("titleAfter");
    QTest::addColumn<QString>("nextTitle");
    QTest::addColumn<QString>("statesAfter");

    // On the last question Next saves the selection and then checks every question: all answered
    // gives kComplete and closes with Rejected; otherwise kNotComplete and the form moves to the
    // first open question, so "Y.Y." answered Yes becomes "Y.YY" and shows Thawing.
    QTest::newRow("complete with Yes") << "YNY." << int(Yes) << QStringList{kComplete} << true
                                       << "Cooling again" << QString() << "YNYY";
    QTest::newRow("complete with No") << "YNY." << int(No) << QStringList{kComplete} << true
                                      << "Cooling again" << QString() << "YNYN";
    QTest::newRow("earlier question open") << "Y.Y." << int(Yes) << QStringList{kNotComplete}
                                           << false << "Thawing" << "Reheating" << "Y.YY";
    QTest::newRow("last left open") << "YNY." << int(None) << QStringList{kNotComplete}
                                    << false << "Cooling again" << QString() << "YNY.";
    QTest::newRow("all open") << "...." << int(No) << QStringList{kNotComplete} << false
                              << "Cooling" << "Thawing" << "...N";
}

void tst_Questionnaire::endOfList()
{
    QFETCH(QString, states);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, closed);
    QFETCH(QString, titleAfter);
    QFETCH(QString, nextTitle);
    QFETCH(QString, statesAfter);

    auto form = openForm(states);
    QSignalSpy finished(form.get(), &QDialog::finished);
    nextUntil(*form, QStringLiteral("Cooling again"));
    // Drops the opening announcement, so only the message from Next on the last question is
    // compared.
    m_messages->shown.clear();
    form->fldResponse->setItemIndex(answer);
    form->btnNext->click();

    QCOMPARE(m_messages->shown, messages);
    QCOMPARE(!form->isVisible(), closed);
    QCOMPARE(finished.size(), closed ? 1 : 0);
    if (closed)
        QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(form->lblTitle->text(), titleAfter);
    QCOMPARE(Data->tblQuestions->fieldByName("Title")->asString(), titleAfter);
    QCOMPARE(Data->tblQuestions->indexName(), QStringLiteral("PrimaryKey"));
    QCOMPARE(storedAnswers(), statesAfter);
    if (!closed) {
        // After the move the selection is clear, so closing stores nothing further.
        QCOMPARE(form->fldResponse->itemIndex(), int(None));
        if (!nextTitle.isEmpty()) {
            // Questionnaire order again, not key order.
            form->btnNext->click();
            QCOMPARE(form->lblTitle->text(), nextTitle);
        }
        form->close();
        QCOMPARE(storedAnswers(), statesAfter);
    }
}

void tst_Questionnaire::priorOnFirst_data()
{
    QTest::addColumn<QString>("states");
    QTest::addColumn<int>("selection");
    QTest::newRow("answered Yes") << "Y..." << int(Yes);
    QTest::newRow("answered No") << "N..." << int(No);
    QTest::newRow("never answered") << "...." << int(None);
    QTest::newRow("open, stale response") << "y..." << int(None);
}

void tst_Questionnaire::priorOnFirst()
{
    QFETCH(QString, states);
    QFETCH(int, selection);
    auto form = openForm(states);
    m_messages->shown.clear();
    // Previous on the first question stays there and saves nothing; the second click checks it
    // still stays put.
    form->btnPrior->click();
    form->btnPrior->click();
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Cooling"));
    QCOMPARE(form->fldResponse->itemIndex(), selection);
    QCOMPARE(storedAnswers(), states);
    QVERIFY(form->close());
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(storedAnswers(), states);
}

void tst_Questionnaire::priorToOpenQuestion_data()
{
    QTest::addColumn<QString>("states");
    QTest::newRow("never answered") << "..Y.";
    QTest::newRow("stale response") << ".yY.";
}

// Previous Question onto a question that was never answered must not put an answer on screen
// that leaving the question would then record.
void tst_Questionnaire::priorToOpenQuestion()
{
    QFETCH(QString, states);
    auto form = openForm(states);
    // "..Y." opens on Cooling, and two Next clicks with nothing selected reach Reheating, which
    // shows its stored Yes.
    nextUntil(*form, QStringLiteral("Reheating"));
    QCOMPARE(form->fldResponse->itemIndex(), int(Yes));
    form->btnPrior->click();
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Thawing"));
    // Thawing is open, so it must show no selection rather than keep Reheating's Yes on screen.
    QCOMPARE(form->fldResponse->itemIndex(), int(None));
    form->btnNext->click();
    QCOMPARE(form->fldResponse->itemIndex(), int(Yes));
    form->btnPrior->click();
    QVERIFY(form->close());
    QCOMPARE(storedAnswers(), states);
    QCOMPARE(requiredFlags(), QStringLiteral("10-0"));
}

void tst_Questionnaire::priorDropsUnsavedAnswer()
{
    auto form = openForm(QStringLiteral("...."));
    form->btnNext->click();
    form->fldResponse->button(Yes)->click();
    // Previous does not save the Yes picked on Thawing, and coming back shows it unselected.
    form->btnPrior->click();
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Cooling"));
    QCOMPARE(form->fldResponse->itemIndex(), int(None));
    form->btnNext->click();
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Thawing"));
    QCOMPARE(form->fldResponse->itemIndex(), int(None));
    QCOMPARE(storedAnswers(), QStringLiteral("...."));
}

void tst_Questionnaire::stopAndClose_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("statesAfter");
    QTest::addColumn<QString>("flagsAfter");
    const int ok = QDialog::Accepted;
    const int cancel = QDialog::Rejected;
    // Both ways out save the current selection; Stop and Close Form ends with Accepted and the
    // close box with Rejected. Thawing's SOP is the third flag character: Yes gives '1', No gives
    // '0', nothing leaves '-'.
    QTest::newRow("Stop and Close Form, nothing") << true << int(None) << ok << "Y..." << "10-0";
    QTest::newRow("Stop and Close Form, Yes") << true << int(Yes) << ok << "YY.." << "1010";
    QTest::newRow("Stop and Close Form, No") << true << int(No) << ok << "YN.." << "1000";
    QTest::newRow("close box, nothing") << false << int(None) << cancel << "Y..." << "10-0";
    QTest::newRow("close box, Yes") << false << int(Yes) << cancel << "YY.." << "1010";
    QTest::newRow("close box, No") << false << int(No) << cancel << "YN.." << "1000";
}

void tst_Questionnaire::stopAndClose()
{
    QFETCH(bool, byButton);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QString, statesAfter);
    QFETCH(QString, flagsAfter);
    // The flags before: Cooling's SOP 2 stays as stored (0) since the stored answer is not
    // posted again by the show.
    auto form = openForm(QStringLiteral("Y..."));
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Thawing"));
    m_messages->shown.clear();
    QSignalSpy finished(form.get(), &QDialog::finished);
    form->fldResponse->setItemIndex(answer);
    if (byButton)
        form->btnClose->click();
    else
        QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QCOMPARE(finished.size(), 1);
    QCOMPARE(form->result(), result);
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(storedAnswers(), statesAfter);
    QCOMPARE(requiredFlags(), flagsAfter);
    QCOMPARE(Data->tblQuestions->fieldByName("Title")->asString(), QStringLiteral("Thawing"));
    // After saving, the form stays on Thawing and the table is back in Browse.
    QCOMPARE(Data->tblQuestions->state(), kit::DatasetState::Browse);
}

void tst_Questionnaire::twoQuestionsOneSop_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("flagsAfter");
    QTest::addColumn<QStringList>("requiredList");
    // Cooling and Cooling again set the same SOP flag, the second character, and the answer saved
    // last wins: Yes then No gives '0', No then Yes gives '1' and puts Cooling in the required
    // list.
    QTest::newRow("Yes then No") << int(Yes) << int(No) << "1010"
                                 << QStringList{"Hands", "Thawing"};
    QTest::newRow("No then Yes") << int(No) << int(Yes) << "1110"
                                 << QStringList{"Hands", "Cooling", "Thawing"};
}

void tst_Questionnaire::twoQuestionsOneSop()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, flagsAfter);
    QFETCH(QStringList, requiredList);
    auto form = openForm(QStringLiteral("...."));
    kit::Table *list = Data->tblSOPListing;
    list->last();
    const int currentSop = list->fieldByName("SOPId")->asInteger();

    // Answers the four questions in order; the fourth Next completes the list and closes the form.
    for (int answer : {first, int(Yes), int(No), second}) {
        form->fldResponse->setItemIndex(answer);
        form->btnNext->click();
    }
    QCOMPARE(m_messages->shown, QStringList{kComplete});
    QVERIFY(!form->isVisible());
    QCOMPARE(requiredFlags(), flagsAfter);
    // The rule writes through its own component: the SOP list has not moved.
    QCOMPARE(list->fieldByName("SOPId")->asInteger(), currentSop);

    // What the SOP list shows once it filters to required SOPs.
    list->setFilter(QStringLiteral("SOPRequired = True"));
    list->setFiltered(true);
    list->refresh();
    QStringList names;
    // Collects names in the table's order from first to eof, so the list reads Hands, then Cooling
    // when required, then Thawing.
    for (list->first(); !list->eof(); list->next())
        names << list->fieldByName("SOPName")->asString();
    QCOMPARE(names, requiredList);
}

void tst_Questionnaire::emptyTable_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Next Question") << "next";
    QTest::newRow("Previous, Yes, Stop and Close Form") << "stop";
    QTest::newRow("Previous, No, close box") << "closebox";
}

void tst_Questionnaire::emptyTable()
{
    QFETCH(QString, how);
    // With no questions the form opens with no title and no selection, and no way out may insert
    // or save anything: the count stays 0 and flags stay "10-0".
    sql({QStringLiteral("DELETE FROM Questions")});
    auto form = openForm(QString());
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(form->lblTitle->text(), QString());
    QCOMPARE(form->fldResponse->itemIndex(), int(None));
    // Nothing to edit: typing would insert a question.
    QVERIFY(form->fldQuestion->isReadOnly());

    if (how == QLatin1String("next")) {
        form->btnNext->click();
        // Next on an empty list reports completion and closes with Rejected, as finishing the last
        // question does.
        QCOMPARE(m_messages->shown, QStringList{kComplete});
        QCOMPARE(form->result(), int(QDialog::Rejected));
    } else {
        // Previous, a selection and either way out close silently, with no question to store the
        // answer against.
        form->btnPrior->click();
        QCOMPARE(form->fldResponse->itemIndex(), int(None));
        form->fldResponse->setItemIndex(how == QLatin1String("stop") ? Yes : No);
        if (how == QLatin1String("stop"))
            form->btnClose->click();
        else
            QVERIFY(form->close());
        QVERIFY(m_messages->shown.isEmpty());
    }
    QVERIFY(!form->isVisible());
    QCOMPARE(Data->tblQuestions->state(), kit::DatasetState::Browse);
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Questions")).toInt(), 0);
    QCOMPARE(requiredFlags(), QStringLiteral("10-0"));
}

void tst_Questionnaire::questionText_data()
{
    QTest::addColumn<bool>("authoring");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closeAfterEdit");
    QTest::newRow("authoring, saved by the move") << true << int(None) << false;
    QTest::newRow("authoring, saved with the answer") << true << int(Yes) << false;
    QTest::newRow("authoring, saved by the close") << true << int(None) << true;
    QTest::newRow("authoring, saved by the close with the answer") << true << int(No) << true;
    QTest::newRow("no authoring") << false << int(None) << false;
}

void tst_Questionnaire::questionText()
{
    QFETCH(bool, authoring);
    QFETCH(int, answer);
    QFETCH(bool, closeAfterEdit);
    // Builds the form by hand, as openForm does, so AuthoringAllowed can be false; without it the
    // question text is read-only.
    storeAnswers(QStringLiteral("...."));
    m_data = std::make_unique<TData>();
    Data = m_data.get();
    Data->AuthoringAllowed = authoring;
    Data->ConnectNexus();
    auto form = std::make_unique<TfrmQuestionnaire>();
    form->show();
    QCOMPARE(form->fldQuestion->isReadOnly(), !authoring);
    QCOMPARE(form->fldQuestion->toPlainText(), QStringLiteral("Do you cool cooked food?"));
    if (!authoring)
        return;

    // The cursor goes to the end so " Hot" is appended; typing puts tblQuestions into Edit.
    QTextCursor cursor(form->fldQuestion->document());
    cursor.movePosition(QTextCursor::End);
    form->fldQuestion->setTextCursor(cursor);
    QTest::keyClicks(form->fldQuestion, QStringLiteral(" Hot"));
    QCOMPARE(Data->tblQuestions->state(), kit::DatasetState::Edit);
    form->fldResponse->setItemIndex(answer);
    if (closeAfterEdit)
        QVERIFY(form->close());
    else
        form->btnNext->click();
    // Whether by Next or by the close, the edit is posted: the table returns to Browse and
    // QuestionID 2, the Cooling question, holds the text as RTF.
    QCOMPARE(Data->tblQuestions->state(), kit::DatasetState::Browse);
    if (!closeAfterEdit)
        QCOMPARE(form->fldQuestion->toPlainText(), QStringLiteral("Do you thaw frozen food?"));
    const QString stored =
        sqlValue(QStringLiteral("SELECT Question FROM Questions WHERE QuestionID = 2")).toString();
    QVERIFY2(stored.contains(QStringLiteral("Do you cool cooked food? Hot")), qPrintable(stored));
    QVERIFY(stored.startsWith(QStringLiteral("{\\rtf")));
    // The answer is saved along with the text: Yes gives "Y...", No gives "N...", none leaves
    // "....".
    const QString answered = answer == Yes ? "Y..." : answer == No ? "N..." : "....";
    QCOMPARE(storedAnswers(), answered);
    if (closeAfterEdit)
        return;
    // Going back to Cooling shows the posted text.
    form->btnPrior->click();
    QCOMPARE(form->fldQuestion->toPlainText(), QStringLiteral("Do you cool cooked food? Hot"));
}

void tst_Questionnaire::help()
{
    auto form = openForm(QStringLiteral("...."));
    // The form carries help context 20; the Help button asks for it once without closing the form
    // or touching the selection or stored answers.
    QCOMPARE(form->property(kit::Help::ContextProperty).toInt(), 20);
    form->fldResponse->setItemIndex(Yes);
    form->Button1->click();
    QCOMPARE(m_help->contexts, QList<int>{20});
    QVERIFY(form->isVisible());
    // F1 anywhere in the window asks for the same page; the prompt carries none.
    for (QWidget *w : QList<QWidget *>{form->fldQuestion, form->btnNext, form->fldResponse})
        QCOMPARE(kit::HelpKeyFilter::contextFor(w), 20);
    TfrmQuestPrompt prompt;
    // A separate prompt's button resolves to context 0, so the lookup does not reach the
    // questionnaire's page.
    QCOMPARE(kit::HelpKeyFilter::contextFor(prompt.btnQuestion), 0);
    QCOMPARE(form->fldResponse->itemIndex(), int(Yes));
    QCOMPARE(storedAnswers(), QStringLiteral("...."));
}

// A save that fails while closing is reported and keeps the window open.
void tst_Questionnaire::failingSaveKeepsWindowOpen()
{
    auto form = openForm(QStringLiteral("...."));
    // With tblSOPIdReq closed, saving the answer fails.
    Data->tblSOPIdReq->close();
    form->fldResponse->setItemIndex(Yes);
    form->btnClose->click();
    QCOMPARE(m_messages->shown.size(), 2); // the button's save, then the close's save
    // After both failed saves the form stays visible; once the table is open again the close saves
    // "Y...".
    QVERIFY(form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));
    QCOMPARE(storedAnswers(), QStringLiteral("...."));
    Data->tblSOPIdReq->open();
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QCOMPARE(storedAnswers(), QStringLiteral("Y..."));
}

// A database that cannot be written refuses the answer once: the question then shows no
// answer, so that neither the close nor a move tries the refused answer again.
void tst_Questionnaire::readOnlyDatabaseRefusesTheAnswerOnce()
{
    auto form = openForm(QStringLiteral("N..."));
    // "N..." opens on Thawing after one kShowFirstOpen message.
    QCOMPARE(m_messages->shown.size(), 1); // the first unanswered question is shown
    m_messages->shown.clear();
    form->btnPrior->click();
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Cooling"));
    Data->nxDatabase->exec(QStringLiteral("PRAGMA query_only = ON"));
    form->fldResponse->setItemIndex(Yes);
    form->btnNext->click();
    // The refused save is reported once; the form stays on Cooling with the selection cleared and
    // the table in Browse, so Stop and Close then has nothing to save and adds no message.
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY2(m_messages->shown.first().endsWith(QStringLiteral("readonly database")),
             qPrintable(m_messages->shown.first()));
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Cooling"));
    QCOMPARE(form->fldResponse->itemIndex(), -1);
    QCOMPARE(Data->tblQuestions->state(), kit::DatasetState::Browse);
    form->btnClose->click();
    QVERIFY(!form->isVisible());
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(storedAnswers(), QStringLiteral("N..."));
}

// An error while the window is being shown is reported, and the window opens all the same.
void tst_Questionnaire::failingShowStillOpens()
{
    storeAnswers(QStringLiteral("Y..."));
    m_data = std::make_unique<TData>();
    Data = m_data.get();
    Data->ConnectNexus();
    // Closing tblQuestions before show makes showing fail: one message is recorded, the title
    // stays empty and the form still closes normally.
    Data->tblQuestions->close();
    TfrmQuestionnaire form;
    form.show();
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY(form.isVisible());
    QCOMPARE(form.lblTitle->text(), QString());
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
}

// Enter presses the focused button and nothing else; Esc does not close the window.
void tst_Questionnaire::keyboard()
{
    auto form = openForm(QStringLiteral("...."));
    // Return on a radio button leaves the form on Cooling; Return on Next and keypad Enter on
    // Previous each move once, and nothing is saved along the way.
    QTest::keyClick(form->fldResponse->button(Yes), Qt::Key_Return);
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Cooling"));
    QTest::keyClick(form->btnNext, Qt::Key_Return);
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Thawing"));
    QTest::keyClick(form->btnPrior, Qt::Key_Enter);
    QCOMPARE(form->lblTitle->text(), QStringLiteral("Cooling"));
    QTest::keyClick(form->btnNext, Qt::Key_Escape);
    QVERIFY(form->isVisible());
    QCOMPARE(storedAnswers(), QStringLiteral("...."));
}

void tst_Questionnaire::mainWindow_data()
{
    QTest::addColumn<QString>("facility");
    QTest::addColumn<QString>("states");
    QTest::addColumn<int>("answersGiven");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("statesAfter");
    QTest::addColumn<QString>("flagsAfter");
    const QStringList firstRun = {"TfrmTrainingSession", "TfrmQuestPrompt", "TfrmQuestionnaire",
                                  "TfrmFacilityInfo"};
    // First run, with no facility stored: the prompt and questionnaire appear between
    // TfrmTrainingSession and TfrmFacilityInfo only when a question is open. With facility "Diner"
    // the designer road shows the questionnaire and opens TfrmVelmora only once all are answered,
    // so "YN.." with two Yes answers becomes "YNYY" with flags "11-1".
    QTest::newRow("first run, every question answered")
        << QString() << "...." << 4 << firstRun << "YYYY" << "1111";
    QTest::newRow("first run, stopped after one") << QString() << "...." << 1 << firstRun
                                                  << "Y..." << "11-0";
    QTest::newRow("first run, nothing open") << QString() << "YNYN" << 0
                                             << QStringList{"TfrmTrainingSession",
                                                            "TfrmFacilityInfo"}
                                             << "YNYN" << "10-0";
    QTest::newRow("designer road, answers the rest")
        << "Diner" << "YN.." << 2 << QStringList{"TfrmQuestionnaire", "TfrmVelmora"} << "YNYY"
        << "11-1";
    QTest::newRow("designer road, leaves one open")
        << "Diner" << "YN.." << 1 << QStringList{"TfrmQuestionnaire"} << "YNY." << "10-1";
    QTest::newRow("designer road, nothing open")
        << "Diner" << "YNYN" << 0 << QStringList{"TfrmVelmora"} << "YNYN" << "10-0";
}

// The main window opens the prompt and the questionnaire by class name, on its first run and
// on its "Custom SOP Designer" road; here they are the real screens, driven as a user would.
void tst_Questionnaire::mainWindow()
{
    QFETCH(QString, facility);
    QFETCH(QString, states);
    QFETCH(int, answersGiven);
    QFETCH(QStringList, opened);
    QFETCH(QString, statesAfter);
    QFETCH(QString, flagsAfter);

    registerAuthoringScreens();
    // The other screens are registered as plain dialogs so the callback can record their names and
    // reject them.
    for (const char *other : {"TfrmTrainingSession", "TfrmFacilityInfo", "TfrmVelmora"})
        kit::ScreenRegistry::add(QLatin1String(other), [] { return new QDialog; });
    storeAnswers(states);
    if (!facility.isEmpty())
        sql({QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('%1')").arg(facility)});

    QStringList seen;
    // A named facility's start shows the questionnaire too; there the user answers nothing.
    int answers = facility.isEmpty() ? answersGiven : 0;
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    // Runs for each modal screen: records its class name, clicks the prompt's button, or on the
    // questionnaire answers Yes and Next up to answers times, then Stop and Close if still open;
    // anything still visible is rejected, and the returned result is what the main window gets.
    screens->everyScreen = [&](const QString &className, QDialog &d) {
        QDialog *screen = &d;
        seen << className;
        if (auto *prompt = qobject_cast<TfrmQuestPrompt *>(screen)) {
            prompt->btnQuestion->click();
        } else if (auto *q = qobject_cast<TfrmQuestionnaire *>(screen)) {
            for (int i = 0; i < answers && q->isVisible(); ++i) {
                q->fldResponse->button(Yes)->click();
                q->btnNext->click();
            }
            if (q->isVisible())
                q->btnClose->click();
        }
        if (screen->isVisible())
            screen->done(QDialog::Rejected);
        return screen->result();
    };

    m_data = std::make_unique<TData>();
    Data = m_data.get();
    TfrmMainMenu window;
    window.FormShow();
    // The start showed the questionnaire with no answers and must have left the states as seeded;
    // seen is reset and the answer count restored before menu item 1 opens the designer road.
    if (!facility.isEmpty()) {
        QCOMPARE(storedAnswers(), states);
        seen.clear();
        answers = answersGiven;
        window.AdvSmoothMenu1ItemClick(nullptr, 1);
    }
    QCOMPARE(seen, opened);
    QCOMPARE(storedAnswers(), statesAfter);
    QCOMPARE(requiredFlags(), flagsAfter);
}

QTEST_MAIN(tst_Questionnaire)
#include "tst_questionnaire.moc"
