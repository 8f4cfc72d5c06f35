#include "ModalScreens.h"

#include "ServiceSlot.h"

#include <QEventLoop>
#include <QPointer>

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

void DialogModalScreens::wait(QDialog &dialog, const QString &)
{
    QPointer<QDialog> guard(&dialog);
    if (!dialog.isVisible())
        return;
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kit
