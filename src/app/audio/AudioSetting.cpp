// Reading and writing a channel's two stored keys.
#include "app/audio/AudioSetting.h"

#include "engine/Settings.h"

namespace vantorra::app {

using engine::Settings;

// Both values are stored under prefix plus id, so "BGM" uses SETTING_VOLUME_ON_BGM, and two
// settings with the same id share one state. Switching off leaves the level key alone, so
// switching on again brings the old level back.
bool AudioSetting::IsOn() const { return Settings::GetInt(KeyVolumeOnPrefix + id, 1) != 0; }

void AudioSetting::SetIsOn(bool isOn) const {
    Settings::SetInt(KeyVolumeOnPrefix + id, isOn ? 1 : 0);
    Settings::Save();
}

float AudioSetting::Level() const {
    return IsOn() ? Settings::GetFloat(KeyVolumeLevelPrefix + id, 1.0f) : 0.0f;
}

void AudioSetting::SetLevel(float level) const {
    Settings::SetFloat(KeyVolumeLevelPrefix + id, level);
    Settings::Save();
}

}  // namespace vantorra::app
