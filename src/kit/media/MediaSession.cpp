#include "MediaSession.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

namespace kit {

MediaSession::MediaSession() = default;

// The player goes before the output it plays on.
MediaSession::~MediaSession()
{
    if (m_player)
        m_player->stop();
    m_player.reset();
    m_output.reset();
}

void MediaSession::open(const QString &absolutePath)
{
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    m_player->setAudioOutput(m_output.get());
    connect(m_player.get(), &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) {
                // The first message names the cause; later ones tell what followed.
                if (m_error.isEmpty())
                    m_error = text;
                loadSettled();
            });
    connect(m_player.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia)
                    loadSettled();
                report();
            });
    connect(m_player.get(), &QMediaPlayer::playbackStateChanged, this, &MediaSession::report);
    connect(m_player.get(), &QMediaPlayer::positionChanged, this, &MediaSession::report);
    connect(m_player.get(), &QMediaPlayer::durationChanged, this, &MediaSession::report);
    m_player->setSource(QUrl::fromLocalFile(absolutePath));
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::InvalidMedia)
        loadSettled();
}

void MediaSession::loadSettled()
{
    if (m_answered)
        return;
    m_answered = true;
    QString error = m_error;
    if (error.isEmpty() && m_player->mediaStatus() != QMediaPlayer::LoadedMedia)
        error = m_player->errorString();
    if (error.isEmpty() && m_player->mediaStatus() != QMediaPlayer::LoadedMedia)
        error = QStringLiteral("The audio system cannot play this file.");
    if (error.isEmpty() && m_player->duration() > 0) {
        // Qt 6.4 ends every seek at the duration that the pipeline reports at that moment, 0
        // while it is unknown; the seek made while the file loads can so leave a narration
        // that ends before it starts. Once the duration is known (at once for an MP3 with an
        // Info header), leaving the stopped state seeks again to the start with the real end:
        // the file waits, paused, at its start, which is this player's Stopped.
        m_player->pause();
    }
    Q_EMIT opened(error, m_player->duration());
}

void MediaSession::play()
{
    m_stopped = false;
    if (atEnd())
        m_player->setPosition(0);
    m_player->play();
}

void MediaSession::pause()
{
    switch (mode()) {
    case AudioPlayer::Mode::Playing:
        m_player->pause();
        break;
    case AudioPlayer::Mode::Paused:
        m_player->play();
        break;
    case AudioPlayer::Mode::NotOpen:
    case AudioPlayer::Mode::Stopped:
        break;
    }
}

void MediaSession::stop()
{
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    m_stopped = true;
    report();
}

bool MediaSession::atEnd() const
{
    if (m_player->mediaStatus() == QMediaPlayer::EndOfMedia)
        return true;
    const qint64 duration = m_player->duration();
    return duration > 0 && m_player->position() >= duration;
}

AudioPlayer::Mode MediaSession::mode() const
{
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState:
        return AudioPlayer::Mode::Playing;
    case QMediaPlayer::PausedState:
        return m_stopped ? AudioPlayer::Mode::Stopped : AudioPlayer::Mode::Paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return AudioPlayer::Mode::Stopped;
}

void MediaSession::report()
{
    Q_EMIT changed(mode(), m_player->position(), m_player->duration());
}

} // namespace kit
