// Renders the required-SOP list and its two dialogs to PNG files, over a copy of the shipped
// database with a sample facility whose answers require some of the catalogue, for the
// screenshots under docs/screenshots/. Run under a real (virtual) X server so that fonts and
// the skin are those a user sees:
//     velmora_list_shots <output folder> [<program folder>]
#include <authoring/NonRequired.h>
#include <authoring/SOPCreatedBy.h>
#include <authoring/VelmoraForm.h>
#include <data/SOPData.h>
#include <shell/Skin.h>

#include <ShotSession.h>

#include <QApplication>
#include <QSqlQuery>


namespace {

// The basic SOPs and a few of the questionnaire's are required; two SOPs carry a creator.
bool prepareDatabase(QSqlQuery &q)
{
    const char *statements[] = {
        "DELETE FROM Facility",
        "INSERT INTO Facility (FacilityName) VALUES ('Riverside Grill')",
        "UPDATE Questions SET Completed = 1, Response = (SOPId IN (9, 10, 11, 12, 13, 14, 15,"
        " 16, 17))",
        "UPDATE SOPListing SET SOPRequired = (SOPId <= 17)",
        "UPDATE SOPListing SET CreatedBy = 'Maria Lopez', CreateDate = '2024-03-11' "
        "WHERE SOPId IN (1, 2)",
        "UPDATE SOPListing SET SOPCompleted = 1, RevisedBy = 'Sam Carter', "
        "RevisedDate = '2024-09-02' WHERE SOPId = 1"};
    for (const char *statement : statements) {
        if (!q.exec(QString::fromLatin1(statement)))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ShotSession session;
    if (!session.start(argc, argv, "velmora_list_shots", QStringLiteral(VELMORA_APP_DIR),
                       prepareDatabase))
        return 1;

    Skin::install();
    session.connectData();
    bool ok = true;
    {
        TfrmVelmora list;
        list.show();
        ShotSession::standOn(Data->tblSOPListing, 2);
        ok = session.save(list, QStringLiteral("sop-list.png")) && ok;

        ShotSession::standOn(Data->tblSOPListing, 1);
        TfrmCreatedBy createdBy;
        createdBy.show();
        ok = session.save(createdBy, QStringLiteral("sop-information.png")) && ok;
        createdBy.hide();

        Data->tblNonRequiredSOP->refresh();
        TfrmSelectSOP select;
        select.show();
        Data->tblNonRequiredSOP->next();
        ok = session.save(select, QStringLiteral("select-sop.png")) && ok;
        select.hide();
        list.hide();
    }
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
