#pragma once

#include <QString>

namespace catalogue {

// A markup text of an SOP file together with the line it starts on, for error messages.
struct SopText
{
    QString markup;
    int line = 0;

    bool isBlank() const { return markup.trimmed().isEmpty(); }
};

} // namespace catalogue
