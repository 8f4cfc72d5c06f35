#include "RtfRowDefinition.h"

#include <algorithm>

namespace kit {

namespace {

constexpr int defaultLineWidth = 10;

} // namespace

RtfRowDefinition &RtfRowDefinitions::row()
{
    if (m_rows.size() < size_t(m_depth))
        m_rows.resize(size_t(m_depth));
    return m_rows[size_t(m_depth - 1)];
}

void RtfRowDefinitions::start(int depth)
{
    m_depth = std::clamp(depth, 1, maxDepth);
    row() = RtfRowDefinition{};
    m_cell = RtfCellDefinition{};
    m_side = RtfKeyword::Unknown;
}

const RtfRowDefinition &RtfRowDefinitions::at(int depth) const
{
    static const RtfRowDefinition none;
    const size_t index = size_t(std::clamp(depth, 1, maxDepth) - 1);
    return index < m_rows.size() ? m_rows[index] : none;
}

int *RtfRowDefinitions::borderSide()
{
    switch (m_side) {
    case RtfKeyword::Clbrdrt: return &m_cell.borders.top;
    case RtfKeyword::Clbrdrl: return &m_cell.borders.left;
    case RtfKeyword::Clbrdrb: return &m_cell.borders.bottom;
    case RtfKeyword::Clbrdrr: return &m_cell.borders.right;
    default: return nullptr;
    }
}

bool RtfRowDefinitions::word(RtfKeyword keyword, int p, bool hasParameter)
{
    using K = RtfKeyword;
    switch (keyword) {
    case K::Trleft:
        row().left = std::clamp(p, -maxBoundary, maxBoundary);
        return true;
    case K::Cellx:
        if (row().cells.size() < size_t(maxCells)) {
            m_cell.boundary = std::clamp(p, 0, maxBoundary);
            row().cells.push_back(m_cell);
        }
        m_cell = RtfCellDefinition{};
        m_side = K::Unknown;
        return true;
    case K::Clmgf:
        return true;    // the first of a merge is a cell like any other
    case K::Clmrg:
        m_cell.mergedIntoLeft = true;
        return true;
    case K::Clvmgf:
        m_cell.verticalMerge = RtfVerticalMerge::First;
        return true;
    case K::Clvmrg:
        m_cell.verticalMerge = RtfVerticalMerge::Continue;
        return true;
    case K::Clbrdrt: case K::Clbrdrl: case K::Clbrdrb: case K::Clbrdrr:
        m_side = keyword;
        m_sideDrawn = false;
        m_sideWidth = -1;
        *borderSide() = 0;
        return true;
    case K::Trbrdr:
        m_side = K::Unknown;    // the row's own borders: the cells carry theirs
        return true;
    case K::Brdrline: case K::Brdrhair:
        if (int *side = borderSide()) {
            m_sideDrawn = true;
            *side = m_sideWidth > 0 ? m_sideWidth
                                    : keyword == K::Brdrhair ? 1 : defaultLineWidth;
        }
        return true;
    case K::Brdrnone:
        if (int *side = borderSide()) {
            m_sideDrawn = false;
            *side = 0;
        }
        return true;
    case K::Brdrw:
        if (int *side = borderSide()) {
            m_sideWidth = hasParameter ? std::clamp(p, 0, 255) : -1;
            // A drawn line of width 0 is a hairline: the thinnest line there is.
            if (m_sideDrawn)
                *side = std::max(m_sideWidth, 1);
        }
        return true;
    default:
        return false;
    }
}

} // namespace kit
