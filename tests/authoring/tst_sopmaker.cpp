/*
 * Tests TfrmSOPMaker through a DesignerFixture built fresh for each test: it opens the form on a
 * given SOP with or without authoring, steps it forward with nextUntil, names the shown step by
 * its id followed by T or L for the text or list page, and reads results back as
 * "sop/step/flag:text" lines or raw SQL values. Tests move with Next Step, Prior Step, Cancel
 * Changes and the exits, then compare the editors, the dataset states of Data's tables and what
 * reached the database. Confirmations take their answers from messages->answers and are recorded
 * in messages->confirmed; plain reports go to messages->shown.
 */
#include <authoring/AuthoringScreens.h>
#include <authoring/SOPHelpFile.h>
#include <authoring/SOPMaker.h>
#include <authoring/ToolBarSpellButton.h>
#include <authoring/VelmoraForm.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/rtf/RtfTextDocument.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbDatePicker.h>
#include <kit/widgets/DbLineEdit.h>

#include "DesignerFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

// The SOP Designer's walk through the steps: pages, results, the verification pre-fill, the end
// of the steps, the read-only rules and what the close stores.

namespace {

// The end-of-steps question: Yes marks the SOP completed and closes the form, No keeps the last
// step on screen.
const QString kCompleted = QStringLiteral("SOP Steps Completed, return to SOP Lists?");
// Asked by Cancel Changes; Yes drops the step's unsaved text.
const QString kCancelChanges = QStringLiteral("Cancel changes?");

} // namespace

