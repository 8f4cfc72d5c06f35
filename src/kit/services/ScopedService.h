#pragma once

#include <memory>
#include <utility>

namespace kit {

// Installs a replacement of a service (Messages, ModalScreens, FileDialogs, Shell, Help, ...)
// for the life of the guard and puts the previous instance back when it ends, also when a test
// fails half-way. The replacement is reached through the guard.
//
//     ScopedService<Messages, ScriptedMessages> messages;
//     messages->answers << true;
//     ... the code under test asks ...
//     QCOMPARE(messages->shown, QStringList{...});
template<typename Service, typename Replacement>
class ScopedService
{
public:
    template<typename... Args>
    explicit ScopedService(Args &&...args)
    {
        auto replacement = std::make_unique<Replacement>(std::forward<Args>(args)...);
        m_replacement = replacement.get();
        m_previous = Service::install(std::move(replacement));
    }

    ~ScopedService() { Service::install(std::move(m_previous)); }

    ScopedService(const ScopedService &) = delete;
    ScopedService &operator=(const ScopedService &) = delete;

    Replacement *operator->() const { return m_replacement; }
    Replacement &operator*() const { return *m_replacement; }
    Replacement *get() const { return m_replacement; }

private:
    Replacement *m_replacement = nullptr;
    std::unique_ptr<Service> m_previous;
};

} // namespace kit
