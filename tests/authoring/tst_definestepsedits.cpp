/*
 * Qt Test cases that drive the step-definition screen through its widgets and then read the
 * database back through the fixture. init sets up the fixture before each test and cleanup tears
 * it down, so each test opens a fresh TfrmDefineSOPSteps over the same starting rows. The help
 * tests press the help button, type into or dismiss the editor window, and check the HelpFile rows
 * and the state of the shared Data->tblHelpFile. The copy tests pick a source step in
 * wwDBLookupCombo1 and a target step in wwDBLookupCombo2, press Button1, and compare the target's
 * SOPLists rows and the item grid.
 */
#include "DefineStepsFixture.h"

#include <authoring/DefineSteps.h>
#include <authoring/StepLookupModel.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DbNavigator.h>
#include <kit/widgets/LookupCombo.h>
#include <kit/widgets/PictureView.h>

#include <QAction>
#include <QPushButton>
#include <GridTexts.h>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

using Nav = kit::DbNavigator;

namespace {

// Rows of tblFromStep and tblToStep, in the index order SOPId, SortOrder, SOPStepID.
enum StepRow { Step10, Step11, Step20, Step21 };

// Connects to editorWindowOpened before clicking Button2, so the window opened by that click is
// caught. Returns nullptr if no window was announced. The connection is dropped before returning
// because the lambda holds a reference to the local pointer.
kit::RichEditWindow *openHelpWindow(TfrmDefineSOPSteps &screen)
{
    kit::RichEditWindow *opened = nullptr;
    const auto c = QObject::connect(screen.fldHelp, &kit::RichEdit::editorWindowOpened,
                                    [&opened](kit::RichEditWindow *w) { opened = w; });
    QTest::mouseClick(screen.Button2, Qt::LeftButton);
    QObject::disconnect(c);
    return opened;
}

// Appends the text after any existing help, then triggers the window's saveAndExit action. The
// help tests expect this to leave tblHelpFile in Edit with the text not yet posted.
void typeAndSave(kit::RichEditWindow *window, const QString &text)
{
    QTextCursor cursor(window->editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    window->action(QStringLiteral("saveAndExit"))->trigger();
}

// Loads stored RTF bytes into a throwaway RichEdit so that tests compare only the visible text and
// ignore RTF markup.
QString plainHelp(const QVariant &rtf)
{
    kit::RichEdit edit;
    edit.setRtf(rtf.toByteArray());
    return edit.toPlainText();
}

} // namespace

// The help text of a step (the "Help " button) and Copy Lists with its two drop-downs.
class tst_DefineStepsEdits : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void helpCreatesOneRowOnce();
    void helpShowsTheStepsText();
    void helpPostsANewStepFirst();
    void helpWithoutStepsKeysZero();
    void helpTextPostedByTheNextHelp();
    void helpTextPostedWhenTheScreenCloses();
    void helpCancelledChangesNothing();

    void dropDownsTellStepsApart();
    void dropDownsStartEmpty();
    void dropDownsListANewStep();
    void copyThreeOntoTwo();
    void copyOntoTheStepInHand();
    void copyWholeLongText();
    void copyFromStepWithoutItems();
    void copyOntoItself_data();
    void copyOntoItself();

private:
    QList<QVariantList> items(int stepId) const;
    int helpRows(int stepId) const;

    // Owns the test database and the recorded messages; it is reset around every test by init and
    // cleanup.
    DefineStepsFixture m_fixture;
};

void tst_DefineStepsEdits::init()
{
    m_fixture.setUp();
}

void tst_DefineStepsEdits::cleanup()
{
    m_fixture.tearDown();
}

// Columns come back in this order: 0 listing, 1 selected flag, 2 picture bytes, 3 CreateNewSOP.
// Ordering by rowid puts copied rows after the step's existing ones.
QList<QVariantList> tst_DefineStepsEdits::items(int stepId) const
{
    return m_fixture.stored(QStringLiteral("SELECT ItemListing, ItemSelected, ItemPicture, "
                                           "CreateNewSOP FROM SOPLists WHERE SOPStepId = %1 "
                                           "ORDER BY rowid")
                                .arg(stepId));
}