class tst_SOPMaker : public QObject
{
    Q_OBJECT

private slots:
    // A new fixture for each test and data row, destroyed in cleanup before the next one is built.
    void init() { m_fixture = std::make_unique<DesignerFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void registered();
    void openedFromTheList();
    void layout();
    void opening_data();
    void opening();
    void longCreatorShowsFromItsStart();
    void stepsInOrder();
    void prefill_data();
    void prefill();
    void prefillOnOpening();
    void noPrefill_data();
    void noPrefill();
    void priorNeverPrefills();
    void typingStartsResult();
    void boldItalicUnderlineFromTheKeyboard();
    void tabMovesThroughTheEditors();
    void editStoredResult_data();
    void editStoredResult();
    void endOfSteps_data();
    void endOfSteps();
    void priorOnFirstStep();
    void sopWithoutSteps();
    void resultMenu();
    void readOnly_data();
    void readOnly();
    void createdOn_data();
    void createdOn();
    void unreadableCreatedOn_data();
    void unreadableCreatedOn();

private:
    // authoring defaults to false; readOnly_data shows that with it both the instruction and the
    // result are editable, even on an SOP that cannot be modified.
    std::unique_ptr<TfrmSOPMaker> open(int sopId, bool authoring = false)
    {
        return m_fixture->open(sopId, authoring);
    }

    std::unique_ptr<DesignerFixture> m_fixture;
};

void tst_SOPMaker::registered()
{
    // Registration puts TfrmSOPMaker into ScreenRegistry; the scoped ScriptedModalScreens takes
    // the place of ModalScreens until the function ends, so the show is recorded in
    // screens->shown.
    registerAuthoringScreens();
    QVERIFY(kit::ScreenRegistry::contains(QStringLiteral("TfrmSOPMaker")));
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    m_fixture->connect(1);
    kit::ScreenRegistry::show(QStringLiteral("TfrmSOPMaker"));
    QCOMPARE(screens->shown, QStringList{"TfrmSOPMaker"});
    QCOMPARE(m_fixture->messages->shown, QStringList());
}

// The list of required SOPs opens the Designer on the SOP the user picked there, through its
// filter on tblSOPListing, and what the Designer stores is there when the list is back.
void tst_SOPMaker::openedFromTheList()
{
    registerAuthoringScreens();
    m_fixture->connect(1);
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    QString opened;
    // Each pushed step scripts one modal screen in the order they open: the list first, where row
    // 3 is picked and Modify clicked, which opens the Designer while the list's step is still
    // running.
    screens->steps.push_back([&](QDialog &d) {
        auto &list = static_cast<TfrmVelmora &>(d);
        list.grdSOPList->setCurrentIndex(list.grdSOPList->model()->index(3, 0));
        list.btnModify->click();
        return int(QDialog::Rejected);
    });
    // The Designer's script ticks the first item on the list page and leaves by Stop and Close
    // Form, returning the form's own result.
    screens->steps.push_back([&](QDialog &d) {
        auto &form = static_cast<TfrmSOPMaker &>(d);
        opened = DesignerFixture::shownStep(form);
        kit::DatasetTableModel *items = form.grdLists->tableModel();
        items->setData(items->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        form.btnClose->click();
        return form.result();
    });
    kit::ScreenRegistry::show(QStringLiteral("TfrmVelmora"));
    QCOMPARE(screens->shown, (QStringList{"TfrmVelmora", "TfrmSOPMaker"}));
    // Accepted is the Designer's Stop and Close Form and Rejected the list's scripted return, so
    // the Designer, opened inside the list, comes first in results while shown keeps the order of
    // opening.
    QCOMPARE(screens->results, (QList<int>{QDialog::Accepted, QDialog::Rejected}));
    QCOMPARE(opened, QStringLiteral("41L"));
    // The tick set in the grid has reached step 41's items in the database, which items(41) reads.
    QCOMPARE(m_fixture->items(41).first(), QStringLiteral("x Temperature"));
}

void tst_SOPMaker::layout()
{
    auto form = open(1);
    QCOMPARE(form->windowTitle(), QStringLiteral("SOP Designer"));
    // 808 x 547 outside, with the program's 4-pixel border and 30-pixel caption.
    QCOMPARE(form->size(), QSize(800, 513));
    QCOMPARE(form->font().family(), QStringLiteral("Arial"));
    // Exactly two pages, in this order.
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
    // Captions are compared exactly, so the trailing space in "Help " is required.
    for (const auto &[b, text] : captions)
        QCOMPARE(b->text(), text);
    // The page labels are bold, 10 points (13 pixels) but for the grid's 12; the two captions
    // of the bottom fields are plain.
    struct Caption
    {
        QLabel *label;
        QString text;
        int pixels;
        bool bold;
    };
    const QList<Caption> labels = {{form->Label6, "Instruction Box:", 13, true},
                                   {form->Label1, "Enter SOP details below:", 13, true},
                                   {form->Label4, "Right Mouse for Edit Options", 13, true},
                                   {form->Label5, "Add specific SOP items below:", 16, true},
                                   {form->Label2, "Created By:", 13, false},
                                   {form->Label3, "Created On:", 13, false}};
    for (const Caption &c : labels) {
        QCOMPARE(c.label->text(), c.text);
        QCOMPARE(c.label->font().pixelSize(), c.pixels);
        QCOMPARE(c.label->font().bold(), c.bold);
    }
    // The two fields beside those plain captions use the same 13 pixels.
    QCOMPARE(form->fldCreatedBy->font().pixelSize(), 13);
    QCOMPARE(form->fldCreatedOn->font().pixelSize(), 13);
    // The bottom row, left to right, all on one line.
    const QList<QWidget *> row = {form->btnPrior, form->btnClose, form->btnSOPHelp,
                                  form->btnFoodLaw, form->btnHelp, form->btnNext};
    // Each bottom button sits on the first one's y and starts at or after the previous one's right
    // edge.
    for (int i = 1; i < row.size(); ++i) {
        QCOMPARE(row[i]->y(), row[0]->y());
        QVERIFY(row[i]->x() >= row[i - 1]->x() + row[i - 1]->width());
    }
    const QList<QWidget *> items = {form->btnAddItem, form->btnEditItem, form->btnSaveItem,
                                    form->btnCancel, form->btnSpellCheck};
    // The item buttons only have to run left to right without overlap; their y is not compared.
    for (int i = 1; i < items.size(); ++i)
        QVERIFY(items[i]->x() >= items[i - 1]->x() + items[i - 1]->width());
    // findChildren searches at every depth, so the parent check narrows this to direct, non-window
    // children of the form.
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!w->isWindow() && w->parentWidget() == form.get())
            QVERIFY2(form->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }
    // Every push button at any depth is at least as wide as its size hint, so no caption is cut
    // off.
    for (QPushButton *b : form->findChildren<QPushButton *>())
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->objectName()));
    // The grid: a check box column and the item's text; rows can be inserted, not deleted.
    const kit::DatasetTableModel *model = form->grdLists->tableModel();
    QCOMPARE(model->columnCount(), 2);
    QVERIFY(model->isCheckColumn(0));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Selected"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Item"));
    // Widths are counted in characters: 5 for the check column and 50 for the item text.
    QCOMPARE(model->widthInCharacters(0), 5);
    QCOMPARE(model->widthInCharacters(1), 50);
    // Insert may add rows in the grid; Delete may not remove them.
    QVERIFY(form->grdLists->isInsertKeyEnabled());
    QVERIFY(!form->grdLists->isDeleteKeyEnabled());
    // fldHelp and SpeedButton1 exist but stay hidden; fldHelp still has its own editor window
    // caption.
    QVERIFY(form->fldHelp->isHidden());
    QVERIFY(form->SpeedButton1->isHidden());
    QCOMPARE(form->fldHelp->editorWindowCaption(), QStringLiteral("SOP Help File"));
    // Live spelling is attached to the result editor and switched on.
    QVERIFY(form->fldResults->liveSpelling() != nullptr);
    QVERIFY(form->fldResults->isLiveSpellingEnabled());
    // The creator's name cannot be typed into, while Created On can, which createdOn and
    // unreadableCreatedOn depend on.
    QVERIFY(form->fldCreatedBy->isReadOnly());
    QVERIFY(!form->fldCreatedOn->isReadOnly());
    // "Next Step" comes first.
    QWidget *first = form->nextInFocusChain();
    // Walks the focus chain from the form to the first widget that accepts Tab focus.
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
    // SOP 1 opens on text step 21 with a stored result; SOP 4 opens on list step 41 with three
    // items and no result; SOP 3 has no step, shown as a bare "T".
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
    QCOMPARE(DesignerFixture::shownStep(*form), step);
    // The code's last letter picks which instruction editor holds the text.
    const bool listPage = step.endsWith(u'L');
    QCOMPARE((listPage ? form->fldListSOPDetail : form->fldStepDetails)->toPlainText(),
             instruction);
    QCOMPARE(form->fldResults->toPlainText(), result);
    // The item count is only checked on the list page.
    if (listPage)
        QCOMPARE(Data->tblSOPLists->recordCount(), items);
    // The two hidden buttons show from the first step on; the examples only on the text page.
    QVERIFY(form->btnPrior->isVisible());
    QVERIFY(form->btnClose->isVisible());
    // SOP Examples shows only on text pages; the other four buttons show on both.
    QCOMPARE(form->btnSOPHelp->isVisible(), !listPage);
    QVERIFY(form->btnFoodLaw->isVisible());
    QVERIFY(form->btnHelp->isVisible());
    QCOMPARE(form->fldCreatedBy->text(), QStringLiteral("Pat Cook"));
    // The Designer leaves tblSOPListing on the SOP it opened.
    QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), sop);
    QVERIFY(m_fixture->messages->shown.isEmpty());
}

