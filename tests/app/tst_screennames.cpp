#include "ProgramFixture.h"

#include <kit/services/ScreenRegistry.h>

#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <map>

// Screens open screens of other parts of the program by class name. Every name that the
// program's code opens is registered by the program's start, so the registry's message for a
// screen that is not there ("This screen is not available in this version of Velmora.") has no
// screen left to stand for.
class tst_ScreenNames : public QObject
{
    Q_OBJECT

private slots:
    void everyNameOpenedIsRegistered();

private:
    // The names opened through the registry, each with the first place that opens it.
    static std::map<QString, QString> namesOpened();
};

std::map<QString, QString> tst_ScreenNames::namesOpened()
{
    static const QRegularExpression call(
        QStringLiteral(R"re(ScreenRegistry::show\(\s*(QStringLiteral\("(\w+)"\))?)re"));
    std::map<QString, QString> names;
    const QString sources = QStringLiteral(VELMORA_SOURCE_DIR "/src");
    QDirIterator it(sources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(sources).relativeFilePath(path);
        // The registry itself.
        if (relative.startsWith(QLatin1String("kit/services/ScreenRegistry")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &m : call.globalMatch(text)) {
            const int line = int(text.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
            const QString place = QStringLiteral("%1:%2").arg(relative).arg(line);
            // A name that is not written out could not be checked here.
            if (m.captured(2).isEmpty()) {
                QTest::qFail(qPrintable(place + QStringLiteral(" opens a screen whose name is "
                                                               "not a literal")),
                             __FILE__, __LINE__);
                return {};
            }
            names.emplace(m.captured(2), place);
        }
    }
    return names;
}

void tst_ScreenNames::everyNameOpenedIsRegistered()
{
    const std::map<QString, QString> names = namesOpened();
    QVERIFY(!QTest::currentTestFailed());
    // The main window alone opens ten by name.
    QVERIFY2(names.size() >= 10, qPrintable(QString::number(names.size())));

    ProgramFixture fx;
    fx.sql({QStringLiteral("INSERT INTO Facility (FacilityName) VALUES ('Harbor Street Cafe')"),
            QStringLiteral("UPDATE Questions SET Completed = 1, Response = 1")});
    fx.start();
    QStringList opened;
    fx.screens->everyScreen = [&opened](const QString &name, QDialog &dialog) {
        // Each name stands for the screen class of that name.
        opened << name + QLatin1Char('=') + QLatin1String(dialog.metaObject()->className());
        return int(QDialog::Rejected);
    };
    for (const auto &[name, place] : names) {
        QVERIFY2(kit::ScreenRegistry::contains(name),
                 qPrintable(name + QStringLiteral(", opened at ") + place
                            + QStringLiteral(", is not registered")));
        opened.clear();
        kit::ScreenRegistry::show(name);
        QCOMPARE(opened, QStringList{name + QLatin1Char('=') + name});
    }
    QVERIFY(!fx.messages->shown.contains(
        QStringLiteral("This screen is not available in this version of Velmora.")));
}

QTEST_MAIN(tst_ScreenNames)
#include "tst_screennames.moc"
