// Renders the three catalogue maintenance screens of the authoring mode (step definition,
// food-code loading, screen-shot loading) to PNG files, over a copy of the shipped database, for
// the screenshots under docs/screenshots/. Run under a real (virtual) X server so that fonts and
// the skin are those a user sees:
//     velmora_maintenance_shots <output folder> [<program folder>]
#include <authoring/DefineSteps.h>
#include <data/SOPData.h>
#include <kit/widgets/LookupCombo.h>
#include <reference/LoadFoodLaw.h>
#include <reference/LoadTS.h>
#include <shell/Skin.h>

#include <ShotSession.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>

namespace {

constexpr int kWashingHands = 1;
constexpr int kProcedureStep = 3;

// A hand-washing sign, the kind of picture an author gives a list item.
QByteArray signPicture()
{
    QImage image(240, 220, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 245));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 80, 150), 8));
    p.drawRoundedRect(image.rect().adjusted(6, 6, -6, -6), 18, 18);
    p.setBrush(QColor(90, 160, 220));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(120, 95), 48, 48);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 80, 150));
    p.drawText(QRect(0, 150, 240, 56), Qt::AlignCenter, QStringLiteral("WASH HANDS"));
    p.end();
    return ShotSession::jpeg(image);
}

// The first item of the hand-washing procedure carries a picture.
bool prepareDatabase(QSqlQuery &q)
{
    if (!q.exec(QStringLiteral("DELETE FROM Facility"))
        || !q.exec(QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Riverside Grill')")))
        return false;
    q.prepare(QStringLiteral("UPDATE SOPLists SET ItemPicture = ? WHERE rowid = (SELECT MIN(rowid)"
                             " FROM SOPLists WHERE SOPStepId = ?)"));
    q.addBindValue(signPicture());
    q.addBindValue(kProcedureStep);
    return q.exec();
}

void standOnStep(int stepId)
{
    kit::Table *steps = Data->tblSOPSteps;
    for (steps->first(); !steps->eof(); steps->next()) {
        if (steps->fieldByName(QStringLiteral("SOPStepID"))->asInteger() == stepId)
            return;
    }
}

// Picks a step in a drop-down as the author does.
void pick(kit::LookupCombo &combo, int row)
{
    combo.setCurrentIndex(row);
    Q_EMIT combo.activated(row);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ShotSession session;
    if (!session.start(argc, argv, "velmora_maintenance_shots", QStringLiteral(VELMORA_APP_DIR),
                       prepareDatabase))
        return 1;

    Skin::install();
    session.connectData();
    ShotSession::standOn(Data->tblSOPListing, kWashingHands);
    bool ok = true;
    {
        TfrmDefineSOPSteps steps;
        steps.show();
        standOnStep(kProcedureStep);
        pick(*steps.wwDBLookupCombo1, kProcedureStep - 1);
        pick(*steps.wwDBLookupCombo2, kProcedureStep + 4);
        ok = session.save(steps, QStringLiteral("define-steps.png")) && ok;
        steps.hide();
    }
    {
        TfrmFoodLaw foodCode;
        foodCode.show();
        ok = session.save(foodCode, QStringLiteral("load-food-code.png")) && ok;
        foodCode.hide();
    }
    {
        TfrmLoadTraining training;
        training.show();
        ok = session.save(training, QStringLiteral("load-training.png")) && ok;
        training.hide();
    }
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
