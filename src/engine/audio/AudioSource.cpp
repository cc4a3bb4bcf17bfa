// Playing, stopping and mixing one source; one-shot sounds at a point.
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace vantorra::engine {

// Plays a clip by registering the source with its world's AudioSystem, which calls MixInto as
// frames render until the source stops playing. Play and Stop change playing_ and the registration
// together, while MixInto clears only the flag at a clip's end and leaves the removal to the
// mixer. The read position counts clip samples and is shared by playback, mixing and PlaybackTime.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    position_ = 0;
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Awake() {
    if (playOnAwake_) Play();
}

void AudioSource::Play() {
    // An empty clip must not start: MixInto returns early for one and would never clear playing_.
    if (!clip_ || clip_->samples.empty() || IsDestroyed() || Owner() == nullptr) return;
    position_ = 0;
    // A source that is already playing only rewinds, since it is still registered.
    if (!playing_) {
        playing_ = true;
        GetWorld().System<AudioSystem>().Register(*this);
    }
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    position_ = 0;
    GetWorld().System<AudioSystem>().Unregister(*this);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

float AudioSource::PlaybackTime() const {
    return clip_ && clip_->sampleRate > 0 ? static_cast<float>(position_ / clip_->sampleRate) : 0.0f;
}

void AudioSource::MixInto(float* out, size_t frames, int outputRate) {
    if (!playing_ || !clip_ || clip_->samples.empty() || outputRate <= 0) return;
    const auto& samples = clip_->samples;
    // Clip samples to advance per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5,
    // so each sample is used twice.
    const double step = static_cast<double>(clip_->sampleRate) / outputRate;
    const double length = static_cast<double>(samples.size());
    for (size_t i = 0; i < frames; ++i) {
        if (position_ >= length) {
            if (!loop_) {
                playing_ = false;  // the system drops it after this mix
                position_ = 0;
                return;
            }
            // Keeps the overshoot instead of restarting at zero: with length 3 and step 2,
            // position 4 becomes 1.
            position_ -= length;
        }
        out[i] += samples[static_cast<size_t>(position_)] * volume_;
        position_ += step;
    }
}

void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume) {
    if (!clip) return;
    World& world = World::Current();
    GameObject* object = world.CreateObject("One shot audio");
    object->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
    world.Destroy(object, clip->Length());
}

}  // namespace vantorra::engine
