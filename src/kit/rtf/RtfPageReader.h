#pragma once

#include "RtfKeyword.h"
#include "RtfModel.h"

#include <optional>

namespace kit {

// Reads the page set-up: the document's (\paperw, \margl, \landscape ...) and that of its first
// section (\pgwsxn, \marglsxn, \lndscpsxn ...), which wins where both are given.
class RtfPageReader
{
public:
    // A page or section word; returns false for words that are none.
    bool word(RtfKeyword keyword, int parameter);
    // The first section has ended: later sections do not change the page.
    void sectionEnd() { m_sectionsDone = true; }
    // None when the file gave no page set-up at all.
    std::optional<RtfPageSetup> page() const;

private:
    enum Value { Width, Height, Left, Right, Top, Bottom, Count };
    struct Words
    {
        std::optional<int> values[Count];
        bool landscape = false;
    };

    Words m_document;
    Words m_section;
    bool m_seen = false;
    bool m_sectionsDone = false;
};

} // namespace kit
