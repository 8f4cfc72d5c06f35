#include <authoring/AuthoringScreens.h>
#include <authoring/SOPHelpFile.h>
#include <authoring/SOPMaker.h>
#include <authoring/ToolBarSpellButton.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/services/HelpKeyFilter.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedHelp.h>
#include <kit/services/ScriptedMessages.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/spell/SpellChecker.h>
#include <kit/spell/SpellDialog.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbDatePicker.h>
#include <kit/widgets/DbLineEdit.h>

#include "DesignerFixture.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

namespace {

const QString kCompleted = QStringLiteral("SOP Steps Completed, return to SOP Lists?");
const QString kCancelChanges = QStringLiteral("Cancel changes?");
const QString kNoHelp = QStringLiteral("No help file for step!");

// The step on screen: its key and the page it is shown on ('T' text, 'L' list).
QString shownStep(const TfrmSOPMaker &form)
{
    return Data->tblSOPSteps->fieldByName(QStringLiteral("SOPStepID"))->asString()
           + (form.pcSOP->currentWidget() == form.TabSheet2 ? QStringLiteral("T")
                                                             : QStringLiteral("L"));
}

kit::DatasetState resultState()
{
    return Data->tblSOPData->state();
}

// Plays the user in the spell dialog that the next check opens, once the check's own loop runs:
// for each word shown, `answer` gives the replacement, or a null text to ignore it.
void onSpellDialog(QObject *context,
                   std::function<QString(kit::SpellDialog *, const QString &word)> answer)
{
    QObject::connect(
        Data->AddictSpell31(), &kit::SpellChecker::dialogOpened, context,
        [answer](kit::SpellDialog *d) {
            QTimer::singleShot(0, d, [d, answer] {
                while (!d->isFinished() && d->currentIssue()) {
                    const QString replacement = answer(d, d->currentIssue()->word);
                    if (replacement.isNull()) {
                        d->ignore();
                    } else {
                        d->setReplacementText(replacement);
                        d->change();
                    }
                }
            });
        },
        Qt::SingleShotConnection);
}

kit::RichEditWindow *openWindow(QWidget *owner)
{
    for (auto *w : owner->findChildren<kit::RichEditWindow *>()) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

class tst_SOPMaker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void registered();
    void layout();
    void opening_data();
    void opening();
    void stepsInOrder();
    void prefill_data();
    void prefill();
    void prefillOnOpening();
    void noPrefill_data();
    void noPrefill();
    void priorNeverPrefills();
    void typingStartsResult();
    void editStoredResult_data();
    void editStoredResult();
    void endOfSteps_data();
    void endOfSteps();
    void priorOnFirstStep();
    void sopWithoutSteps();
    void addItem_data();
    void addItem();
    void itemsInGrid();
    void itemSpellCheck_data();
    void itemSpellCheck();
    void itemSpellCheckBlocksScreen();
    void resultSpellButton();
    void resultMenu();
    void sopExamples_data();
    void sopExamples();
    void help();
    void resources();
    void readOnly_data();
    void readOnly();
    void createdOn_data();
    void createdOn();
    void authoringTextsSurviveClose();

private:
    std::unique_ptr<TfrmSOPMaker> open(int sopId, bool authoring = false)
    {
        return m_fixture->open(sopId, authoring);
    }
    void nextUntil(TfrmSOPMaker &form, const QString &step);

    std::unique_ptr<DesignerFixture> m_fixture;
    std::unique_ptr<kit::ScopedService<kit::Messages, kit::ScriptedMessages>> m_messages;
    std::unique_ptr<kit::ScopedService<kit::Help, kit::ScriptedHelp>> m_help;
};

void tst_SOPMaker::init()
{
    m_messages = std::make_unique<kit::ScopedService<kit::Messages, kit::ScriptedMessages>>();
    m_help = std::make_unique<kit::ScopedService<kit::Help, kit::ScriptedHelp>>();
    m_fixture = std::make_unique<DesignerFixture>();
}

void tst_SOPMaker::cleanup()
{
    m_fixture.reset();
    m_help.reset();
    m_messages.reset();
}

void tst_SOPMaker::nextUntil(TfrmSOPMaker &form, const QString &step)
{
    for (int i = 0; i < 8 && shownStep(form) != step; ++i)
        form.btnNext->click();
    QCOMPARE(shownStep(form), step);
}

void tst_SOPMaker::registered()
{
    registerAuthoringScreens();
    QVERIFY(kit::ScreenRegistry::contains(QStringLiteral("TfrmSOPMaker")));
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    m_fixture->connect(1);
    kit::ScreenRegistry::show(QStringLiteral("TfrmSOPMaker"));
    QCOMPARE(screens->shown, QStringList{"TfrmSOPMaker"});
    QCOMPARE((*m_messages)->shown, QStringList());
}

void tst_SOPMaker::layout()
{
    auto form = open(1);
    QCOMPARE(form->windowTitle(), QStringLiteral("SOP Designer"));
    // 808 x 547 outside, with the program's 4-pixel border and 30-pixel caption.
    QCOMPARE(form->size(), QSize(800, 513));
    QCOMPARE(form->font().family(), QStringLiteral("Arial"));
    QCOMPARE(form->pcSOP->count(), 2);
    QCOMPARE(form->pcSOP->widget(0), form->TabSheet2);
    QCOMPARE(form->pcSOP->widget(1), form->TabSheet3);
    const QList<std::pair<QAbstractButton *, QString>> captions = {
        {form->btnCancelChanges, "Cancel Changes"}, {form->btnAddItem, "Add Item"},
        {form->btnEditItem, "Edit Item"},           {form->btnSaveItem, "Save Item"},
        {form->btnCancel, "Cancel Item"},           {form->btnSpellCheck, "Spell Check"},
        {form->btnPrior, "Prior Step"},             {form->btnClose, "Stop and Close Form"},
        {form->btnSOPHelp, "SOP Examples"},         {form->btnFoodLaw, "Resources"},
        {form->btnHelp, "Help "},                   {form->btnNext, "Next Step"}};
    for (const auto &[b, text] : captions)
        QCOMPARE(b->text(), text);
    const QList<std::pair<QLabel *, QString>> labels = {
        {form->Label6, "Instruction Box:"},
        {form->Label1, "Enter SOP details below:"},
        {form->Label4, "Right Mouse for Edit Options"},
        {form->Label5, "Add specific SOP items below:"},
        {form->Label2, "Created By:"},
        {form->Label3, "Created On:"}};
    for (const auto &[l, text] : labels) {
        QCOMPARE(l->text(), text);
        QVERIFY(l->font().bold());
    }
    // The bottom row, left to right, all on one line.
    const QList<QWidget *> row = {form->btnPrior, form->btnClose, form->btnSOPHelp,
                                  form->btnFoodLaw, form->btnHelp, form->btnNext};
    for (int i = 1; i < row.size(); ++i) {
        QCOMPARE(row[i]->y(), row[0]->y());
        QVERIFY(row[i]->x() >= row[i - 1]->x() + row[i - 1]->width());
    }
    const QList<QWidget *> items = {form->btnAddItem, form->btnEditItem, form->btnSaveItem,
                                    form->btnCancel, form->btnSpellCheck};
    for (int i = 1; i < items.size(); ++i)
        QVERIFY(items[i]->x() >= items[i - 1]->x() + items[i - 1]->width());
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isWindow() && w->parentWidget() == form.get())
            QVERIFY2(form->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
    for (QPushButton *b : form->findChildren<QPushButton *>())
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
    // The grid: a check box column and the item's text; rows can be inserted, not deleted.
    const kit::DatasetTableModel *model = form->grdLists->tableModel();
    QCOMPARE(model->columnCount(), 2);
    QVERIFY(model->isCheckColumn(0));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Selected"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Item"));
    QCOMPARE(model->widthInCharacters(0), 5);
    QCOMPARE(model->widthInCharacters(1), 50);
    QVERIFY(form->grdLists->isInsertKeyEnabled());
    QVERIFY(!form->grdLists->isDeleteKeyEnabled());
    QVERIFY(form->fldHelp->isHidden());
    QVERIFY(form->SpeedButton1->isHidden());
    QCOMPARE(form->fldHelp->editorWindowCaption(), QStringLiteral("SOP Help File"));
    QVERIFY(form->fldResults->liveSpelling() != nullptr);
    QVERIFY(form->fldResults->isLiveSpellingEnabled());
    QVERIFY(form->fldCreatedBy->isReadOnly());
    QVERIFY(!form->fldCreatedOn->isReadOnly());
    // "Next Step" comes first.
    QWidget *first = form->nextInFocusChain();
    while (!(first->focusPolicy() & Qt::TabFocus))
        first = first->nextInFocusChain();
    QCOMPARE(first, form->btnNext);
}

