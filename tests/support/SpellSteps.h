#pragma once

#include <kit/services/ScriptedModalScreens.h>
#include <kit/spell/SpellDialog.h>

#include <QString>

// Steps that play the user in a spell dialog shown through a ScriptedModalScreens.
namespace velmora::test {

// Presses one of the dialog's buttons (change, ignore, cancel...) once.
inline kit::ScriptedModalScreens::Step pressInSpellDialog(void (kit::SpellDialog::*button)())
{
    return [button](QDialog &d) {
        if (auto *dialog = qobject_cast<kit::SpellDialog *>(&d))
            (dialog->*button)();
        return int(QDialog::Rejected);
    };
}

// Notes the word the dialog shows first, and leaves the check.
inline kit::ScriptedModalScreens::Step noteFirstSpellIssue(QString *word)
{
    return [word](QDialog &d) {
        auto *dialog = qobject_cast<kit::SpellDialog *>(&d);
        if (dialog && dialog->currentIssue())
            *word = dialog->currentIssue()->word;
        return int(QDialog::Rejected);
    };
}

} // namespace velmora::test
