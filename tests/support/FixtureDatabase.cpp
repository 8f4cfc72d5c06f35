#include "FixtureDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <stdexcept>

namespace velmora::test {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

QStringList schemaStatements()
{
    QFile file(QStringLiteral(VELMORA_SCHEMA_SQL));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(file.fileName()));
    QString text;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1String("--")))
            text += line + u'\n';
    }
    // The schema holds no literal with a semicolon, so a plain split is exact.
    QStringList statements;
    for (const QString &s : text.split(u';')) {
        if (!s.trimmed().isEmpty())
            statements << s.trimmed();
    }
    return statements;
}

namespace {

// Runs work on a connection of its own to the database file; returns the first error, or "".
QString onConnection(const QString &path, const std::function<QString(QSqlDatabase &)> &work)
{
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            error = QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text());
        else
            error = work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// Runs the statements in one transaction without syncs: a fixture is thrown away, and a sync
// per statement makes every test slow on a busy disk. Returns the first error, or "".
QString run(const QString &path, const QStringList &statements)
{
    return onConnection(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        QStringList script{QStringLiteral("PRAGMA synchronous = OFF"), QStringLiteral("BEGIN")};
        script << statements << QStringLiteral("COMMIT");
        for (const QString &statement : std::as_const(script)) {
            if (!query.exec(statement))
                return statement.left(60) + QStringLiteral(": ") + query.lastError().text();
        }
        return QString();
    });
}

} // namespace

void createDatabaseFromSchema(const QString &path)
{
    if (QFileInfo::exists(path))
        fail(QStringLiteral("%1 exists already").arg(path));
    const QString error = run(path, schemaStatements());
    if (!error.isEmpty())
        fail(error);
}

void runStatements(const QString &path, const QStringList &statements)
{
    if (!QFileInfo::exists(path))
        fail(QStringLiteral("%1 does not exist").arg(path));
    const QString error = run(path, statements);
    if (!error.isEmpty())
        fail(error);
}

QList<QVariantList> queryRows(const QString &path, const QString &statement)
{
    if (!QFileInfo::exists(path))
        fail(QStringLiteral("%1 does not exist").arg(path));
    QList<QVariantList> rows;
    const QString error = onConnection(path, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(statement))
            return statement.left(60) + QStringLiteral(": ") + query.lastError().text();
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < query.record().count(); ++c)
                row << query.value(c);
            rows << row;
        }
        return QString();
    });
    if (!error.isEmpty())
        fail(error);
    return rows;
}

QVariant queryValue(const QString &path, const QString &statement)
{
    const QList<QVariantList> rows = queryRows(path, statement);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

} // namespace velmora::test
