// Renders the shell's windows to PNG files, over a copy of the shipped database with a sample
// facility, for the screenshots under docs/screenshots/. Run under a real (virtual) X server so
// that fonts and the skin are those a user sees:
//     velmora_shell_shots <output folder> [<program folder>]
#include <data/SOPData.h>
#include <kit/widgets/LookupCombo.h>
#include <kit/widgets/ScreenGeometry.h>
#include <shell/ContactForm.h>
#include <shell/FacilityInfo.h>
#include <shell/SOPMainMenu.h>
#include <shell/Skin.h>

#include <ShotSession.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>


namespace {

QByteArray sampleLogo()
{
    QImage image(220, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2E, 0x7D, 0x32));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(20, 10, 180, 160));
    p.setPen(Qt::white);
    p.setFont(kit::pixelFont(QStringLiteral("DejaVu Serif"), 70, true));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("RG"));
    p.end();
    return ShotSession::jpeg(image);
}

bool prepareDatabase(QSqlQuery &q)
{
    bool ok = q.exec(QStringLiteral("DELETE FROM Facility"));
    ok = ok && q.prepare(QStringLiteral(
             "INSERT INTO Facility (FacilityName, Address, Address2, City, State, ZipCode, "
             "Phone, County, FaxNumber, WebSite, FacilityType, FacilityLogo, SystemFont, "
             "FontSize) VALUES ('Riverside Grill', '418 Water Street', 'Unit B', "
             "'Millbrook', 'BR', '10452', '(555) 014-2231', 'Lake', '(555) 014-2232', "
             "'kitchen@riverside-grill.example', 'Full-service restaurant', ?, "
             "'Liberation Sans', 11)"));
    q.addBindValue(sampleLogo());
    ok = ok && q.exec();
    return ok && q.exec(QStringLiteral("UPDATE Questions SET Completed = 1, Response = 0"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    ShotSession session;
    if (!session.start(argc, argv, "velmora_shell_shots", QStringLiteral(VELMORA_APP_DIR),
                       prepareDatabase))
        return 1;

    Skin::install();
    bool ok = true;
    {
        TfrmMainMenu main;
        Data = new TData;
        main.show();
        ok = session.save(main, QStringLiteral("mainmenu.png")) && ok;
        main.Label1Click();
        Data->AuthoringMode = false;
        ok = session.save(main, QStringLiteral("mainmenu-authoring.png")) && ok;

        TfrmFacilityInfo facility;
        facility.show();
        ok = session.save(facility, QStringLiteral("facility.png")) && ok;
        facility.btnCloseClick();
        facility.hide();

        TfrmContactInformation contact;
        contact.show();
        ok = session.save(contact, QStringLiteral("contact.png")) && ok;
        contact.hide();

        Data->AuthoringMode = true;
        TfrmContactInformation authoring;
        authoring.show();
        ok = session.save(authoring, QStringLiteral("contact-authoring.png")) && ok;
        authoring.hide();
    }
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
