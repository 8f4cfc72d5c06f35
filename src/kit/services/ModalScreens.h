#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace kit {

// Shows the program's modal screens: each is created without an owner when it is needed, shown
// modally, freed when it closes, and its modal result handed back. Every modal screen of the
// program goes through the current instance, whether it is opened by class (showModal) or by
// name through the ScreenRegistry, so that tests can install a ScriptedModalScreens and never
// block on exec(). So does every other wait for the user: the spell check's dialog is not
// modal, but its caller waits until the check ends (wait()).
//
//     const int result = ModalScreens::showModal<FacilityInfoScreen>();
//     if (result == QDialog::Accepted) ...
class ModalScreens
{
public:
    using Factory = std::function<QDialog *()>;

    virtual ~ModalScreens() = default;

    // Creates the screen through the factory, shows it modally, frees it; returns its result.
    // name is the name the screen was asked for by (the registry's class name); empty when the
    // opener named the class itself, and the screen's own class name stands for it.
    virtual int show(const Factory &factory, const QString &name = QString()) = 0;

    // Returns when a dialog that its caller has shown without making it modal is finished or
    // destroyed; meanwhile the event loop runs, so the rest of the program stays usable. The
    // dialog stays its caller's. name as for show().
    virtual void wait(QDialog &dialog, const QString &name = QString()) = 0;

    template<typename Screen, typename... Args>
    static int showModal(Args &&...args)
    {
        return instance().show([&args...]() -> QDialog * {
            return new Screen(std::forward<Args>(args)...);
        });
    }

    static ModalScreens &instance();
    // Installs a replacement and returns the previous one; nullptr restores the default.
    static std::unique_ptr<ModalScreens> install(std::unique_ptr<ModalScreens> screens);
};

// The real thing: QDialog::exec(), and a local event loop for wait().
class DialogModalScreens : public ModalScreens
{
public:
    int show(const Factory &factory, const QString &name = QString()) override;
    void wait(QDialog &dialog, const QString &name = QString()) override;
};

} // namespace kit
