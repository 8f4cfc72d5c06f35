#pragma once

#include "ShellFixture.h"

#include <QList>
#include <QString>
#include <QVariant>

// The SOP list's fixture: a named facility whose questionnaire is complete, and six SOPs of
// which four are required. SOPId 11 is the one the health authorities write.
//
//   SOPId  SOPName        order  required  CanBeModified   question (answer)
//   1      Washing Hands  1      yes       true            1 (Yes)
//   2      Cooling        2      yes       false           -
//   3      Date Marking   3      no        true            2 (No)
//   4      Reheating      4      yes       empty           -
//   5      Thawing        5      no        true            3 (No)
//   11     Shellstock     6      yes       true            -
class SOPListFixture : public ShellFixture
{
public:
    static constexpr int RequiredCount = 4;

    // Creates the database and the data module (not connected).
    void setUp();

    QVariant sqlValue(const QString &statement);
    // A field of one SOP as stored.
    QVariant stored(int sopId, const QString &field);
};
