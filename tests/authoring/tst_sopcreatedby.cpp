/*
 * Drives TfrmCreatedBy against the listing in Data->tblSOPListing, which a fresh SOPListFixture
 * sets up, connects and positions on SOP 2 before every test. The dialog edits whichever listing
 * record is current: tests type into its two name fields and two date pickers, leave through
 * leave() by one of three exits, and then read the database through m_fixture.stored() to see what
 * was posted. Reports the dialog shows are collected in m_fixture.messages->shown, so tests can
 * count them. A refused post or an unreadable date must keep the dialog open with what was typed,
 * until a later exit succeeds.
 */
#include <authoring/SOPCreatedBy.h>
#include <data/SOPData.h>
#include <kit/widgets/DbDatePicker.h>
#include <kit/widgets/DbLineEdit.h>

#include "SOPListFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Reads SOPId from whichever record tblSOPListing is on; tests use it to prove the dialog leaves
// the current record where it was.
int currentSopId()
{
    return Data->tblSOPListing->fieldByName(QStringLiteral("SOPId"))->asInteger();
}

void standOn(int sopId)
{
    kit::Table *list = Data->tblSOPListing;
    // Scans from the first record and stops on a match or at eof; the QCOMPARE then fails if the
    // id was never found, though, as with any QCOMPARE in a helper, a failure only returns from
    // standOn and the caller keeps running.
    for (list->first(); !list->eof() && currentSopId() != sopId; list->next()) {}
    QCOMPARE(currentSopId(), sopId);
}

// Leaves the dialog the way a user does.
void leave(TfrmCreatedBy &dialog, const QString &how)
{
    // Any other string takes the close box path, so the data rows' "close box" text is never
    // matched exactly.
    if (how == QLatin1String("ok"))
        dialog.btnNext->click();
    else if (how == QLatin1String("cancel"))
        dialog.Button1->click();
    else
        dialog.close();
}

} // namespace

class tst_SOPCreatedBy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void storedOnEveryWayOut_data();
    void storedOnEveryWayOut();
    void nothingTypedPostsNothing();
    void namesStopAtFifty_data();
    void namesStopAtFifty();
    void longNamesShowFromTheirStart();
    void twoDigitYears_data();
    void twoDigitYears();
    void calendarPick();
    void failingPostKeepsTheDialogOpen_data();
    void failingPostKeepsTheDialogOpen();
    void unreadableDateKeepsTheDialogOpen_data();
    void unreadableDateKeepsTheDialogOpen();
    void unreadableDateKeepsTheFocus();
    void enterAndEscPressNoButton();

private:
    std::unique_ptr<TfrmCreatedBy> openDialog();

    // Set up in init() and torn down in cleanup() around every test function and every data row.
    SOPListFixture m_fixture;
};

void tst_SOPCreatedBy::init()
{
    m_fixture.setUp();
    m_fixture.connect();
    // Runs after connect(), so every test begins on SOP 2, the row that stored(2, ...) reads back.
    standOn(2);
}

void tst_SOPCreatedBy::cleanup()
{
    m_fixture.tearDown();
}

std::unique_ptr<TfrmCreatedBy> tst_SOPCreatedBy::openDialog()
{
    // Shown before it is returned, so focus, Tab order and geometry are in effect; the unique_ptr
    // deletes the dialog when the test ends.
    auto dialog = std::make_unique<TfrmCreatedBy>();
    dialog->show();
    return dialog;
}

