#pragma once

#include <QString>

#include <stdexcept>

namespace kit {

// Every failure of the dataset layer is reported as a DbError carrying a message that can be
// shown to the user as it stands.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kit
