// SoundCue: choosing a clip and timing it by game time (see SoundCue.h).
#include "engine/animation/SoundCue.h"

#include "engine/Random.h"
#include "engine/World.h"

namespace vantorra::engine {

Event<SoundCue&>& SoundCue::Started() {
    static Event<SoundCue&> started;
    return started;
}

// Played from Start rather than Awake, so the clips set right after the cue is added count.
void SoundCue::Start() {
    if (playOnCreate_) Play();
}

void SoundCue::Update() {
    Advance(GetWorld().Time().deltaTime);
}

void SoundCue::Play() {
    current_ = clips_.empty() ? nullptr
                              : clips_[static_cast<size_t>(Random::Presentation().Range(
                                    0, static_cast<int>(clips_.size())))];
    elapsed_ = 0;
    playing_ = current_ != nullptr;
    Started().Invoke(*this);
}

void SoundCue::Stop() {
    playing_ = false;
}

void SoundCue::Advance(float seconds) {
    if (!playing_) return;
    if (seconds > 0) elapsed_ += seconds;
    if (loop_) return;
    if (elapsed_ + 1e-6f >= current_->length) playing_ = false;  // frame times are floats
}

}  // namespace vantorra::engine