// An aggregate COUNT without GROUP BY always yields exactly one row, so first() has a row to read.
int tst_DefineStepsEdits::helpRows(int stepId) const
{
    return m_fixture
        .stored(QStringLiteral("SELECT COUNT(*) FROM HelpFile WHERE SOPStepID = %1").arg(stepId))
        .first()
        .value(0)
        .toInt();
}

// Row 1 of the step grid is step 11, which starts with no help row. The first open inserts one
// with a null HelpTopic and posts it at once, leaving Browse. The second open reuses that row, so
// HelpFile holds 2 rows in all: step 10's row and this new one.
void tst_DefineStepsEdits::helpCreatesOneRowOnce()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    DefineStepsFixture::clickRow(*screen.wwDBGrid2, 1);
    kit::RichEditWindow *window = openHelpWindow(screen);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("SOP Help File"));
    QVERIFY(window->isVisible());
    QCOMPARE(window->editor()->toPlainText(), QString());
    QCOMPARE(helpRows(11), 1);
    QVERIFY(m_fixture.stored(QStringLiteral("SELECT HelpTopic FROM HelpFile WHERE SOPStepID "
                                            "= 11"))
                .first()
                .value(0)
                .isNull());
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Browse);
    window->reject();

    window = openHelpWindow(screen);
    QVERIFY(window);
    window->reject();
    QCOMPARE(helpRows(11), 1);
    QCOMPARE(m_fixture.stored(QStringLiteral("SELECT COUNT(*) FROM HelpFile")).first().value(0),
             QVariant(2));
}

// At start-up the screen stands on step 10, whose existing help row is shown and not duplicated.
void tst_DefineStepsEdits::helpShowsTheStepsText()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    kit::RichEditWindow *window = openHelpWindow(screen);
    QVERIFY(window);
    QCOMPARE(window->editor()->toPlainText(), QStringLiteral("Sinks near the kitchen."));
    window->reject();
    QCOMPARE(helpRows(10), 1);
}

// With the new step still in Insert, opening help must post the step first so that the help row is
// keyed by its new ID rather than 0. The new step takes the current SOP 1, and its ID is above the
// highest seeded step, 21.
void tst_DefineStepsEdits::helpPostsANewStepFirst()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    screen.wwDBNavigator2->button(Nav::Insert)->click();
    QCOMPARE(Data->tblSOPSteps->state(), kit::DatasetState::Insert);
    kit::RichEditWindow *window = openHelpWindow(screen);
    QVERIFY(window);
    window->reject();
    QCOMPARE(Data->tblSOPSteps->state(), kit::DatasetState::Browse);
    const int newStep = DefineStepsFixture::currentKey(Data->tblSOPSteps, "SOPStepID");
    QVERIFY(newStep > 21);
    QCOMPARE(m_fixture.stored(QStringLiteral("SELECT SOPId FROM SOPSteps WHERE SOPStepID = %1")
                                  .arg(newStep)),
             (QList<QVariantList>{{1}}));
    QCOMPARE(helpRows(newStep), 1);
    QCOMPARE(helpRows(0), 0);
}

// SOP 3 has no steps, yet help still opens. Its row is keyed 0, and the second click finds that
// row instead of adding another.
void tst_DefineStepsEdits::helpWithoutStepsKeysZero()
{
    DefineStepsFixture::standOnSop(3);
    TfrmDefineSOPSteps screen;
    screen.show();
    QCOMPARE(screen.wwDBGrid2->model()->rowCount(), 0);
    for (int click = 0; click < 2; ++click) {
        kit::RichEditWindow *window = openHelpWindow(screen);
        QVERIFY(window);
        window->reject();
    }
    QCOMPARE(helpRows(0), 1);
}

