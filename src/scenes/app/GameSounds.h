// The game's own sounds, synthesised at start: a short tap for buttons and a quiet music loop.
// They play through the sound channels (AudioSourceSetter), so the volume settings apply.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"

namespace vantorra::engine {
class GameObject;
}

namespace vantorra::scenes {

std::shared_ptr<const engine::AudioClip> TapClip();
std::shared_ptr<const engine::AudioClip> MusicLoopClip();

// Adds the music (BGM channel, looping, starts at once) and the tap player (SFX channel) under
// `parent`; the tap player is the one PlayTap uses.
void AddGameSounds(engine::GameObject* parent);
// Plays the tap sound; nothing before AddGameSounds.
void PlayTap();

}  // namespace vantorra::scenes
