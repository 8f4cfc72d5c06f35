#pragma once

#include "SpellIssue.h"

#include <QList>

#include <optional>
#include <vector>

namespace kit {

// What live spelling knows of a document between two checks: the places it underlines, in
// document order, and the ranges edited since they were found. Both follow every edit as the
// document reports it (where, characters removed, characters added), so that the check after a
// pause need only look at the edited paragraphs, and the places elsewhere keep their words.
//
// A place moves with an edit as a text cursor's selection would; one whose text was removed
// is dropped. Places never overlap, so their ends are in document order too.
class SpellMarks
{
public:
    // Edited positions, both ends included.
    struct Range
    {
        int from = 0;
        int to = 0;
    };

    // After a check of the whole document: its places, and its length in characters.
    void reset(int documentLength, std::vector<SpellIssue> places = {});

    void edited(int from, int removed, int added);
    // Asks for the range to be checked again, as if it had been edited.
    void touch(int from, int to);
    // False when the document's length is not what the reported edits made it: an edit went
    // unreported, and only a check of the whole document is sure again.
    bool followedEdits(int documentLength) const { return documentLength == m_length; }
    // In document order, none overlapping another.
    QList<Range> takeEdits();

    // Puts `fresh` (in document order, within [from, to)) in place of the places between.
    void replace(int from, int to, std::vector<SpellIssue> fresh);

    const std::vector<SpellIssue> &places() const { return m_places; }
    std::optional<SpellIssue> at(int position) const;
    // The index of the first place that ends at `position` or after it.
    qsizetype firstEndingFrom(int position) const;
    // The index of the first place that starts after `position`.
    qsizetype firstStartingAfter(int position) const;
    // Changes each time a place is added or dropped (not when places merely move).
    quint64 revision() const { return m_revision; }

private:
    std::vector<SpellIssue> m_places;
    QList<Range> m_edits;
    int m_length = 0;
    quint64 m_revision = 0;
};

} // namespace kit