void tst_SOPCreatedBy::layout()
{
    auto d = openDialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("SOP Information"));
    QCOMPARE(d->size(), QSize(678, 250));
    QCOMPARE(d->font().family(), QStringLiteral("Arial"));
    // 12 points: 16 pixels.
    QCOMPARE(d->font().pixelSize(), 16);
    // Each caption label pairs with its control: same vertical centre, wholly to the control's
    // left, and wide enough for its text in its own font.
    const std::pair<QLabel *, QWidget *> pairs[] = {{d->Label1, d->fldCreatedBy},
                                                    {d->Label2, d->fldCrateDate},
                                                    {d->Label3, d->wwDBEdit1},
                                                    {d->Label4, d->wwDBDateTimePicker1}};
    const QStringList captions = {"Created By", "Date Created", "Revised By", "Date Revised"};
    for (int i = 0; i < 4; ++i) {
        const auto [label, control] = pairs[i];
        QCOMPARE(label->text(), captions.at(i));
        QCOMPARE(label->geometry().center().y(), control->geometry().center().y());
        QVERIFY(label->geometry().right() < control->geometry().left());
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }
    // The revised row sits below the created row, and the two buttons share a line below it with
    // Return to SOP Listing on the left.
    QVERIFY(d->fldCreatedBy->geometry().bottom() < d->wwDBEdit1->geometry().top());
    QVERIFY(d->fldCrateDate->geometry().bottom() < d->wwDBDateTimePicker1->geometry().top());
    QCOMPARE(d->Button1->text(), QStringLiteral("Return to SOP Listing"));
    QCOMPARE(d->btnNext->text(), QStringLiteral("Continue To Next Step"));
    QCOMPARE(d->Button1->y(), d->btnNext->y());
    QVERIFY(d->Button1->geometry().right() < d->btnNext->geometry().left());
    QVERIFY(d->Button1->y() > d->wwDBEdit1->geometry().bottom());
    // Neither button is default or auto-default; enterAndEscPressNoButton checks that Enter then
    // presses neither.
    for (QPushButton *b : {d->Button1, d->btnNext})
        QVERIFY(!b->isDefault() && !b->autoDefault());
    // Only direct children are checked against the dialog's rect; the failure message names the
    // widget that reaches outside.
    for (QWidget *w : d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(d->rect().contains(w->geometry()), qPrintable(w->objectName()));

    const QList<QWidget *> order = {d->fldCreatedBy, d->fldCrateDate, d->wwDBEdit1,
                                    d->wwDBDateTimePicker1, d->btnNext, d->Button1};
    // Tab runs along the top row, then the bottom row, then Continue To Next Step before Return to
    // SOP Listing.
    QCOMPARE(ShellFixture::tabStops(*d), order);
    QCOMPARE(d->focusWidget(), d->fldCreatedBy);
}

void tst_SOPCreatedBy::storedOnEveryWayOut_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Continue To Next Step") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Return to SOP Listing") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("close box") << "close box" << int(QDialog::Rejected);
}

// Whatever is typed is posted however the dialog is left, also the text of the field that
// still has the focus.
void tst_SOPCreatedBy::storedOnEveryWayOut()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    auto d = openDialog();
    // fldCreatedBy has the focus on opening, so it needs no setFocus before the first keys.
    QTest::keyClicks(d->fldCreatedBy, QStringLiteral("Ann Lee"));
    d->fldCrateDate->setFocus();
    QTest::keyClicks(d->fldCrateDate, QStringLiteral("3/1/24"));
    d->wwDBEdit1->setFocus();
    QTest::keyClicks(d->wwDBEdit1, QStringLiteral("Bo"));
    d->wwDBDateTimePicker1->setFocus();
    // One date is typed with a two-digit year and one with four; both come back as ISO dates
    // below.
    QTest::keyClicks(d->wwDBDateTimePicker1, QStringLiteral("12/31/2025"));
    // Typing alone has put the listing into Edit; nothing is written until the dialog is left.
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Edit);

    leave(*d, how);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), result);
    // Back in Browse and still on record 2 whatever the exit, with all four values written:
    // "3/1/24" is stored as 2024-03-01 and "12/31/2025" as 2025-12-31.
    QCOMPARE(Data->tblSOPListing->state(), kit::DatasetState::Browse);
    QCOMPARE(currentSopId(), 2);
    QCOMPARE(m_fixture.stored(2, "CreatedBy").toString(), QStringLiteral("Ann Lee"));
    QCOMPARE(m_fixture.stored(2, "CreateDate").toString(), QStringLiteral("2024-03-01"));
    QCOMPARE(m_fixture.stored(2, "RevisedBy").toString(), QStringLiteral("Bo"));
    QCOMPARE(m_fixture.stored(2, "RevisedDate").toString(), QStringLiteral("2025-12-31"));
    // The row count stays at 6 and no report was shown on the way out.
    QCOMPARE(m_fixture.sqlValue("SELECT COUNT(*) FROM SOPListing").toInt(), 6);
    QVERIFY(m_fixture.messages->shown.isEmpty());
}

