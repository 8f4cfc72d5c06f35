/*
 * Drives the SOP Designer form through a DesignerFixture and checks everything except the step
 * walk: adding, ticking, editing and spell-checking list items, the help-text window behind SOP
 * Help, the result editor's spell button, help contexts, the Food Law button and the shipped help
 * pages. init makes a new fixture before every test function and data row, and cleanup drops it,
 * so each run opens its form with open() on its own fixture. Results are read back through the
 * global Data tables and through fixture queries such as items(41), whose entries read "x "
 * (ticked) or "- " followed by the item text. Scripted services answer message boxes, spell
 * dialogs, file dialogs and modal screens, so clicks run without a user.
 */
#include <authoring/SOPHelpFile.h>
#include <authoring/SOPMaker.h>
#include <authoring/ToolBarSpellButton.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/services/HelpKeyFilter.h>
#include <kit/services/HelpViewer.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScreenRegistry.h>
#include <kit/services/ScriptedFileDialogs.h>
#include <kit/services/ScriptedModalScreens.h>
#include <kit/spell/SpellDialog.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/widgets/DbDatePicker.h>

#include "DesignerFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

#include <memory>

// The SOP Designer's buttons besides the step walk: the list items and their spell check,
// "SOP Examples", "Resources" and "Help ".

namespace {

// Text the scripted message service records when SOP Help is pressed on a step without exactly one
// help text; sopExamples compares the recorded messages against it.
const QString kNoHelp = QStringLiteral("No help file for step!");

// True when the window's menu bar has a visible action whose text is exactly "&Insert", ampersand
// included, since the comparison is on the raw action text. A hidden menu counts as absent, which
// is how the help window is told apart from the result window.
bool offersInsert(const kit::RichEditWindow &window)
{
    for (QAction *a : window.menuBar()->actions()) {
        if (a->isVisible() && a->text() == QLatin1String("&Insert"))
            return true;
    }
    return false;
}

} // namespace

