#pragma once

#include <QString>

namespace kit {

// The text that the spell dialog walks through and corrects.
class SpellTarget
{
public:
    virtual ~SpellTarget() = default;

    virtual QString text() const = 0;
    virtual void replace(qsizetype position, qsizetype length, const QString &with) = 0;
    // Shows the word under review to the user, where the target is visible at all.
    virtual void showRange(qsizetype position, qsizetype length) = 0;
    // Called once when the check ends, cancelled or not.
    virtual void finish() = 0;
    // Whether the user has told the target's own live spelling to ignore that place.
    virtual bool isIgnored(qsizetype /*position*/, qsizetype /*length*/) const { return false; }
};

} // namespace kit
