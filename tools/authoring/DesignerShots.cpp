// Renders the SOP Designer to PNG files for docs/screenshots, over a copy of the shipped
// database, in a temporary working folder (the spelling files too):
//     velmora_designer_shots <output folder> [<program folder>]
// writes designer-list.png (a list step), designer-text.png (a text step with a written text
// and a misspelt word underlined) and designer-helpfile.png ("SOP Help File").
//     velmora_designer_shots --try [<SOPId> [<program folder>]]
// opens the Designer modally on that SOP (default 1) instead, to try it by hand.
#include <authoring/SOPHelpFile.h>
#include <authoring/SOPMaker.h>
#include <data/SOPData.h>
#include <kit/richedit/DbRichEdit.h>
#include <kit/richedit/RichEditWindow.h>
#include <kit/spell/LiveSpelling.h>
#include <kit/widgets/DataGrid.h>
#include <kit/widgets/DatasetTableModel.h>
#include <shell/Skin.h>

#include <ShotFiles.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cstdio>

namespace {

bool positionOn(int sopId)
{
    kit::Table *list = Data->tblSOPListing;
    for (list->first(); !list->eof(); list->next()) {
        if (list->fieldByName(QStringLiteral("SOPId"))->asInteger() == sopId) {
            // The SOP list lets nobody in without a creator.
            if (list->fieldByName(QStringLiteral("CreatedBy"))->asString().isEmpty()) {
                list->edit();
                list->fieldByName(QStringLiteral("CreatedBy"))->setAsString(
                    QStringLiteral("Dana Whitfield"));
                list->fieldByName(QStringLiteral("CreateDate"))->setAsDate(QDate(2024, 5, 14));
                list->post();
            }
            return true;
        }
    }
    return false;
}

bool renderShots(const QString &output)
{
    bool ok = true;
    positionOn(1);
    TfrmSOPMaker form;
    form.show();
    kit::DatasetTableModel *items = form.grdLists->tableModel();
    for (int row : {0, 2, 3})
        items->setData(items->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    form.grdLists->setCurrentIndex(items->index(1, 1));
    ok = shots::save(form, output, QStringLiteral("designer-list.png")) && ok;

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
    ok = shots::save(form, output, QStringLiteral("designer-text.png")) && ok;

    form.btnSOPHelpClick();
    shots::settle();
    if (auto *window = form.fldHelp->findChild<kit::RichEditWindow *>()) {
        ok = shots::save(*window, output, QStringLiteral("designer-helpfile.png")) && ok;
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
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_designer_shots <output folder> [<program folder>]\n"
                             "       velmora_designer_shots --try [<SOPId> [<program folder>]]\n");
        return 2;
    }
    const bool trying = QString::fromLocal8Bit(argv[1]) == QLatin1String("--try");
    const int sopId = trying && argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1;
    const int folderArg = trying ? 3 : 2;
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString appDir = QDir(argc > folderArg ? QString::fromLocal8Bit(argv[folderArg])
                                                 : QStringLiteral(VELMORA_APP_DIR))
                               .absolutePath();

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QDir().mkdir(QStringLiteral("Data"));
    QDir().mkdir(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QDir::current().filePath(QStringLiteral("config")).toUtf8());
    const QString database = TData::databaseFileName();
    if (!QFile::copy(QDir(appDir).filePath(database), database)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(QDir(appDir).filePath(database)));
        return 1;
    }
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);

    Skin::install();
    Data = new TData;
    Data->AuthoringAllowed = true;
    Data->ConnectNexus();
    bool ok = true;
    if (trying) {
        if (!positionOn(sopId)) {
            std::fprintf(stderr, "no SOP %d\n", sopId);
            ok = false;
        } else {
            TfrmSOPMaker form;
            form.exec();
        }
    } else {
        QDir().mkpath(output);
        ok = renderShots(output);
    }
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
