#include "AudioPlayers.h"

#include "MultimediaPlayer.h"

#include <kit/services/ServiceSlot.h>

namespace kit {

namespace {

std::unique_ptr<AudioPlayers> makeDefault()
{
    return std::make_unique<MultimediaPlayers>();
}

using Slot = ServiceSlot<AudioPlayers, makeDefault>;

} // namespace

AudioPlayers &AudioPlayers::instance()
{
    return Slot::get();
}

std::unique_ptr<AudioPlayers> AudioPlayers::install(std::unique_ptr<AudioPlayers> players)
{
    return Slot::install(std::move(players));
}

std::unique_ptr<AudioPlayer> MultimediaPlayers::create()
{
    return std::make_unique<MultimediaPlayer>();
}

} // namespace kit