class tst_SOPMakerTools : public QObject
{
    Q_OBJECT

private slots:
    // Every test function, and every data row of a data-driven one, runs between init and cleanup,
    // so no state carries over from one run to the next.
    void init() { m_fixture = std::make_unique<DesignerFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void addItem_data();
    void addItem();
    void itemsInGrid();
    void editItemKeepsTheTextToTypeOn_data();
    void editItemKeepsTheTextToTypeOn();
    void itemSpellCheck_data();
    void itemSpellCheck();
    void itemSpellCheckBlocksScreen();
    void sopExamples_data();
    void sopExamples();
    void resultSpellButton();
    void sopExamplesTakesAPicture();
    void authoringTextsSurviveClose();
    void help();
    void helpPagesShip_data();
    void helpPagesShip();
    void resources();

private:
    // Forwards to the fixture. authoring true opens the form with authoring allowed, which
    // authoringTextsSurviveClose needs to edit the instruction; the form is owned by the caller
    // and goes at the end of the test body.
    std::unique_ptr<TfrmSOPMaker> open(int sopId, bool authoring = false)
    {
        return m_fixture->open(sopId, authoring);
    }

    std::unique_ptr<DesignerFixture> m_fixture;
};

// Each row names a way to leave a freshly added, still empty item. stored says whether that way
// posts it: only Cancel Item discards the row, and even the window's close box posts it.
void tst_SOPMakerTools::addItem_data()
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

void tst_SOPMakerTools::addItem()
{
    QFETCH(QString, how);
    QFETCH(bool, stored);
    auto form = open(4);
    // Taken before the click, so the comparison below sees only the new row's effect.
    const QStringList before = m_fixture->items(41);
    // Add Item appends a row and leaves the list table in Insert until a later button posts or
    // cancels it.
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
    // Whatever the path, posting or cancelling, the table must be back in Browse.
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
    QStringList expected = before;
    // A posted empty item reads back as "- (empty)": unticked and without text, appended after the
    // existing items.
    if (stored)
        expected << QStringLiteral("- (empty)");
    QCOMPARE(m_fixture->items(41), expected);
    // For the two paths that keep the form on the same list, the open table must also hold exactly
    // the stored items; Next, Prior and closing move away from it.
    if (how == QLatin1String("save") || how == QLatin1String("cancel"))
        QCOMPARE(Data->tblSOPLists->recordCount(), expected.size());
}

// Ticking and typing in the grid, and the item buttons around it.
void tst_SOPMakerTools::itemsInGrid()
{
    auto form = open(4);
    kit::DatasetTableModel *model = form->grdLists->tableModel();
    // Ticking row 0 through CheckStateRole puts the table in Edit without posting it.
    QVERIFY(model->setData(model->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Edit);
    // Another row posts the ticked one.
    form->grdLists->setCurrentIndex(model->index(2, 1));
    // The tick is stored once another row has been made current.
    QCOMPARE(m_fixture->items(41).first(), QStringLiteral("x Temperature"));

    // Edit Item keeps the current row, puts the table in Edit and moves to column 1, the text
    // column.
    form->btnEditItem->click();
    QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Edit);
    QCOMPARE(form->grdLists->currentIndex().column(), 1);
    QVERIFY(model->setData(model->index(2, 1), QStringLiteral("Use-by date and lot")));
    // Cancel Item drops the typed text both from the store and from the grid's model.
    form->btnCancel->click();
    QCOMPARE(m_fixture->items(41).last(), QStringLiteral("- Use-by date"));
    QCOMPARE(model->data(model->index(2, 1)).toString(), QStringLiteral("Use-by date"));

    // A new item, typed and ticked through the model, is posted by Save Item and stored after the
    // existing ones.
    form->btnAddItem->click();
    const int row = form->grdLists->currentIndex().row();
    QVERIFY(model->setData(model->index(row, 1), QStringLiteral("Cold chain")));
    QVERIFY(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
    form->btnSaveItem->click();
    QCOMPARE(m_fixture->items(41),
             (QStringList{"x Temperature", "x Packaging", "- Use-by date", "x Cold chain"}));
}

void tst_SOPMakerTools::editItemKeepsTheTextToTypeOn_data()
{
    // false: the row is merely current when Edit Item is pressed; true: its cell editor is already
    // open with " and" typed at the end.
    QTest::addColumn<bool>("typedBefore");
    QTest::newRow("item in hand") << false;
    QTest::newRow("cell open when the button is clicked") << true;
}

// "Edit Item" is for changing the item's text: what the user types next goes after it instead
// of replacing it.
void tst_SOPMakerTools::editItemKeepsTheTextToTypeOn()
{
    QFETCH(bool, typedBefore);
    auto form = open(4);
    // Key clicks go to QApplication::focusWidget(), so the form must be the active window for the
    // focus set on the grid to count.
    QApplication::setActiveWindow(form.get());
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    kit::DataGrid *grid = form->grdLists;
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 1));
    if (typedBefore) {
        // F2 opens the cell editor and End moves past the existing text, so " and" is appended
        // rather than replacing it.
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" and"));
        // The click takes the focus from the cell, as a real click does.
        form->btnEditItem->setFocus();
    }
    form->btnEditItem->click();
    // Key by key to whatever has the focus, as the keyboard does: the first key may open a cell.
    for (const QChar c : QStringLiteral(" lot"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    // Either way " lot" ends up after the existing text: after "Use-by date and" when a cell was
    // already open, after "Use-by date" otherwise.
    form->btnSaveItem->click();
    QCOMPARE(m_fixture->items(41).last(),
             typedBefore ? QStringLiteral("- Use-by date and lot")
                         : QStringLiteral("- Use-by date lot"));
}

void tst_SOPMakerTools::itemSpellCheck_data()
{
    // replacement is what the scripted dialog answers for every word it is shown, an empty string
    // leaving the word as it is. asked lists the words the dialog must show; editing says whether
    // the table is left in Edit with the change unposted.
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

void tst_SOPMakerTools::itemSpellCheck()
{
    QFETCH(QString, item);
    QFETCH(QString, replacement);
    QFETCH(QStringList, asked);
    QFETCH(QString, expected);
    QFETCH(bool, editing);
    // Rewrites the fixture's "Packaging" item before the form opens, so row 1 holds the text under
    // test.
    m_fixture->sql({QStringLiteral("UPDATE SOPLists SET ItemListing = '%1'"
                                   " WHERE ItemListing = 'Packaging'")
                        .arg(item)});
    auto form = open(4);
    // Row 1, text column: the check works on the current row.
    form->grdLists->setCurrentIndex(form->grdLists->tableModel()->index(1, 1));
    QCOMPARE(Data->tblSOPLists->fieldByName(QStringLiteral("ItemListing"))->asString(), item);
    QStringList shown;
    // Records each word the dialog is shown and answers with the row's replacement.
    DesignerFixture::onSpellDialog(this, [&](kit::SpellDialog *, const QString &word) {
        shown << word;
        return replacement;
    });
    form->btnSpellCheck->click();
    QCOMPARE(shown, asked);
    // A correction puts the row in Edit; when nothing changes the table stays in Browse.
    QCOMPARE(Data->tblSOPLists->state(),
             editing ? kit::DatasetState::Edit : kit::DatasetState::Browse);
    QCOMPARE(Data->tblSOPLists->fieldByName(QStringLiteral("ItemListing"))->asString(), expected);
    QCOMPARE(Data->tblSOPLists->currentRow(), 1);
    // Not stored by the check itself; Save Item stores it.
    QCOMPARE(m_fixture->items(41).at(1), QStringLiteral("x ") + item);
    // Save Item posts the checked text; the row stays ticked.
    form->btnSaveItem->click();
    QCOMPARE(m_fixture->items(41).at(1), QStringLiteral("x ") + expected);
}

// While the item's check runs, the user can neither change the step or the item nor close the
// screen; a pending item is posted before its text is checked.
void tst_SOPMakerTools::itemSpellCheckBlocksScreen()
{
    auto form = open(4);
    form->btnAddItem->click();
    // Types a misspelled text into the new, unposted row. The check has to post it first, which is
    // why the table is in Browse inside the dialog and the misspelled text is what is stored
    // afterwards.
    QVERIFY(form->grdLists->tableModel()->setData(
        form->grdLists->currentIndex(), QStringLiteral("Recieved cold")));
    bool checked = false;
    // The inner lambda lets QVERIFY and QCOMPARE return early on failure while the handler still
    // returns its answer. checked is only set when every check passed, and QVERIFY(checked) below
    // reports any failure.
    DesignerFixture::onSpellDialog(this, [&](kit::SpellDialog *d, const QString &) {
        [&] {
            QCOMPARE(Data->tblSOPLists->state(), kit::DatasetState::Browse);
            QVERIFY(form->isCheckingItem());
            for (QWidget *w : QList<QWidget *>{form->btnNext, form->btnPrior, form->btnClose,
                                               form->grdLists, form->btnAddItem,
                                               form->btnSaveItem})
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
            // close() returning false means the close was refused while the check runs.
            QVERIFY(!form->close());
            QVERIFY(form->isVisible());
            QVERIFY(d->isEnabled());
            checked = true;
        }();
        return QStringLiteral("Received");
    });
    form->btnSpellCheck->click();
    QVERIFY(checked);
    // Once the dialog has answered, the buttons and the grid are enabled again.
    QVERIFY(!form->isCheckingItem());
    QVERIFY(form->btnNext->isEnabled());
    QVERIFY(form->grdLists->isEnabled());
    // The correction is not yet stored; Next posts it.
    QVERIFY(m_fixture->items(41).contains(QStringLiteral("- Recieved cold")));
    form->btnNext->click();
    QVERIFY(m_fixture->items(41).contains(QStringLiteral("- Received cold")));
}

void tst_SOPMakerTools::sopExamples_data()
{
    // sop and step pick where nextUntil stops. help is the expected plain text of the help window;
    // empty means the no-help message and no window, which also covers a step with two help texts.
    QTest::addColumn<int>("sop");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("help");
    QTest::newRow("one help text") << 1 << "21T" << "Example: at the hand sink by the door.";
    QTest::newRow("no help text") << 1 << "25T" << QString();
    QTest::newRow("two help texts") << 1 << "19T" << QString();
    QTest::newRow("no help text, no stored result") << 2 << "32T" << QString();
}

void tst_SOPMakerTools::sopExamples()
{
    QFETCH(int, sop);
    QFETCH(QString, step);
    QFETCH(QString, help);
    auto form = open(sop);
    DesignerFixture::nextUntil(*form, step);
    // Drops messages from opening and stepping, so only what the SOP Help click shows is compared.
    m_fixture->messages->shown.clear();
    form->btnSOPHelp->click();
    // Null when no rich-edit window opened for fldHelp.
    kit::RichEditWindow *window = DesignerFixture::openWindow(form->fldHelp);
    if (help.isEmpty()) {
        QCOMPARE(m_fixture->messages->shown, QStringList{kNoHelp});
        QVERIFY(!window);
        return;
    }
    QVERIFY(window);
    QVERIFY(m_fixture->messages->shown.isEmpty());
    QCOMPARE(window->windowTitle(), QStringLiteral("SOP Help File"));
    QVERIFY(window->isModal());
    QCOMPARE(window->editor()->toPlainText(), help);
    QVERIFY(!window->editor()->isReadOnly());
    // The window opens at a fixed 792 x 366.
    QCOMPARE(window->size(), QSize(792, 366));
    // Rejecting posts nothing and leaves the help table in Browse.
    window->reject();
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Browse);
}

// SpeedButton1 stands in the tool bar of the result editor's window and checks the window's own
// text, which the window's Save then writes back.
void tst_SOPMakerTools::resultSpellButton()
{
    auto form = open(1);
    DesignerFixture::nextUntil(*form, QStringLiteral("25T"));
    // Typed into the screen's editor before the window opens, so the window starts with this text.
    QTest::keyClicks(form->fldResults, QStringLiteral("The managr signs."));
    kit::RichEditWindow *window = form->fldResults->openEditorWindow();
    QVERIFY(window->isVisible());
    const QList<QAction *> bar = window->toolBar()->actions();
    // The spell action must come directly after redo in the window's tool bar. redo > 0 also
    // proves redo was found, since indexOf gives -1 otherwise.
    const qsizetype redo = bar.indexOf(window->action(QStringLiteral("redo")));
    QVERIFY(redo > 0);
    QCOMPARE(bar.value(redo + 1), form->SpeedButton1->defaultAction());
    QVERIFY(form->SpeedButton1->defaultAction()->isEnabled());
    QWidget *inBar = window->toolBar()->widgetForAction(form->SpeedButton1->defaultAction());
    QVERIFY(inBar && inBar->isVisible());
    // Its button matches undo's height, so it sits level with the rest of the bar.
    QCOMPARE(inBar->height(),
             window->toolBar()->widgetForAction(window->action(QStringLiteral("undo")))->height());

    window->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->editor(), QStringLiteral(" Dialy."));
    QStringList asked;
    // Answers "manager" for "managr" and "Daily" for anything else. The recorded order shows that
    // both the screen's text and the text typed in the window were checked, in text order.
    DesignerFixture::onSpellDialog(this, [&](kit::SpellDialog *, const QString &word) {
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
    // Accepting takes the spell action out of the window's bar and hides SpeedButton1 on the
    // screen again.
    QVERIFY(!window->toolBar()->actions().contains(form->SpeedButton1->defaultAction()));
    QVERIFY(form->SpeedButton1->isHidden());
    form->btnNext->click();
    // Next posts the result, which the fixture's results() lists as "1/25/1:" followed by the
    // text.
    QVERIFY(m_fixture->results().contains(QStringLiteral("1/25/1:The manager signs. Daily.")));
}

// With authoring allowed, an edited instruction and a help text saved from "SOP Help File" are
// stored when the screen closes.
// The help text's window inserts pictures (an example photograph of a hand sink); the result's
// window does not.
void tst_SOPMakerTools::sopExamplesTakesAPicture()
{
    // A 48 x 32 JPEG in a temporary folder; the scripted file dialog returns its path as its first
    // answer when insertPicture asks.
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("sink.jpg"));
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(photo, "JPEG"));
    kit::ScopedService<kit::FileDialogs, kit::ScriptedFileDialogs> dialogs;
    dialogs->answers.push_back(photo);

    auto form = open(1);
    kit::RichEditWindow *result = form->fldResults->openEditorWindow();
    // The result window has no visible Insert menu.
    QVERIFY(!offersInsert(*result));
    result->reject();

    form->btnSOPHelp->click();
    kit::RichEditWindow *window = DesignerFixture::openWindow(form->fldHelp);
    QVERIFY(window);
    QVERIFY(offersInsert(*window));
    window->editor()->moveCursor(QTextCursor::End);
    // Inserts the picture at the end of the help text.
    window->action(QStringLiteral("insertPicture"))->trigger();
    window->accept();
    // Closing the form stores the help text as RTF. \pict with \jpegblip marks the embedded JPEG,
    // and the plain text is unchanged because a picture adds no characters.
    QVERIFY(form->close());
    const QByteArray stored
        = m_fixture->value(QStringLiteral("SELECT HelpTopic FROM HelpFile WHERE SOPStepID = 21"))
              .toByteArray();
    QVERIFY(stored.contains("\\pict"));
    QVERIFY(stored.contains("\\jpegblip"));
    QCOMPARE(DesignerFixture::plainText(stored),
             QStringLiteral("Example: at the hand sink by the door."));
}