// A creator's name longer than its box reads from its first letter, as typed, not from the
// middle of a word.
void tst_SOPMaker::longCreatorShowsFromItsStart()
{
    // "WW " is three characters, times 16 is 48, plus "Wu" gives 50; the QVERIFY below makes sure
    // the name is wider than the box, without which the cursor check would prove nothing.
    const QString name = QStringLiteral("WW ").repeated(16) + QStringLiteral("Wu");
    m_fixture->sql({QStringLiteral("UPDATE SOPListing SET CreatedBy = '%1'").arg(name)});
    auto form = open(1);
    QCOMPARE(form->fldCreatedBy->text(), name);
    QVERIFY(form->fldCreatedBy->fontMetrics().horizontalAdvance(name)
            > form->fldCreatedBy->width());
    QCOMPARE(form->fldCreatedBy->cursorPosition(), 0);
}

void tst_SOPMaker::stepsInOrder()
{
    auto form = open(1);
    QStringList seen{DesignerFixture::shownStep(*form)};
    QStringList examples{form->btnSOPHelp->isVisible() ? "E" : "-"};
    for (int i = 0; i < 5; ++i) {
        form->btnNext->click();
        seen << DesignerFixture::shownStep(*form);
        examples << (form->btnSOPHelp->isVisible() ? "E" : "-");
    }
    // SOP 1 has six steps, alternating text and list pages until two text steps end it, so the
    // examples read E-E-EE: E on each T page, - on each L page.
    QCOMPARE(seen, (QStringList{"21T", "17L", "30T", "12L", "25T", "19T"}));
    QCOMPARE(examples.join(QString()), QStringLiteral("E-E-EE"));
    // Prior Step retraces the same steps back to 21T.
    for (const char *expected : {"25T", "12L", "30T", "17L", "21T"}) {
        form->btnPrior->click();
        QCOMPARE(DesignerFixture::shownStep(*form), expected);
    }
    // Walking both ways asks no question.
    QVERIFY(m_fixture->messages->confirmed.isEmpty());
}

