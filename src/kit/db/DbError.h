#pragma once

#include <QString>

#include <stdexcept>

namespace kit {

// Every failure of the dataset layer is reported as a DbError carrying a message that can be
// shown to the user as it stands, and, when SQLite refused a statement, SQLite's own result code.
class DbError : public std::runtime_error
{
public:
    // SQLite's primary result code for a database that cannot be written at all (SQLITE_READONLY).
    static constexpr int SqliteReadOnly = 8;

    explicit DbError(const QString &message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_sqliteCode(sqliteCode)
    {}

    QString message() const { return m_message; }
    // SQLite's extended result code; 0 for a failure that did not come from SQLite.
    int sqliteCode() const { return m_sqliteCode; }
    // The database refused the write because it cannot be written at all: a read-only file,
    // folder or medium. Trying again cannot help.
    bool isReadOnly() const { return (m_sqliteCode & 0xff) == SqliteReadOnly; }

private:
    QString m_message;
    int m_sqliteCode = 0;
};

} // namespace kit
