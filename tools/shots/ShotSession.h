#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class QImage;
class QSqlQuery;
class QWidget;

namespace kit {
class Table;
}

// What the screenshot renderers share. Each is started as
//     <renderer> <output folder> [<program folder>]
// and works in a temporary current folder holding a copy of the program folder's shipped
// database "Data/Velmora.sqlite", which it prepares with sample data before it shows windows.
class ShotSession
{
public:
    // Reads the arguments (the program folder defaults to defaultAppDir), creates the output
    // folder, makes the working copy current and has prepare fill it through a query on a
    // connection of its own. False, with a message, when any of it fails.
    bool start(int argc, char **argv, const char *renderer, const QString &defaultAppDir,
               const std::function<bool(QSqlQuery &)> &prepare);

    // The working copy of the database, relative to the current folder.
    QString database() const;
    QString output() const { return m_output; }

    // Creates the data module and connects it to the working copy as the program's start
    // does, authoring allowed and AppPath the program folder.
    void connectData() const;
    // A sample picture as the program stores pictures: JPEG bytes.
    static QByteArray jpeg(const QImage &image);
    // Makes the SOP with the given key current.
    static void standOn(kit::Table *table, int sopId);

    // Lets the window paint, then writes it to the output folder; reports what it wrote.
    bool save(QWidget &window, const QString &name) const;
    // The window as painted once it has settled, and the writing of a picture as save() does.
    QImage shot(QWidget &window) const;
    bool write(const QImage &picture, const QString &name) const;

private:
    QTemporaryDir m_work;
    QString m_output;
    QString m_appPath;
};
