// Takes the pictures of the introduction's two screens: screen shots of Velmora itself over a
// copy of the shipped catalogue, written as PNG files that the catalogue build stores as JPEG
// in the Training rows. Run under a real (virtual) X server so that fonts and the skin are those
// a user sees (tools/intro-pictures.sh):
//     velmora_intro_pictures <output folder> [<program folder>]
//
// Screen 1 is the main window; screen 2 the SOP Designer on the first step of the shipped SOP
// "Washing Hands", with some of the step's items ticked.
#include <authoring/SOPMaker.h>
#include <data/SOPData.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <kit/services/ModalScreens.h>
#include <kit/services/ScopedService.h>
#include <kit/services/ScriptedModalScreens.h>
#include <shell/SOPMainMenu.h>
#include <shell/Skin.h>

#include <ShotSession.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>

namespace {

// A facility that has answered the questionnaire and recorded who writes "Washing Hands".
bool prepareDatabase(QSqlQuery &q)
{
    const char *statements[] = {
        "DELETE FROM Facility",
        "INSERT INTO Facility (FacilityName) VALUES ('Riverside Grill')",
        "UPDATE Questions SET Completed = 1, Response = 0",
        "UPDATE SOPListing SET CreatedBy = 'Dana Whitfield', CreateDate = '2024-05-14' "
        "WHERE SOPId = 1"};
    for (const char *statement : statements) {
        if (!q.exec(QString::fromLatin1(statement)))
            return false;
    }
    return true;
}

// The window inside a thin edge, so that the picture stands apart from the introduction's own
// window, whose colours it shares.
QImage framed(const QImage &window)
{
    QImage picture(window.size() + QSize(2, 2), QImage::Format_RGB32);
    picture.fill(QColor(0x70, 0x70, 0x70));
    QPainter p(&picture);
    p.drawImage(1, 1, window);
    return picture;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ShotSession session;
    if (!session.start(argc, argv, "velmora_intro_pictures", QStringLiteral(VELMORA_APP_DIR),
                       prepareDatabase))
        return 1;

    Skin::install();
    // The start-up opens no screen for a facility that has answered every question; should
    // that change, the pictures still show the windows alone.
    kit::ScopedService<kit::ModalScreens, kit::ScriptedModalScreens> screens;
    bool ok = true;
    {
        TfrmMainMenu main;
        Data = new TData;
        main.show();
        ok = session.write(framed(session.shot(main)), QStringLiteral("training-1.png")) && ok;

        kit::Table *sops = Data->tblSOPListing;
        sops->first();
        while (!sops->eof() && sops->fieldByName(QStringLiteral("SOPId"))->asInteger() != 1)
            sops->next();
        TfrmSOPMaker designer;
        designer.show();
        kit::DatasetTableModel *items = designer.grdLists->tableModel();
        for (int row : {0, 2, 3})
            items->setData(items->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        designer.grdLists->setCurrentIndex(items->index(1, 1));
        ok = session.write(framed(session.shot(designer)), QStringLiteral("training-2.png"))
             && ok;
        designer.hide();
        main.hide();
    }
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
