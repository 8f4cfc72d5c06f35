#include "SOPListFixture.h"

#include <data/SOPData.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

void SOPListFixture::setUp()
{
    ShellFixture::setUp();
    exec({QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Corner Cafe')"),
          QStringLiteral(
              "INSERT INTO SOPListing (SOPId, SOPName, SortOrder, SOPRequired, CanBeModified) "
              "VALUES (1, 'Washing Hands', 1, 1, 1), (2, 'Cooling', 2, 1, 0),"
              " (3, 'Date Marking', 3, 0, 1), (4, 'Reheating', 4, 1, NULL),"
              " (5, 'Thawing', 5, 0, 1), (11, 'Shellstock', 6, 1, 1)"),
          QStringLiteral(
              "INSERT INTO Questions (QuestionID, SortOrder, Title, SOPId, Completed, Response,"
              " Question) VALUES (1, 1, 'Hands', 1, 1, 1, '{\\rtf1 Do you wash hands?}'),"
              " (2, 2, 'Date marking', 3, 1, 0, '{\\rtf1 Do you keep food for days?}'),"
              " (3, 3, 'Thawing', 5, 1, 0, '{\\rtf1 Do you thaw frozen food?}')")});
}

QVariant SOPListFixture::sqlValue(const QString &statement)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("check"));
        db.setDatabaseName(QDir(path()).filePath(TData::databaseFileName()));
        db.open();
        QSqlQuery q(db);
        // A NULL reads as an empty QVariant, not as a null value of the column's type.
        if (q.exec(statement) && q.next() && !q.isNull(0))
            value = q.value(0);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return value;
}

QVariant SOPListFixture::stored(int sopId, const QString &field)
{
    return sqlValue(QStringLiteral("SELECT %1 FROM SOPListing WHERE SOPId = %2")
                        .arg(field)
                        .arg(sopId));
}
