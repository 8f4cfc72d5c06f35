#include "ReportFixture.h"

#include <kit/rtf/RtfModel.h>
#include <kit/rtf/RtfWriter.h>

#include <FixtureDatabase.h>

ReportFixture::ReportFixture()
    : m_path(m_dir.filePath(QStringLiteral("Report.sqlite")))
{
    velmora::test::createDatabaseFromSchema(m_path);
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
    auto q = std::make_unique<kit::Query>(m_db.get(), QStringLiteral("sqlLines"));
    q->setSql({select});
    return q;
}

QByteArray ReportFixture::paragraphsRtf(const QString &prefix, int count, int points)
{
    kit::RtfDocument doc;
    kit::RtfCharFormat format;
    format.font = QStringLiteral("Arial");
    format.halfPoints = points * 2;
    for (int i = 1; i <= count; ++i)
        doc.addParagraph(QStringLiteral("%1 %2").arg(prefix).arg(i), format);
    return kit::RtfWriter::write(doc);
}

QString ReportFixture::blob(const QByteArray &bytes)
{
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(bytes.toHex()));
}

QString ReportFixture::text(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}
