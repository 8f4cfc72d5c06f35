/*
 * Helpers shared by the facility screen's tests. They seed the fixture database through its own
 * connection, then connect the data module and open the screen. They also read fields and memo
 * rows back from tables for the checks. setUpScreenTest() must run first: it creates the temporary
 * folder and database that seeding and openScreen() write to. It also installs the scripted file
 * dialogs, and m_dialogs stays valid until tearDownScreenTest() resets them.
 */
#include "FacilityScreenTest.h"

#include <data/SOPData.h>
#include <kit/db/Table.h>
#include <kit/widgets/FontList.h>
#include <shell/FacilityInfo.h>

#include <QFontInfo>
#include <QPushButton>
#include <QTest>

// \fs counts half-points, so \fs24 and \fs32 give 12 and 16 points. The text holds no single
// quote, which lets seedTexts() splice it inside quoted SQL literals.
const QString FacilityScreenTest::kRtf = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 Wash {\\fs32 hands}\\par}");

QString FacilityScreenTest::arialEntry()
{
    kit::FontList list;
    // The exact name is tried first. If the list has no such entry, the family that QFontInfo
    // resolves for that font on this machine is selected instead, and the list's selection is
    // returned either way.
    if (list.selectByName(QStringLiteral("Arial")))
        return list.selectedName();
    list.selectByName(QFontInfo(QFont(QStringLiteral("Arial"))).family());
    return list.selectedName();
}

QString FacilityScreenTest::otherFont()
{
    kit::FontList list;
    const QString first = arialEntry();
    // Walks the list in its own order and returns the first entry that differs from arialEntry().
    // Returns a null string when the list holds nothing else.
    for (int i = 0; i < list.count(); ++i) {
        if (list.itemText(i) != first)
            return list.itemText(i);
    }
    return QString();
}

QVariant FacilityScreenTest::fieldValue(kit::Table *table, const QString &name)
{
    return table->fieldByName(name)->value();
}

QString FacilityScreenTest::memoAt(kit::Table *table, const QString &field, int row)
{
    // Clearing any range first makes first() and moveBy(row) count from the table's first record,
    // so row 0 is that first record.
    table->cancelRange();
    table->first();
    table->moveBy(row);
    return table->fieldByName(field)->asString();
}

void FacilityScreenTest::setUpScreenTest()
{
    m_fixture.setUp();
    // The guard replaces the file-dialogs service for as long as it lives, and m_dialogs points
    // into it.
    m_dialogs = m_dialogsGuard.emplace().get();
}

void FacilityScreenTest::tearDownScreenTest()
{
    // Undoes setUpScreenTest() in reverse order: the scripted dialogs go before the fixture
    // removes the data module and the folder.
    m_dialogsGuard.reset();
    m_dialogs = nullptr;
    m_fixture.tearDown();
}

void FacilityScreenTest::seedFacility(const QString &font, const QVariant &size)
{
    // A null font or size is written as SQL NULL. A font is quoted and a size goes in as its text,
    // so a font "Arial" with size 14 inserts 'Arial', 14.
    m_fixture.exec({QStringLiteral("INSERT INTO Facility (FacilityName, Phone, SystemFont, "
                                   "FontSize) VALUES ('Corner Cafe', '555-0100', %1, %2)")
                        .arg(font.isNull() ? QStringLiteral("NULL") : "'" + font + "'",
                             size.isNull() ? QStringLiteral("NULL") : size.toString())});
}

void FacilityScreenTest::seedTexts()
{
    // In HelpFile and SOPData, row 2 holds an empty string, while FoodCode row 2 holds NULL, so
    // tests can tell empty texts from missing ones.
    m_fixture.exec({QStringLiteral("INSERT INTO HelpFile (SOPStepID, HelpTopic) VALUES "
                                   "(1, '%1'), (2, ''), (3, '%1')").arg(kRtf),
                    QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, Verification) "
                                   "VALUES (1, 1, '%1', 0), (1, 2, '', 1)").arg(kRtf),
                    QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw, PrintVerbiage) "
                                   "VALUES (1, 'law', '%1'), (2, 'law', NULL)").arg(kRtf)});
}

std::unique_ptr<TfrmFacilityInfo> FacilityScreenTest::openScreen()
{
    // The data module connects only here, after any seeding done through exec().
    m_fixture.connect();
    auto screen = std::make_unique<TfrmFacilityInfo>();
    screen->show();
    screen->activateWindow();
    // A window that is not active takes no typed keys: the test could not do what it says.
    if (!QTest::qWaitForWindowActive(screen.get()))
        return nullptr;
    return screen;
}

void FacilityScreenTest::close(TfrmFacilityInfo &screen, QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    // QVERIFY returns from this helper on failure, so the calling test goes on unless it checks
    // QTest::currentTestFailed().
    QVERIFY(!screen.isVisible());
}