void tst_SOPMaker::opening_data()
{
    QTest::addColumn<int>("sop");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("items");
    QTest::newRow("text step") << 1 << "21T" << "Where are hands washed?"
                               << "Our hand sink is by the door." << 3;
    QTest::newRow("list step first") << 4 << "41L" << "Mark what is checked on delivery."
                                     << QString() << 3;
    QTest::newRow("no step") << 3 << "T" << QString() << QString() << 0;
}

void tst_SOPMaker::opening()
{
    QFETCH(int, sop);
    QFETCH(QString, step);
    QFETCH(QString, instruction);
    QFETCH(QString, result);
    QFETCH(int, items);
    auto form = open(sop);
    QCOMPARE(shownStep(*form), step);
    const bool listPage = step.endsWith(u'L');
    QCOMPARE((listPage ? form->fldListSOPDetail : form->fldStepDetails)->toPlainText(),
             instruction);
    QCOMPARE(form->fldResults->toPlainText(), result);
    if (listPage)
        QCOMPARE(Data->tblSOPLists->recordCount(), items);
    // The two hidden buttons show from the first step on; the examples only on the text page.
    QVERIFY(form->btnPrior->isVisible());
    QVERIFY(form->btnClose->isVisible());
    QCOMPARE(form->btnSOPHelp->isVisible(), !listPage);
    QVERIFY(form->btnFoodLaw->isVisible());
    QVERIFY(form->btnHelp->isVisible());
    QCOMPARE(form->fldCreatedBy->text(), QStringLiteral("Pat Cook"));
    QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), sop);
    QVERIFY((*m_messages)->shown.isEmpty());
}

