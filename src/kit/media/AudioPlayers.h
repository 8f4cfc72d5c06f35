#pragma once

#include "AudioPlayer.h"

#include <memory>

namespace kit {

// Makes the audio players of the screens that narrate. The program's makes MultimediaPlayers;
// tests install ScriptedAudioPlayers, whose players play nothing and write down what they were
// asked to do.
class AudioPlayers
{
public:
    virtual ~AudioPlayers() = default;

    virtual std::unique_ptr<AudioPlayer> create() = 0;

    static AudioPlayers &instance();
    // Installs a replacement and returns the previous one; nullptr restores the default.
    static std::unique_ptr<AudioPlayers> install(std::unique_ptr<AudioPlayers> players);
};

// Qt Multimedia players.
class MultimediaPlayers : public AudioPlayers
{
public:
    std::unique_ptr<AudioPlayer> create() override;
};

} // namespace kit
