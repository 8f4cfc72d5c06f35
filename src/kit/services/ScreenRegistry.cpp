#include "ScreenRegistry.h"

#include "Messages.h"
#include "ModalScreens.h"

#include <QDialog>
#include <QHash>

namespace kit {

namespace {

QHash<QString, ScreenRegistry::Factory> &factories()
{
    static QHash<QString, ScreenRegistry::Factory> map;
    return map;
}

} // namespace

void ScreenRegistry::add(const QString &className, Factory factory)
{
    factories().insert(className, std::move(factory));
}

bool ScreenRegistry::contains(const QString &className)
{
    return factories().contains(className);
}

int ScreenRegistry::show(const QString &className)
{
    const auto it = factories().constFind(className);
    if (it == factories().constEnd()) {
        Messages::instance().showMessage(
            QStringLiteral("This screen is not available in this version of Velmora."));
        return QDialog::Rejected;
    }
    return ModalScreens::instance().show(it.value(), className);
}

} // namespace kit
