#pragma once

#include "SopEntry.h"

namespace catalogue {

// Reads the .sop text format described in catalogue/README.md and checks what the shipped
// catalogue promises: lengths of the fixed-size columns, steps with help texts, a verification
// step, list steps with enough items, a question for every SOP the questionnaire decides.
class SopFileReader
{
public:
    static constexpr int kMaxName = 150;
    static constexpr int kMaxPrintTitle = 100;
    static constexpr int kMaxItem = 150;
    static constexpr int kMaxQuestionTitle = 150;
    static constexpr int kMinListItems = 4;

    // Errors are appended as "<file>:<line>: message".
    static SopEntry parse(const QString &text, const QString &fileName, QStringList *errors);
    static SopEntry read(const QString &path, QStringList *errors);
    static QStringList validate(const SopEntry &sop);
};

} // namespace catalogue
