// ParticleEffect: emission cycles and fade-out by game time (see ParticleEffect.h).
#include "engine/animation/ParticleEffect.h"

#include "engine/World.h"

namespace vantorra::engine {

namespace {
// Frame times are floats; a moment counts as reached within a microsecond of it.
constexpr float kSlack = 1e-6f;
}  // namespace

void ParticleEffect::Awake() {
    if (playOnCreate_) Play();
}

void ParticleEffect::Update() {
    Advance(GetWorld().Time().deltaTime);
}

void ParticleEffect::Play() {
    playing_ = true;
    emitting_ = true;
    elapsed_ = 0;
    cycleStart_ = 0;
    emissionEnd_ = 0;
}

void ParticleEffect::Stop() {
    if (!emitting_) return;
    emitting_ = false;
    emissionEnd_ = elapsed_;
    Advance(0);  // with no lifetime it is done at once
}

void ParticleEffect::Clear() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEffect::Advance(float seconds) {
    if (!playing_) return;
    if (seconds > 0) elapsed_ += seconds;
    if (emitting_) {
        // A cycle without length cannot repeat; it ends as soon as it is looked at.
        while (loop_ && duration_ > 0 && elapsed_ + kSlack >= cycleStart_ + duration_) {
            cycleStart_ += duration_;
        }
        const float cycleEnd = cycleStart_ + (duration_ > 0 ? duration_ : 0.0f);
        if (!loop_ && elapsed_ + kSlack >= cycleEnd) {
            emitting_ = false;
            emissionEnd_ = cycleEnd;
        }
    }
    if (!emitting_ && elapsed_ + kSlack >= emissionEnd_ + particleLifetime_) playing_ = false;
}

}  // namespace vantorra::engine
