#pragma once

#include <QString>

namespace catalogue {

// A stretch of text with one set of character attributes.
struct MarkupRun
{
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool sameStyle(const MarkupRun &other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline;
    }
};

} // namespace catalogue
