// The behaviours that use the sound channels: a volume slider, an on/off toggle, and a sound
// player that plays one of its clips at the channel's volume.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace vantorra::engine {
class Slider;
class Toggle;
}  // namespace vantorra::engine

namespace vantorra::app {

class AudioComponent : public engine::Component {
public:
    enum class SettingType : int { MASTER = 0, BGM = 1, SFX = 2, AMBIENT = 3, OTHER = 4 };

    SettingType type = SettingType::MASTER;
    std::string otherSettingId;

    // The channel this behaviour follows.
    std::string SettingId() const;
};

class AudioSlider : public AudioComponent {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Slider> slider_;
};

class AudioToggle : public AudioComponent {
protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Toggle> toggle_;
};

class AudioSourceSetter : public AudioComponent {
public:
    enum class PlayMode : int { PlayClipAtAudioSource = 0, PlayClipAtPoint = 1 };

    PlayMode playMode = PlayMode::PlayClipAtAudioSource;
    bool playOnCreate = true;
    std::vector<std::shared_ptr<const engine::AudioClip>> randomClips;

    void Play();
    // Whether what it plays would be heard (its channel's level is above 0); players check it
    // before decoding a clip, so a run that cannot be heard loads nothing.
    bool Audible() const { return Volume() > 0; }

protected:
    void Awake() override;
    void Update() override;

private:
    float Volume() const;
    engine::Ref<engine::AudioSource> audioSource_;
};

}  // namespace vantorra::app
