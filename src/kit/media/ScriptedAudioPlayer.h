#pragma once

#include "AudioPlayer.h"
#include "MediaError.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <memory>

namespace kit {

// What the players of one ScriptedAudioPlayers share: the script of failing opens and the
// journal of what they were asked to do.
struct AudioScript
{
    // The message of an open whose file does not exist, as the real player words it.
    static constexpr const char *MissingFile = "Resource not found.";

    // Opens of these file names fail with the given message, whether the file exists or not.
    QHash<QString, QString> failures;
    // One line per call that did something: "open Audio/Track2.MP3", "fail Audio/Track3.MP3"
    // (an open that failed), "play", "pause", "resume", "stop", "close"; "free" when a player
    // is freed.
    QStringList journal;
};

// An AudioPlayer for tests: plays nothing, keeps its mode as the real player does, and opens a
// file that exists unless the script makes that open fail.
class ScriptedAudioPlayer : public AudioPlayer
{
public:
    explicit ScriptedAudioPlayer(std::shared_ptr<AudioScript> script)
        : m_script(std::move(script))
    {}

    ~ScriptedAudioPlayer() override
    {
        close();
        m_script->journal << QStringLiteral("free");
    }

    QString fileName() const override { return m_fileName; }
    void setFileName(const QString &fileName) override { m_fileName = fileName; }

    void open() override
    {
        close();
        QString failure;
        if (m_script->failures.contains(m_fileName))
            failure = m_script->failures.value(m_fileName);
        else if (!QFileInfo(m_fileName).isFile())
            failure = QString::fromLatin1(AudioScript::MissingFile);
        if (!failure.isEmpty()) {
            m_script->journal << QStringLiteral("fail ") + m_fileName;
            throw MediaError(failure);
        }
        m_mode = Mode::Stopped;
        m_script->journal << QStringLiteral("open ") + m_fileName;
    }

    void close() override
    {
        if (m_mode == Mode::NotOpen)
            return;
        m_mode = Mode::NotOpen;
        m_script->journal << QStringLiteral("close");
    }

    void play() override
    {
        requireOpen();
        m_mode = Mode::Playing;
        m_script->journal << QStringLiteral("play");
    }

    void pause() override
    {
        requireOpen();
        if (m_mode == Mode::Playing) {
            m_mode = Mode::Paused;
            m_script->journal << QStringLiteral("pause");
        } else if (m_mode == Mode::Paused) {
            m_mode = Mode::Playing;
            m_script->journal << QStringLiteral("resume");
        }
    }

    void stop() override
    {
        requireOpen();
        m_mode = Mode::Stopped;
        m_script->journal << QStringLiteral("stop");
    }

    Mode mode() const override { return m_mode; }

private:
    void requireOpen() const
    {
        if (m_mode == Mode::NotOpen)
            throw MediaError(QString::fromLatin1(NoDeviceOpen));
    }

    std::shared_ptr<AudioScript> m_script;
    QString m_fileName;
    Mode m_mode = Mode::NotOpen;
};

} // namespace kit