void tst_SOPMaker::stepsInOrder()
{
    auto form = open(1);
    QStringList seen{shownStep(*form)};
    QStringList examples{form->btnSOPHelp->isVisible() ? "E" : "-"};
    for (int i = 0; i < 5; ++i) {
        form->btnNext->click();
        seen << shownStep(*form);
        examples << (form->btnSOPHelp->isVisible() ? "E" : "-");
    }
    QCOMPARE(seen, (QStringList{"21T", "17L", "30T", "12L", "25T", "19T"}));
    QCOMPARE(examples.join(QString()), QStringLiteral("E-E-EE"));
    for (const char *expected : {"25T", "12L", "30T", "17L", "21T"}) {
        form->btnPrior->click();
        QCOMPARE(shownStep(*form), expected);
    }
    QVERIFY((*m_messages)->confirmed.isEmpty());
}

void tst_SOPMaker::prefill_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Next Step stores") << "next" << true;
    QTest::newRow("Prior Step stores") << "prior" << true;
    QTest::newRow("Stop and Close Form stores") << "stop" << true;
    QTest::newRow("close box stores") << "closebox" << true;
    QTest::newRow("Cancel Changes, No, then Next Step") << "cancel-no" << true;
    QTest::newRow("Cancel Changes, Yes drops") << "cancel-yes" << false;
}

void tst_SOPMaker::prefill()
{
    QFETCH(QString, how);
    QFETCH(bool, stored);
    auto form = open(1);
    const QStringList before = m_fixture->results();
    nextUntil(*form, QStringLiteral("30T"));
    // Proposed, not yet stored.
    QCOMPARE(form->fldResults->toPlainText(),
             QStringLiteral("The person in charge watches hand washing every day."));
    QCOMPARE(resultState(), kit::DatasetState::Insert);
    QCOMPARE(m_fixture->results(), before);

    if (how == QLatin1String("next")) {
        form->btnNext->click();
    } else if (how == QLatin1String("prior")) {
        form->btnPrior->click();
    } else if (how == QLatin1String("stop")) {
        form->btnClose->click();
        QCOMPARE(form->result(), int(QDialog::Accepted));
    } else if (how == QLatin1String("closebox")) {
        QVERIFY(form->close());
    } else {
        (*m_messages)->answers.push_back(how == QLatin1String("cancel-yes"));
        form->btnCancelChanges->click();
        QCOMPARE((*m_messages)->confirmed, QStringList{kCancelChanges});
        if (how == QLatin1String("cancel-yes")) {
            // The editor shows this step's missing text, not some other step's stored one.
            QCOMPARE(form->fldResults->toPlainText(), QString());
            QCOMPARE(resultState(), kit::DatasetState::Browse);
            QCOMPARE(Data->tblSOPData->recordCount(), 0);
            QCOMPARE(shownStep(*form), QStringLiteral("30T"));
        }
        form->btnNext->click();
    }
    QStringList expected = before;
    if (stored)
        expected << QStringLiteral("1/30/1:The person in charge watches hand washing every day.");
    QCOMPARE(m_fixture->results(), expected);
    if (stored) {
        // The help text's stored rich text, copied unchanged.
        QCOMPARE(m_fixture->value(QStringLiteral("SELECT Result FROM SOPData WHERE SOPStepId = 30")),
                 m_fixture->value(
                     QStringLiteral("SELECT HelpTopic FROM HelpFile WHERE SOPStepID = 30")));
    }
}

