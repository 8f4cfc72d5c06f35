#include "MultimediaPlayer.h"

#include "BoundedWait.h"
#include "MediaError.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace kit {

namespace {

// Qt reads the back end's name once, when its first player or device list is made; the
// program is tested on GStreamer, which plays MP3 through gstreamer1.0-plugins-good.
void chooseBackEnd()
{
    static const bool chosen = [] {
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        return true;
    }();
    Q_UNUSED(chosen)
}

} // namespace

MultimediaPlayer::MultimediaPlayer()
{
    chooseBackEnd();
}

MultimediaPlayer::~MultimediaPlayer()
{
    close();
}

void MultimediaPlayer::open()
{
    close();
    const QFileInfo file(m_fileName);
    // A pipe or a device would block the back end's open for good.
    if (file.exists() && !file.isFile())
        throw MediaError(QStringLiteral("%1 is not an audio file.").arg(m_fileName));

    auto output = std::make_unique<QAudioOutput>();
    auto player = std::make_unique<QMediaPlayer>();
    player->setAudioOutput(output.get());

    QString error;
    BoundedWait wait(m_openLimit);
    QObject::connect(player.get(), &QMediaPlayer::errorOccurred, &wait,
                     [&error, &wait](QMediaPlayer::Error, const QString &text) {
                         // The first message names the cause; later ones tell what followed.
                         if (error.isEmpty())
                             error = text;
                         wait.finish();
                     });
    QObject::connect(player.get(), &QMediaPlayer::mediaStatusChanged, &wait,
                     [&wait](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::LoadedMedia
                             || status == QMediaPlayer::InvalidMedia)
                             wait.finish();
                     });
    player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    const QMediaPlayer::MediaStatus status = player->mediaStatus();
    if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia)
        wait.finish();
    if (!wait.exec()) {
        throw MediaError(QStringLiteral("The audio system did not open %1 within %2 seconds.")
                             .arg(m_fileName)
                             .arg(double(m_openLimit.count()) / 1000.0));
    }
    if (error.isEmpty() && player->mediaStatus() != QMediaPlayer::LoadedMedia)
        error = player->errorString();
    if (!error.isEmpty() || player->mediaStatus() != QMediaPlayer::LoadedMedia) {
        if (error.isEmpty())
            error = QStringLiteral("The audio system cannot play %1.").arg(m_fileName);
        throw MediaError(error);
    }
    // Qt 6.4 ends every seek at the duration that the pipeline reports at that moment, 0 while
    // it is unknown; the seek made while the file loads can so leave a narration that ends
    // before it starts. Once the duration is known (at once for an MP3 with an Info header),
    // leaving the stopped state seeks again to the start with the real end: the file waits,
    // paused, at its start, which is this player's Stopped.
    if (player->duration() > 0)
        player->pause();
    m_output = std::move(output);
    m_player = std::move(player);
    m_stopped = true;
}

void MultimediaPlayer::close()
{
    if (!m_player)
        return;
    m_player->stop();
    m_player.reset();
    m_output.reset();
    m_stopped = false;
}

void MultimediaPlayer::requireOpen() const
{
    if (!m_player)
        throw MediaError(QString::fromLatin1(NoDeviceOpen));
}

bool MultimediaPlayer::atEnd() const
{
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        return true;
    const qint64 duration = m_player->duration();
    return duration > 0 && m_player->position() >= duration;
}

void MultimediaPlayer::play()
{
    requireOpen();
    m_stopped = false;
    if (atEnd())
        m_player->setPosition(0);
    m_player->play();
}

void MultimediaPlayer::pause()
{
    requireOpen();
    switch (mode()) {
    case Mode::Playing:
        m_player->pause();
        break;
    case Mode::Paused:
        m_player->play();
        break;
    case Mode::NotOpen:
    case Mode::Stopped:
        break;
    }
}

void MultimediaPlayer::stop()
{
    requireOpen();
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    m_stopped = true;
}

AudioPlayer::Mode MultimediaPlayer::mode() const
{
    if (!m_player)
        return Mode::NotOpen;
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return Mode::Playing;
    case QMediaPlayer::PausedState:
        return m_stopped ? Mode::Stopped : Mode::Paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return Mode::Stopped;
}

qint64 MultimediaPlayer::position() const
{
    return m_player ? m_player->position() : 0;
}

qint64 MultimediaPlayer::length() const
{
    return m_player ? m_player->duration() : 0;
}

} // namespace kit
