/*
 * Tests the audio player on Qt Multimedia with a short tone file: MultimediaPlayer moves between
 * the modes NotOpen, Stopped, Playing and Paused as open, play, pause, stop and close are called,
 * and it reports failures as MediaError. Each slot runs in a fresh temporary current directory,
 * which init sets and cleanup undoes, so relative names and the files that tests create stay
 * separate. Mode and position changes come from the back end later, so most checks wait with the
 * QTRY macros. Further slots cover the AudioPlayers factory and its scripted replacement,
 * BoundedWait, and whether the scripted player ends in the same mode as the real one after each
 * call.
 */
#include <kit/media/AudioPlayers.h>
#include <kit/media/BoundedWait.h>
#include <kit/media/MediaError.h>
#include <kit/media/MultimediaPlayer.h>
#include <kit/media/ScriptedAudioPlayers.h>
#include <kit/services/ScopedService.h>

#include <QAudioOutput>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>

#include <chrono>
#include <functional>

using kit::AudioPlayer;
using kit::MediaError;
using kit::MultimediaPlayer;
using Mode = kit::AudioPlayer::Mode;

// Registers Mode with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(kit::AudioPlayer::Mode)

namespace {

using namespace std::chrono_literals;

// The directory comes from a macro the build defines; openAndPlay expects the tone's length to lie
// between 500 and 800.
const QString kTone = QStringLiteral(VELMORA_MEDIA_TESTDATA "/tone.mp3");

// The message that the call threw, or an empty text when it threw nothing.
QString messageOf(const std::function<void()> &call)
{
    // Only MediaError is caught; any other exception passes on and fails the test.
    try {
        call();
    } catch (const MediaError &e) {
        return e.message();
    }
    return QString();
}

void waitMs(int ms)
{
    QTest::qWait(ms);
}

// What Qt Multimedia itself says when it is asked to load the file.
QString audioSystemError(const QString &path)
{
    QMediaPlayer player;
    QAudioOutput output;
    player.setAudioOutput(&output);
    QSignalSpy errors(&player, &QMediaPlayer::errorOccurred);
    player.setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // The error may already have been emitted during setSource; if not, this waits up to five
    // seconds for it.
    if (errors.isEmpty())
        errors.wait(5000);
    // Argument 1 of errorOccurred is the error text; an empty result means the back end did not
    // complain within the wait.
    return errors.isEmpty() ? QString() : errors.first().at(1).toString();
}

} // namespace

class tst_AudioPlayer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openAndPlay();
    void playWhilePlayingPlaysOn();
    void pauseTwice();
    void pauseWhileStoppedDoesNothing();
    void stopKeepsPosition();
    void playAfterEndStartsAgain();
    void missingFileInAudioSystemWords();
    void failedOpen_data();
    void failedOpen();
    void nothingOpen_data();
    void nothingOpen();
    void closeWithNothingOpen();
    void reopenClosesFirst();
    void relativeToCurrentDirectory();
    void freeWhilePlaying();
    void manyOpens();
    void openTimeLimit();
    void defaultPlayers();

    void waitFinishedBefore();
    void waitTimesOut();
    void waitHoldsCloseRequests();

    void scriptedPlayerAgrees_data();
    void scriptedPlayerAgrees();

private:
    // Created in init and deleted in cleanup, so each slot starts in an empty directory.
    QTemporaryDir *m_dir = nullptr;
    // The current directory from before init; cleanup restores it.
    QString m_previousDir;
};

void tst_AudioPlayer::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
}

void tst_AudioPlayer::cleanup()
{
    // The directory is left before it is deleted, so it is not the current directory while it is
    // removed.
    QDir::setCurrent(m_previousDir);
    delete m_dir;
    m_dir = nullptr;
}

