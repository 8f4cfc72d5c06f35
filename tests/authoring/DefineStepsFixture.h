#pragma once

#include "ShellFixture.h"

#include <QList>
#include <QString>
#include <QVariant>

class TfrmDefineSOPSteps;

namespace kit {
class DataGrid;
class LookupCombo;
class Table;
} // namespace kit

// The step definition screen's catalogue. SOPs in SortOrder; SOP 3 has no steps. Items keep
// the order in which they were stored; the pictures are JPEGs with the fixture comment.
//
//   SOP 1 Washing Hands (required)  step 10 order 1 "Mark the hand sinks."
//                                       items Soap (red 40x30 picture), Towels
//                                       help "Sinks near the kitchen."
//                                   step 11 order 2, verification "Check the sinks."  no items
//   SOP 2 Cooling (not required)    step 20 order 1 "Cool in two stages."
//                                       items Ice bath (blue 50x40 picture), Shallow pans,
//                                       Stirring
//                                   step 21 order 2 "Record the temperatures."
//                                       items Probe, Log sheet
//   SOP 3 Thawing (required)        no steps
class DefineStepsFixture : public ShellFixture
{
public:
    // Creates and connects the database; the data module stands on SOP 1.
    void setUp();

    // What the database holds, read through a connection of its own.
    QList<QVariantList> stored(const QString &statement) const;
    // The stored item texts of a step, in the order they were stored.
    QStringList storedItemTexts(int stepId) const;

    static void standOnSop(int sopId);
    static int currentKey(kit::Table *table, const char *field);
    // The texts of a grid's column, row by row.
    // Clicks a row as a user does.
    static void clickRow(kit::DataGrid &grid, int row);
    // Picks an entry of a drop-down as a user does, with the keyboard in its open list.
    static void pick(kit::LookupCombo &combo, int row);
};
