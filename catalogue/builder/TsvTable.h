#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace catalogue {

// A tab-separated file whose first line names the columns.
class TsvTable
{
public:
    // Reads the file and checks that the header names every one of the required columns.
    bool read(const QString &path, const QStringList &required, QString *error);

    QStringList header() const { return m_header; }
    qsizetype rowCount() const { return m_rows.size(); }
    QString value(qsizetype row, const QString &column) const;
    QStringList row(qsizetype row) const { return m_rows.at(row); }

private:
    QStringList m_header;
    QList<QStringList> m_rows;
    QHash<QString, qsizetype> m_columns;
};

} // namespace catalogue
