#pragma once

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace kit {

// How the dataset layer's values meet SQLite: the form a value is bound in, how bound values
// order, and the reading and binding of single values on a raw statement.

// A table, column or index name quoted for SQL.
QString quotedName(const QString &name);

// The form in which a value is bound to SQLite: Booleans as 0/1, dates as 'YYYY-MM-DD'.
QVariant toSqlValue(const QVariant &value);

// Orders two bound values as SQLite's ORDER BY does with the BINARY collation:
// NULL < numbers < text < blobs.
int compareSqlValues(const QVariant &a, const QVariant &b);

// The value of a column of the current row of a raw statement, as Qt's driver would give it.
QVariant columnValue(sqlite3_stmt *statement, int column);

// Binds a value in the form toSqlValue() gives (position from 1).
void bindValue(sqlite3_stmt *statement, int position, const QVariant &value);

} // namespace kit
