#pragma once

#include "RtfKeyword.h"
#include "RtfModel.h"

#include <vector>

namespace kit {

// One cell of a row definition (\trowd ... \cellx): its right edge, merges and borders.
struct RtfCellDefinition
{
    int boundary = 0;
    bool mergedIntoLeft = false;        // \clmrg: part of the cell on its left
    RtfVerticalMerge verticalMerge = RtfVerticalMerge::None;
    RtfCellBorders borders;
};

struct RtfRowDefinition
{
    int left = 0;                       // \trleft
    std::vector<RtfCellDefinition> cells;
};

// Reads the row definitions of the tables at each nesting depth: the words from \trowd to the
// last \cellx. A definition stays in force for the rows that follow until the next \trowd at
// its depth.
class RtfRowDefinitions
{
public:
    static constexpr int maxCells = 64;
    static constexpr int maxDepth = 8;
    // The reader clamps \cellx, \trleft and border widths into this range.
    static constexpr int maxBoundary = 316800;

    // Starts a new definition for the tables at this depth (1: not nested).
    void start(int depth);
    // A row or cell definition word; returns false for words that are none.
    bool word(RtfKeyword keyword, int parameter, bool hasParameter);
    const RtfRowDefinition &at(int depth) const;

private:
    int *borderSide();

    RtfRowDefinition &row();

    std::vector<RtfRowDefinition> m_rows;       // by depth, made when first needed
    int m_depth = 1;
    RtfCellDefinition m_cell;           // the cell whose \cellx is still to come
    RtfKeyword m_side = RtfKeyword::Unknown;
    bool m_sideDrawn = false;           // a line kind other than none was given for m_side
    int m_sideWidth = -1;
};

} // namespace kit
