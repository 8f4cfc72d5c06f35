#include "CatalogueDatabase.h"

#include "MarkupRtf.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace catalogue {

CatalogueDatabase::CatalogueDatabase(const QString &path)
    : m_connection(QStringLiteral("catalogue-") + QUuid::createUuid().toString(QUuid::Id128))
    , m_path(path)
{
}

CatalogueDatabase::~CatalogueDatabase()
{
    close();
}

bool CatalogueDatabase::open()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        m_error = db.lastError().text();
        return false;
    }
    return true;
}

void CatalogueDatabase::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

bool CatalogueDatabase::begin()
{
    return exec(QStringLiteral("BEGIN"));
}

bool CatalogueDatabase::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

QStringList CatalogueDatabase::statements(const QString &script)
{
    QString cleaned;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QStringLiteral("--"));
        cleaned += (comment >= 0 ? line.left(comment) : line) + QLatin1Char('\n');
    }
    QStringList result;
    for (const QString &statement : cleaned.split(QLatin1Char(';'))) {
        if (!statement.trimmed().isEmpty())
            result << statement.trimmed();
    }
    return result;
}

bool CatalogueDatabase::createSchema(const QString &schemaSql)
{
    for (const QString &statement : statements(schemaSql)) {
        if (!exec(statement))
            return false;
    }
    return true;
}

bool CatalogueDatabase::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.prepare(sql)) {
        m_error = query.lastError().text() + QStringLiteral(" in: ") + sql.left(80);
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text() + QStringLiteral(" in: ") + sql.left(80);
        return false;
    }
    return true;
}

bool CatalogueDatabase::insertSop(const SopEntry &sop)
{
    if (!exec(QStringLiteral(
                  "INSERT INTO SOPListing (SOPName, SOPCompleted, CanBeModified, CreateDate, "
                  "CreatedBy, RevisedDate, RevisedBy, SortOrder, SOPRequired, SOPId, StepListID, "
                  "PrintTitle) VALUES (?, 0, ?, NULL, NULL, NULL, NULL, ?, ?, ?, ?, ?)"),
              {sop.name, int(sop.canBeModified), sop.sortOrder, int(sop.required), sop.sopId,
               sop.sopId, sop.printTitle})) {
        return false;
    }
    if (!exec(QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw, PrintVerbiage) "
                             "VALUES (?, ?, ?)"),
              {sop.sopId, QString::fromLatin1(MarkupRtf::fromMarkup(sop.foodLaw.markup)),
               QString::fromLatin1(MarkupRtf::fromMarkup(sop.printWording.markup))})) {
        return false;
    }
    int order = 0;
    for (const SopStep &step : sop.steps) {
        order += 10;
        QSqlQuery query(QSqlDatabase::database(m_connection));
        query.prepare(QStringLiteral("INSERT INTO SOPSteps (SortOrder, SOPId, Verification, "
                                     "StepDetail, Completed) VALUES (?, ?, ?, ?, 0)"));
        query.addBindValue(order);
        query.addBindValue(sop.sopId);
        query.addBindValue(int(step.kind == SopStep::Kind::Verification));
        query.addBindValue(QString::fromLatin1(MarkupRtf::fromMarkup(step.instruction.markup)));
        if (!query.exec()) {
            m_error = query.lastError().text();
            return false;
        }
        const int stepId = query.lastInsertId().toInt();
        if (!exec(QStringLiteral("INSERT INTO HelpFile (SOPStepID, HelpTopic) VALUES (?, ?)"),
                  {stepId, QString::fromLatin1(MarkupRtf::fromMarkup(step.help.markup))})) {
            return false;
        }
        for (const QString &item : step.items) {
            if (!exec(QStringLiteral("INSERT INTO SOPLists (ItemSelected, ItemListing, "
                                     "CreateNewSOP, ItemPicture, SOPStepId) "
                                     "VALUES (0, ?, 0, NULL, ?)"),
                      {item, stepId})) {
                return false;
            }
        }
    }
    return true;
}

bool CatalogueDatabase::insertQuestion(const SopEntry &sop, int sortOrder)
{
    return exec(QStringLiteral("INSERT INTO Questions (SortOrder, ParentID, Question, Completed, "
                               "SOPId, Response, Title) VALUES (?, 0, ?, 0, ?, 0, ?)"),
                {sortOrder, QString::fromLatin1(MarkupRtf::fromMarkup(sop.question.markup)),
                 sop.sopId, sop.questionTitle});
}

bool CatalogueDatabase::insertHelpDoc(const QString &docName, const QString &docPath, int sopId)
{
    return exec(QStringLiteral("INSERT INTO HelpDocs (DocName, DocPath, SOPID) VALUES (?, ?, ?)"),
                {docName, docPath, sopId});
}

bool CatalogueDatabase::insertOrganization(const QStringList &fields, const QByteArray &logo)
{
    QVariantList values;
    for (int i = 0; i < 10; ++i)
        values << (i < fields.size() ? QVariant(fields.at(i)) : QVariant(QString()));
    values << (logo.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(logo));
    return exec(QStringLiteral("INSERT INTO Organization (FacilityName, Address, Address2, City, "
                               "State, ZipCode, Phone, County, FaxNumber, WebSite, OrgLogo) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
}

bool CatalogueDatabase::insertTraining(int screenOrder, const QByteArray &jpeg)
{
    return exec(QStringLiteral("INSERT INTO Training (ScreenOrder, Completed, ItemPicture) "
                               "VALUES (?, 0, ?)"),
                {screenOrder, jpeg});
}

bool CatalogueDatabase::holdsUserData(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    const QString name = QStringLiteral("probe-") + QUuid::createUuid().toString(QUuid::Id128);
    bool found = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            const QStringList probes = {
                QStringLiteral("SELECT COUNT(*) FROM Facility WHERE COALESCE(FacilityName,'')<>''"),
                QStringLiteral("SELECT COUNT(*) FROM SOPData"),
                QStringLiteral("SELECT COUNT(*) FROM Questions WHERE Completed = 1"),
                QStringLiteral("SELECT COUNT(*) FROM SOPListing "
                               "WHERE COALESCE(CreatedBy,'')<>''"),
            };
            for (const QString &sql : probes) {
                QSqlQuery query(db);
                if (query.exec(sql) && query.next() && query.value(0).toInt() > 0)
                    found = true;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

} // namespace catalogue
