#include "ScreenRegistry.h"

#include "Messages.h"
#include "ModalScreens.h"

#include <QDialog>
#include <QHash>

#include <memory>

namespace kit {

namespace {

QHash<QString, ScreenRegistry::Factory> &factories()
{
    static QHash<QString, ScreenRegistry::Factory> map;
    return map;
}

ScreenRegistry::Runner &runner()
{
    static ScreenRegistry::Runner r;
    return r;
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
    if (!runner())
        return ModalScreens::instance().show(it.value());
    std::unique_ptr<QDialog> screen(it.value()());
    return runner()(className, screen.get());
}

ScreenRegistry::Runner ScreenRegistry::setRunner(Runner r)
{
    Runner previous = std::move(runner());
    runner() = std::move(r);
    return previous;
}

} // namespace kit
