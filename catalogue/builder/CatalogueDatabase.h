#pragma once

#include "SopEntry.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace catalogue {

// Writes the shipped database: the schema and every catalogue row.
class CatalogueDatabase
{
public:
    explicit CatalogueDatabase(const QString &path);
    ~CatalogueDatabase();
    CatalogueDatabase(const CatalogueDatabase &) = delete;
    CatalogueDatabase &operator=(const CatalogueDatabase &) = delete;

    bool open();
    bool createSchema(const QString &schemaSql);
    bool begin();
    bool commit();
    void close();

    bool insertSop(const SopEntry &sop);
    bool insertQuestion(const SopEntry &sop, int sortOrder);
    bool insertHelpDoc(const QString &docName, const QString &docPath, int sopId);
    bool insertOrganization(const QStringList &fields, const QByteArray &logo);
    bool insertTraining(int screenOrder, const QByteArray &jpeg);

    QString lastError() const { return m_error; }

    // Splits a schema script into statements, dropping "--" comments.
    static QStringList statements(const QString &script);
    // True when the database at path holds anything a facility wrote: a facility name,
    // step results, answered questions or SOP creators.
    static bool holdsUserData(const QString &path);

private:
    bool exec(const QString &sql, const QVariantList &values = {});

    QString m_connection;
    QString m_path;
    QString m_error;
};

} // namespace catalogue
