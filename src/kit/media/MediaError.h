#pragma once

#include <QString>

#include <stdexcept>

namespace kit {

// A failure of the audio player; its message can be shown to the user as it stands.
class MediaError : public std::runtime_error
{
public:
    explicit MediaError(const QString &message)
        : std::runtime_error(message.toStdString())
    {}

    QString message() const { return QString::fromStdString(what()); }
};

} // namespace kit
