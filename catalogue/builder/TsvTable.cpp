#include "TsvTable.h"

#include <QFile>

namespace catalogue {

bool TsvTable::read(const QString &path, const QStringList &required, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    m_header.clear();
    m_rows.clear();
    m_columns.clear();
    const QStringList lines = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r'))
                                  .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList cells = line.split(QLatin1Char('\t'));
        for (QString &cell : cells)
            cell = cell.trimmed();
        if (m_header.isEmpty()) {
            m_header = cells;
            for (qsizetype i = 0; i < cells.size(); ++i)
                m_columns.insert(cells.at(i), i);
        } else {
            while (cells.size() < m_header.size())
                cells << QString();
            m_rows << cells;
        }
    }
    if (m_header.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: no header line").arg(path);
        return false;
    }
    for (const QString &column : required) {
        if (!m_columns.contains(column)) {
            if (error)
                *error = QStringLiteral("%1: no column %2").arg(path, column);
            return false;
        }
    }
    return true;
}

QString TsvTable::value(qsizetype row, const QString &column) const
{
    const qsizetype index = m_columns.value(column, -1);
    if (index < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(index);
}

} // namespace catalogue
