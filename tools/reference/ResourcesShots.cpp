// Renders the three pages of the additional resources screen to PNG files, over a copy of the
// shipped database and with the program folder's glossary and help documents, for the
// screenshots under docs/screenshots/. Run under a real (virtual) X server so that fonts and
// the skin are those a user sees:
//     velmora_resources_shots <output folder> [<program folder>]
#include <data/SOPData.h>
#include <reference/HelpResources.h>
#include <shell/Skin.h>

#include <ShotSession.h>

#include <QApplication>
#include <QSqlQuery>
#include <QTabWidget>

namespace {

constexpr int kCoolingSop = 13;

bool prepareDatabase(QSqlQuery &q)
{
    return q.exec(QStringLiteral("DELETE FROM Facility"))
           && q.exec(QStringLiteral("INSERT INTO Facility (FacilityName) "
                                    "VALUES ('Riverside Grill')"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ShotSession session;
    if (!session.start(argc, argv, "velmora_resources_shots", QStringLiteral(VELMORA_APP_DIR),
                       prepareDatabase))
        return 1;

    Skin::install();
    session.connectData();
    ShotSession::standOn(Data->tblSOPListing, kCoolingSop);
    bool ok = true;
    {
        TfrmHelpResources resources;
        resources.show();
        ok = session.save(resources, QStringLiteral("resources.png")) && ok;
        resources.ntbHelp->setCurrentIndex(1);
        ok = session.save(resources, QStringLiteral("resources-glossary.png")) && ok;
        resources.ntbHelp->setCurrentIndex(2);
        Data->sqlAllHelpDocs->moveBy(3);
        ok = session.save(resources, QStringLiteral("resources-all.png")) && ok;
        resources.done(QDialog::Accepted);
    }
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
