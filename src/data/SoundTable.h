// How things sound: the pack's sounds section (docs/content-format.md). Clips are named sets of
// sound files (one of them plays, picked at random); the models' attacks, casts, hits and deaths
// and the interface taps name clips by id. Files are resolved when the pack loads and decoded by
// the audio layer (app/audio/SoundBank.h) when they first play; whatever cannot be played falls
// back to the game's synthesised sounds.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/OrderedMap.h"

namespace vantorra::data {

// One sound file: as authored, the file it resolved to ("" when it was not found), and where it
// was authored ("sounds.json: /sounds/clips/3 (sword)/files/0"), for the warning when it fails to
// decode later.
struct SoundFile {
    std::string name;
    std::string path;
    std::string origin;

    bool Resolved() const { return !path.empty(); }
};

struct SoundClip {
    std::string id;
    std::vector<SoundFile> files;
};

// The clips one model plays, by clip id ("" for none). `byActionState` names the clip of one
// attack or cast animation (keyed by its action state), above the model's general ones.
struct ModelSounds {
    std::string attack, cast, hit, death;
    std::map<int, std::string> byActionState;
};

enum class InterfaceSound { Button, Confirm, Error, Reward };
inline constexpr int kInterfaceSoundCount = 4;
// "button", "confirm", "error", "reward": the keys of the pack's interface table.
const char* InterfaceSoundName(InterfaceSound sound);

// Every sound of a pack, owned by the database.
struct SoundTable {
    OrderedMap<std::string, SoundClip> clips;
    OrderedMap<std::string, ModelSounds> models;
    // For models without a clip of their own (and the clips of animations every model shares).
    ModelSounds defaults;
    std::array<std::string, kInterfaceSoundCount> interfaceClips;
    // What the load found: files named, and how many of them were found.
    int filesNamed = 0;
    int filesResolved = 0;

    const SoundClip* Clip(const std::string& id) const;
    // The clip an attack (or a cast) of the animation with that action state plays: the model's
    // for that animation, the model's attack (cast), the shared one for that animation, the
    // shared attack (cast); nullptr when none is named.
    const SoundClip* ActionOf(const std::string& modelId, int actionState, bool isCast) const;
    const SoundClip* HitOf(const std::string& modelId) const;
    const SoundClip* DeathOf(const std::string& modelId) const;
    const SoundClip* InterfaceClip(InterfaceSound sound) const;
};

}  // namespace vantorra::data
