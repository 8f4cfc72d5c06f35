#include "QuestionnaireFixture.h"

#include <data/SOPData.h>

#include <FixtureDatabase.h>

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

const QStringList QuestionnaireFixture::Titles = {"Cooling", "Thawing", "Reheating",
                                                  "Cooling again"};
const QList<int> QuestionnaireFixture::IdsInOrder = {2, 3, 1, 4};

namespace {

// Runs one step of the fixture; a database that cannot be built or read fails the test with
// the reason, instead of ending the whole run.
template<typename Step>
bool checked(Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception &error) {
        QTest::qFail(error.what(), __FILE__, __LINE__);
        return false;
    }
}

} // namespace

QuestionnaireFixture::QuestionnaireFixture()
    : m_dir(std::make_unique<QTemporaryDir>())
    , m_previousDir(QDir::currentPath())
{
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    if (!checked([] { velmora::test::createDatabaseFromSchema(TData::databaseFileName()); }))
        return;
    sql({QStringLiteral("INSERT INTO SOPListing (SOPName, SortOrder, SOPRequired) VALUES "
                        "('Hands', 1, 1), ('Cooling', 2, 0), ('Thawing', 3, NULL),"
                        " ('Reheating', 4, 0)"),
         QStringLiteral("INSERT INTO Questions (QuestionID, SortOrder, Title, SOPId, Completed,"
                        " Question) VALUES"
                        " (1, 3, 'Reheating', 4, 0, '{\\rtf1 Do you reheat food?}'),"
                        " (2, 1, 'Cooling', 2, 0, '{\\rtf1 Do you cool cooked food?}'),"
                        " (3, 2, 'Thawing', 3, 0, '{\\rtf1 Do you thaw frozen food?}'),"
                        " (4, 4, 'Cooling again', 2, 0, '{\\rtf1 Do you cool soups?}')")});
}

QuestionnaireFixture::~QuestionnaireFixture()
{
    QDir::setCurrent(m_previousDir);
}

void QuestionnaireFixture::sql(const QStringList &statements)
{
    checked([&] { velmora::test::runStatements(TData::databaseFileName(), statements); });
}

QList<QVariantList> QuestionnaireFixture::sqlRows(const QString &statement)
{
    QList<QVariantList> rows;
    checked([&] { rows = velmora::test::queryRows(TData::databaseFileName(), statement); });
    return rows;
}

QVariant QuestionnaireFixture::sqlValue(const QString &statement)
{
    QVariant value;
    checked([&] { value = velmora::test::queryValue(TData::databaseFileName(), statement); });
    return value;
}

void QuestionnaireFixture::storeAnswers(const QString &states)
{
    QStringList statements;
    for (int i = 0; i < states.size(); ++i) {
        const QChar s = states.at(i);
        const QString completed = (s == 'Y' || s == 'N') ? "1" : "0";
        const QString response = s == 'Y' || s == 'y' ? "1" : s == 'N' ? "0" : "NULL";
        statements << QStringLiteral("UPDATE Questions SET Completed = %1, Response = %2 "
                                     "WHERE QuestionID = %3")
                          .arg(completed, response)
                          .arg(IdsInOrder.at(i));
    }
    sql(statements);
}

QString QuestionnaireFixture::storedAnswers()
{
    QHash<int, QChar> byId;
    for (const QVariantList &row :
         sqlRows(QStringLiteral("SELECT QuestionID, Completed, Response FROM Questions"))) {
        const bool yes = row[2].toBool();
        byId[row[0].toInt()] = row[1].toBool() ? (yes ? 'Y' : 'N') : (yes ? 'y' : '.');
    }
    QString states;
    for (int id : IdsInOrder) {
        if (byId.contains(id))
            states += byId[id];
    }
    return states;
}

QString QuestionnaireFixture::requiredFlags()
{
    QString flags;
    for (const QVariantList &row :
         sqlRows(QStringLiteral("SELECT SOPRequired FROM SOPListing ORDER BY SOPId"))) {
        flags += row[0].isNull() ? '-' : row[0].toBool() ? '1' : '0';
    }
    return flags;
}