void tst_AudioPlayer::openAndPlay()
{
    MultimediaPlayer player;
    QCOMPARE(player.mode(), Mode::NotOpen);
    player.setFileName(kTone);
    QCOMPARE(player.fileName(), kTone);
    player.open();
    QCOMPARE(player.mode(), Mode::Stopped);
    QCOMPARE(player.position(), 0);
    // The Info header of the file tells its length as soon as it is loaded.
    QVERIFY2(player.length() > 500 && player.length() < 800,
             qPrintable(QString::number(player.length())));

    // play must return within 300 ms and reach Playing later, rather than block until the back end
    // starts.
    QElapsedTimer returned;
    returned.start();
    player.play();
    QVERIFY(returned.elapsed() < 300);
    QTRY_COMPARE(player.mode(), Mode::Playing);
    QTRY_VERIFY(player.position() > 0);
}

void tst_AudioPlayer::playWhilePlayingPlaysOn()
{
    MultimediaPlayer player;
    player.setFileName(kTone);
    player.open();
    player.play();
    QTRY_VERIFY(player.position() > 100);
    const qint64 before = player.position();
    // A second play while playing neither restarts nor stops: the mode stays Playing and the
    // position does not go back.
    player.play();
    QCOMPARE(player.mode(), Mode::Playing);
    QVERIFY(player.position() >= before);
}

void tst_AudioPlayer::pauseTwice()
{
    MultimediaPlayer player;
    player.setFileName(kTone);
    player.open();
    player.play();
    QTRY_VERIFY(player.position() > 50);
    player.pause();
    QTRY_COMPARE(player.mode(), Mode::Paused);
    const qint64 pausedAt = player.position();
    // While paused, the position moves less than 50 over 200 ms of waiting.
    waitMs(200);
    QVERIFY(qAbs(player.position() - pausedAt) < 50);

    // pause toggles, so a second pause resumes from the paused position.
    player.pause();
    QTRY_COMPARE(player.mode(), Mode::Playing);
    QTRY_VERIFY(player.position() > pausedAt + 50);
}

void tst_AudioPlayer::pauseWhileStoppedDoesNothing()
{
    MultimediaPlayer player;
    player.setFileName(kTone);
    player.open();
    // pause on a stopped player is ignored, and the mode is checked again after 150 ms in case a
    // late change arrives.
    player.pause();
    QCOMPARE(player.mode(), Mode::Stopped);
    waitMs(150);
    QCOMPARE(player.mode(), Mode::Stopped);
    QCOMPARE(player.position(), 0);

    player.play();
    QTRY_VERIFY(player.position() > 50);
    // stop and then pause, with no wait between them.
    player.stop();
    player.pause();
    // The stop reaches the window when the audio thread reports it, later on a loaded machine;
    // the pause behind it would show as Playing soon after.
    QTRY_COMPARE(player.mode(), Mode::Stopped);
    waitMs(150);
    QCOMPARE(player.mode(), Mode::Stopped);
}

void tst_AudioPlayer::stopKeepsPosition()
{
    MultimediaPlayer player;
    player.setFileName(kTone);
    player.open();
    player.play();
    QTRY_VERIFY(player.position() > 100);
    // stop does not rewind: the position stays where playback stopped, and play later continues
    // from within 50 of it.
    player.stop();
    QTRY_COMPARE(player.mode(), Mode::Stopped);
    const qint64 stoppedAt = player.position();
    QVERIFY(stoppedAt > 50);
    waitMs(200);
    QCOMPARE(player.mode(), Mode::Stopped);
    QVERIFY(qAbs(player.position() - stoppedAt) < 50);

    player.play();
    QTRY_COMPARE(player.mode(), Mode::Playing);
    QVERIFY(player.position() >= stoppedAt - 50);
}

void tst_AudioPlayer::playAfterEndStartsAgain()
{
    MultimediaPlayer player;
    player.setFileName(kTone);
    player.open();
    player.play();
    QTRY_COMPARE(player.mode(), Mode::Playing);
    // At the end of the file the player stops by itself, and the position stays near the end,
    // above 400.
    QTRY_VERIFY_WITH_TIMEOUT(player.mode() == Mode::Stopped, 5000);
    QVERIFY(player.position() > 400);

    // Unlike play after stop, play after the end starts again from the beginning.
    player.play();
    QTRY_COMPARE(player.mode(), Mode::Playing);
    QTRY_VERIFY(player.position() < 300);
    QTRY_VERIFY_WITH_TIMEOUT(player.mode() == Mode::Stopped, 5000);
    QVERIFY(player.position() > 400);
}