void tst_SOPCreatedBy::nothingTypedPostsNothing()
{
    auto d = openDialog();
    // Spies on kit::Dataset::posted, so even a post that changes no value would be counted.
    QSignalSpy posted(Data->tblSOPListing, &kit::Dataset::posted);
    d->btnNext->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(posted.count(), 0);
    // CreatedBy stays NULL, not an empty string.
    QVERIFY(m_fixture.stored(2, "CreatedBy").isNull());
}

void tst_SOPCreatedBy::namesStopAtFifty_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::newRow("Created By") << "fldCreatedBy" << "CreatedBy";
    QTest::newRow("Revised By") << "wwDBEdit1" << "RevisedBy";
}

void tst_SOPCreatedBy::namesStopAtFifty()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    auto d = openDialog();
    // Looked up by the object name in the data row; a wrong name fails the QVERIFY instead of
    // crashing.
    auto *edit = d->findChild<kit::DbLineEdit *>(control);
    QVERIFY(edit);
    edit->setFocus();
    const QString typed = QStringLiteral("Bartholomew ").repeated(6); // 72 characters
    QTest::keyClicks(edit, typed);
    // "Bartholomew " is 12 characters; the edit keeps the first 50, four whole copies (48) plus
    // "Ba", and the posted value is cut the same way.
    QCOMPARE(edit->text(), typed.left(50));
    d->btnNext->click();
    QCOMPARE(m_fixture.stored(2, field).toString(), typed.left(50));
}

// A name wider than its box reads from its start when the box does not have the focus: as
// stored when the dialog opens, and as typed once the user has moved on.
void tst_SOPCreatedBy::longNamesShowFromTheirStart()
{
    const QString reviser = QStringLiteral("R").repeated(50);
    // The UPDATE has no WHERE, so every row gets the 50-character reviser; refresh() reloads the
    // dataset and standOn(2) puts it on SOP 2 before the dialog opens.
    m_fixture.exec({QStringLiteral("UPDATE SOPListing SET RevisedBy = '%1'").arg(reviser)});
    Data->tblSOPListing->refresh();
    standOn(2);
    auto d = openDialog();
    // The window must be active for the Tab below to move the application's focus.
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QCOMPARE(d->wwDBEdit1->text(), reviser);
    // A cursor at 0 means the box shows the first letters of the stored name.
    QCOMPARE(d->wwDBEdit1->cursorPosition(), 0);
    QTest::keyClicks(d->fldCreatedBy, QStringLiteral("C").repeated(50));
    QTest::keyClick(d->fldCreatedBy, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->fldCrateDate);
    // The 50 typed C's left the cursor at the end; after losing the focus the box is back at
    // position 0.
    QCOMPARE(d->fldCreatedBy->cursorPosition(), 0);
}

void tst_SOPCreatedBy::twoDigitYears_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Each picker gets the same four rows, named like "fldCrateDate 7/4/49"; field follows from
    // the picker's name.
    for (const char *picker : {"fldCrateDate", "wwDBDateTimePicker1"}) {
        const QString field = QLatin1String(picker) == QLatin1String("fldCrateDate")
                                  ? QStringLiteral("CreateDate")
                                  : QStringLiteral("RevisedDate");
        const auto row = [&](const char *typed, const char *stored) {
            QTest::addRow("%s %s", picker, typed) << picker << field << typed << stored;
        };
        // Years 00 to 49 fall in the 2000s and 50 to 99 in the 1900s: 49 gives 2049, 50 gives
        // 1950, 00 gives 2000 and 99 gives 1999.
        row("7/4/49", "2049-07-04");
        row("7/4/50", "1950-07-04");
        row("1/1/00", "2000-01-01");
        row("12/31/99", "1999-12-31");
    }
}

