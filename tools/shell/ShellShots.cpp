// Renders the shell's windows to PNG files, over a copy of the shipped database with a sample
// facility, for the screenshots under docs/screenshots/. Run under a real (virtual) X server so
// that fonts and the skin are those a user sees:
//     velmora_shell_shots <output folder> [<program folder>]
#include <data/SOPData.h>
#include <kit/widgets/LookupCombo.h>
#include <shell/ContactForm.h>
#include <shell/FacilityInfo.h>
#include <shell/SOPMainMenu.h>
#include <shell/Skin.h>

#include <ShotFiles.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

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
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(70);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("RG"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

bool prepareDatabase(const QString &path)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("shots"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("DELETE FROM Facility"));
        ok = ok && q.prepare(QStringLiteral(
                 "INSERT INTO Facility (FacilityName, Address, Address2, City, State, ZipCode, "
                 "Phone, County, FaxNumber, WebSite, FacilityType, FacilityLogo, SystemFont, "
                 "FontSize) VALUES ('Riverside Grill', '418 Water Street', 'Unit B', "
                 "'Millbrook', 'BR', '10452', '(555) 014-2231', 'Lake', '(555) 014-2232', "
                 "'kitchen@riverside-grill.example', 'Full-service restaurant', ?, "
                 "'Liberation Sans', 11)"));
        q.addBindValue(sampleLogo());
        ok = ok && q.exec();
        ok = ok && q.exec(QStringLiteral("UPDATE Questions SET Completed = 1, Response = 0"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shots"));
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmora_shell_shots <output folder> [<program folder>]\n");
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString appDir = QDir(argc > 2 ? QString::fromLocal8Bit(argv[2])
                                         : QStringLiteral(VELMORA_APP_DIR)).absolutePath();
    QDir().mkpath(output);

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    QDir().mkdir(QStringLiteral("Data"));
    const QString database = TData::databaseFileName();
    if (!QFile::copy(QDir(appDir).filePath(database), database) || !prepareDatabase(database)) {
        std::fprintf(stderr, "cannot prepare a copy of %s\n",
                     qPrintable(QDir(appDir).filePath(database)));
        return 1;
    }

    Skin::install();
    bool ok = true;
    {
        TfrmMainMenu main;
        Data = new TData;
        main.show();
        ok = shots::save(main, output, QStringLiteral("mainmenu.png")) && ok;
        main.Label1Click();
        Data->AuthoringMode = false;
        ok = shots::save(main, output, QStringLiteral("mainmenu-authoring.png")) && ok;

        TfrmFacilityInfo facility;
        facility.show();
        ok = shots::save(facility, output, QStringLiteral("facility.png")) && ok;
        facility.btnCloseClick();
        facility.hide();

        TfrmContactInformation contact;
        contact.show();
        ok = shots::save(contact, output, QStringLiteral("contact.png")) && ok;
        contact.hide();

        Data->AuthoringMode = true;
        TfrmContactInformation authoring;
        authoring.show();
        ok = shots::save(authoring, output, QStringLiteral("contact-authoring.png")) && ok;
        authoring.hide();
    }
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