// A verification step that is the first step is pre-filled when the screen opens, also on an
// SOP whose text cannot be modified.
void tst_SOPMaker::prefillOnOpening()
{
    auto form = open(2);
    QCOMPARE(shownStep(*form), QStringLiteral("31T"));
    QVERIFY(form->fldResults->isReadOnly());
    QCOMPARE(form->fldResults->toPlainText(),
             QStringLiteral("Cooling logs are reviewed every morning."));
    QCOMPARE(resultState(), kit::DatasetState::Insert);
    form->btnNext->click();
    QVERIFY(m_fixture->results().contains(
        QStringLiteral("2/31/1:Cooling logs are reviewed every morning.")));
}

void tst_SOPMaker::noPrefill_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("list step with verification and one help text") << "12L";
    QTest::newRow("no help text") << "25T";
    QTest::newRow("two help texts") << "19T";
}

void tst_SOPMaker::noPrefill()
{
    QFETCH(QString, step);
    auto form = open(1);
    const QStringList before = m_fixture->results();
    nextUntil(*form, QStringLiteral("30T"));
    form->btnNext->click(); // stores the pre-fill of step 30
    nextUntil(*form, step);
    QCOMPARE(form->fldResults->toPlainText(), QString());
    QCOMPARE(resultState(), kit::DatasetState::Browse);
    QCOMPARE(Data->tblSOPData->recordCount(), 0);
    QVERIFY(form->close());
    QCOMPARE(m_fixture->results().size(), before.size() + 1);
}

void tst_SOPMaker::priorNeverPrefills()
{
    auto form = open(1);
    nextUntil(*form, QStringLiteral("30T"));
    (*m_messages)->answers.push_back(true);
    form->btnCancelChanges->click();
    form->btnNext->click();
    QCOMPARE(shownStep(*form), QStringLiteral("12L"));
    form->btnPrior->click();
    QCOMPARE(shownStep(*form), QStringLiteral("30T"));
    QCOMPARE(form->fldResults->toPlainText(), QString());
    QCOMPARE(resultState(), kit::DatasetState::Browse);
    // Reached by Next Step again, it is.
    form->btnPrior->click();
    form->btnNext->click();
    QCOMPARE(shownStep(*form), QStringLiteral("30T"));
    QCOMPARE(resultState(), kit::DatasetState::Insert);
    form->btnPrior->click();
    QCOMPARE(m_fixture->results().size(), 3);
}

// Typing into the editor of a step without a text starts its result row, with the keys and the
// verification flag of the step.
void tst_SOPMaker::typingStartsResult()
{
    auto form = open(1);
    nextUntil(*form, QStringLiteral("25T"));
    QTest::keyClicks(form->fldResults, QStringLiteral("The manager signs it."));
    QCOMPARE(resultState(), kit::DatasetState::Insert);
    form->btnNext->click();
    QVERIFY(m_fixture->results().contains(QStringLiteral("1/25/1:The manager signs it.")));
    QCOMPARE(shownStep(*form), QStringLiteral("19T"));
    QCOMPARE(form->fldResults->toPlainText(), QString());
}

void tst_SOPMaker::editStoredResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("stored");
    const QString original = QStringLiteral("Our hand sink is by the door.");
    const QString edited = QStringLiteral("Our hand sink is by the door. Soap is refilled daily.");
    QTest::newRow("Next Step") << "next" << edited;
    QTest::newRow("Cancel Changes, Yes") << "cancel" << original;
    QTest::newRow("close box") << "close" << edited;
}

void tst_SOPMaker::editStoredResult()
{
    QFETCH(QString, how);
    QFETCH(QString, stored);
    auto form = open(1);
    QTextCursor end(form->fldResults->document());
    end.movePosition(QTextCursor::End);
    form->fldResults->setTextCursor(end);
    QTest::keyClicks(form->fldResults, QStringLiteral(" Soap is refilled daily."));
    QCOMPARE(resultState(), kit::DatasetState::Edit);
    if (how == QLatin1String("next")) {
        form->btnNext->click();
    } else if (how == QLatin1String("cancel")) {
        (*m_messages)->answers.push_back(true);
        form->btnCancelChanges->click();
        QCOMPARE(form->fldResults->toPlainText(), stored);
        QCOMPARE(resultState(), kit::DatasetState::Browse);
    } else {
        QVERIFY(form->close());
    }
    QCOMPARE(m_fixture->results().first(), QStringLiteral("1/21/0:") + stored);
    QCOMPARE(m_fixture->results().size(), 2);
}

void tst_SOPMaker::endOfSteps_data()
{
    QTest::addColumn<QList<bool>>("answers");
    QTest::newRow("No keeps the last step") << QList<bool>{false};
    QTest::newRow("No, and asked again") << QList<bool>{false, false};
    QTest::newRow("Yes") << QList<bool>{true};
    QTest::newRow("No, then Yes") << QList<bool>{false, true};
}