void tst_SOPMaker::prefill_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stored");
    // Every exit stores the proposed text except Yes to Cancel Changes; cancel-no answers No and
    // then moves on with Next Step.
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
    // All stored results before step 30, so each row can check for exactly one added line or none.
    const QStringList before = m_fixture->results();
    DesignerFixture::nextUntil(*form, QStringLiteral("30T"));
    // Proposed, not yet stored.
    QCOMPARE(form->fldResults->toPlainText(),
             QStringLiteral("The person in charge watches hand washing every day."));
    // The proposal is an unposted insert: SOPData is in Insert and the database is unchanged.
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Insert);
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
        // Queues the answer to the Cancel Changes question: Yes for cancel-yes, No for cancel-no.
        m_fixture->messages->answers.push_back(how == QLatin1String("cancel-yes"));
        form->btnCancelChanges->click();
        QCOMPARE(m_fixture->messages->confirmed, QStringList{kCancelChanges});
        if (how == QLatin1String("cancel-yes")) {
            // The editor shows this step's missing text, not some other step's stored one.
            QCOMPARE(form->fldResults->toPlainText(), QString());
            // After Yes, SOPData is back in Browse with no row for step 30, and the form still
            // shows 30T.
            QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Browse);
            QCOMPARE(Data->tblSOPData->recordCount(), 0);
            QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("30T"));
        }
        form->btnNext->click();
    }
    QStringList expected = before;
    // The added line is SOP 1, step 30, flag 1, with the proposed text.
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
    // SOP 2 starts on step 31: its result editor is read-only without authoring, yet the text is
    // still proposed as an Insert, and Next Step stores it as 2/31/1.
    auto form = open(2);
    QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("31T"));
    QVERIFY(form->fldResults->isReadOnly());
    QCOMPARE(form->fldResults->toPlainText(),
             QStringLiteral("Cooling logs are reviewed every morning."));
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Insert);
    form->btnNext->click();
    QVERIFY(m_fixture->results().contains(
        QStringLiteral("2/31/1:Cooling logs are reviewed every morning.")));
}

void tst_SOPMaker::noPrefill_data()
{
    QTest::addColumn<QString>("step");
    // Steps that get no proposal: a list step, even one with verification and one help text, a
    // text step with no help text, and one with two.
    QTest::newRow("list step with verification and one help text") << "12L";
    QTest::newRow("no help text") << "25T";
    QTest::newRow("two help texts") << "19T";
}

void tst_SOPMaker::noPrefill()
{
    QFETCH(QString, step);
    auto form = open(1);
    const QStringList before = m_fixture->results();
    DesignerFixture::nextUntil(*form, QStringLiteral("30T"));
    form->btnNext->click(); // stores the pre-fill of step 30
    DesignerFixture::nextUntil(*form, step);
    // Nothing proposed: the editor is empty and SOPData is in Browse with no row for the step.
    QCOMPARE(form->fldResults->toPlainText(), QString());
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Browse);
    QCOMPARE(Data->tblSOPData->recordCount(), 0);
    QVERIFY(form->close());
    // Closing adds only step 30's line, so the steps after it stored nothing.
    QCOMPARE(m_fixture->results().size(), before.size() + 1);
}

