// Renders the SOP Designer to PNG files, over a copy of the shipped database, for the
// screenshots under docs/screenshots/: designer-list.png (a list step with items ticked),
// designer-text.png (a text step with a written text and a misspelt word underlined) and
// designer-helpfile.png (the "SOP Help File" window). Run under a real (virtual) X server so
// that fonts and the skin are those a user sees:
//     velmora_designer_shots <output folder> [<program folder>]
#include <authoring/SOPHelpFile.h>
#include <authoring/SOPMaker.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/spell/LiveSpelling.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <shell/Skin.h>

#include <ShotSession.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTextCursor>

#include <cstdio>

namespace {

// What the SOP information dialog records before the Designer opens on SOP 1.
bool prepareDatabase(QSqlQuery &q)
{
    return q.exec(QStringLiteral("UPDATE SOPListing SET CreatedBy = 'Dana Whitfield',"
                                 " CreateDate = '2024-05-14' WHERE SOPId = 1"));
}

bool renderShots(const ShotSession &session)
{
    bool ok = true;
    kit::Table *list = Data->tblSOPListing;
    for (list->first(); list->fieldByName(QStringLiteral("SOPId"))->asInteger() != 1;)
        list->next();
    TfrmSOPMaker form;
    form.show();
    kit::DatasetTableModel *items = form.grdLists->tableModel();
    for (int row : {0, 2, 3})
        items->setData(items->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    form.grdLists->setCurrentIndex(items->index(1, 1));
    ok = session.save(form, QStringLiteral("designer-list.png")) && ok;

    for (int i = 0; i < 10 && form.pcSOP->currentWidget() != form.TabSheet2; ++i)
        form.btnNextClick();
    form.fldResults->setFocus();
    form.fldResults->insertPlainText(QStringLiteral(
        "Hands are washed at the two hand sinks by the kitchen door and beside the dish "
        "station. Each sink is stocked with soap, paper towels and warm water at the start of "
        "every shift.\n\nThe shift lead checks the sinks at 10 a.m. and 3 p.m. and refills "
        "them when needed; a sink is never used for food or dishes. Hand washing is demonstated "
        "to every new employee on the first day."));
    form.fldResults->moveCursor(QTextCursor::Start);
    if (kit::LiveSpelling *live = form.fldResults->liveSpelling())
        live->recheckNow();
    ok = session.save(form, QStringLiteral("designer-text.png")) && ok;

    form.btnSOPHelpClick();
    QApplication::processEvents();
    if (auto *window = form.fldHelp->findChild<kit::RichEditWindow *>()) {
        ok = session.save(*window, QStringLiteral("designer-helpfile.png")) && ok;
        window->reject();
    } else {
        std::printf("FAILED no help window\n");
        ok = false;
    }
    Data->tblSOPData->cancel();
    Data->tblSOPLists->cancel();
    form.hide();
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ShotSession session;
    if (!session.start(argc, argv, "velmora_designer_shots", QStringLiteral(VELMORA_APP_DIR),
                       prepareDatabase))
        return 1;
    // The spell checker's files go with the working copy, not into the user's settings.
    qputenv("XDG_CONFIG_HOME", QDir::current().filePath(QStringLiteral("config")).toUtf8());

    Skin::install();
    Data = new TData;
    Data->AuthoringAllowed = true;
    Data->ConnectNexus();
    const bool ok = renderShots(session);
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
