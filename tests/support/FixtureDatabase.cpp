#include "FixtureDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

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

// Runs the statements in one transaction without syncs: a fixture is thrown away, and a sync
// per statement makes every test slow on a busy disk. Returns the first error, or "".
QString run(const QString &path, const QStringList &statements)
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
            QStringList script{QStringLiteral("PRAGMA synchronous = OFF"),
                               QStringLiteral("BEGIN")};
            script << statements << QStringLiteral("COMMIT");
            for (const QString &statement : std::as_const(script)) {
                if (!query.exec(statement)) {
                    error = statement.left(60) + QStringLiteral(": ") + query.lastError().text();
                    break;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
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

} // namespace velmora::test
