#pragma once

#include "AudioPlayer.h"

#include <QObject>
#include <QString>

#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace kit {

// One open file of a MultimediaPlayer: Qt Multimedia's player and audio output, on a thread of
// their own. Its functions run on that thread, called through queued calls; it answers an open
// with opened() and reports every change of mode, position or length with changed().
class MediaSession : public QObject
{
    Q_OBJECT

public:
    MediaSession();
    ~MediaSession() override;

    // Loads the file; opened() follows with the audio system's message, or an empty one.
    void open(const QString &absolutePath);
    void play();
    void pause();
    void stop();

Q_SIGNALS:
    void opened(const QString &error, qint64 length);
    void changed(kit::AudioPlayer::Mode mode, qint64 position, qint64 length);

private:
    void loadSettled();
    void report();
    AudioPlayer::Mode mode() const;
    bool atEnd() const;

    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    QString m_error;
    bool m_answered = false;
    // Stop keeps the position, so the back end is paused; this tells a stop from a pause.
    bool m_stopped = true;
};

} // namespace kit