void tst_AudioPlayer::missingFileInAudioSystemWords()
{
    const QString missing = QDir::current().filePath(QStringLiteral("Track9.MP3"));
    // The expected message comes from Qt Multimedia itself, so the check holds whatever words the
    // back end uses.
    const QString words = audioSystemError(missing);
    QVERIFY(!words.isEmpty());

    MultimediaPlayer player;
    player.setFileName(missing);
    // open passes the back end's words through unchanged as the MediaError message and stays
    // NotOpen.
    QCOMPARE(messageOf([&] { player.open(); }), words);
    QCOMPARE(player.mode(), Mode::NotOpen);
}

void tst_AudioPlayer::failedOpen_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("kind");
    // kind says what to put at the path before opening: nothing, a file with content, a directory
    // or a named pipe.
    QTest::newRow("missing") << QByteArray() << QStringLiteral("none");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("file");
    QTest::newRow("no audio in it") << QByteArray(3000, '\x5a') << QStringLiteral("file");
    QTest::newRow("text") << QByteArray("Track2.MP3 is a narration\n").repeated(50)
                          << QStringLiteral("file");
    QTest::newRow("folder") << QByteArray() << QStringLiteral("folder");
    QTest::newRow("pipe") << QByteArray() << QStringLiteral("pipe");
}

void tst_AudioPlayer::failedOpen()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    const QString path = QStringLiteral("Track2.MP3");
    if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("pipe")) {
        // A named pipe with no writer, which the open must also give up on in time.
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    }

    MultimediaPlayer player;
    player.setFileName(path);
    QElapsedTimer took;
    took.start();
    const QString message = messageOf([&] { player.open(); });
    // Every kind fails within five seconds with some message and leaves the player NotOpen.
    QVERIFY(took.elapsed() < 5000);
    QVERIFY(!message.isEmpty());
    QCOMPARE(player.mode(), Mode::NotOpen);
    // After a failed open, play reports the no-device message.
    QCOMPARE(messageOf([&] { player.play(); }), QString::fromLatin1(AudioPlayer::NoDeviceOpen));

    // The same player opens a good file afterwards, without an echo of the failure.
    player.setFileName(kTone);
    player.open();
    // The 100 ms wait gives any late report from the failed load time to arrive before the mode is
    // checked.
    waitMs(100);
    QCOMPARE(player.mode(), Mode::Stopped);
}

void tst_AudioPlayer::nothingOpen_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("never opened") << QString();
    QTest::newRow("closed") << QStringLiteral("close");
    QTest::newRow("after a failed open") << QStringLiteral("fail");
}

void tst_AudioPlayer::nothingOpen()
{
    QFETCH(QString, before);
    MultimediaPlayer player;
    // Three ways to reach NotOpen: never opened, closed while playing, or a failed open after a
    // good one, which drops the file that had opened.
    if (before == QLatin1String("close")) {
        player.setFileName(kTone);
        player.open();
        player.play();
        player.close();
    } else if (before == QLatin1String("fail")) {
        player.setFileName(kTone);
        player.open();
        player.setFileName(QStringLiteral("missing.mp3"));
        QVERIFY(!messageOf([&] { player.open(); }).isEmpty());
    }
    const QString noDevice = QString::fromLatin1(AudioPlayer::NoDeviceOpen);
    // The constant's text is pinned here, so a change to it shows up in this test.
    QCOMPARE(noDevice, QStringLiteral("No MCI device open"));
    // play, pause and stop each throw the same message while nothing is open, and none of them
    // changes the mode.
    QCOMPARE(messageOf([&] { player.play(); }), noDevice);
    QCOMPARE(messageOf([&] { player.pause(); }), noDevice);
    QCOMPARE(messageOf([&] { player.stop(); }), noDevice);
    QCOMPARE(player.mode(), Mode::NotOpen);
}

void tst_AudioPlayer::closeWithNothingOpen()
{
    MultimediaPlayer player;
    // close with nothing open throws nothing and leaves the mode NotOpen.
    player.close();
    QCOMPARE(player.mode(), Mode::NotOpen);
}