void tst_SOPMaker::endOfSteps()
{
    QFETCH(QList<bool>, answers);
    auto form = open(1);
    QSignalSpy finished(form.get(), &QDialog::finished);
    nextUntil(*form, QStringLiteral("19T"));
    QTest::keyClicks(form->fldResults, QStringLiteral("The manager keeps them."));
    for (bool answer : answers) {
        (*m_messages)->answers.push_back(answer);
        form->btnNext->click();
    }
    const bool yes = answers.last();
    QCOMPARE((*m_messages)->confirmed, QStringList(answers.size(), kCompleted));
    QCOMPARE(shownStep(*form), QStringLiteral("19T"));
    QCOMPARE(form->isVisible(), !yes);
    QCOMPARE(finished.size(), yes ? 1 : 0);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT SOPCompleted FROM SOPListing"
                                             " WHERE SOPId = 1")).toBool(),
             yes);
    // The text of the last step is stored by the first Next Step, whatever the answer.
    QVERIFY(m_fixture->results().contains(QStringLiteral("1/19/1:The manager keeps them.")));
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Browse);
    QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), 1);
}

void tst_SOPMaker::priorOnFirstStep()
{
    auto form = open(1);
    form->btnPrior->click();
    form->btnPrior->click();
    QCOMPARE(shownStep(*form), QStringLiteral("21T"));
    QCOMPARE(form->fldResults->toPlainText(), QStringLiteral("Our hand sink is by the door."));
    QVERIFY((*m_messages)->shown.isEmpty());
    QVERIFY((*m_messages)->confirmed.isEmpty());
    QVERIFY(form->btnSOPHelp->isVisible());
}

void tst_SOPMaker::sopWithoutSteps()
{
    auto form = open(3, true);
    QCOMPARE(form->pcSOP->currentWidget(), form->TabSheet2);
    QCOMPARE(form->fldStepDetails->toPlainText(), QString());
    QCOMPARE(form->fldResults->toPlainText(), QString());
    // Nothing to write for, even with authoring allowed: typing would store a text of no step.
    QVERIFY(form->fldResults->isReadOnly());
    QVERIFY(form->fldStepDetails->isReadOnly());
    QTest::keyClicks(form->fldResults, QStringLiteral("Stray"));
    QCOMPARE(resultState(), kit::DatasetState::Browse);
    (*m_messages)->answers.push_back(false);
    form->btnNext->click();
    QCOMPARE((*m_messages)->confirmed, QStringList{kCompleted});
    QVERIFY(form->isVisible());
    (*m_messages)->answers.push_back(true);
    form->btnNext->click();
    QVERIFY(!form->isVisible());
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT SOPCompleted FROM SOPListing"
                                             " WHERE SOPId = 3")).toBool(),
             true);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM SOPData")).toInt(), 2);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM SOPSteps")).toInt(), 10);
}

void tst_SOPMaker::addItem_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Save Item") << "save" << true;
    QTest::newRow("Next Step") << "next" << true;
    QTest::newRow("Prior Step") << "prior" << true;
    QTest::newRow("Stop and Close Form") << "stop" << true;
    QTest::newRow("close box") << "closebox" << true;
    QTest::newRow("Cancel Item") << "cancel" << false;
}

void tst_SOPMaker::addItem()
{
    QFETCH(QString, how);
    QFETCH(bool, stored);
    auto form = open(4);
    const QStringList before = m_fixture->items(41);
    form->btnAddItem->click();
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Insert);
    // The user types the text next: the grid has the focus on the new row's item cell.
    const QModelIndex cell = form->grdLists->currentIndex();
    QCOMPARE(cell.row(), Data->tblSOPLists->currentRow());
    QCOMPARE(cell.column(), 1);
    if (how == QLatin1String("save"))
        form->btnSaveItem->click();
    else if (how == QLatin1String("next"))
        form->btnNext->click();
    else if (how == QLatin1String("prior"))
        form->btnPrior->click();
    else if (how == QLatin1String("stop"))
        form->btnClose->click();
    else if (how == QLatin1String("closebox"))
        QVERIFY(form->close());
    else
        form->btnCancel->click();
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
    QStringList expected = before;
    if (stored)
        expected << QStringLiteral("- (empty)");
    QCOMPARE(m_fixture->items(41), expected);
    if (how == QLatin1String("save") || how == QLatin1String("cancel"))
        QCOMPARE(Data->tblSOPLists->recordCount(), expected.size());
}