// Saving only writes to the dataset, so the database still holds the old text until another help
// opening, here for step 11, posts the pending edit first.
void tst_DefineStepsEdits::helpTextPostedByTheNextHelp()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    typeAndSave(openHelpWindow(screen), QStringLiteral(" Two of them."));
    // Written, left in edit, not posted.
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Edit);
    const QString query = QStringLiteral("SELECT HelpTopic FROM HelpFile WHERE SOPStepID = 10");
    QCOMPARE(plainHelp(m_fixture.stored(query).first().value(0)),
             QStringLiteral("Sinks near the kitchen."));

    DefineStepsFixture::clickRow(*screen.wwDBGrid2, 1);
    openHelpWindow(screen)->reject();
    QCOMPARE(plainHelp(m_fixture.stored(query).first().value(0)),
             QStringLiteral("Sinks near the kitchen. Two of them."));
    QCOMPARE(helpRows(11), 1);
}

// The inner block destroys the screen after reject(). Closing is expected to post the unposted
// help text and leave the table in Browse.
void tst_DefineStepsEdits::helpTextPostedWhenTheScreenCloses()
{
    {
        TfrmDefineSOPSteps screen;
        screen.show();
        DefineStepsFixture::clickRow(*screen.wwDBGrid2, 1);
        typeAndSave(openHelpWindow(screen), QStringLiteral("Look under the counter."));
        screen.reject();
        QVERIFY(!screen.isVisible());
    }
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Browse);
    QCOMPARE(plainHelp(m_fixture.stored(QStringLiteral("SELECT HelpTopic FROM HelpFile WHERE "
                                                       "SOPStepID = 11"))
                           .first()
                           .value(0)),
             QStringLiteral("Look under the counter."));
}

// Escape cancels the editor without writing. Even after the screen closes, the stored text stays
// the seeded one.
void tst_DefineStepsEdits::helpCancelledChangesNothing()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    kit::RichEditWindow *window = openHelpWindow(screen);
    QTextCursor(window->editor()->document()).insertText(QStringLiteral("Discarded. "));
    QTest::keyClick(window->editor(), Qt::Key_Escape);
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Browse);
    screen.reject();
    QCOMPARE(plainHelp(m_fixture.stored(QStringLiteral("SELECT HelpTopic FROM HelpFile WHERE "
                                                       "SOPStepID = 10"))
                           .first()
                           .value(0)),
             QStringLiteral("Sinks near the kitchen."));
}

// Both combos list all four steps of every SOP in StepRow order. A pick in combo 2 moves only
// tblToStep, and tblFromStep stays on its first row, step 10. describe() builds "Step id (SOP
// id)", then the first line of the RTF's text, cut to under 100 characters and ending in "...";
// with empty RTF the colon part is left off.
void tst_DefineStepsEdits::dropDownsTellStepsApart()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    for (kit::LookupCombo *combo : {screen.wwDBLookupCombo1, screen.wwDBLookupCombo2}) {
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(Step10), QStringLiteral("Step 10 (SOP 1): Mark the hand sinks."));
        QCOMPARE(combo->itemText(Step21),
                 QStringLiteral("Step 21 (SOP 2): Record the temperatures."));
    }
    DefineStepsFixture::pick(*screen.wwDBLookupCombo2, Step20);
    QCOMPARE(screen.wwDBLookupCombo2->shownText(),
             QStringLiteral("Step 20 (SOP 2): Cool in two stages."));
    QCOMPARE(DefineStepsFixture::currentKey(Data->tblToStep, "SOPStepID"), 20);
    QCOMPARE(DefineStepsFixture::currentKey(Data->tblFromStep, "SOPStepID"), 10);

    const QString longText(200, QLatin1Char('x'));
    const QString shown = StepLookupModel::describe(
        7, 3, QStringLiteral("{\\rtf1\\ansi %1\\par second\\par}").arg(longText).toLatin1());
    QVERIFY(shown.startsWith(QStringLiteral("Step 7 (SOP 3): xxx")));
    QVERIFY(shown.endsWith(QStringLiteral("...")));
    QVERIFY(shown.size() < 100);
    QCOMPARE(StepLookupModel::describe(8, 0, QByteArray()), QStringLiteral("Step 8 (SOP 0)"));
}

