#pragma once

#include "ModalScreens.h"

#include <QPointer>
#include <QStringList>

#include <deque>

namespace kit {

// A ModalScreens for tests. Each shown screen is created by its factory, shown without a modal
// loop (so its show handlers run), handed to the next scripted step, and freed. The step does
// what the user would do on the screen and returns the modal result; when the step closes the
// screen itself (done(), a modal-result button), the screen's own result is returned instead.
// With no step left, everyScreen (when set) plays the user; otherwise the screen is closed at
// once with the result Rejected.
//
// A dialog waited for (wait(), the spell check) is handed to the next step in the same way,
// without an event loop; a step that leaves it open gets it closed with the step's result, so
// that a fault in the dialog fails the test at once instead of waiting for a user.
//
//     ScopedService<ModalScreens, ScriptedModalScreens> screens;
//     screens->steps.push_back([](QDialog &d) { ...; return int(QDialog::Accepted); });
//     ... the code under test opens a screen ...
//     QCOMPARE(screens->shown, QStringList{"TfrmCreatedBy"});
class ScriptedModalScreens : public ModalScreens
{
public:
    using Step = std::function<int(QDialog &)>;
    using Player = std::function<int(const QString &name, QDialog &)>;

    int show(const Factory &factory, const QString &name = QString()) override
    {
        std::unique_ptr<QDialog> dialog(factory());
        if (!dialog)
            return QDialog::Rejected;
        dialog->show();
        return play(*dialog, name);
    }

    void wait(QDialog &dialog, const QString &name = QString()) override
    {
        play(dialog, name);
    }

    std::deque<Step> steps;
    Player everyScreen;
    QStringList shown;   // names, in the order shown
    QList<int> results;

private:
    int play(QDialog &dialog, const QString &name)
    {
        QPointer<QDialog> guard(&dialog);
        const QString shownName = name.isEmpty()
                                      ? QString::fromLatin1(dialog.metaObject()->className())
                                      : name;
        shown << shownName;
        int result = QDialog::Rejected;
        if (!steps.empty()) {
            const Step step = std::move(steps.front());
            steps.pop_front();
            result = step(dialog);
        } else if (everyScreen) {
            result = everyScreen(shownName, dialog);
        }
        // A step may take the dialog with it (its parent destroyed).
        if (guard && guard->isVisible())
            guard->done(result);
        if (guard && !guard->isVisible())
            result = guard->result();
        // A screen whose close was refused stays open; the opener gets what it returned.
        results << result;
        return result;
    }
};

} // namespace kit
