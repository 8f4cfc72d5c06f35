/*
 * Tests the data-aware choice widgets (check box, radio group, font list, link label and lookup
 * combo) against a fixture holding four SOPs, of which only "SOP 3" cannot be modified. init
 * builds a fresh fixture, an opened SOPListing table, a DataSource over it and a scripted shell
 * for each test. cleanup tears them down in reverse order, so no source outlives its table. The
 * scripted shell records the URLs that are opened, so the link tests can check them without
 * launching anything.
 */
#include "WidgetFixture.h"

#include "kit/db/Field.h"
#include "kit/services/ScriptedShell.h"
#include "kit/widgets/DbCheckBox.h"
#include "kit/widgets/DbRadioGroup.h"
#include "kit/widgets/FontList.h"
#include "kit/widgets/LinkLabel.h"
#include "kit/widgets/LookupCombo.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QRadioButton>
#include <QSignalSpy>

#include <optional>

using namespace kit;

class tst_ChoiceControls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkBoxEditsAndWrites();
    void checkBoxReadOnly();
    void radioGroupUnbound();
    void radioGroupBound();
    void fontListSortedAndSelectedByName();
    void fontListFoundByTypingItsName();
    void linkAddresses_data();
    void linkAddresses();
    void linkClickOpensAndTurnsPurple();
    void linkBlankOpensNothing();
    void lookupPickMovesTheTable();
    void lookupFollowsTheRecord();
    void lookupStartingEmpty();

private:
    std::unique_ptr<WidgetFixture> fx;
    std::unique_ptr<Table> table;
    std::unique_ptr<DataSource> source;
    // Held in an optional so init can install a new shell service for each test and cleanup can
    // remove it.
    std::optional<ScopedService<Shell, ScriptedShell>> m_shell;
    ScriptedShell *shell = nullptr;
};

void tst_ChoiceControls::init()
{
    fx = std::make_unique<WidgetFixture>();
    fx->addSops(4);
    table = fx->sopListing();
    table->open();
    source = std::make_unique<DataSource>(table.get());
    // emplace returns the new ScopedService, and get gives the ScriptedShell that the tests
    // inspect.
    shell = m_shell.emplace().get();
}

void tst_ChoiceControls::cleanup()
{
    // Reverse order of init: the shell first, then the source before the table and the table
    // before the fixture that owns the database.
    m_shell.reset();
    shell = nullptr;
    source.reset();
    table.reset();
    fx.reset();
}

void tst_ChoiceControls::checkBoxEditsAndWrites()
{
    table->setCurrentRow(2); // "SOP 3" cannot be modified
    DbCheckBox box;
    box.bind(source.get(), QStringLiteral("CanBeModified"));
    QVERIFY(!box.isChecked());
    // Clicking a bound box starts an edit and writes the field at once, and the box follows the
    // dataset afterwards: cancel restores false, and first moves to "SOP 1", which is modifiable.
    box.click();
    QCOMPARE(table->state(), DatasetState::Edit);
    QVERIFY(table->fieldByName(QStringLiteral("CanBeModified"))->asBoolean());
    QVERIFY(box.isChecked());
    table->cancel();
    QVERIFY(!box.isChecked());
    table->first();
    QVERIFY(box.isChecked());
}

void tst_ChoiceControls::checkBoxReadOnly()
{
    DbCheckBox box;
    box.bind(source.get(), QStringLiteral("CanBeModified"));
    // Read-only: the click neither starts an edit nor unticks the box on row 0.
    box.setReadOnly(true);
    box.click();
    QCOMPARE(table->state(), DatasetState::Browse);
    QVERIFY(box.isChecked());
}

void tst_ChoiceControls::radioGroupUnbound()
{
    DbRadioGroup group;
    group.setTitle(QStringLiteral("Response"));
    group.setColumns(2);
    group.setItems({QStringLiteral("Yes"), QStringLiteral("No")});
    // With no button checked, itemIndex is -1.
    QCOMPARE(group.itemIndex(), -1);
    QSignalSpy clicked(&group, &DbRadioGroup::itemClicked);
    group.button(1)->click();
    QCOMPARE(group.itemIndex(), 1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toInt(), 1);
    group.setItemIndex(0);
    QCOMPARE(group.itemIndex(), 0);
    // Setting -1 unchecks every button.
    group.setItemIndex(-1);
    QCOMPARE(group.itemIndex(), -1);
    QVERIFY(!group.button(0)->isChecked() && !group.button(1)->isChecked());
}