// A pick made in one screen leaves tblFromStep on step 21, but a newly opened screen still shows
// empty combos.
void tst_DefineStepsEdits::dropDownsStartEmpty()
{
    {
        TfrmDefineSOPSteps screen;
        screen.show();
        QCOMPARE(screen.wwDBLookupCombo1->shownText(), QString());
        QCOMPARE(screen.wwDBLookupCombo2->shownText(), QString());
        DefineStepsFixture::pick(*screen.wwDBLookupCombo1, Step21);
    }
    TfrmDefineSOPSteps again;
    again.show();
    QCOMPARE(again.wwDBLookupCombo1->shownText(), QString());
    // The table keeps the step picked last.
    QCOMPARE(DefineStepsFixture::currentKey(Data->tblFromStep, "SOPStepID"), 21);
}

// The new step is in SOP 1 with SortOrder 3, so in the SOPId, SortOrder, SOPStepID order it falls
// after steps 10 and 11 and before SOP 2: index 2 of 5. Picking index 2 as the target then copies
// step 20's three items onto it.
void tst_DefineStepsEdits::dropDownsListANewStep()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    DefineStepsFixture::pick(*screen.wwDBLookupCombo1, Step20);
    screen.wwDBNavigator2->button(Nav::Insert)->click();
    Data->tblSOPSteps->fieldByName(QStringLiteral("SortOrder"))->setAsInteger(3);
    screen.wwDBNavigator2->button(Nav::Post)->click();
    const int newStep = DefineStepsFixture::currentKey(Data->tblSOPSteps, "SOPStepID");
    for (kit::LookupCombo *combo : {screen.wwDBLookupCombo1, screen.wwDBLookupCombo2}) {
        QCOMPARE(combo->count(), 5);
        QVERIFY(combo->itemText(2).startsWith(QStringLiteral("Step %1 (SOP 1)").arg(newStep)));
    }
    // A pick made before is still shown, and still what the copy uses.
    QCOMPARE(screen.wwDBLookupCombo1->shownText(),
             QStringLiteral("Step 20 (SOP 2): Cool in two stages."));
    QCOMPARE(DefineStepsFixture::currentKey(Data->tblFromStep, "SOPStepID"), 20);
    QCOMPARE(screen.wwDBLookupCombo2->shownText(), QString());

    DefineStepsFixture::pick(*screen.wwDBLookupCombo2, 2);
    QTest::mouseClick(screen.Button1, Qt::LeftButton);
    QCOMPARE(m_fixture.storedItemTexts(newStep),
             (QStringList{"Ice bath", "Shallow pans", "Stirring"}));
}

// Step 20's three items are appended after step 21's two, giving 5. Each copy has the selected
// flag reset to 0, the same picture bytes and a null CreateNewSOP. The source rows are unchanged.
void tst_DefineStepsEdits::copyThreeOntoTwo()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    const auto source = items(20);
    DefineStepsFixture::pick(*screen.wwDBLookupCombo1, Step20);
    DefineStepsFixture::pick(*screen.wwDBLookupCombo2, Step21);
    QTest::mouseClick(screen.Button1, Qt::LeftButton);

    const auto target = items(21);
    QCOMPARE(target.size(), 5);
    QCOMPARE(m_fixture.storedItemTexts(21),
             (QStringList{"Probe", "Log sheet", "Ice bath", "Shallow pans", "Stirring"}));
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(target[2 + i].value(1), QVariant(0));
        // The picture's bytes as they were; no picture stays none.
        QCOMPARE(target[2 + i].value(2), source[i].value(2));
        QVERIFY(target[2 + i].value(3).isNull());
    }
    QVERIFY(!target[2].value(2).toByteArray().isEmpty());
    QCOMPARE(items(20), source);
    // The item grid is back on the step in hand, nothing asked or said.
    QCOMPARE(gridColumnTexts(*screen.grdLists, 1), (QStringList{"Soap", "Towels"}));
    // The 40x30 image is the picture of step 10's current item, shown once the grid returns to
    // that step.
    QCOMPARE(screen.imgLoaded->image().size(), QSize(40, 30));
    QVERIFY(m_fixture.messages->shown.isEmpty());
    QVERIFY(m_fixture.messages->confirmed.isEmpty());
}

