#include "FilledCatalogue.h"

#include "FixtureDatabase.h"
#include "FixtureText.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <stdexcept>

namespace velmora::test {

namespace {

QString logoLiteral()
{
    QImage logo(320, 240, QImage::Format_RGB32);
    logo.fill(QColor(250, 246, 236));
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(24, 96, 150));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(60, 20, 200, 200));
    p.setBrush(QColor(250, 246, 236));
    p.drawRect(QRectF(110, 90, 100, 60));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "JPEG", 85);
    return sqlBlob(bytes);
}

int queryInt(const QString &path, const QString &statement)
{
    const QString name = QStringLiteral("filled-") + QUuid::createUuid().toString();
    int value = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error("cannot open " + path.toStdString());
        QSqlQuery q(db);
        if (q.exec(statement) && q.next())
            value = q.value(0).toInt();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QString rtfLiteral(const QString &text)
{
    return sqlText(QString::fromLatin1(rtfParagraphs({text})));
}

} // namespace

void fillInShippedSops(const QString &path)
{
    runStatements(
        path,
        {QStringLiteral("UPDATE SOPLists SET ItemSelected = 1"),
         QStringLiteral("DELETE FROM SOPData"),
         QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, Verification) "
                        "SELECT s.SOPId, s.SOPStepID, h.HelpTopic, s.Verification "
                        "FROM SOPSteps s JOIN HelpFile h ON h.SOPStepID = s.SOPStepID "
                        "WHERE s.SOPStepID NOT IN (SELECT SOPStepId FROM SOPLists) "
                        "ORDER BY s.SOPId, s.SortOrder"),
         QStringLiteral("UPDATE SOPListing SET CreatedBy = 'Dana Whitfield', "
                        "CreateDate = '2024-03-05', SOPRequired = 1"),
         QStringLiteral("DELETE FROM Facility"),
         QStringLiteral("INSERT INTO Facility (FacilityName, Address, Address2, City, State, "
                        "ZipCode, Phone, FacilityType, SystemFont, FontSize, FacilityLogo) "
                        "VALUES ('Harbor Street Cafe', '12 Harbor Street', 'Suite 4', "
                        "'Portland', 'ME', '04101', '(207) 555-0142', 'Full-service restaurant', "
                        "'Arial', 10, %1)")
             .arg(logoLiteral())});
}

int longestFilledSop(const QString &path)
{
    return queryInt(
        path,
        QStringLiteral(
            "SELECT SOPId FROM (SELECT l.SOPId, "
            "(SELECT COALESCE(SUM(LENGTH(StepDetail)), 0) FROM SOPSteps s "
            "  WHERE s.SOPId = l.SOPId) + "
            "(SELECT COALESCE(SUM(LENGTH(i.ItemListing)), 0) FROM SOPLists i JOIN SOPSteps s "
            "  ON s.SOPStepID = i.SOPStepId WHERE s.SOPId = l.SOPId AND i.ItemSelected = 1) + "
            "(SELECT COALESCE(SUM(LENGTH(Result)), 0) FROM SOPData d WHERE d.SOPId = l.SOPId) "
            "AS size FROM SOPListing l) ORDER BY size DESC, SOPId LIMIT 1"));
}

int addSyntheticSop(const QString &path, int steps)
{
    const int sopId = queryInt(path, QStringLiteral("SELECT COALESCE(MAX(SOPId), 0) + 1 "
                                                    "FROM SOPListing"));
    int stepId = queryInt(path, QStringLiteral("SELECT COALESCE(MAX(SOPStepID), 0) FROM "
                                               "SOPSteps"));
    QStringList statements{
        QStringLiteral("INSERT INTO SOPListing (SOPId, SOPName, PrintTitle, SortOrder, "
                       "SOPRequired, CreatedBy, CreateDate) VALUES (%1, 'Synthetic', "
                       "'Synthetic SOP', 9999, 1, 'Dana Whitfield', '2024-03-05')")
            .arg(sopId),
        QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw, PrintVerbiage) VALUES "
                       "(%1, %2, %3)")
            .arg(sopId)
            .arg(rtfLiteral(QStringLiteral("The food law of the synthetic SOP.")),
                 rtfLiteral(QStringLiteral(
                     "Food employees follow the steps below at every shift.")))};
    for (int s = 1; s <= steps; ++s) {
        ++stepId;
        const bool verification = s == steps;
        const bool list = !verification && s % 2 == 1;
        statements << QStringLiteral("INSERT INTO SOPSteps (SOPStepID, SOPId, SortOrder, "
                                     "Verification, StepDetail) VALUES (%1, %2, %3, %4, %5)")
                          .arg(stepId)
                          .arg(sopId)
                          .arg(s)
                          .arg(verification ? 1 : 0)
                          .arg(rtfLiteral(
                              QStringLiteral("Step %1: mark what your kitchen does to keep food "
                                             "safe at this point of the day.")
                                  .arg(s)));
        if (list) {
            QStringList items;
            for (int i = 1; i <= 6; ++i)
                items << QStringLiteral("(%1, 'Item %2 of step %3: a check made at the start "
                                        "and the end of each shift', 1)")
                             .arg(stepId)
                             .arg(i)
                             .arg(s);
            statements << QStringLiteral("INSERT INTO SOPLists (SOPStepId, ItemListing, "
                                         "ItemSelected) VALUES ")
                              + items.join(u',');
        } else {
            statements << QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, "
                                         "Verification) VALUES (%1, %2, %3, %4)")
                              .arg(sopId)
                              .arg(stepId)
                              .arg(rtfLiteral(QStringLiteral(
                                  "Our cooks do this at the start of every shift and write it "
                                  "on the daily log. The person in charge reads the log before "
                                  "service and again at closing, and corrects what is missing "
                                  "at once. Step %1.")
                                                           .arg(s)))
                              .arg(verification ? 1 : 0);
        }
    }
    runStatements(path, statements);
    return sopId;
}

} // namespace velmora::test
