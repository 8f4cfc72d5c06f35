#pragma once

#include <QString>

namespace kit {

// A player of one audio file at a time, as the screens that narrate need it. Every failure is
// thrown as a MediaError whose message can be shown to the user as it stands.
//
//     player.setFileName("Audio/Track2.MP3");
//     player.open();    // closes what was open, waits until the file is loaded or has failed
//     player.play();    // returns at once; the file plays on by itself
//
// Modes: NotOpen until an open succeeds and again after close() or a failed open; then Stopped,
// Playing or Paused. Play, Pause and Stop throw NoDeviceOpen while nothing is open. Freeing a
// player closes what it has open.
class AudioPlayer
{
public:
    enum class Mode { NotOpen, Stopped, Playing, Paused };

    // The message of Play, Pause and Stop while nothing is open.
    static constexpr const char *NoDeviceOpen = "No MCI device open";

    virtual ~AudioPlayer() = default;

    virtual QString fileName() const = 0;
    // Takes effect at the next open(). A path may be relative to the current directory.
    virtual void setFileName(const QString &fileName) = 0;

    // Closes a file that is still open, then opens fileName() and waits, within a time limit,
    // until it is loaded or has failed. On failure the message is the audio system's
    // description, and nothing is open afterwards.
    virtual void open() = 0;
    // Ends any playing and closes the file; does nothing while nothing is open.
    virtual void close() = 0;

    // Plays from the current position; from the start when the position is at the end.
    virtual void play() = 0;
    // Pauses while playing, resumes while paused, does nothing in any other mode.
    virtual void pause() = 0;
    // Stops playing; the position stays where it was, so Play goes on from there.
    virtual void stop() = 0;

    virtual Mode mode() const = 0;
    bool isOpen() const { return mode() != Mode::NotOpen; }
};

} // namespace kit
