// AudioSystem: the per-world mixer. Every frame it mixes the playing sources for that frame's
// unscaled duration (sound keeps playing at time scale 0, as players expect from a paused game's
// music) and hands the samples to an AudioOutput: silent when headless, the sound card in the
// window.
#pragma once

#include <memory>
#include <vector>

namespace vantorra::engine {

class AudioSource;
class World;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int SampleRate() const = 0;
    // Mono samples for the next stretch of time.
    virtual void Submit(const float* samples, size_t count) = 0;
};

// Throws the samples away but counts them, so headless runs and tests can see what would play.
class SilentAudioOutput : public AudioOutput {
public:
    explicit SilentAudioOutput(int sampleRate = 44100) : sampleRate_(sampleRate) {}
    int SampleRate() const override { return sampleRate_; }
    void Submit(const float* samples, size_t count) override;
    size_t SubmittedCount() const { return submitted_; }
    float Peak() const { return peak_; }

private:
    int sampleRate_;
    size_t submitted_ = 0;
    float peak_ = 0;
};

class AudioSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void SetOutput(std::shared_ptr<AudioOutput> output);
    AudioOutput& Output() const { return *output_; }
    // Scales everything that plays (the settings' master channel is applied by the game).
    void SetMasterVolume(float volume) { masterVolume_ = volume; }
    float MasterVolume() const { return masterVolume_; }
    size_t PlayingCount() const;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    // Mixes `seconds` of sound now (the render hook calls this once per frame).
    void MixFor(double seconds);

private:
    World& world_;
    int hookId_ = 0;
    std::shared_ptr<AudioOutput> output_;
    std::vector<AudioSource*> playing_;
    std::vector<float> buffer_;
    double pendingFrames_ = 0;
    float masterVolume_ = 1.0f;
};

}  // namespace vantorra::engine