void tst_SOPMaker::priorNeverPrefills()
{
    auto form = open(1);
    DesignerFixture::nextUntil(*form, QStringLiteral("30T"));
    // Yes to Cancel Changes drops step 30's proposal; Next Step then moves on to 12L without
    // storing it.
    m_fixture->messages->answers.push_back(true);
    form->btnCancelChanges->click();
    form->btnNext->click();
    QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("12L"));
    // Back with Prior Step, 30T shows empty and in Browse: a step reached backwards gets no
    // proposal.
    form->btnPrior->click();
    QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("30T"));
    QCOMPARE(form->fldResults->toPlainText(), QString());
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Browse);
    // Reached by Next Step again, it is.
    form->btnPrior->click();
    form->btnNext->click();
    QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("30T"));
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Insert);
    form->btnPrior->click();
    QCOMPARE(m_fixture->results().size(), 3);
}

// Typing into the editor of a step without a text starts its result row, with the keys and the
// verification flag of the step.
void tst_SOPMaker::typingStartsResult()
{
    auto form = open(1);
    DesignerFixture::nextUntil(*form, QStringLiteral("25T"));
    // Step 25 has no help text, so its editor starts empty; typing opens an Insert, Next Step
    // stores it as 1/25/1, and 19T then shows empty.
    QTest::keyClicks(form->fldResults, QStringLiteral("The manager signs it."));
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Insert);
    form->btnNext->click();
    QVERIFY(m_fixture->results().contains(QStringLiteral("1/25/1:The manager signs it.")));
    QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("19T"));
    QCOMPARE(form->fldResults->toPlainText(), QString());
}

// Ctrl+B, Ctrl+I and Ctrl+U format what is typed next in the step's text, as in the editor
// window, and the formatting is stored with the text.
void tst_SOPMaker::boldItalicUnderlineFromTheKeyboard()
{
    auto form = open(1);
    DesignerFixture::nextUntil(*form, QStringLiteral("25T"));
    kit::DbRichEdit *edit = form->fldResults;
    QTest::keyClicks(edit, QStringLiteral("Keep "));
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("hot"));
    QTest::keyClick(edit, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral(" food"));
    QTest::keyClick(edit, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral(" hot"));
    QCOMPARE(edit->toPlainText(), QStringLiteral("Keep hot food hot"));
    form->btnNext->click();

    // Reads step 25's stored Result for SOP 1 straight from SOPData.
    const QVariant stored = m_fixture->value(QStringLiteral(
        "SELECT Result FROM SOPData WHERE SOPId = 1 AND SOPStepId = 25"));
    QTextDocument doc;
    // Parses the stored bytes back into a document so the character formats can be read.
    kit::rtfToDocument(stored.toByteArray(), &doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("Keep hot food hot"));
    // QTextCursor::charFormat gives the format of the character before the cursor, hence position
    // + 1; in "Keep hot food hot", 5 is the first "h" of "hot", 9 the "f" of "food" and 14 the
    // last "h".
    const auto formatAt = [&doc](int position) {
        QTextCursor c(&doc);
        c.setPosition(position + 1);
        return c.charFormat();
    };
    QVERIFY(formatAt(5).fontWeight() >= QFont::Bold);       // "hot"
    QVERIFY(formatAt(9).fontItalic());                       // "food"
    // "food" is italic but not bold, so the second Ctrl+B did switch bold off.
    QVERIFY(formatAt(9).fontWeight() < QFont::DemiBold);
    QVERIFY(formatAt(14).fontUnderline());                   // the last "hot"
    QVERIFY(!formatAt(14).fontItalic());
    QVERIFY(formatAt(0).fontWeight() < QFont::DemiBold && !formatAt(0).fontItalic());
}

// Without a mouse: Tab goes from "Next Step" through the instruction and the text to
// "Cancel Changes" and leaves the instruction as it is, also where it may be edited; Ctrl+Tab
// types a tab into the text.
void tst_SOPMaker::tabMovesThroughTheEditors()
{
    // Authoring makes fldStepDetails editable, so an unchanged instruction after Tab is a real
    // check; the active window lets the focus move.
    auto form = open(1, true);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->btnNext);
    QVERIFY(!form->fldStepDetails->isReadOnly());
    const QString instruction = form->fldStepDetails->toPlainText();
    const QString result = form->fldResults->toPlainText();
    QTest::keyClick(form->btnNext, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->fldStepDetails);
    QTest::keyClick(form->fldStepDetails, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->fldResults);
    QCOMPARE(form->fldStepDetails->toPlainText(), instruction);
    // tblSOPSteps stays in Browse: the Tab neither typed into the instruction nor started an edit
    // of it.
    QCOMPARE(Data->tblSOPSteps->state(), kit::DatasetState::Browse);
    QTest::keyClick(form->fldResults, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->btnCancelChanges);
    QCOMPARE(form->fldResults->toPlainText(), result);
    // Shift+Tab returns to the result editor.
    QTest::keyClick(form->btnCancelChanges, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), form->fldResults);

    form->fldResults->moveCursor(QTextCursor::End);
    // With the cursor at the end, Ctrl+Tab types one tab character and keeps the focus; step 21
    // already has a stored text, so SOPData goes into Edit rather than Insert.
    QTest::keyClick(form->fldResults, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), form->fldResults);
    QCOMPARE(form->fldResults->toPlainText(), result + u'\t');
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Edit);
}

