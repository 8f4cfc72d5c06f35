#pragma once

#include <kit/db/Database.h>
#include <kit/db/Query.h>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A database for report tests with one table of rows to print:
//     Lines (Grp INTEGER, Name TEXT, Body TEXT, Picture BLOB)
// filled with statements, read through queries.
class ReportFixture
{
public:
    ReportFixture();
    ~ReportFixture();

    void sql(const QStringList &statements);
    std::unique_ptr<kit::Query> query(const QString &select = QStringLiteral(
                                          "SELECT * FROM Lines ORDER BY rowid"));

    // RTF of paragraphs "<prefix> 1" .. "<prefix> count", each in the given size.
    static QByteArray paragraphsRtf(const QString &prefix, int count, int points = 12);

    kit::Database *database() const { return m_db.get(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<kit::Database> m_db;
};
