/*
 * Tests the SOP picker dialog TfrmSelectSOP against the data module's tblNonRequiredSOP table,
 * which init sets up through SOPListFixture before each test function and cleanup tears down. Each
 * test opens the dialog with openDialog, drives it with clicks and keys, then checks the dialog's
 * result and the table's current record, read through pickedSopId, since those two together are
 * the dialog's answer. The grid lists "Date Marking" (SOPId 3) and "Thawing" (SOPId 5), and the
 * tests check that picking never edits, adds or removes any of the six SOPListing rows.
 */
#include <authoring/NonRequired.h>
#include <data/SOPData.h>
#include <kit/widgets/DataGrid.h>

#include "SOPListFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <GridTexts.h>
#include <QTest>

#include <memory>

namespace {

// Reads SOPId from whichever record of tblNonRequiredSOP is current, so after the dialog hides it
// reports the pick; one Down key from the first row moves it from 3 to 5.
int pickedSopId()
{
    return Data->tblNonRequiredSOP->fieldByName(QStringLiteral("SOPId"))->asInteger();
}

} // namespace

class tst_NonRequired : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout();
    void results_data();
    void results();
    void opensOnTheCurrentRecord();
    void refusesEditsInsertsAndDeletes();
    void enterAndEscPressNoButton();

private:
    std::unique_ptr<TfrmSelectSOP> openDialog();

    SOPListFixture m_fixture;
};

void tst_NonRequired::init()
{
    m_fixture.setUp();
    m_fixture.connect();
}

void tst_NonRequired::cleanup()
{
    m_fixture.tearDown();
}

// The dialog is shown rather than exec'd, so a test can drive it and still inspect it after it
// hides; the unique_ptr destroys it when the test ends.
std::unique_ptr<TfrmSelectSOP> tst_NonRequired::openDialog()
{
    auto dialog = std::make_unique<TfrmSelectSOP>();
    dialog->show();
    return dialog;
}

void tst_NonRequired::layout()
{
    auto d = openDialog();
    QCOMPARE(d->windowTitle(), QStringLiteral("Select Additional SOP"));
    QCOMPARE(d->size(), QSize(555, 348));
    QCOMPARE(d->Button1->text(), QStringLiteral("Cancel"));
    QCOMPARE(d->Button2->text(), QStringLiteral("Select"));
    QCOMPARE(d->Button1->y(), d->Button2->y());
    QVERIFY(d->Button1->geometry().right() < d->Button2->geometry().left());
    QVERIFY(d->wwDBGrid1->geometry().bottom() < d->Button1->y());
    // The grid must fill most of the width: in the 555-pixel dialog that means more than 555 * 9 /
    // 10 = 499 pixels.
    QVERIFY(d->wwDBGrid1->width() > d->width() * 9 / 10);
    // No button is default or auto-default, which is what keeps Enter from pressing one (see
    // enterAndEscPressNoButton).
    for (QPushButton *b : {d->Button1, d->Button2})
        QVERIFY(!b->isDefault() && !b->autoDefault());
    for (QWidget *w : d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(d->rect().contains(w->geometry()), qPrintable(w->objectName()));
    QCOMPARE(d->wwDBGrid1->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("SOP "));
    QCOMPARE(d->wwDBGrid1->model()->columnCount(), 1);
    QCOMPARE(gridColumnTexts(*d->wwDBGrid1), (QStringList{"Date Marking", "Thawing"}));

    QCOMPARE(ShellFixture::tabStops(*d), (QList<QWidget *>{d->Button1, d->Button2, d->wwDBGrid1}));
    d->activateWindow();
    // focusWidget is only meaningful once the window is active, hence the wait before checking
    // that Cancel, the first tab stop, holds the initial focus.
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QCOMPARE(QApplication::focusWidget(), d->Button1);
}

void tst_NonRequired::results_data()
{
    QTest::addColumn<int>("down");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("picked");
    QTest::newRow("Select, first row") << 0 << "select" << int(QDialog::Accepted) << 3;
    QTest::newRow("Select, second row") << 1 << "select" << int(QDialog::Accepted) << 5;
    // Cancel does not undo the move: the current record stays on SOPId 5, so a caller must look at
    // the result and not only at the record.
    QTest::newRow("Cancel") << 1 << "cancel" << int(QDialog::Rejected) << 5;
    QTest::newRow("close box") << 0 << "close box" << int(QDialog::Rejected) << 3;
}

// The dialog stores nothing itself: its answer is the result and the current record.
void tst_NonRequired::results()
{
    QFETCH(int, down);
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(int, picked);
    auto d = openDialog();
    for (int i = 0; i < down; ++i)
        QTest::keyClick(d->wwDBGrid1, Qt::Key_Down);
    if (how == QLatin1String("select"))
        d->Button2->click();
    else if (how == QLatin1String("cancel"))
        d->Button1->click();
    else
        d->close();
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), result);
    QCOMPARE(pickedSopId(), picked);
    // Whatever the way out, the table is left in Browse and neither listed SOP gets its
    // SOPRequired flag set.
    QCOMPARE(Data->tblNonRequiredSOP->state(), kit::DatasetState::Browse);
    QCOMPARE(m_fixture.stored(3, "SOPRequired").toInt(), 0);
    QCOMPARE(m_fixture.stored(5, "SOPRequired").toInt(), 0);
}

