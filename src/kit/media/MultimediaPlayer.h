#pragma once

#include "AudioPlayer.h"

#include <QObject>
#include <QtGlobal>

#include <chrono>

class QThread;

namespace kit {

class MediaSession;

// The AudioPlayer of the program: Qt Multimedia over its GStreamer back end, which chooses the
// decoder from the file and plays on the system's audio output.
//
// Each open builds a MediaSession of its own, on a thread of its own, and close() ends it, so
// that nothing a previous file left behind (a late message of its failure) can be taken for the
// new file's. The thread keeps the program's window alive when Qt 6.4's GStreamer player locks
// up while it loads a file, as it now and then does: the open then times out, the stuck session
// is left behind, and the open is tried once more with a new one.
//
// Without a sound card or sound server, GStreamer's automatic output falls back to a silent
// one, and files still open and play. An MP3 should carry an Info (or Xing) header, which tells
// its length as soon as it loads: Qt 6.4 cannot be trusted to play a file whose length it learns
// later to its end (see MediaSession).
//
// Play, Pause and Stop return at once; mode(), position() and length() tell what the session
// last reported, a moment after the call.
class MultimediaPlayer : public AudioPlayer
{
public:
    static constexpr std::chrono::milliseconds DefaultOpenLimit{5000};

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
    qint64 position() const { return m_position; }
    qint64 length() const { return m_length; }

    // The time an open may take, for each of its two tries.
    void setOpenLimit(std::chrono::milliseconds limit) { m_openLimit = limit; }

private:
    // Opens in a new session; false when the session did not answer in time.
    bool tryOpen(const QString &absolutePath);
    void startSession();
    // Ends the session; one that does not end in time is left to itself.
    void endSession(bool waitForIt);
    void requireOpen() const;
    void post(void (MediaSession::*call)());

    QString m_fileName;
    std::chrono::milliseconds m_openLimit = DefaultOpenLimit;
    QThread *m_thread = nullptr;
    MediaSession *m_session = nullptr;
    bool m_open = false;
    // Receives the session's reports; the generation tells the current session's from late ones.
    QObject m_listener;
    int m_generation = 0;
    Mode m_mode = Mode::Stopped;
    qint64 m_position = 0;
    qint64 m_length = 0;
};

} // namespace kit
