// SdlAudioOutput: the window's sound card output. The mixer hands it each frame's mono samples,
// which are queued on an SDL audio device; headless runs keep the engine's silent output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"

namespace vantorra::frontend {

class SdlAudioOutput : public engine::AudioOutput {
public:
    // The default device, or nullptr and the reason (no audio device, no driver).
    static std::shared_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int SampleRate() const override { return sampleRate_; }
    void Submit(const float* samples, size_t count) override;

private:
    SdlAudioOutput(uint32_t device, int sampleRate) : device_(device), sampleRate_(sampleRate) {}

    uint32_t device_;
    int sampleRate_;
};

}  // namespace vantorra::frontend