void tst_AudioPlayer::reopenClosesFirst()
{
    MultimediaPlayer player;
    player.setFileName(kTone);
    player.open();
    player.play();
    QTRY_VERIFY(player.position() > 100);
    // open while playing loads the file afresh: the player is Stopped at position 0.
    player.open();
    QCOMPARE(player.mode(), Mode::Stopped);
    QCOMPARE(player.position(), 0);
}

void tst_AudioPlayer::relativeToCurrentDirectory()
{
    QVERIFY(QDir().mkdir(QStringLiteral("Audio")));
    // The relative name resolves against the current directory, which init set to the temporary
    // directory.
    QVERIFY(QFile::copy(kTone, QStringLiteral("Audio/Track2.MP3")));
    MultimediaPlayer player;
    player.setFileName(QStringLiteral("Audio/Track2.MP3"));
    player.open();
    QCOMPARE(player.mode(), Mode::Stopped);
}

void tst_AudioPlayer::freeWhilePlaying()
{
    QElapsedTimer took;
    took.start();
    {
        MultimediaPlayer player;
        player.setFileName(kTone);
        player.open();
        player.play();
        QTRY_COMPARE(player.mode(), Mode::Playing);
    }
    // Destroying the player while it plays must not hang; the whole scope has five seconds.
    QVERIFY(took.elapsed() < 5000);
}

// Qt's GStreamer player now and then locks up while it loads a file; the window must not.
void tst_AudioPlayer::manyOpens()
{
    MultimediaPlayer player;
    player.setFileName(kTone);
    QElapsedTimer took;
    for (int i = 0; i < 60; ++i) {
        took.start();
        player.open();
        // With an open limit of L ms, each open may take up to 2L + 1000 ms and must end Stopped.
        QVERIFY(took.elapsed() < 2 * MultimediaPlayer::DefaultOpenLimit.count() + 1000);
        QCOMPARE(player.mode(), Mode::Stopped);
        player.play();
        // Only every third play waits for Playing, so the other opens arrive while the previous
        // play is still starting.
        if (i % 3 == 0)
            QTRY_COMPARE(player.mode(), Mode::Playing);
    }
    player.close();
    QCOMPARE(player.mode(), Mode::NotOpen);
}

void tst_AudioPlayer::openTimeLimit()
{
    MultimediaPlayer player;
    player.setFileName(kTone);
    // Loading takes the back end some milliseconds on its own threads: one is too few.
    player.setOpenLimit(1ms);
    const QString message = messageOf([&] { player.open(); });
    // A load that outlasts the limit fails with a message starting with this text and leaves the
    // player NotOpen.
    QVERIFY2(message.startsWith(QStringLiteral("The audio system did not open ")),
             qPrintable(message));
    QCOMPARE(player.mode(), Mode::NotOpen);

    // With the default limit restored, the same player opens normally.
    player.setOpenLimit(MultimediaPlayer::DefaultOpenLimit);
    player.open();
    QCOMPARE(player.mode(), Mode::Stopped);
}

void tst_AudioPlayer::defaultPlayers()
{
    std::unique_ptr<AudioPlayer> player = kit::AudioPlayers::instance().create();
    // Without an override, the factory makes the Qt Multimedia player.
    QVERIFY(dynamic_cast<MultimediaPlayer *>(player.get()));
    {
        // While script is in scope, the AudioPlayers instance creates scripted players and counts
        // them in created.
        kit::ScopedService<kit::AudioPlayers, kit::ScriptedAudioPlayers> script;
        std::unique_ptr<AudioPlayer> fake = kit::AudioPlayers::instance().create();
        QVERIFY(dynamic_cast<kit::ScriptedAudioPlayer *>(fake.get()));
        QCOMPARE(script->created, 1);
    }
    // After the scope ends, the factory makes real players again.
    player = kit::AudioPlayers::instance().create();
    QVERIFY(dynamic_cast<MultimediaPlayer *>(player.get()));
}

void tst_AudioPlayer::waitFinishedBefore()
{
    kit::BoundedWait wait(5s);
    // finish before exec makes exec return true at once instead of waiting the five seconds.
    wait.finish();
    QElapsedTimer took;
    took.start();
    QVERIFY(wait.exec());
    QVERIFY(took.elapsed() < 100);
}

