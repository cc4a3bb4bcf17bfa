// The audio manager: one per run, channels by id.
#include "app/audio/AudioManager.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace vantorra::app {

namespace {
// Holds the reference to the one live manager, which routes reads and writes by channel id through
// its table of settings. Awake claims the reference and fills the table, so ids resolve only after
// it has run; Update passes the master level on to the audio system, and OnDestroy gives the
// reference up. Levels and switches live in the stored settings, so the table's entries carry only
// ids.
engine::Ref<AudioManager> gSingleton;
}  // namespace

AudioManager* AudioManager::Singleton() { return gSingleton.Get(); }

void AudioManager::Awake() {
    if (AudioManager* live = Singleton(); live != nullptr && live != this) {
        // A later scene brought its own manager; the first one keeps the channels.
        GetWorld().Destroy(Owner());
        return;
    }
    gSingleton = this;
    GetWorld().DontDestroyOnLoad(Owner());
    volumeSettings_.Clear();
    for (const AudioSetting* setting :
         {&masterVolumeSetting, &bgmVolumeSetting, &sfxVolumeSetting, &ambientVolumeSetting}) {
        // The table holds copies, so an id changed or a channel added after Awake is not found.
        volumeSettings_.Set(setting->id, *setting);
    }
    for (const AudioSetting& setting : otherVolumeSettings) volumeSettings_.Set(setting.id, setting);
}

void AudioManager::Update() {
    GetWorld().System<engine::AudioSystem>().SetMasterVolume(
        GetVolumeLevel(masterVolumeSetting.id));
}

void AudioManager::OnDestroy() {
    // A duplicate manager that Awake destroyed also ends up here, and must not clear the first
    // one's reference.
    if (gSingleton.Get() == this) gSingleton.Reset();
}

void AudioManager::SetVolumeIsOn(const std::string& id, bool isOn) {
    if (const AudioSetting* setting = volumeSettings_.Find(id)) setting->SetIsOn(isOn);
}

bool AudioManager::GetVolumeIsOn(const std::string& id) const {
    const AudioSetting* setting = volumeSettings_.Find(id);
    return setting != nullptr && setting->IsOn();
}

void AudioManager::SetVolumeLevel(const std::string& id, float level) {
    if (const AudioSetting* setting = volumeSettings_.Find(id)) setting->SetLevel(level);
}

float AudioManager::GetVolumeLevel(const std::string& id) const {
    if (!engine::Device::HasGraphicsDevice()) return 0.0f;
    const AudioSetting* setting = volumeSettings_.Find(id);
    return setting != nullptr ? setting->Level() : 0.0f;
}

}  // namespace vantorra::app
