// ParticleEffect: the state of one particle system of an effect object (emitting, fading, done),
// advanced by game time. It plays when created; the front end draws it from this state, and the
// effect objects of the battle start, stop and wait for it.
#pragma once

#include "engine/Component.h"

namespace vantorra::engine {

// Life of one play: emission runs for Duration() seconds, again and again while looping; after
// emission ends the last particles live ParticleLifetime() more seconds, then the effect is done.
// Worked example, duration 0.5 and lifetime 0.3: one-shot, it emits until 0.5 and plays until
// 0.8; looping, it emits until SetLoop(false) and then to the end of the running cycle (cleared
// at 1.2: ends at 1.5, done at 1.8), or until Stop() (at 1.2: done at 1.5).
class ParticleEffect final : public Component {
public:
    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    bool Loop() const { return loop_; }
    // Clearing it lets the running cycle finish, so the effect fades out in its own time.
    void SetLoop(bool loop) { loop_ = loop; }
    float ParticleLifetime() const { return particleLifetime_; }
    void SetParticleLifetime(float seconds) { particleLifetime_ = seconds; }
    bool PlayOnCreate() const { return playOnCreate_; }
    void SetPlayOnCreate(bool play) { playOnCreate_ = play; }

    // Starts emitting from the beginning.
    void Play();
    // Ends emission now; the particles already out live on for their lifetime.
    void Stop();
    // Ends everything now, as if the last particle had died.
    void Clear();

    bool IsEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool IsPlaying() const { return playing_; }
    // Seconds since Play.
    float Time() const { return elapsed_; }

    // Moves the effect on by `seconds` of game time, as Update does every frame.
    void Advance(float seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    float duration_ = 1;
    bool loop_ = false;
    float particleLifetime_ = 0;
    bool playOnCreate_ = true;

    bool playing_ = false;
    bool emitting_ = false;
    float elapsed_ = 0;
    float cycleStart_ = 0;
    float emissionEnd_ = 0;
};

}  // namespace vantorra::engine
