#pragma once

#include <QString>

#include <functional>

class QDialog;

namespace kit {

// Opens the program's modal screens by class name ("TfrmQuestionnaire"), so that a screen can
// open a screen of another part of the program without linking to it.
//
// show() creates the screen without an owner, runs it modally through ModalScreens (with the
// class name, so a ScriptedModalScreens in a test sees which screen was asked for), frees it and
// returns its modal result. A screen that no part of the program has registered shows a plain
// message instead.
class ScreenRegistry
{
public:
    using Factory = std::function<QDialog *()>;

    static void add(const QString &className, Factory factory);
    static bool contains(const QString &className);
    static int show(const QString &className);
};

} // namespace kit
