#pragma once

#include <exception>

namespace kit {

// Ends what is under way without a message of its own: thrown where the user has been told
// the reason already (a control that reported the text it cannot write, asked for that text
// again by a post). The default error handler shows nothing for it.
class Aborted : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace kit