void tst_SOPCreatedBy::twoDigitYears()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    auto d = openDialog();
    auto *picker = d->findChild<kit::DbDatePicker *>(control);
    QVERIFY(picker);
    picker->setFocus();
    // Typed with the picker focused, then posted by Continue To Next Step.
    QTest::keyClicks(picker, typed);
    d->btnNext->click();
    QCOMPARE(m_fixture.stored(2, field).toString(), stored);
}

void tst_SOPCreatedBy::calendarPick()
{
    auto d = openDialog();
    // F4 in the picker opens its calendar, which must exist afterwards.
    QTest::keyClick(d->fldCrateDate, Qt::Key_F4);
    QVERIFY(d->fldCrateDate->calendar());
    // Emits the calendar's activated signal directly with the date, as picking a day in it would.
    Q_EMIT d->fldCrateDate->calendar()->activated(QDate(2023, 11, 5));
    // The picked date is written back as month/day/four-digit year without leading zeros, and the
    // close box posts it as 2023-11-05.
    QCOMPARE(d->fldCrateDate->text(), QStringLiteral("11/5/2023"));
    d->close();
    QCOMPARE(m_fixture.stored(2, "CreateDate").toString(), QStringLiteral("2023-11-05"));
}

void tst_SOPCreatedBy::failingPostKeepsTheDialogOpen_data()
{
    // Same three exits and expected results as storedOnEveryWayOut.
    storedOnEveryWayOut_data();
}

// A post the database refuses is reported and the dialog stays, with what was typed, so that
// the user can try again.
void tst_SOPCreatedBy::failingPostKeepsTheDialogOpen()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    // The trigger aborts every UPDATE of SOPListing with its message, so the post fails and the
    // test can check that this text reaches the report.
    m_fixture.exec({"CREATE TRIGGER refuse BEFORE UPDATE ON SOPListing "
                    "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"});
    auto d = openDialog();
    QTest::keyClicks(d->fldCreatedBy, QStringLiteral("Ann"));
    leave(*d, how);
    // Still open with result 0, one report holding the trigger's text, the typed name kept in its
    // box, and nothing stored.
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), 0);
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QVERIFY(m_fixture.messages->shown.first().contains(QStringLiteral("the disk is full")));
    QCOMPARE(d->fldCreatedBy->text(), QStringLiteral("Ann"));
    QVERIFY(m_fixture.stored(2, "CreatedBy").isNull());

    // With the trigger dropped, the same exit posts, closes and gives the row's result.
    m_fixture.exec({"DROP TRIGGER refuse"});
    leave(*d, how);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), result);
    QCOMPARE(m_fixture.stored(2, "CreatedBy").toString(), QStringLiteral("Ann"));
}

void tst_SOPCreatedBy::unreadableDateKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("focused"); // the picker still has the focus when the user leaves
    // Three exits times two focus cases make six rows, named like "close box, left before".
    for (bool focused : {true, false}) {
        const char *where = focused ? "focused" : "left before";
        QTest::addRow("Continue To Next Step, %s", where) << "ok" << int(QDialog::Accepted)
                                                          << focused;
        QTest::addRow("Return to SOP Listing, %s", where) << "cancel"
                                                          << int(QDialog::Rejected) << focused;
        QTest::addRow("close box, %s", where) << "close box" << int(QDialog::Rejected)
                                              << focused;
    }
}

