// Decoding the pack's sound files on first use; see SoundBank.h.
#include "app/audio/SoundBank.h"

#include "engine/Log.h"
#include "engine/Random.h"

namespace vantorra::app {

// Turns sound file entries into decoded clips, cached by path. Pick chooses one of a clip's files
// and hands it to Load, which decodes only on the first request for a path. A failure is cached as
// a null clip, so later requests neither decode nor warn again until Clear.
SoundBank& SoundBank::Shared() {
    static SoundBank bank;
    return bank;
}

std::shared_ptr<const engine::AudioClip> SoundBank::Load(const data::SoundFile& file) {
    // Returns before the cache is touched, so an unresolved file leaves no entry and logs nothing.
    if (!file.Resolved()) return nullptr;
    if (const auto found = decoded_.find(file.path); found != decoded_.end()) return found->second;
    std::string error;
    auto clip = engine::AudioClip::LoadFile(file.path, error);
    if (!clip) {
        engine::Log::Warning(file.origin + ": sound file \"" + file.name + "\" cannot be played (" +
                             error + "); the game's own sound plays instead");
    }
    decoded_.emplace(file.path, clip);
    return clip;
}

std::shared_ptr<const engine::AudioClip> SoundBank::Pick(const data::SoundClip* clip) {
    if (clip == nullptr || clip->files.empty()) return nullptr;
    // Which file plays is presentation only; it must not move the battle's draws.
    const int index = engine::Random::Presentation().Range(0, static_cast<int>(clip->files.size()));
    return Load(clip->files[static_cast<size_t>(index)]);
}

size_t SoundBank::DecodedCount() const {
    size_t count = 0;
    // Failed files hold a null entry and are left out: three requested files with one failure
    // count as 2.
    for (const auto& [path, clip] : decoded_) count += clip != nullptr ? 1 : 0;
    return count;
}

}  // namespace vantorra::app