void tst_AudioPlayer::waitTimesOut()
{
    kit::BoundedWait wait(150ms);
    QElapsedTimer took;
    took.start();
    // With no finish, exec returns false after its 150 ms limit; the bounds allow 10 ms early and
    // a slow machine late.
    QVERIFY(!wait.exec());
    QVERIFY(took.elapsed() >= 140);
    QVERIFY(took.elapsed() < 2000);

    kit::BoundedWait finished(5s);
    // finish, called from the event loop that exec runs, ends the wait early and returns true.
    QTimer::singleShot(50, &finished, &kit::BoundedWait::finish);
    QVERIFY(finished.exec());
    QVERIFY(finished.isFinished());
}

void tst_AudioPlayer::waitHoldsCloseRequests()
{
    QWindow window;
    window.show();
    QVERIFY(window.isVisible());
    kit::BoundedWait wait(200ms);
    // A close request that arrives while the wait's event loop runs is held back, so the window is
    // still visible after exec.
    QTimer::singleShot(20, &window, [&window] { window.close(); });
    wait.exec();
    QVERIFY(window.isVisible());
    // Outside the wait, close takes effect at once.
    window.close();
    QVERIFY(!window.isVisible());
}

// The scripted player stands in for the real one in the screen tests: both go through the same
// modes for the same calls.
void tst_AudioPlayer::scriptedPlayerAgrees_data()
{
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("play") << QStringList{"open", "play"};
    QTest::newRow("pause, pause") << QStringList{"open", "play", "pause", "pause"};
    QTest::newRow("pause while stopped") << QStringList{"open", "pause"};
    QTest::newRow("stop, pause, play") << QStringList{"open", "play", "stop", "pause", "play"};
    QTest::newRow("pause, stop, pause") << QStringList{"open", "play", "pause", "stop", "pause"};
    QTest::newRow("reopen") << QStringList{"open", "play", "open"};
    QTest::newRow("close") << QStringList{"open", "play", "close", "close"};
    // fail opens a missing file, so both players end NotOpen and the play and stop after it throw.
    QTest::newRow("fail") << QStringList{"open", "play", "fail", "play", "stop", "open"};
}

void tst_AudioPlayer::scriptedPlayerAgrees()
{
    QFETCH(QStringList, calls);
    // The tone is copied into the current directory so both players open it under the same
    // relative name.
    QVERIFY(QFile::copy(kTone, QStringLiteral("tone.mp3")));
    kit::ScriptedAudioPlayers scripted;
    std::unique_ptr<AudioPlayer> fake = scripted.create();
    MultimediaPlayer real;
    // Both players receive the same calls in the same order, the real one first.
    for (AudioPlayer *player : {static_cast<AudioPlayer *>(&real), fake.get()})
        player->setFileName(QStringLiteral("tone.mp3"));

    for (const QString &call : calls) {
        QStringList outcomes;
        for (AudioPlayer *player : {static_cast<AudioPlayer *>(&real), fake.get()}) {
            const QString message = messageOf([&] {
                if (call == QLatin1String("open")) {
                    player->setFileName(QStringLiteral("tone.mp3"));
                    player->open();
                } else if (call == QLatin1String("fail")) {
                    player->setFileName(QStringLiteral("absent.mp3"));
                    player->open();
                } else if (call == QLatin1String("close")) {
                    player->close();
                } else if (call == QLatin1String("play")) {
                    player->play();
                } else if (call == QLatin1String("pause")) {
                    player->pause();
                } else if (call == QLatin1String("stop")) {
                    player->stop();
                }
            });
            // Only whether a call threw is compared, not its words.
            outcomes << (message.isEmpty() ? QString() : QStringLiteral("error"));
        }
        // The real player's mode can lag behind the call, so the check waits for a match and then,
        // 30 ms later, checks that it still holds.
        QTRY_COMPARE(real.mode(), fake->mode());
        QVERIFY2(outcomes.at(0) == outcomes.at(1), qPrintable(call));
        waitMs(30);
        QCOMPARE(real.mode(), fake->mode());
    }
}

QTEST_MAIN(tst_AudioPlayer)
#include "tst_audioplayer.moc"