// Calls the slot directly. Because the target is the step the item grid shows, the grid must
// refresh to show the appended Probe and Log sheet, and tblSOPLists must be back in Browse.
void tst_DefineStepsEdits::copyOntoTheStepInHand()
{
    TfrmDefineSOPSteps screen;
    screen.show();
    DefineStepsFixture::pick(*screen.wwDBLookupCombo1, Step21);
    DefineStepsFixture::pick(*screen.wwDBLookupCombo2, Step10);
    screen.Button1Click();
    QCOMPARE(gridColumnTexts(*screen.grdLists, 1),
             (QStringList{"Soap", "Towels", "Probe", "Log sheet"}));
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
}

void tst_DefineStepsEdits::copyWholeLongText()
{
    // Pads "Long item " with 'z' to 150 characters, to check that the copy stores the whole
    // listing without cutting it.
    const QString longText = QStringLiteral("Long item ").leftJustified(150, QLatin1Char('z'));
    m_fixture.exec({QStringLiteral("UPDATE SOPLists SET ItemListing = '%1' WHERE ItemListing = "
                                   "'Probe'")
                        .arg(longText)});
    TfrmDefineSOPSteps screen;
    screen.show();
    DefineStepsFixture::pick(*screen.wwDBLookupCombo1, Step21);
    DefineStepsFixture::pick(*screen.wwDBLookupCombo2, Step11);
    screen.Button1Click();
    QCOMPARE(m_fixture.storedItemTexts(11), (QStringList{longText, "Log sheet"}));
}

// standOnSop(2) opens the screen on step 20. Step 11 has no items, so nothing is added and the
// table keeps its 7 seeded rows (2 for step 10, 3 for step 20, 2 for step 21). The grid and the
// 50x40 picture stay on step 20.
void tst_DefineStepsEdits::copyFromStepWithoutItems()
{
    DefineStepsFixture::standOnSop(2);
    TfrmDefineSOPSteps screen;
    screen.show();
    DefineStepsFixture::pick(*screen.wwDBLookupCombo1, Step11);
    DefineStepsFixture::pick(*screen.wwDBLookupCombo2, Step20);
    screen.Button1Click();
    QCOMPARE(m_fixture.stored(QStringLiteral("SELECT COUNT(*) FROM SOPLists")).first().value(0),
             QVariant(7));
    QCOMPARE(gridColumnTexts(*screen.grdLists, 1),
             (QStringList{"Ice bath", "Shallow pans", "Stirring"}));
    QCOMPARE(screen.imgLoaded->image().size(), QSize(50, 40));
}

// Each row gives whether to pick step 20 in both combos, the step whose items are checked, and the
// listings expected after copying that step onto itself.
void tst_DefineStepsEdits::copyOntoItself_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("result");
    QTest::newRow("the same step picked twice")
        << true << 20
        << QStringList{"Ice bath", "Shallow pans", "Stirring", "Ice bath", "Shallow pans",
                       "Stirring"};
    // After start-up both lists stand on the first step.
    QTest::newRow("nothing picked") << false << 10
                                    << QStringList{"Soap", "Towels", "Soap", "Towels"};
}

// Copying a step onto itself appends a second copy of its items after the originals. When nothing
// is picked, both lookup tables stand on step 10.
void tst_DefineStepsEdits::copyOntoItself()
{
    QFETCH(bool, picked);
    QFETCH(int, step);
    QFETCH(QStringList, result);
    TfrmDefineSOPSteps screen;
    screen.show();
    if (picked) {
        DefineStepsFixture::pick(*screen.wwDBLookupCombo1, Step20);
        DefineStepsFixture::pick(*screen.wwDBLookupCombo2, Step20);
    }
    screen.Button1Click();
    QCOMPARE(m_fixture.storedItemTexts(step), result);
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(tst_DefineStepsEdits)
#include "tst_definestepsedits.moc"
