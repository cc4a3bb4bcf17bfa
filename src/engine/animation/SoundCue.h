// SoundCue: the sounds an effect object asks for, as named clip references, and whether they are
// meant to be sounding now. Nothing plays here: the audio layer listens to Started() and plays
// CurrentClip(); without it, effects still play, stop and end on time, silently.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"

namespace vantorra::engine {

struct SoundClip {
    std::string name;
    float length = 0;  // seconds
};

using SoundClipRef = std::shared_ptr<const SoundClip>;

inline SoundClipRef MakeSoundClip(std::string name, float length) {
    return std::make_shared<const SoundClip>(SoundClip{std::move(name), length});
}

class SoundCue final : public Component {
public:
    // Raised whenever a cue starts, with the clip it chose (possibly none).
    static Event<SoundCue&>& Started();

    const std::vector<SoundClipRef>& Clips() const { return clips_; }
    void SetClips(std::vector<SoundClipRef> clips) { clips_ = std::move(clips); }
    bool Loop() const { return loop_; }
    // Clearing it lets the current clip finish.
    void SetLoop(bool loop) { loop_ = loop; }
    bool PlayOnCreate() const { return playOnCreate_; }
    void SetPlayOnCreate(bool play) { playOnCreate_ = play; }

    // Chooses one of the clips, uniformly, from the presentation generator (so which sound plays
    // never shifts the gameplay draws), and starts it. Without clips nothing sounds.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    const SoundClipRef& CurrentClip() const { return current_; }

    void Advance(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<SoundClipRef> clips_;
    bool loop_ = false;
    bool playOnCreate_ = true;
    bool playing_ = false;
    float elapsed_ = 0;
    SoundClipRef current_;
};

}  // namespace vantorra::engine
