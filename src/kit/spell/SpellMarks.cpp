#include "SpellMarks.h"

#include <algorithm>

namespace kit {

namespace {

// Edits scattered over many places (a long session without a pause is unlikely to make them)
// are merged into one range rather than followed one by one at every keystroke.
constexpr qsizetype maxEditRanges = 64;

} // namespace

void SpellMarks::reset(int documentLength, std::vector<SpellIssue> places)
{
    m_places = std::move(places);
    m_edits.clear();
    m_length = documentLength;
    ++m_revision;
}

void SpellMarks::edited(int from, int removed, int added)
{
    m_length += added - removed;
    // Where a position before the edit is after it; one in the removed text goes to its start.
    const auto moved = [from, removed, delta = added - removed](qsizetype position) {
        if (position < from)
            return position;
        return position >= from + removed ? position + delta : qsizetype(from);
    };
    const auto first = m_places.begin() + firstEndingFrom(from);
    for (auto it = first; it != m_places.end(); ++it) {
        const qsizetype end = moved(it->end());
        it->position = moved(it->position);
        it->length = end - it->position;
    }
    const auto gone = std::remove_if(
        first, m_places.end(), [](const SpellIssue &place) { return place.length <= 0; });
    if (gone != m_places.end()) {
        m_places.erase(gone, m_places.end());
        ++m_revision;
    }
    for (Range &range : m_edits) {
        range.from = int(moved(range.from));
        range.to = int(moved(range.to));
    }
    touch(from, from + added);
}

void SpellMarks::touch(int from, int to)
{
    Range added{qMin(from, to), qMax(from, to)};
    // Keep the ranges in order and apart: those that meet the new one merge into it.
    auto it = std::lower_bound(m_edits.begin(),
                               m_edits.end(),
                               added.from,
                               [](const Range &r, int position) { return r.to < position; });
    auto last = it;
    while (last != m_edits.end() && last->from <= added.to) {
        added.from = qMin(added.from, last->from);
        added.to = qMax(added.to, last->to);
        ++last;
    }
    it = m_edits.erase(it, last);
    m_edits.insert(it, added);
    if (m_edits.size() > maxEditRanges)
        m_edits = {{m_edits.constFirst().from, m_edits.constLast().to}};
}

QList<SpellMarks::Range> SpellMarks::takeEdits()
{
    return std::exchange(m_edits, {});
}

void SpellMarks::replace(int from, int to, std::vector<SpellIssue> fresh)
{
    // A place that starts before `from` but reaches into it was edited too.
    const auto first = m_places.begin() + firstEndingFrom(from + 1);
    const auto last
        = std::lower_bound(first, m_places.end(), to, [](const SpellIssue &place, int position) {
              return place.position < position;
          });
    // Found again as they were (the usual case after typing): the view's underlines stand.
    if (std::equal(first, last, fresh.begin(), fresh.end()))
        return;
    const auto at = m_places.erase(first, last);
    m_places.insert(
        at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    ++m_revision;
}

std::optional<SpellIssue> SpellMarks::at(int position) const
{
    const qsizetype i = firstEndingFrom(position);
    if (i < qsizetype(m_places.size()) && m_places[size_t(i)].position <= position)
        return m_places[size_t(i)];
    return std::nullopt;
}

qsizetype SpellMarks::firstEndingFrom(int position) const
{
    return std::lower_bound(m_places.begin(),
                            m_places.end(),
                            position,
                            [](const SpellIssue &place, int p) { return place.end() < p; })
           - m_places.begin();
}

qsizetype SpellMarks::firstStartingAfter(int position) const
{
    return std::upper_bound(m_places.begin(),
                            m_places.end(),
                            position,
                            [](int p, const SpellIssue &place) { return p < place.position; })
           - m_places.begin();
}

} // namespace kit