void tst_SOPMakerTools::authoringTextsSurviveClose()
{
    auto form = open(1, true);
    form->fldStepDetails->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->fldStepDetails, QStringLiteral(" And dried?"));
    // Typing puts the steps table in Edit; nothing is posted yet.
    QCOMPARE(Data->tblSOPSteps->state(), kit::DatasetState::Edit);
    form->btnSOPHelp->click();
    kit::RichEditWindow *window = DesignerFixture::openWindow(form->fldHelp);
    QVERIFY(window);
    window->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->editor(), QStringLiteral(" Or by the bar."));
    window->accept();
    // Accepting moves the window's text into the help table, which stays in Edit until the form
    // closes.
    QCOMPARE(Data->tblHelpFile->state(), kit::DatasetState::Edit);
    // Closing posts both pending edits: each table reads back its appended text, and both end in
    // Browse.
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

void tst_SOPMakerTools::help()
{
    auto form = open(4);
    // The form's own context is 10. The Help button asks for a context per page: 60 on the page
    // SOP 4 opens on and 15 after Next, the list and text pages in helpPagesShip.
    QCOMPARE(form->helpContext(), 10);
    form->btnHelp->click();
    form->btnNext->click();
    form->btnHelp->click();
    QCOMPARE(m_fixture->help->contexts, (QList<int>{60, 15}));
    // F1 on any of these controls resolves to the form's context 10, whatever the page.
    for (QWidget *w : QList<QWidget *>{form->fldResults, form->grdLists, form->btnNext,
                                       form->fldCreatedOn, form->fldStepDetails})
        QCOMPARE(kit::HelpKeyFilter::contextFor(w), 10);
}

