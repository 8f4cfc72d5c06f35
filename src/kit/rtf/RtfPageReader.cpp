/*
 * Collects the page size, margins and landscape flag from RTF control words and merges them into
 * one page set-up. word() sends each keyword to one of two sets, the document's or the first
 * section's, and to the slot it fills. Once sectionEnd() has been called, section words change
 * nothing. page() takes each slot from the section, then the document, then a default. It clamps
 * the values and turns the page when it is landscape, and gives nothing until at least one page
 * word was stored.
 */
#include "RtfPageReader.h"

#include <algorithm>

namespace kit {

namespace {

// Upper bound for every width, height and margin in page(), so later sums stay far inside int
// range.
constexpr int maxPageTwips = 31680 * 10;    // far beyond any paper

} // namespace

// Value stays at Count for the two landscape words; Count then stands for "set the flag" rather
// than a slot. Every page or section word returns true, even when it is dropped.
bool RtfPageReader::word(RtfKeyword keyword, int p)
{
    using K = RtfKeyword;
    Words *words = &m_document;
    Value value = Count;
    switch (keyword) {
    case K::Paperw: value = Width; break;
    case K::Paperh: value = Height; break;
    case K::Margl: value = Left; break;
    case K::Margr: value = Right; break;
    case K::Margt: value = Top; break;
    case K::Margb: value = Bottom; break;
    case K::Landscape: break;
    case K::Pgwsxn: words = &m_section; value = Width; break;
    case K::Pghsxn: words = &m_section; value = Height; break;
    case K::Marglsxn: words = &m_section; value = Left; break;
    case K::Margrsxn: words = &m_section; value = Right; break;
    case K::Margtsxn: words = &m_section; value = Top; break;
    case K::Margbsxn: words = &m_section; value = Bottom; break;
    case K::Lndscpsxn: words = &m_section; break;
    // \sectd clears the section words only while the first section is open, and does not set
    // m_seen, so a lone \sectd still gives no page.
    case K::Sectd:
        if (!m_sectionsDone)
            m_section = Words{};
        return true;
    default:
        return false;
    }
    // After the first section, its words are taken (true) but ignored; document words still apply.
    if (words == &m_section && m_sectionsDone)
        return true;
    m_seen = true;
    if (value == Count)
        words->landscape = true;
    else
        words->values[value] = p;
    return true;
}

std::optional<RtfPageSetup> RtfPageReader::page() const
{
    if (!m_seen)
        return std::nullopt;
    // What RTF takes when a value is not given: Letter with 1.25 in margins left and right.
    const int defaults[Count] = {12240, 15840, 1800, 1800, 1440, 1440};
    int values[Count];
    // Each slot is merged on its own: with \paperw12000 and \pgwsxn15000 the width is 15000, and
    // with no \margl at all the left margin is 1800.
    for (int v = 0; v < Count; ++v) {
        const std::optional<int> given = m_section.values[v] ? m_section.values[v]
                                                              : m_document.values[v];
        values[v] = given.value_or(defaults[v]);
    }
    RtfPageSetup page;
    // Width and height stay at least 1; margins may be 0.
    page.width = std::clamp(values[Width], 1, maxPageTwips);
    page.height = std::clamp(values[Height], 1, maxPageTwips);
    page.marginLeft = std::clamp(values[Left], 0, maxPageTwips);
    page.marginRight = std::clamp(values[Right], 0, maxPageTwips);
    page.marginTop = std::clamp(values[Top], 0, maxPageTwips);
    page.marginBottom = std::clamp(values[Bottom], 0, maxPageTwips);
    // Some writers mark a landscape page but give the paper's portrait size.
    page.landscape = m_document.landscape || m_section.landscape || page.width > page.height;
    // A page is landscape if it is flagged or already wider than tall; a flagged 12240 x 15840
    // page becomes 15840 x 12240.
    if (page.landscape && page.width < page.height)
        std::swap(page.width, page.height);
    return page;
}

} // namespace kit
