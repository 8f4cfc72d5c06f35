#pragma once

#include <QString>

#include <functional>

class QDialog;

namespace kit {

// Opens the program's modal screens by class name ("TfrmQuestionnaire"), so that a screen can
// open a screen of another part of the program without linking to it, and so that tests can
// script what an opened screen does and returns instead of waiting on it.
//
// show() creates the screen without an owner, runs it modally through ModalScreens, frees it and
// returns its modal result. A screen that no part of the program has registered shows a plain
// message instead. A runner, when set, replaces ModalScreens and also learns the class name.
class ScreenRegistry
{
public:
    using Factory = std::function<QDialog *()>;
    // Runs a created screen in place of exec() and returns the modal result (tests).
    using Runner = std::function<int(const QString &className, QDialog *screen)>;

    static void add(const QString &className, Factory factory);
    static bool contains(const QString &className);
    static int show(const QString &className);

    // Installs a runner and returns the previous one; an empty runner restores ModalScreens.
    static Runner setRunner(Runner runner);
};

} // namespace kit
