#pragma once

#include <memory>
#include <utility>

namespace kit {

// The current instance of a replaceable service: made by makeDefault on first use, replaced by
// install() (tests install scripted ones), and put back to the default by installing nullptr.
template<typename Interface, std::unique_ptr<Interface> (*makeDefault)()>
class ServiceSlot
{
public:
    static Interface &get() { return *slot(); }

    static std::unique_ptr<Interface> install(std::unique_ptr<Interface> replacement)
    {
        std::unique_ptr<Interface> previous = std::move(slot());
        slot() = replacement ? std::move(replacement) : makeDefault();
        return previous;
    }

private:
    static std::unique_ptr<Interface> &slot()
    {
        static std::unique_ptr<Interface> current = makeDefault();
        return current;
    }
};

} // namespace kit
