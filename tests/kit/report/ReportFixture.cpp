#include "ReportFixture.h"

#include <FixtureDatabase.h>
#include <FixtureText.h>

// Creates the schema database in the temporary directory, adds the Lines table with plain SQL, and
// only then opens a kit::Database on the file; sql writes rows and query reads them back. m_path
// is taken from m_dir, so m_dir must come first among the members, as it does in the class.
ReportFixture::ReportFixture()
    : m_path(m_dir.filePath(QStringLiteral("Report.sqlite")))
{
    velmora::test::createDatabaseFromSchema(m_path);
    // The table is created before m_db is made, so the database opens a file that already holds
    // Lines.
    sql({QStringLiteral("CREATE TABLE Lines (Grp INTEGER, Name TEXT, Body TEXT, Picture BLOB)")});
    m_db = std::make_unique<kit::Database>();
    m_db->setPath(m_path);
}

ReportFixture::~ReportFixture() = default;

void ReportFixture::sql(const QStringList &statements)
{
    velmora::test::runStatements(m_path, statements);
}

std::unique_ptr<kit::Query> ReportFixture::query(const QString &select)
{
    // Every query is named sqlLines, and its SQL is the single line given.
    auto q = std::make_unique<kit::Query>(m_db.get(), QStringLiteral("sqlLines"));
    q->setSql({select});
    return q;
}

QByteArray ReportFixture::paragraphsRtf(const QString &prefix, int count, int points)
{
    QStringList paragraphs;
    for (int i = 1; i <= count; ++i)
        paragraphs << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return velmora::test::rtfParagraphs(paragraphs, points);
}
