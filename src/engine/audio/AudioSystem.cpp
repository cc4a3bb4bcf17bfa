// The per-world mixer.
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "engine/audio/AudioSource.h"

namespace vantorra::engine {

// Turns each frame's unscaled duration into whole output samples, sums the registered sources into
// one buffer and submits it to the current output. Sources join and leave through AudioSource's
// Play and Stop and are held as bare pointers, so one must unregister before it is destroyed.
void SilentAudioOutput::Submit(const float* samples, size_t count) {
    submitted_ += count;
    for (size_t i = 0; i < count; ++i) peak_ = std::max(peak_, std::fabs(samples[i]));
}

AudioSystem::AudioSystem(World& world)
    : world_(world), output_(std::make_shared<SilentAudioOutput>()) {
    hookId_ = world_.AddHook(World::Hook::Render,
                             [this] { MixFor(world_.Time().unscaledDeltaTime); });
}

// The hook's lambda captures this, so it must not outlive the mixer.
AudioSystem::~AudioSystem() { world_.RemoveHook(hookId_); }

void AudioSystem::SetOutput(std::shared_ptr<AudioOutput> output) {
    // Ignoring null keeps output_ dereferenceable, which MixFor relies on.
    if (output) output_ = std::move(output);
}

size_t AudioSystem::PlayingCount() const { return playing_.size(); }

void AudioSystem::Register(AudioSource& source) {
    if (std::find(playing_.begin(), playing_.end(), &source) == playing_.end()) {
        playing_.push_back(&source);
    }
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(playing_, &source); }

void AudioSystem::MixFor(double seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0)) return;
    // Whole samples only; the fraction carries over so that no time is lost between frames.
    pendingFrames_ += seconds * output_->SampleRate();
    const auto frames = static_cast<size_t>(pendingFrames_);
    // At 44100 Hz, 0.0101 s gives 445 samples and carries about 0.41.
    pendingFrames_ -= static_cast<double>(frames);
    if (frames == 0) return;
    buffer_.assign(frames, 0.0f);
    // Iterates over a copy because Unregister erases from playing_ inside the loop.
    const auto sources = playing_;
    for (AudioSource* source : sources) {
        source->MixInto(buffer_.data(), frames, output_->SampleRate());
        if (!source->IsPlaying()) Unregister(*source);
    }
    for (float& sample : buffer_) sample = std::clamp(sample * masterVolume_, -1.0f, 1.0f);
    output_->Submit(buffer_.data(), frames);
}

}  // namespace vantorra::engine
