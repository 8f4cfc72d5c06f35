#include "SOPReportFixture.h"

#include <data/SOPData.h>

#include <FixtureDatabase.h>
#include <FixtureText.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

QString logoLiteral()
{
    QImage logo(240, 120, QImage::Format_RGB32);
    logo.fill(QColor(20, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "JPEG");
    return velmora::test::sqlBlob(bytes);
}

} // namespace

SOPReportFixture::SOPReportFixture()
    : m_dir(std::make_unique<QTemporaryDir>())
    , m_previousDir(QDir::currentPath())
{
    QDir::setCurrent(m_dir->path());
    QDir().mkdir(QStringLiteral("Data"));
    velmora::test::createDatabaseFromSchema(TData::databaseFileName());
    QStringList statements{
        QStringLiteral("INSERT INTO Facility (FacilityName, Address, Address2, City, State, "
                       "ZipCode, Phone, SystemFont, FontSize, FacilityLogo) VALUES "
                       "('Harbor Street Cafe', '12 Harbor Street', 'Suite 4', 'Portland', 'ME', "
                       "'04101', '(207) 555-0142', NULL, 10, %1)")
            .arg(logoLiteral()),
        QStringLiteral("INSERT INTO SOPListing (SOPId, SOPName, PrintTitle, SortOrder, "
                       "SOPRequired, CreatedBy, CreateDate) VALUES "
                       "(1, 'Hands', 'Washing Hands', 1, 1, 'Dana Whitfield', '2011-03-05'), "
                       "(2, 'Empty', 'Empty SOP', 2, 1, NULL, NULL), "
                       "(3, 'Long', 'Long SOP', 3, 1, 'Sam', '2020-01-31')"),
        QStringLiteral("INSERT INTO SOPSteps (SOPStepID, SOPId, SortOrder, Verification, "
                       "StepDetail) VALUES "
                       "(11, 1, 1, 0, %1), (12, 1, 2, 0, %2), (13, 1, 3, 1, %3), "
                       "(14, 1, 4, 1, %3)")
            .arg(rtfLiteral({"Mark the sinks."}), rtfLiteral({"Describe training."}),
                 rtfLiteral({"Describe the check."})),
        QStringLiteral("INSERT INTO SOPLists (SOPStepId, ItemListing, ItemSelected) VALUES "
                       "(11, 'Kitchen sink', 1), (11, 'Bar sink', 0), (11, 'Toilet sink', 1), "
                       "(11, 'Outdoor sink', 1)"),
        QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, Verification) VALUES "
                       "(1, 12, %1, 0), (1, 14, %2, 1), (1, 13, %3, 1)")
            .arg(rtfLiteral({"We train every cook."}), rtfLiteral({"A second check."}),
                 rtfLiteral({"The manager checks daily."})),
        QStringLiteral("INSERT INTO FoodCode (SOPDetailID, FoodLaw, PrintVerbiage) VALUES "
                       "(1, %1, %2), (1, %3, %4), (2, %5, %6)")
            .arg(rtfLiteral({"Law one."}), rtfLiteral({"Wash hands for 20 seconds."}),
                 rtfLiteral({"Law two."}), rtfLiteral({"Second wording."}),
                 rtfLiteral({"Law of the empty SOP."}), rtfLiteral({"Nothing here."}))};
    for (int step = 1; step <= sopLongSteps; ++step) {
        QStringList lines;
        for (int line = 1; line <= linesPerLongResult; ++line)
            lines << QStringLiteral("Step %1 line %2").arg(step).arg(line);
        const int id = 30 + step;
        statements << QStringLiteral("INSERT INTO SOPSteps (SOPStepID, SOPId, SortOrder, "
                                     "Verification, StepDetail) VALUES (%1, 3, %2, 0, %3)")
                          .arg(id)
                          .arg(step)
                          .arg(rtfLiteral({QStringLiteral("Long step %1.").arg(step)}))
                   << QStringLiteral("INSERT INTO SOPData (SOPId, SOPStepId, Result, "
                                     "Verification) VALUES (3, %1, %2, 0)")
                          .arg(id)
                          .arg(rtfLiteral(lines));
    }
    sql(statements);
}

SOPReportFixture::~SOPReportFixture()
{
    QDir::setCurrent(m_previousDir);
}

void SOPReportFixture::sql(const QStringList &statements)
{
    velmora::test::runStatements(TData::databaseFileName(), statements);
}

QString SOPReportFixture::rtfLiteral(const QStringList &paragraphs)
{
    return velmora::test::sqlText(QString::fromLatin1(velmora::test::rtfParagraphs(paragraphs)));
}