void tst_ChoiceControls::radioGroupBound()
{
    DbRadioGroup group;
    group.setItems({QStringLiteral("Yes"), QStringLiteral("No")});
    // Values map items to field text by position, "True" to Yes and "False" to No. Row 0 is
    // modifiable, so index 0 is shown; row 2 gives 1. A cleared field matches no value and gives
    // -1.
    group.setValues({QStringLiteral("True"), QStringLiteral("False")});
    group.bind(source.get(), QStringLiteral("CanBeModified"));
    QCOMPARE(group.itemIndex(), 0);
    table->setCurrentRow(2);
    QCOMPARE(group.itemIndex(), 1);
    group.button(0)->click();
    QCOMPARE(table->state(), DatasetState::Edit);
    QVERIFY(table->fieldByName(QStringLiteral("CanBeModified"))->asBoolean());
    table->fieldByName(QStringLiteral("CanBeModified"))->clear();
    QCOMPARE(group.itemIndex(), -1);
}

void tst_ChoiceControls::fontListSortedAndSelectedByName()
{
    FontList fonts;
    // Plain family names, each once: Qt's "Family [Foundry]" names mean nothing elsewhere.
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        families << family.section(QStringLiteral(" ["), 0, 0);
    families.removeDuplicates();
    QCOMPARE(fonts.count(), families.size());
    for (int i = 0; i < fonts.count(); ++i) {
        QVERIFY2(!fonts.itemText(i).contains(u'['), qPrintable(fonts.itemText(i)));
        QVERIFY(families.contains(fonts.itemText(i)));
    }
    // The list must be in case-insensitive alphabetical order.
    for (int i = 1; i < fonts.count(); ++i)
        QVERIFY(fonts.itemText(i - 1).compare(fonts.itemText(i), Qt::CaseInsensitive) <= 0);
    QCOMPARE(fonts.selectedName(), QString());
    // The skip comes after the count check, so an empty font database still proves that the list
    // is empty too.
    if (fonts.count() == 0)
        QSKIP("no fonts installed");
    const QString some = fonts.itemText(fonts.count() / 2);
    // The upper-cased name must still match, so selection ignores case, while a name missing its
    // last letter does not match, so a prefix is not enough.
    QVERIFY(fonts.selectByName(some.toUpper()));
    QCOMPARE(fonts.selectedName(), some);
    QVERIFY(!fonts.selectByName(QStringLiteral("No Such Font Family 123")));
    // A failed selection also clears the current item.
    QCOMPARE(fonts.currentIndex(), -1);
    QCOMPARE(fonts.selectedName(), QString());
    QVERIFY(!fonts.selectByName(some.left(some.size() - 1)));
}

// Typing a family's name picks it, blanks included: "DejaVu Serif", not a pop-up at the blank.
void tst_ChoiceControls::fontListFoundByTypingItsName()
{
    FontList fonts;
    QString wanted;
    // The wanted.isEmpty test stops the loop at the first name that fits.
    for (int i = 0; i < fonts.count() && wanted.isEmpty(); ++i) {
        const QString name = fonts.itemText(i);
        const int blank = int(name.indexOf(u' '));
        // A name whose first word begins an earlier entry as well, so that the blank decides.
        if (blank > 0 && i > 0 && fonts.itemText(i - 1).startsWith(name.left(blank)))
            wanted = name;
    }
    if (wanted.isEmpty())
        QSKIP("no two installed families share a first word");
    fonts.show();
    fonts.setFocus();
    QSignalSpy activated(&fonts, &QComboBox::textActivated);
    // Types the whole name, blank included; the test expects the list not to pop open and the last
    // textActivated to carry the full name.
    QTest::keyClicks(&fonts, wanted);
    QCOMPARE(fonts.selectedName(), wanted);
    QVERIFY(!fonts.view()->isVisible());
    QCOMPARE(activated.last().first().toString(), wanted);
}

void tst_ChoiceControls::linkAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::newRow("http") << "http://health.example.gov/x" << "http://health.example.gov/x";
    QTest::newRow("https") << "HTTPS://health.example.gov" << "https://health.example.gov";
    QTest::newRow("bare host") << "  www.health.example.gov " << "http://www.health.example.gov";
    QTest::newRow("mail") << "mailto:info@example.gov" << "mailto:info@example.gov";
    QTest::newRow("bare mail") << "info@example.gov" << "mailto:info@example.gov";
    QTest::newRow("blank") << "   " << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("script") << "javascript:alert(1)" << "";
}

void tst_ChoiceControls::linkAddresses()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    const QUrl address = LinkLabel::addressOf(text);
    // An invalid URL compares as the empty string, so those rows expect "".
    QCOMPARE(address.isValid() ? address.toString() : QString(), url);
}