// Ticking and typing in the grid, and the item buttons around it.
void tst_SOPMaker::itemsInGrid()
{
    auto form = open(4);
    kit::DatasetTableModel *model = form->grdLists->tableModel();
    QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Edit);
    // Another row posts the ticked one.
    form->grdLists->setCurrentIndex(model->index(2, 1));
    QCOMPARE(m_fixture->items(41).first(), QStringLiteral("x Temperature"));

    form->btnEditItem->click();
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Edit);
    QCOMPARE(form->grdLists->currentIndex().column(), 1);
    QVERIFY(model->setData(model->index(2, 1), QStringLiteral("Use-by date and lot")));
    form->btnCancel->click();
    QCOMPARE(m_fixture->items(41).last(), QStringLiteral("- Use-by date"));
    QCOMPARE(model->data(model->index(2, 1)).toString(), QStringLiteral("Use-by date"));

    form->btnAddItem->click();
    const int row = form->grdLists->currentIndex().row();
    QVERIFY(model->setData(model->index(row, 1), QStringLiteral("Cold chain")));
    QVERIFY(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    form->btnSaveItem->click();
    QCOMPARE(m_fixture->items(41),
             (QStringList{"x Temperature", "x Packaging", "- Use-by date", "x Cold chain"}));
}

void tst_SOPMaker::itemSpellCheck_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("editing");
    QTest::newRow("nothing to correct") << "Packaging" << QString() << QStringList()
                                        << "Packaging" << false;
    QTest::newRow("word left as it is") << "Packagng" << QString() << QStringList{"Packagng"}
                                        << "Packagng" << false;
    QTest::newRow("corrected") << "Packagng" << "Packaging" << QStringList{"Packagng"}
                               << "Packaging" << true;
    // 149 characters of whole words.
    QString longItem = QStringLiteral("Check teh");
    while (longItem.size() < 139)
        longItem += QStringLiteral(" seal tight");
    const QString corrected = QString(longItem).replace(QStringLiteral("teh"),
                                                        QStringLiteral("the whole outer"));
    QTest::newRow("corrected, cut to 150") << longItem << "the whole outer"
                                           << QStringList{"teh"} << corrected.left(150) << true;
}

void tst_SOPMaker::itemSpellCheck()
{
    QFETCH(QString, item);
    QFETCH(QString, replacement);
    QFETCH(QStringList, asked);
    QFETCH(QString, expected);
    QFETCH(bool, editing);
    m_fixture->sql({QStringLiteral("UPDATE SOPLists SET ItemListing = '%1'"
                                   " WHERE ItemListing = 'Packaging'")
                        .arg(item)});
    auto form = open(4);
    form->grdLists->setCurrentIndex(form->grdLists->tableModel()->index(1, 1));
    QCOMPARE(Data->tblSOPLists->fieldByName(QStringLiteral("ItemListing"))->asString(), item);
    QStringList shown;
    onSpellDialog(this, [&](kit::SpellDialog *, const QString &word) {
        shown << word;
        return replacement;
    });
    form->btnSpellCheck->click();
    QCOMPARE(shown, asked);
    QCOMPARE(Data->tblSOPLists->state(),
             editing ? kit::DatasetState::Edit : kit::DatasetState::Browse);
    QCOMPARE(Data->tblSOPLists->fieldByName(QStringLiteral("ItemListing"))->asString(), expected);
    QCOMPARE(Data->tblSOPLists->currentRow(), 1);
    // Not stored by the check itself; Save Item stores it.
    QCOMPARE(m_fixture->items(41).at(1), QStringLiteral("x ") + item);
    form->btnSaveItem->click();
    QCOMPARE(m_fixture->items(41).at(1), QStringLiteral("x ") + expected);
}

// While the item's check runs, the user can neither change the step or the item nor close the
// screen; a pending item is posted before its text is checked.
void tst_SOPMaker::itemSpellCheckBlocksScreen()
{
    auto form = open(4);
    form->btnAddItem->click();
    QVERIFY(form->grdLists->tableModel()->setData(
        form->grdLists->currentIndex(), QStringLiteral("Recieved cold")));
    bool checked = false;
    onSpellDialog(this, [&](kit::SpellDialog *d, const QString &) {
        [&] {
            QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
            QVERIFY(form->isCheckingItem());
            for (QWidget *w : QList<QWidget *>{form->btnNext, form->btnPrior, form->btnClose,
                                               form->grdLists, form->btnAddItem,
                                               form->btnSaveItem})
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            QVERIFY(!form->close());
            QVERIFY(form->isVisible());
            QVERIFY(d->isEnabled());
            checked = true;
        }();
        return QStringLiteral("Received");
    });
    form->btnSpellCheck->click();
    QVERIFY(checked);
    QVERIFY(!form->isCheckingItem());
    QVERIFY(form->btnNext->isEnabled());
    QVERIFY(form->grdLists->isEnabled());
    QVERIFY(m_fixture->items(41).contains(QStringLiteral("- Recieved cold")));
    form->btnNext->click();
    QVERIFY(m_fixture->items(41).contains(QStringLiteral("- Received cold")));
}

