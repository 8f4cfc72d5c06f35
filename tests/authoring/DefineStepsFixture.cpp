/*
 * Sets up the step-definition catalogue on top of ShellFixture and gives tests small helpers:
 * reads of the stored database through velmora::test::queryRows, a search that moves the SOP
 * listing onto a given SOP, and mouse and keyboard input on grids and drop-downs as a user would
 * give it. setUp must run first, because it inserts the rows before connect opens the data module
 * over them.
 */
#include "DefineStepsFixture.h"

#include <data/SOPData.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/LookupCombo.h>

#include <FixtureDatabase.h>
#include <FixtureText.h>
#include <PictureFixtures.h>

#include <QAbstractItemView>
#include <QDir>
#include <QTest>

using velmora::test::jpegBytes;
using velmora::test::sqlBlob;

void DefineStepsFixture::setUp()
{
    ShellFixture::setUp();
    // The rows go in before connect at the end, so the data module's tables open over the whole
    // catalogue. The two pictures are built by jpegBytes and written inline as SQL blob literals
    // through sqlBlob.
    exec({QStringLiteral("INSERT INTO SOPListing (SOPId, SOPName, SortOrder, SOPRequired, "
                         "CanBeModified) VALUES (1, 'Washing Hands', 1, 1, 1), "
                         "(2, 'Cooling', 2, 0, 0), (3, 'Thawing', 3, 1, 1)"),
          QStringLiteral("INSERT INTO SOPSteps (SOPStepID, SOPId, SortOrder, Verification, "
                         "Completed, StepDetail) VALUES "
                         "(10, 1, 1, 0, 0, '{\\rtf1\\ansi Mark the hand sinks.\\par}'), "
                         "(11, 1, 2, 1, 0, '{\\rtf1\\ansi Check the sinks.\\par}'), "
                         "(20, 2, 1, 0, 0, '{\\rtf1\\ansi Cool in two stages.\\par}'), "
                         "(21, 2, 2, 0, 0, '{\\rtf1\\ansi Record the temperatures.\\par}')"),
          QStringLiteral("INSERT INTO SOPLists (SOPStepId, ItemListing, ItemSelected, "
                         "ItemPicture) VALUES "
                         "(10, 'Soap', 1, %1), (10, 'Towels', 0, NULL), "
                         "(20, 'Ice bath', 0, %2), (20, 'Shallow pans', 1, NULL), "
                         "(20, 'Stirring', 0, NULL), (21, 'Probe', 0, NULL), "
                         "(21, 'Log sheet', 0, NULL)")
              .arg(sqlBlob(jpegBytes(40, 30, Qt::red)), sqlBlob(jpegBytes(50, 40, Qt::blue))),
          QStringLiteral("INSERT INTO HelpFile (SOPStepID, HelpTopic) VALUES "
                         "(10, '{\\rtf1\\ansi Sinks near the kitchen.\\par}')")});
    connect();
}

QList<QVariantList> DefineStepsFixture::stored(const QString &statement) const
{
    // The file is the one TData names inside the fixture's path(), so these reads see what the
    // program has written to that database.
    return velmora::test::queryRows(QDir(path()).filePath(TData::databaseFileName()),
                                    statement);
}

QStringList DefineStepsFixture::storedItemTexts(int stepId) const
{
    QStringList texts;
    // ORDER BY rowid gives the order of insertion: step 20 yields Ice bath, Shallow pans,
    // Stirring.
    const auto rows = stored(
        QStringLiteral("SELECT ItemListing FROM SOPLists WHERE SOPStepId = %1 ORDER BY rowid")
            .arg(stepId));
    for (const QVariantList &row : rows)
        texts << row.value(0).toString();
    return texts;
}

void DefineStepsFixture::standOnSop(int sopId)
{
    kit::Table *list = Data->tblSOPListing;
    // The search leaves the table's cursor on the matching row. If no row matches, the loop stops
    // at eof and the test fails, but QFAIL returns only from this helper, so a caller goes on
    // unless it checks QTest::currentTestFailed.
    for (list->first(); !list->eof(); list->next()) {
        if (currentKey(list, "SOPId") == sopId)
            return;
    }
    QFAIL("no such SOP");
}

int DefineStepsFixture::currentKey(kit::Table *table, const char *field)
{
    // Reads the field from the table's current row, so the result depends on where the cursor
    // stands.
    return table->fieldByName(QLatin1String(field))->asInteger();
}

void DefineStepsFixture::clickRow(kit::DataGrid &grid, int row)
{
    // visualRect is in viewport coordinates, so the click goes to the viewport at the centre of
    // the row's first cell.
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

void DefineStepsFixture::pick(kit::LookupCombo &combo, int row)
{
    // Home puts the open list on its first entry whatever was selected before, so row counts from
    // the top: row 2 is Home, Down, Down, then Return to commit.
    combo.showPopup();
    QTest::keyClick(combo.view(), Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(combo.view(), Qt::Key_Down);
    QTest::keyClick(combo.view(), Qt::Key_Return);
}
