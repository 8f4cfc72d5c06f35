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

// Runs work on a connection of its own to the database file. Returns the first error, or "".
QString onConnection(const QString &path, const std::function<QString(QSqlQuery &)> &work)
{
    const QString name = QStringLiteral("fixture-") + QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text());
        } else {
            QSqlQuery query(db);
            error = work(query);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString failure(const QString &statement, const QSqlQuery &query)
{
    return statement.left(60) + QStringLiteral(": ") + query.lastError().text();
}

// Runs the statements in one transaction without syncs: a fixture is thrown away, and a sync
// per statement makes every test slow on a busy disk. Returns the first error, or "".
QString run(const QString &path, const QStringList &statements)
{
    return onConnection(path, [&statements](QSqlQuery &query) {
        QStringList script{QStringLiteral("PRAGMA synchronous = OFF"), QStringLiteral("BEGIN")};
        script << statements << QStringLiteral("COMMIT");
        for (const QString &statement : std::as_const(script)) {
            if (!query.exec(statement))
                return failure(statement, query);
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
    const QString error = onConnection(path, [&](QSqlQuery &query) {
        if (!query.exec(statement))
            return failure(statement, query);
        while (query.next()) {
            QVariantList row;
            // A NULL reads as an invalid QVariant, whatever the column's type.
            for (int i = 0; i < query.record().count(); ++i)
                row << (query.isNull(i) ? QVariant() : query.value(i));
            rows << row;
        }
        return QString();
    });
    if (!error.isEmpty())
        fail(error);
    return rows;
}

} // namespace velmora::test
