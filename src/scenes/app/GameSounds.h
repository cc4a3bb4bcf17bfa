// The game's interface sounds and music. The taps (button, confirm, error, reward) play the clips
// the pack's sounds name (data/SoundTable.h), decoded on first use; the game's own synthesised
// taps and music loop stand in when the pack names none or a file cannot be played. They play
// through the sound channels (AudioSourceSetter), so the volume settings apply.
#pragma once

#include <memory>

#include "data/SoundTable.h"
#include "engine/audio/AudioClip.h"

namespace vantorra::engine {
class GameObject;
}

namespace vantorra::scenes {

std::shared_ptr<const engine::AudioClip> TapClip();
// The synthesised tap of each kind (the button's is TapClip).
std::shared_ptr<const engine::AudioClip> SynthesisedTapClip(data::InterfaceSound sound);
std::shared_ptr<const engine::AudioClip> MusicLoopClip();

// Adds the music (BGM channel, looping, starts at once) and the tap player (SFX channel) under
// `parent`; the tap player is the one PlayTap uses.
void AddGameSounds(engine::GameObject* parent);
// Plays that interface sound; nothing before AddGameSounds, and nothing (not even a decode)
// while the sound effects cannot be heard.
void PlayInterfaceSound(data::InterfaceSound sound);
// The button tap.
void PlayTap();

}  // namespace vantorra::scenes