void tst_SOPMaker::editStoredResult_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("stored");
    const QString original = QStringLiteral("Our hand sink is by the door.");
    const QString edited = QStringLiteral("Our hand sink is by the door. Soap is refilled daily.");
    QTest::newRow("Next Step") << "next" << edited;
    // Yes to Cancel Changes brings back the stored text; Next Step and the close box store the
    // edited one.
    QTest::newRow("Cancel Changes, Yes") << "cancel" << original;
    QTest::newRow("close box") << "close" << edited;
}

void tst_SOPMaker::editStoredResult()
{
    QFETCH(QString, how);
    QFETCH(QString, stored);
    auto form = open(1);
    // Moves the cursor to the end so the typed sentence is appended.
    QTextCursor end(form->fldResults->document());
    end.movePosition(QTextCursor::End);
    form->fldResults->setTextCursor(end);
    QTest::keyClicks(form->fldResults, QStringLiteral(" Soap is refilled daily."));
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Edit);
    if (how == QLatin1String("next")) {
        form->btnNext->click();
    } else if (how == QLatin1String("cancel")) {
        m_fixture->messages->answers.push_back(true);
        form->btnCancelChanges->click();
        QCOMPARE(form->fldResults->toPlainText(), stored);
        QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Browse);
    } else {
        QVERIFY(form->close());
    }
    // Step 21's line carries flag 0, where steps 30, 25 and 19 carry 1, and results() still holds
    // two lines in all.
    QCOMPARE(m_fixture->results().first(), QStringLiteral("1/21/0:") + stored);
    QCOMPARE(m_fixture->results().size(), 2);
}

void tst_SOPMaker::endOfSteps_data()
{
    QTest::addColumn<QList<bool>>("answers");
    // Each entry answers one Next Step press on the last step; the last entry decides the outcome.
    QTest::newRow("No keeps the last step") << QList<bool>{false};
    QTest::newRow("No, and asked again") << QList<bool>{false, false};
    QTest::newRow("Yes") << QList<bool>{true};
    QTest::newRow("No, then Yes") << QList<bool>{false, true};
}

void tst_SOPMaker::endOfSteps()
{
    QFETCH(QList<bool>, answers);
    auto form = open(1);
    // QDialog::finished is emitted once, and only when the form closes on Yes.
    QSignalSpy finished(form.get(), &QDialog::finished);
    DesignerFixture::nextUntil(*form, QStringLiteral("19T"));
    QTest::keyClicks(form->fldResults, QStringLiteral("The manager keeps them."));
    for (bool answer : answers) {
        m_fixture->messages->answers.push_back(answer);
        form->btnNext->click();
    }
    const bool yes = answers.last();
    // QStringList(n, kCompleted) expects the question once per press, two copies for {false,
    // false}.
    QCOMPARE(m_fixture->messages->confirmed, QStringList(answers.size(), kCompleted));
    QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("19T"));
    // The form stays on 19T; it is still open after a final No, while a final Yes closes it and
    // sets SOPCompleted.
    QCOMPARE(form->isVisible(), !yes);
    QCOMPARE(finished.size(), yes ? 1 : 0);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT SOPCompleted FROM SOPListing"
                                             " WHERE SOPId = 1")).toBool(),
             yes);
    // The text of the last step is stored by the first Next Step, whatever the answer.
    QVERIFY(m_fixture->results().contains(QStringLiteral("1/19/1:The manager keeps them.")));
    // tblSOPListing ends in Browse on SOP 1 either way.
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Browse);
    QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), 1);
}

