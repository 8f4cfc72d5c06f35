// Renders the introduction's two screens to PNG files over a copy of the shipped catalogue, for
// the screenshots under docs/screenshots/. The narrations are opened by a scripted player, so
// nothing is heard. Run under a real (virtual) X server so that fonts and the skin are those a
// user sees (tools/screenshot-intro.sh):
//     velmora_intro_shots <output folder> [<program folder>]
#include <data/SOPData.h>
#include <kit/media/ScriptedAudioPlayers.h>
#include <kit/services/ScopedService.h>
#include <reference/TrainingSession.h>
#include <shell/Skin.h>

#include <ShotSession.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    ShotSession session;
    if (!session.start(argc, argv, "velmora_intro_shots", QStringLiteral(VELMORA_APP_DIR),
                       [](QSqlQuery &) { return true; }))
        return 1;
    // The scripted player opens the narrations that are there, as the real one would.
    const QDir appDir(argc > 2 ? QString::fromLocal8Bit(argv[2])
                               : QStringLiteral(VELMORA_APP_DIR));
    QDir().mkdir(QStringLiteral("Audio"));
    for (const QString &track : {QStringLiteral("Track2.MP3"), QStringLiteral("Track3.MP3")}) {
        const QString name = TfrmTrainingSession::audioFileName(track);
        if (!QFile::copy(appDir.filePath(name), name))
            std::fprintf(stderr, "no narration %s\n", qPrintable(appDir.filePath(name)));
    }

    Skin::install();
    kit::ScopedService<kit::AudioPlayers, kit::ScriptedAudioPlayers> players;
    Data = new TData;
    Data->ConnectNexus();
    bool ok = true;
    {
        TfrmTrainingSession intro;
        intro.show();
        ok = session.save(intro, QStringLiteral("introduction-1.png")) && ok;
        intro.btnNext->click();
        ok = session.save(intro, QStringLiteral("introduction-2.png")) && ok;
        intro.btnClose->click();
    }
    delete Data;
    Data = nullptr;
    return ok ? 0 : 1;
}
