// Sounds: which clip a model's action, hit or death plays, and the interface taps.
#include "data/SoundTable.h"

namespace vantorra::data {

// Finds the clip for a model's action, hit or death and for an interface tap. The lookups try the
// model's own names first and then the shared defaults, and Clip turns each id into a clip or
// nullptr. An id that is empty or unknown therefore just lets the search move on.
const char* InterfaceSoundName(InterfaceSound sound) {
    switch (sound) {
        case InterfaceSound::Button:
            return "button";
        case InterfaceSound::Confirm:
            return "confirm";
        case InterfaceSound::Error:
            return "error";
        case InterfaceSound::Reward:
            return "reward";
    }
    // Only a value outside the four enumerators gets here.
    return "button";
}

const SoundClip* SoundTable::Clip(const std::string& id) const {
    return id.empty() ? nullptr : clips.Find(id);
}

const SoundClip* SoundTable::ActionOf(const std::string& modelId, int actionState,
                                      bool isCast) const {
    auto forAnimation = [&](const ModelSounds& sounds) -> const SoundClip* {
        const auto found = sounds.byActionState.find(actionState);
        return found != sounds.byActionState.end() ? Clip(found->second) : nullptr;
    };
    auto general = [&](const ModelSounds& sounds) {
        return Clip(isCast ? sounds.cast : sounds.attack);
    };
    // Everything the model names itself goes before the defaults: with an attack clip but no entry
    // for state 3, it plays that attack even if the defaults have a clip for state 3.
    if (const ModelSounds* own = models.Find(modelId)) {
        if (const SoundClip* clip = forAnimation(*own)) return clip;
        if (const SoundClip* clip = general(*own)) return clip;
    }
    if (const SoundClip* clip = forAnimation(defaults)) return clip;
    return general(defaults);
}

const SoundClip* SoundTable::HitOf(const std::string& modelId) const {
    const ModelSounds* own = models.Find(modelId);
    const SoundClip* clip = own != nullptr ? Clip(own->hit) : nullptr;
    return clip != nullptr ? clip : Clip(defaults.hit);
}

const SoundClip* SoundTable::DeathOf(const std::string& modelId) const {
    const ModelSounds* own = models.Find(modelId);
    const SoundClip* clip = own != nullptr ? Clip(own->death) : nullptr;
    return clip != nullptr ? clip : Clip(defaults.death);
}

const SoundClip* SoundTable::InterfaceClip(InterfaceSound sound) const {
    // The enum value is the index, so the table must be filled in enumerator order.
    return Clip(interfaceClips[static_cast<size_t>(sound)]);
}

}  // namespace vantorra::data