// SpeedButton1 stands in the tool bar of the result editor's window and checks the window's own
// text, which the window's Save then writes back.
void tst_SOPMaker::resultSpellButton()
{
    auto form = open(1);
    nextUntil(*form, QStringLiteral("25T"));
    QTest::keyClicks(form->fldResults, QStringLiteral("The managr signs."));
    kit::RichEditWindow *window = form->fldResults->openEditorWindow();
    QVERIFY(window->isVisible());
    const QList<QAction *> bar = window->toolBar()->actions();
    const qsizetype redo = bar.indexOf(window->action(QStringLiteral("redo")));
    QVERIFY(redo > 0);
    QCOMPARE(bar.value(redo + 1), form->SpeedButton1->defaultAction());
    QVERIFY(form->SpeedButton1->defaultAction()->isEnabled());
    QWidget *inBar = window->toolBar()->widgetForAction(form->SpeedButton1->defaultAction());
    QVERIFY(inBar && inBar->isVisible());
    QCOMPARE(inBar->height(),
             window->toolBar()->widgetForAction(window->action(QStringLiteral("undo")))->height());

    window->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->editor(), QStringLiteral(" Dialy."));
    QStringList asked;
    onSpellDialog(this, [&](kit::SpellDialog *, const QString &word) {
        asked << word;
        return word == QLatin1String("managr") ? QStringLiteral("manager")
                                               : QStringLiteral("Daily");
    });
    form->SpeedButton1->defaultAction()->trigger();
    QCOMPARE(asked, (QStringList{"managr", "Dialy"}));
    QCOMPARE(window->editor()->toPlainText(), QStringLiteral("The manager signs. Daily."));
    // The screen's editor keeps its text until the window is saved.
    QCOMPARE(form->fldResults->toPlainText(), QStringLiteral("The managr signs."));
    window->accept();
    QCOMPARE(form->fldResults->toPlainText(), QStringLiteral("The manager signs. Daily."));
    QVERIFY(!window->toolBar()->actions().contains(form->SpeedButton1->defaultAction()));
    QVERIFY(form->SpeedButton1->isHidden());
    form->btnNext->click();
    QVERIFY(m_fixture->results().contains(QStringLiteral("1/25/1:The manager signs. Daily.")));
}

void tst_SOPMaker::resultMenu()
{
    auto form = open(1);
    std::unique_ptr<QMenu> menu(form->fldResults->createContextMenu(QPoint(1, 1)));
    QStringList captions;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            captions << a->text();
    }
    QCOMPARE(captions, (QStringList{"Edit Window...", "Cut", "Copy", "Paste", "Font...", "Bullet",
                                    "Paragraph...", "Tabs...", "Find...", "Replace...",
                                    "Spell Check..."}));
    QCOMPARE(form->fldResults->editorWindowCaption(), QStringLiteral("Edit Rich Text"));
}

void tst_SOPMaker::sopExamples_data()
{
    QTest::addColumn<int>("sop");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("help");
    QTest::newRow("one help text") << 1 << "21T" << "Example: at the hand sink by the door.";
    QTest::newRow("no help text") << 1 << "25T" << QString();
    QTest::newRow("two help texts") << 1 << "19T" << QString();
    QTest::newRow("no help text, no stored result") << 2 << "32T" << QString();
}

void tst_SOPMaker::sopExamples()
{
    QFETCH(int, sop);
    QFETCH(QString, step);
    QFETCH(QString, help);
    auto form = open(sop);
    nextUntil(*form, step);
    (*m_messages)->shown.clear();
    form->btnSOPHelp->click();
    kit::RichEditWindow *window = openWindow(form->fldHelp);
    if (help.isEmpty()) {
        QCOMPARE((*m_messages)->shown, QStringList{kNoHelp});
        QVERIFY(!window);
        return;
    }
    QVERIFY(window);
    QVERIFY((*m_messages)->shown.isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("SOP Help File"));
    QVERIFY(window->isModal());
    QCOMPARE(window->editor()->toPlainText(), help);
    QVERIFY(!window->editor()->isReadOnly());
    QCOMPARE(window->size(), QSize(792, 366));
    window->reject();
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Browse);
}

void tst_SOPMaker::help()
{
    auto form = open(4);
    QCOMPARE(form->helpContext(), 10);
    form->btnHelp->click();
    form->btnNext->click();
    form->btnHelp->click();
    QCOMPARE((*m_help)->contexts, (QList<int>{60, 15}));
    for (QWidget *w : QList<QWidget *>{form->fldResults, form->grdLists, form->btnNext,
                                       form->fldCreatedOn, form->fldStepDetails})
        QCOMPARE(kit::HelpKeyFilter::contextFor(w), 10);
}