void tst_SOPMaker::priorOnFirstStep()
{
    auto form = open(1);
    // Two Prior presses on the first step stay on 21T with its text, and show no message and ask
    // no question.
    form->btnPrior->click();
    form->btnPrior->click();
    QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("21T"));
    QCOMPARE(form->fldResults->toPlainText(), QStringLiteral("Our hand sink is by the door."));
    QVERIFY(m_fixture->messages->shown.isEmpty());
    QVERIFY(m_fixture->messages->confirmed.isEmpty());
    QVERIFY(form->btnSOPHelp->isVisible());
}

void tst_SOPMaker::sopWithoutSteps()
{
    // SOP 3 has no steps: even with authoring the text page shows with both editors read-only.
    auto form = open(3, true);
    QCOMPARE(form->pcSOP->currentWidget(), form->TabSheet2);
    QCOMPARE(form->fldStepDetails->toPlainText(), QString());
    QCOMPARE(form->fldResults->toPlainText(), QString());
    // Nothing to write for, even with authoring allowed: typing would store a text of no step.
    QVERIFY(form->fldResults->isReadOnly());
    QVERIFY(form->fldStepDetails->isReadOnly());
    // The keys are refused: SOPData stays in Browse.
    QTest::keyClicks(form->fldResults, QStringLiteral("Stray"));
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Browse);
    m_fixture->messages->answers.push_back(false);
    // With no steps, Next Step goes straight to the completion question; No keeps the form open,
    // Yes closes it.
    form->btnNext->click();
    QCOMPARE(m_fixture->messages->confirmed, QStringList{kCompleted});
    QVERIFY(form->isVisible());
    m_fixture->messages->answers.push_back(true);
    form->btnNext->click();
    QVERIFY(!form->isVisible());
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT SOPCompleted FROM SOPListing"
                                             " WHERE SOPId = 3")).toBool(),
             true);
    // The tables hold 2 and 10 rows afterwards, so the stray keys added no result or step.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM SOPData")).toInt(), 2);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM SOPSteps")).toInt(), 10);
}

void tst_SOPMaker::resultMenu()
{
    auto form = open(1);
    // The menu is deleted here through the unique_ptr; separators are skipped when its captions
    // are read.
    std::unique_ptr<QMenu> menu(form->fldResults->createContextMenu(QPoint(1, 1)));
    QStringList captions;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator())
            captions << a->text();
    }
    // Eleven entries, in this order.
    QCOMPARE(captions, (QStringList{"Edit Window...", "Cut", "Copy", "Paste", "Font...", "Bullet",
                                    "Paragraph...", "Tabs...", "Find...", "Replace...",
                                    "Spell Check..."}));
    // The result editor's window caption differs from fldHelp's "SOP Help File".
    QCOMPARE(form->fldResults->editorWindowCaption(), QStringLiteral("Edit Rich Text"));
}

void tst_SOPMaker::readOnly_data()
{
    QTest::addColumn<int>("sop");
    QTest::addColumn<bool>("authoring");
    QTest::addColumn<bool>("resultsReadOnly");
    QTest::addColumn<bool>("instructionsReadOnly");
    // SOP 1 can be modified, SOP 2 cannot; without authoring the instructions are always read-only
    // and the result only on SOP 2, while authoring makes all of them editable.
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
    // Checked on the opening step and again after one Next Step; the second press leaves the form
    // on a third step.
    for (int i = 0; i < 2; ++i) {
        // The step handlers leave the settings alone.
        QCOMPARE(form->fldResults->isReadOnly(), resultsReadOnly);
        QCOMPARE(form->fldStepDetails->isReadOnly(), instructionsReadOnly);
        QCOMPARE(form->fldListSOPDetail->isReadOnly(), instructionsReadOnly);
        form->btnNext->click();
    }
    // Only the SOP 2 row without authoring goes on.
    if (!resultsReadOnly)
        return;
    // Step 32 of SOP 2 has a stored text that the user cannot change.
    QCOMPARE(DesignerFixture::shownStep(*form), QStringLiteral("32T"));
    // Typing into the read-only stored text changes neither it nor SOPData's Browse state.
    QTest::keyClicks(form->fldResults, QStringLiteral("Changed"));
    QCOMPARE(form->fldResults->toPlainText(), QStringLiteral("We cool in shallow pans."));
    QCOMPARE(Data->tblSOPData->state(), kit::DatasetState::Browse);
}

