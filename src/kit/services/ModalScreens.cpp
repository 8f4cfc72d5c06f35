#include "ModalScreens.h"

#include "ServiceSlot.h"

namespace kit {

namespace {

std::unique_ptr<ModalScreens> makeDefault()
{
    return std::make_unique<DialogModalScreens>();
}

using Slot = ServiceSlot<ModalScreens, makeDefault>;

} // namespace

ModalScreens &ModalScreens::instance()
{
    return Slot::get();
}

std::unique_ptr<ModalScreens> ModalScreens::install(std::unique_ptr<ModalScreens> screens)
{
    return Slot::install(std::move(screens));
}

int DialogModalScreens::show(const Factory &factory, const QString &)
{
    std::unique_ptr<QDialog> dialog(factory());
    if (!dialog)
        return QDialog::Rejected;
    return dialog->exec();
}

} // namespace kit