void tst_NonRequired::opensOnTheCurrentRecord()
{
    // The dialog follows the table: moving to the last record before opening puts the grid's
    // current row at 1, SOPId 5.
    Data->tblNonRequiredSOP->last();
    auto d = openDialog();
    QCOMPARE(d->wwDBGrid1->currentIndex().row(), 1);
    QCOMPARE(pickedSopId(), 5);
}

// Picking an SOP cannot rename, add or delete one: the grid ignores typing, F2, double clicks,
// paste, Insert, Delete and Ctrl+Delete.
void tst_NonRequired::refusesEditsInsertsAndDeletes()
{
    auto d = openDialog();
    kit::DataGrid *grid = d->wwDBGrid1;
    grid->setFocus();
    const QModelIndex first = grid->model()->index(0, 0);
    QVERIFY(!(grid->model()->flags(first) & Qt::ItemIsEditable));
    QVERIFY(!grid->model()->setData(first, QStringLiteral("Renamed")));
    // Counting stateChanged catches any key that would start an edit, insert or delete on the
    // table, even one cancelled at once.
    QSignalSpy states(Data->tblNonRequiredSOP, &kit::Dataset::stateChanged);

    QTest::keyClicks(grid, QStringLiteral("Renamed"));
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(first).center());
    QApplication::clipboard()->setText(QStringLiteral("Pasted"));
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Insert);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(!grid->findChild<QLineEdit *>());
    QCOMPARE(states.count(), 0);
    QVERIFY(m_fixture.messages->confirmed.isEmpty());
    QCOMPARE(gridColumnTexts(*grid), (QStringList{"Date Marking", "Thawing"}));

    // Select still returns SOPId 3, so none of the keys moved the record, and the row count and
    // name show nothing was written.
    d->Button2->click();
    QCOMPARE(pickedSopId(), 3);
    QCOMPARE(m_fixture.sqlValue("SELECT COUNT(*) FROM SOPListing").toInt(), 6);
    QCOMPARE(m_fixture.stored(3, "SOPName").toString(), QStringLiteral("Date Marking"));
}

void tst_NonRequired::enterAndEscPressNoButton()
{
    auto d = openDialog();
    // Return on the focused Cancel button, Return on the grid and Esc all leave the dialog open.
    QTest::keyClick(d->Button1, Qt::Key_Return);
    QTest::keyClick(d->wwDBGrid1, Qt::Key_Return);
    QTest::keyClick(d->wwDBGrid1, Qt::Key_Escape);
    QVERIFY(d->isVisible());
}

QTEST_MAIN(tst_NonRequired)
#include "tst_nonrequired.moc"