void tst_SOPMakerTools::resources()
{
    auto form = open(1);
    // The Food Law button shows TfrmHelpResources through the modal-screen service when that
    // screen is registered, and a message otherwise. In both cases the form stays open and SOP 1
    // stays current.
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    const bool registered = kit::ScreenRegistry::contains(QStringLiteral("TfrmHelpResources"));
    form->btnFoodLaw->click();
    if (registered)
        QCOMPARE(screens->shown, QStringList{"TfrmHelpResources"});
    else
        QCOMPARE(m_fixture->messages->shown,
                 QStringList{"This screen is not available in this version of Velmora."});
    QVERIFY(form->isVisible());
    QCOMPARE(Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger(), 1);
}

void tst_SOPMakerTools::helpPagesShip_data()
{
    // context is the number HelpViewer maps to a page; mentions is text that page must contain.
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("the Designer's window (F1)") << 10 << "<h2>The SOP Designer</h2>";
    QTest::newRow("Help on the text page") << 15 << "SOP Examples";
    QTest::newRow("Help on the list page") << 60 << "Add Item";
}

// The pages that "Help " and F1 open are in the program's folder, and their links lead to pages
// that are there too.
void tst_SOPMakerTools::helpPagesShip()
{
    QFETCH(int, context);
    QFETCH(QString, mentions);
    // The app folder macro is a string literal, so it joins "/Help" by literal concatenation at
    // compile time.
    const QDir folder(QStringLiteral(VELMORA_APP_DIR "/Help"));
    const kit::HelpViewer viewer(folder.path());
    const QString page = viewer.pageFor(context);
    // Pages are named after their context: context 60 gives 60.html.
    QCOMPARE(QFileInfo(page).fileName(), QString::number(context) + QStringLiteral(".html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY(html.contains(QStringLiteral("<h1>")));
    QVERIFY(html.contains(mentions));
    // Each href value, taken literally, must name a file that exists relative to the Help folder.
    const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        QVERIFY2(folder.exists(target), qPrintable(target));
    }
}

QTEST_MAIN(tst_SOPMakerTools)
#include "tst_sopmakertools.moc"
