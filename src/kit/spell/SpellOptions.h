#pragma once

namespace kit {

// What the checker reports besides words missing from the dictionaries. The defaults are the
// settings a new user starts with.
struct SpellOptions
{
    bool liveSpelling = true;         // underline while typing
    bool ignoreUpcase = false;        // skip words written in capitals only
    bool ignoreNumbers = false;       // skip words that contain digits
    bool reportRepeated = true;       // "the the"
    bool reportDoubledCaps = true;    // "THe"
    bool ignoreInternet = true;       // web and e-mail addresses
    bool ignoreAbbreviations = true;  // "e.g.", "U.S.A."
    bool acceptCapitalised = true;    // "Hello" and "HELLO" for "hello"; off: case must match

    friend bool operator==(const SpellOptions &, const SpellOptions &) = default;
};

} // namespace kit