void tst_ChoiceControls::linkClickOpensAndTurnsPurple()
{
    LinkLabel link;
    link.setText(QStringLiteral("www.health.example.gov"));
    link.resize(200, 20);
    const QColor before = link.palette().color(QPalette::WindowText);
    // The colour before the click must differ from purple, so the later check proves that it
    // changed.
    QVERIFY(before != QColor(128, 0, 128));
    QTest::mouseClick(&link, Qt::LeftButton);
    QCOMPARE(shell->opened, QList<QUrl>{QUrl(QStringLiteral("http://www.health.example.gov"))});
    QVERIFY(link.isFollowed());
    QCOMPARE(link.palette().color(QPalette::WindowText), QColor(128, 0, 128));
    QVERIFY(link.font().underline());
}

void tst_ChoiceControls::linkBlankOpensNothing()
{
    LinkLabel link;
    link.setText(QStringLiteral("   "));
    link.resize(200, 20);
    QTest::mouseClick(&link, Qt::LeftButton);
    // Neither clicking blank text nor following empty text may open anything or mark the link
    // followed.
    link.setText(QString());
    QVERIFY(!link.follow());
    QVERIFY(shell->opened.isEmpty());
    QVERIFY(!link.isFollowed());
}

void tst_ChoiceControls::lookupPickMovesTheTable()
{
    LookupCombo combo;
    combo.bind(source.get(), QStringLiteral("SOPName"));
    combo.show();
    QCOMPARE(combo.count(), 4);
    QCOMPARE(combo.shownText(), QStringLiteral("SOP 1"));
    QSignalSpy closed(&combo, &LookupCombo::closedUp);
    // The close-up handler finds the pick applied already.
    QList<int> currentAtCloseUp;
    connect(&combo, &LookupCombo::closedUp, this,
            [&] { currentAtCloseUp << table->currentRow(); });
    combo.showPopup();
    // Two Down presses from "SOP 1" on row 0 reach row 2, "SOP 3", and Return picks it.
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    QCOMPARE(closed.count(), 1);
    // The handler saw row 2 while the signal ran, so the table has moved before closedUp is
    // emitted.
    QCOMPARE(currentAtCloseUp, QList<int>{2});
    QCOMPARE(table->currentRow(), 2);
    QCOMPARE(combo.shownText(), QStringLiteral("SOP 3"));
    // The close-up the hidden list queued for a pick that might follow has now run, and found
    // the pick reported already.
    QCoreApplication::sendPostedEvents(&combo, QEvent::MetaCall);
    QCOMPARE(closed.count(), 1);

    // Closed without a pick: reported all the same, once, and nothing moves.
    combo.showPopup();
    // Escape emits nothing at once; the close-up comes only from the queued call, once, and a
    // further flush adds nothing.
    QTest::keyClick(combo.view(), Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QCoreApplication::sendPostedEvents(&combo, QEvent::MetaCall);
    QCOMPARE(closed.count(), 2);
    QCOMPARE(table->currentRow(), 2);
    QCoreApplication::sendPostedEvents(&combo, QEvent::MetaCall);
    QCOMPARE(closed.count(), 2);
}

void tst_ChoiceControls::lookupFollowsTheRecord()
{
    LookupCombo combo;
    combo.bind(source.get(), QStringLiteral("SOPName"));
    // last shows "SOP 4". Posting a new "SOP 9" grows the list to five, and the shown text follows
    // the new current record.
    table->last();
    QCOMPARE(combo.shownText(), QStringLiteral("SOP 4"));
    table->insert();
    table->fieldByName(QStringLiteral("SOPName"))->setAsString(QStringLiteral("SOP 9"));
    table->post();
    QCOMPARE(combo.count(), 5);
    QCOMPARE(combo.shownText(), table->fieldByName(QStringLiteral("SOPName"))->asString());
}

void tst_ChoiceControls::lookupStartingEmpty()
{
    LookupCombo combo;
    // Not following the record: the shown text stays empty while the table moves, but picking End
    // then Return still moves the table to the last row, row 3.
    combo.setFollowsRecord(false);
    combo.bind(source.get(), QStringLiteral("SOPName"));
    QCOMPARE(combo.shownText(), QString());
    table->next();
    QCOMPARE(combo.shownText(), QString());
    combo.show();
    combo.showPopup();
    QTest::keyClick(combo.view(), Qt::Key_End);
    QTest::keyClick(combo.view(), Qt::Key_Return);
    QCOMPARE(table->currentRow(), 3);
    QCOMPARE(combo.shownText(), QStringLiteral("SOP 4"));
}

QTEST_MAIN(tst_ChoiceControls)
#include "tst_choicecontrols.moc"
