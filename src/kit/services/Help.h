#pragma once

#include <QString>

#include <memory>

namespace kit {

// The help file "Velmora", opened at a context number. Windows carry their context in the
// dynamic property "helpContext" (see HelpKeyFilter); screens with a Help button call
// Help::instance().showContext() themselves.
class Help
{
public:
    static constexpr const char *ContextProperty = "helpContext";

    virtual ~Help() = default;

    virtual void showContext(int context) = 0;

    static Help &instance();
    static std::unique_ptr<Help> install(std::unique_ptr<Help> help);
};

} // namespace kit