void tst_SOPMaker::createdOn_data()
{
    QTest::addColumn<bool>("atEnd");
    // The new Created On is stored either by closing or by Yes at the end of the steps.
    QTest::newRow("stored by the close") << false;
    QTest::newRow("stored by the end-of-steps Yes") << true;
}

void tst_SOPMaker::createdOn()
{
    QFETCH(bool, atEnd);
    auto form = open(4);
    // SOP 4 opens on 41L; selectAll makes the typed date replace the old one, and typing puts
    // tblSOPListing into Edit.
    form->fldCreatedOn->selectAll();
    QTest::keyClicks(form->fldCreatedOn, QStringLiteral("4/15/24"));
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Edit);
    if (atEnd) {
        form->btnNext->click();
        // The Yes queued before the second Next Step answers the end-of-steps question.
        m_fixture->messages->answers.push_back(true);
        form->btnNext->click();
        QVERIFY(m_fixture->value(QStringLiteral("SELECT SOPCompleted FROM SOPListing"
                                                " WHERE SOPId = 4"))
                    .toBool());
    } else {
        QVERIFY(form->close());
    }
    QVERIFY(!form->isVisible());
    // "4/15/24" is stored as 2024-04-15 on SOP 4 only; SOP 1 keeps 2024-03-01.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT CreateDate FROM SOPListing WHERE SOPId = 4"))
                 .toString(),
             QStringLiteral("2024-04-15"));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT CreateDate FROM SOPListing WHERE SOPId = 1"))
                 .toString(),
             QStringLiteral("2024-03-01"));
}

void tst_SOPMaker::unreadableCreatedOn_data()
{
    QTest::addColumn<QString>("how");
    // A mouse click can take the focus off the date field before the button acts, while click()
    // from code leaves the focus where it is; each must end in exactly one report.
    QTest::newRow("Stop and Close Form, clicked") << "click";
    QTest::newRow("Stop and Close Form, pressed in code") << "button";
    QTest::newRow("close box") << "close box";
}

// A "Created On" that is no date is reported once, however the user leaves, and keeps the
// screen open with the date in hand, instead of reporting it again and closing without it.
void tst_SOPMaker::unreadableCreatedOn()
{
    QFETCH(QString, how);
    auto form = open(4);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Focus and selection first, so the typed text replaces the whole stored date.
    form->fldCreatedOn->setFocus();
    form->fldCreatedOn->selectAll();
    QTest::keyClicks(form->fldCreatedOn, QStringLiteral("2/30/24"));
    // The same exit is used both times.
    const auto leave = [&] {
        if (how == u"click")
            QTest::mouseClick(form->btnClose, Qt::LeftButton);
        else if (how == u"button")
            form->btnClose->click();
        else
            form->close();
    };
    leave();
    // After the first exit the form is still open with one report; QTRY_COMPARE waits until the
    // field has the focus back with its text selected.
    QVERIFY(form->isVisible());
    QCOMPARE(m_fixture->messages->shown,
             QStringList{QStringLiteral("'2/30/24' is not a valid date")});
    QTRY_COMPARE(QApplication::focusWidget(), form->fldCreatedOn);
    QTRY_COMPARE(form->fldCreatedOn->selectedText(), QStringLiteral("2/30/24"));

    // The selected bad date is replaced by "2/29/24", a real date in the leap year 2024, so the
    // second exit closes without another report and stores 2024-02-29.
    QTest::keyClicks(form->fldCreatedOn, QStringLiteral("2/29/24"));
    leave();
    QVERIFY(!form->isVisible());
    QCOMPARE(m_fixture->messages->shown.size(), 1);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT CreateDate FROM SOPListing WHERE SOPId = 4"))
                 .toString(),
             QStringLiteral("2024-02-29"));
}

// QTEST_MAIN supplies main(), and the .moc include is needed because Q_OBJECT is declared in this
// .cpp.
QTEST_MAIN(tst_SOPMaker)
#include "tst_sopmaker.moc"
