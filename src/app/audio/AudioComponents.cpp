// Settings controls and the sound player, all reading the audio manager's channels.
#include "app/audio/AudioComponents.h"

#include "app/audio/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

namespace vantorra::app {

// Ties settings widgets and sound sources to the audio manager's channels by id. The slider and
// toggle subscribe in Awake and write the channel when their value changes, while OnEnable copies
// the channel back into the widget. The sound player reads its channel's level when it plays and,
// for a source of its own, again on each Update, so a moved slider is heard in a sound already
// playing. The manager is looked up at each use, and having none is handled.
std::string AudioComponent::SettingId() const {
    const AudioManager* manager = AudioManager::Singleton();
    // The id comes from the live manager's own field, which can be changed there; the literal
    // serves only while no manager is live.
    auto idOf = [&](const AudioSetting AudioManager::*member, const char* fallback) {
        return manager != nullptr ? (manager->*member).id : std::string(fallback);
    };
    switch (type) {
        case SettingType::MASTER: return idOf(&AudioManager::masterVolumeSetting, "MASTER");
        case SettingType::BGM: return idOf(&AudioManager::bgmVolumeSetting, "BGM");
        case SettingType::SFX: return idOf(&AudioManager::sfxVolumeSetting, "SFX");
        case SettingType::AMBIENT: return idOf(&AudioManager::ambientVolumeSetting, "AMBIENT");
        case SettingType::OTHER: break;
    }
    return otherSettingId;
}

void AudioSlider::Awake() {
    auto* slider = Owner()->GetComponent<engine::Slider>();
    if (slider == nullptr) {
        engine::Log::Warning("AudioSlider on \"" + Owner()->Path() + "\" has no slider beside it");
        return;
    }
    slider_ = slider;
    // Set before the handler is added, so a change of value this may cause is not written to the
    // channel.
    slider->SetRange(0, 1);
    // Removing by the same owner and name first keeps a single subscription, so one change writes
    // the channel once.
    slider->OnValueChanged().Remove(this, "OnSliderValueChanged");
    slider->OnValueChanged().Add(this, "OnSliderValueChanged", [this](float value) {
        if (AudioManager* manager = AudioManager::Singleton()) {
            manager->SetVolumeLevel(SettingId(), value);
        }
    });
}

void AudioSlider::OnEnable() {
    engine::Slider* slider = slider_.Get();
    const AudioManager* manager = AudioManager::Singleton();
    if (slider == nullptr || manager == nullptr) return;
    // Showing the slider must not write: a channel that is off reads 0, and writing that back
    // would lose the level the player set before switching it off.
    slider->SetValueWithoutNotify(manager->GetVolumeLevel(SettingId()));
}

void AudioToggle::Awake() {
    auto* toggle = Owner()->GetComponent<engine::Toggle>();
    if (toggle == nullptr) {
        engine::Log::Warning("AudioToggle on \"" + Owner()->Path() + "\" has no toggle beside it");
        return;
    }
    toggle_ = toggle;
    toggle->OnValueChanged().Remove(this, "OnToggleValueChanged");
    toggle->OnValueChanged().Add(this, "OnToggleValueChanged", [this](bool isOn) {
        if (AudioManager* manager = AudioManager::Singleton()) {
            manager->SetVolumeIsOn(SettingId(), isOn);
        }
    });
}

void AudioToggle::OnEnable() {
    engine::Toggle* toggle = toggle_.Get();
    const AudioManager* manager = AudioManager::Singleton();
    if (toggle == nullptr || manager == nullptr) return;
    // Notifying here would make the handler write the value just read straight back and save the
    // settings again.
    toggle->SetIsOnWithoutNotify(manager->GetVolumeIsOn(SettingId()));
}

// Reads 0 without a manager, so Audible() is false then as well.
float AudioSourceSetter::Volume() const {
    const AudioManager* manager = AudioManager::Singleton();
    return manager != nullptr ? manager->GetVolumeLevel(SettingId()) : 0.0f;
}

void AudioSourceSetter::Awake() {
    if (playMode == PlayMode::PlayClipAtAudioSource) {
        auto* source = Owner()->GetComponent<engine::AudioSource>();
        if (source == nullptr) source = Owner()->AddComponent<engine::AudioSource>();
        audioSource_ = source;
        // Silences anything the source began by itself, so that sound starts only through Play.
        source->Stop();
    }
    if (playOnCreate) Play();
}

void AudioSourceSetter::Play() {
    engine::AudioSource* source = audioSource_.Get();
    std::shared_ptr<const engine::AudioClip> clip;
    if (!randomClips.empty()) {
        // Which clip plays is presentation only; it must not move the battle's draws.
        const int index =
            engine::Random::Presentation().Range(0, static_cast<int>(randomClips.size()));
        clip = randomClips[static_cast<size_t>(index)];
    } else if (source != nullptr) {
        clip = source->Clip();
    }
    // Without random clips the source's own clip is used. PlayClipAtPoint mode sets up no source
    // in Awake, so it needs randomClips to play anything.
    if (!clip) return;
    if (playMode == PlayMode::PlayClipAtAudioSource) {
        if (source == nullptr) return;
        source->SetClip(clip);
        source->SetVolume(Volume());
        source->Play();
    } else {
        // The volume is fixed at this call; Update follows the channel only for the object's own
        // source.
        engine::PlayClipAtPoint(clip, Owner()->Position(), Volume());
    }
}

void AudioSourceSetter::Update() {
    if (playMode != PlayMode::PlayClipAtAudioSource) return;
    if (engine::AudioSource* source = audioSource_.Get()) source->SetVolume(Volume());
}

}  // namespace vantorra::app
