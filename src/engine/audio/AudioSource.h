// AudioSource: a component that plays a clip (once or looping) at a volume; the world's
// AudioSystem mixes every playing source. PlayClipAtPoint plays a clip once from a place.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

namespace vantorra::engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> Clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    // Starts the clip from its beginning; nothing without a clip.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Seconds into the clip.
    float PlaybackTime() const;

    // Mixes up to `frames` samples of this source into `out` (mono) and moves on; the source
    // stops by itself at the end of a clip that does not loop.
    void MixInto(float* out, size_t frames, int outputRate);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool playing_ = false;
    double position_ = 0;  // in clip samples; fractional when the rates differ
};

// Plays the clip once at a world position and removes the object it made afterwards.
void PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position, float volume = 1.0f);

}  // namespace vantorra::engine
