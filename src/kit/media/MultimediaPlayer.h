#pragma once

#include "AudioPlayer.h"

#include <QtGlobal>

#include <chrono>
#include <memory>

class QAudioOutput;
class QMediaPlayer;

namespace kit {

// The AudioPlayer of the program: Qt Multimedia over its GStreamer back end, which chooses the
// decoder from the file and plays on the system's audio output.
//
// Each open builds a player of its own and close() frees it, so that nothing a previous file
// left behind (a late message of its failure) can be taken for the new file's. Without a sound
// card or sound server, GStreamer's automatic output falls back to a silent one, and files
// still open and play. An MP3 should carry an Info (or Xing) header, which tells its length as
// soon as it loads: Qt 6.4 cannot be trusted to play a file whose length it learns later to
// its end (see open()).
class MultimediaPlayer : public AudioPlayer
{
public:
    static constexpr std::chrono::milliseconds DefaultOpenLimit{10000};

    MultimediaPlayer();
    ~MultimediaPlayer() override;

    QString fileName() const override { return m_fileName; }
    void setFileName(const QString &fileName) override { m_fileName = fileName; }

    void open() override;
    void close() override;
    void play() override;
    void pause() override;
    void stop() override;
    Mode mode() const override;

    // Milliseconds from the start, and the length of the open file (0 while unknown).
    qint64 position() const;
    qint64 length() const;

    void setOpenLimit(std::chrono::milliseconds limit) { m_openLimit = limit; }

private:
    void requireOpen() const;
    bool atEnd() const;

    QString m_fileName;
    std::chrono::milliseconds m_openLimit = DefaultOpenLimit;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    // Stop keeps the position, so the back end is paused; this tells a stop from a pause.
    bool m_stopped = false;
};

} // namespace kit
