#pragma once

#include "AudioPlayers.h"
#include "ScriptedAudioPlayer.h"

#include <memory>

namespace kit {

// An AudioPlayers for tests: makes ScriptedAudioPlayers that share one script and journal,
// which outlive the service when a player does.
//
//     ScopedService<AudioPlayers, ScriptedAudioPlayers> players;
//     players->script->failures.insert("Audio/Track3.MP3", "Resource not found.");
//     ... the screen opens and plays ...
//     QCOMPARE(players->script->journal, QStringList({"open Audio/Track2.MP3", "play"}));
class ScriptedAudioPlayers : public AudioPlayers
{
public:
    std::unique_ptr<AudioPlayer> create() override
    {
        ++created;
        return std::make_unique<ScriptedAudioPlayer>(script);
    }

    std::shared_ptr<AudioScript> script = std::make_shared<AudioScript>();
    int created = 0;
};

} // namespace kit
