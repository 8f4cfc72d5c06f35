#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora::test {

// Creates a new SQLite database file at path holding the program's tables and indexes, all
// empty, by running the statements of src/data/schema.sql. Throws std::runtime_error when the
// file exists already or a statement fails.
void createDatabaseFromSchema(const QString &path);

// Runs statements (test data) on an existing database file, all or nothing. Throws
// std::runtime_error naming the statement that failed.
void runStatements(const QString &path, const QStringList &statements);

// The rows a query gives on an existing database file, through a connection of its own (so a
// test reads what is stored, not what a dataset holds). Throws std::runtime_error when the
// query fails.
QList<QVariantList> queryRows(const QString &path, const QString &statement);
// The first column of the first row, or a null value when there is none.
QVariant queryValue(const QString &path, const QString &statement);

// The statements of an SQL script, comments dropped, one per entry (for tests that need to run
// the schema on a connection of their own).
QStringList schemaStatements();

} // namespace velmora::test