void tst_SOPMaker::resources()
{
    auto form = open(1);
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    const bool registered = kit::ScreenRegistry::contains(QStringLiteral("TfrmHelpResources"));
    form->btnFoodLaw->click();
    if (registered)
        QCOMPARE(screens->shown, QStringList{"TfrmHelpResources"});
    else
        QCOMPARE((*m_messages)->shown,
                 QStringList{"This screen is not available in this version of Velmora."});
    QVERIFY(form->isVisible());
    QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), 1);
}

void tst_SOPMaker::readOnly_data()
{
    QTest::addColumn<int>("sop");
    QTest::addColumn<bool>("authoring");
    QTest::addColumn<bool>("resultsReadOnly");
    QTest::addColumn<bool>("instructionsReadOnly");
    QTest::newRow("can be modified") << 1 << false << false << true;
    QTest::newRow("cannot be modified") << 2 << false << true << true;
    QTest::newRow("cannot be modified, authoring allowed") << 2 << true << false << false;
    QTest::newRow("can be modified, authoring allowed") << 1 << true << false << false;
}

void tst_SOPMaker::readOnly()
{
    QFETCH(int, sop);
    QFETCH(bool, authoring);
    QFETCH(bool, resultsReadOnly);
    QFETCH(bool, instructionsReadOnly);
    auto form = open(sop, authoring);
    for (int i = 0; i < 2; ++i) {
        // The step handlers leave the settings alone.
        QCOMPARE(form->fldResults->isReadOnly(), resultsReadOnly);
        QCOMPARE(form->fldStepDetails->isReadOnly(), instructionsReadOnly);
        QCOMPARE(form->fldListSOPDetail->isReadOnly(), instructionsReadOnly);
        form->btnNext->click();
    }
    if (!resultsReadOnly)
        return;
    // Step 32 of SOP 2 has a stored text that the user cannot change.
    QCOMPARE(shownStep(*form), QStringLiteral("32T"));
    QTest::keyClicks(form->fldResults, QStringLiteral("Changed"));
    QCOMPARE(form->fldResults->toPlainText(), QStringLiteral("We cool in shallow pans."));
    QCOMPARE(resultState(), kit::DatasetState::Browse);
}

void tst_SOPMaker::createdOn_data()
{
    QTest::addColumn<bool>("atEnd");
    QTest::newRow("stored by the close") << false;
    QTest::newRow("stored by the end-of-steps Yes") << true;
}

void tst_SOPMaker::createdOn()
{
    QFETCH(bool, atEnd);
    auto form = open(4);
    form->fldCreatedOn->selectAll();
    QTest::keyClicks(form->fldCreatedOn, QStringLiteral("4/15/24"));
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Edit);
    if (atEnd) {
        form->btnNext->click();
        (*m_messages)->answers.push_back(true);
        form->btnNext->click();
        QVERIFY(m_fixture->value(QStringLiteral("SELECT SOPCompleted FROM SOPListing"
                                                " WHERE SOPId = 4"))
                    .toBool());
    } else {
        QVERIFY(form->close());
    }
    QVERIFY(!form->isVisible());
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT CreateDate FROM SOPListing WHERE SOPId = 4"))
                 .toString(),
             QStringLiteral("2024-04-15"));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT CreateDate FROM SOPListing WHERE SOPId = 1"))
                 .toString(),
             QStringLiteral("2024-03-01"));
}

// With authoring allowed, an edited instruction and a help text saved from "SOP Help File" are
// stored when the screen closes.
void tst_SOPMaker::authoringTextsSurviveClose()
{
    auto form = open(1, true);
    form->fldStepDetails->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->fldStepDetails, QStringLiteral(" And dried?"));
    QCOMPARE(Data->tblSOPSteps->state(), kit::DatasetState::Edit);
    form->btnSOPHelp->click();
    kit::RichEditWindow *window = openWindow(form->fldHelp);
    QVERIFY(window);
    window->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->editor(), QStringLiteral(" Or by the bar."));
    window->accept();
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Edit);
    QVERIFY(form->close());
    QCOMPARE(DesignerFixture::plainText(m_fixture->value(
                 QStringLiteral("SELECT StepDetail FROM SOPSteps WHERE SOPStepID = 21"))),
             QStringLiteral("Where are hands washed? And dried?"));
    QCOMPARE(DesignerFixture::plainText(m_fixture->value(
                 QStringLiteral("SELECT HelpTopic FROM HelpFile WHERE SOPStepID = 21"))),
             QStringLiteral("Example: at the hand sink by the door. Or by the bar."));
    QCOMPARE(Data->tblSOPSteps->state(), kit::DatasetState::Browse);
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Browse);
}

QTEST_MAIN(tst_SOPMaker)
#include "tst_sopmaker.moc"