// A date the picker cannot read ("2/30/24") is reported once and keeps the dialog open with
// the picker focused, instead of closing without it; corrected, the dialog closes.
void tst_SOPCreatedBy::unreadableDateKeepsTheDialogOpen()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(bool, focused);
    auto d = openDialog();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QTest::keyClicks(d->fldCreatedBy, QStringLiteral("Ann"));
    d->wwDBDateTimePicker1->setFocus();
    // February 2024 has no 30th, so "2/30/24" cannot be read, while "2/29/24" below is a real date
    // because 2024 is a leap year.
    QTest::keyClicks(d->wwDBDateTimePicker1, QStringLiteral("2/30/24"));
    // Moving to wwDBEdit1 already reports the date once; the list is cleared so the check after
    // leave() sees only new reports.
    if (!focused) {
        d->wwDBEdit1->setFocus();
        QCOMPARE(m_fixture.messages->shown.size(), 1);
        m_fixture.messages->shown.clear();
    }
    leave(*d, how);
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), 0);
    // Reported when the picker was left, the refusal is not reported again.
    QCOMPARE(m_fixture.messages->shown,
             focused ? QStringList{QStringLiteral("'2/30/24' is not a valid date")}
                     : QStringList());
    // In both cases the focus is back on the picker, and CreatedBy stays NULL: the whole post is
    // held back, not only the date.
    QCOMPARE(QApplication::focusWidget(), d->wwDBDateTimePicker1);
    QVERIFY(m_fixture.stored(2, "CreatedBy").isNull());

    // selectAll makes the typed date replace the unreadable one.
    d->wwDBDateTimePicker1->selectAll();
    QTest::keyClicks(d->wwDBDateTimePicker1, QStringLiteral("2/29/24"));
    leave(*d, how);
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), result);
    QCOMPARE(m_fixture.stored(2, "CreatedBy").toString(), QStringLiteral("Ann"));
    QCOMPARE(m_fixture.stored(2, "RevisedDate").toString(), QStringLiteral("2024-02-29"));
}

// Tab out of a date the picker cannot read: the report, then the picker again with the date
// selected, so that what the user types next corrects it instead of landing in the reviser's
// name.
void tst_SOPCreatedBy::unreadableDateKeepsTheFocus()
{
    auto d = openDialog();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QTest::keyClicks(d->fldCreatedBy, QStringLiteral("Ann"));
    QTest::keyClick(d->fldCreatedBy, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->fldCrateDate);
    QTest::keyClicks(d->fldCrateDate, QStringLiteral("2/30/24"));
    QTest::keyClick(d->fldCrateDate, Qt::Key_Tab);
    QCOMPARE(m_fixture.messages->shown,
             QStringList{QStringLiteral("'2/30/24' is not a valid date")});
    // QTRY_COMPARE keeps processing events until the comparison holds or times out, so a focus
    // return that lands after the Tab has been handled is still seen.
    QTRY_COMPARE(QApplication::focusWidget(), d->fldCrateDate);
    QCOMPARE(d->fldCrateDate->selectedText(), QStringLiteral("2/30/24"));

    // With the bad date selected, typing replaces all of it; the next Tab adds no report and moves
    // on to wwDBEdit1, which is still empty.
    QTest::keyClicks(d->fldCrateDate, QStringLiteral("3/7/26"));
    QTest::keyClick(d->fldCrateDate, Qt::Key_Tab);
    QCOMPARE(m_fixture.messages->shown.size(), 1);
    QCOMPARE(QApplication::focusWidget(), d->wwDBEdit1);
    QVERIFY(d->wwDBEdit1->text().isEmpty());
    d->btnNext->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(m_fixture.stored(2, "CreateDate").toString(), QStringLiteral("2026-03-07"));
    // A NULL RevisedBy shows that none of the corrected date's keys reached the reviser's name.
    QVERIFY(m_fixture.stored(2, "RevisedBy").isNull());
}

void tst_SOPCreatedBy::enterAndEscPressNoButton()
{
    auto d = openDialog();
    // Return and Escape go first to the focused line edit, then to the focused Continue button;
    // none of the four presses closes the dialog.
    QTest::keyClick(d->fldCreatedBy, Qt::Key_Return);
    QTest::keyClick(d->fldCreatedBy, Qt::Key_Escape);
    d->btnNext->setFocus();
    QTest::keyClick(d->btnNext, Qt::Key_Return);
    QTest::keyClick(d->btnNext, Qt::Key_Escape);
    QVERIFY(d->isVisible());
}

QTEST_MAIN(tst_SOPCreatedBy)
#include "tst_sopcreatedby.moc"
