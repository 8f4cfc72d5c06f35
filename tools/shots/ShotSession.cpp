#include "ShotSession.h"

#include <data/SOPData.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>

#include <cstdio>

bool ShotSession::start(int argc, char **argv, const char *renderer,
                        const QString &defaultAppDir,
                        const std::function<bool(QSqlQuery &)> &prepare)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [<program folder>]\n", renderer);
        return false;
    }
    m_output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString appDir =
        QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : defaultAppDir).absolutePath();
    QDir().mkpath(m_output);
    m_appPath = appDir + QLatin1Char('/');

    QDir::setCurrent(m_work.path());
    QDir().mkdir(QStringLiteral("Data"));
    const QString shipped = QDir(appDir).filePath(database());
    if (!QFile::copy(shipped, database())) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(shipped));
        return false;
    }
    bool prepared = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                    QStringLiteral("shots"));
        db.setDatabaseName(database());
        if (db.open()) {
            QSqlQuery query(db);
            prepared = prepare(query);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shots"));
    if (!prepared) {
        std::fprintf(stderr, "cannot prepare the copy of %s\n", qPrintable(shipped));
        return false;
    }
    return true;
}

void ShotSession::connectData() const
{
    Data = new TData;
    Data->AuthoringAllowed = true;
    Data->ConnectNexus();
    Data->AppPath = m_appPath;
}

QByteArray ShotSession::jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

void ShotSession::standOn(kit::Table *table, int sopId)
{
    for (table->first(); !table->eof(); table->next()) {
        if (table->fieldByName(QStringLiteral("SOPId"))->asInteger() == sopId)
            return;
    }
}

QString ShotSession::database() const
{
    return TData::databaseFileName();
}

bool ShotSession::save(QWidget &window, const QString &name) const
{
    return write(shot(window), name);
}

QImage ShotSession::shot(QWidget &window) const
{
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    return window.grab().toImage();
}

bool ShotSession::write(const QImage &picture, const QString &name) const
{
    const QString file = QDir(m_output).filePath(name);
    const bool ok = picture.save(file, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}
