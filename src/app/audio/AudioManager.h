// AudioManager: the one owner of the sound channels for the whole run; settings controls and
// sound players (AudioComponents.h) read and write the channels through it.
#pragma once

#include <string>
#include <vector>

#include "app/audio/AudioSetting.h"
#include "data/OrderedMap.h"
#include "engine/Component.h"

namespace vantorra::app {

class AudioManager : public engine::Component {
public:
    // The live manager, or nullptr.
    static AudioManager* Singleton();

    AudioSetting masterVolumeSetting{"MASTER"};
    AudioSetting bgmVolumeSetting{"BGM"};
    AudioSetting sfxVolumeSetting{"SFX"};
    AudioSetting ambientVolumeSetting{"AMBIENT"};
    std::vector<AudioSetting> otherVolumeSettings;

    const data::OrderedMap<std::string, AudioSetting>& VolumeSettings() const {
        return volumeSettings_;
    }

    // Unregistered ids are ignored when written and read as off, level 0.
    void SetVolumeIsOn(const std::string& id, bool isOn);
    bool GetVolumeIsOn(const std::string& id) const;
    void SetVolumeLevel(const std::string& id, float level);
    // 0 as well when the run has no graphics device (headless runs play no sound).
    float GetVolumeLevel(const std::string& id) const;

protected:
    void Awake() override;
    // The master channel scales the whole mix (the other channels' levels are their own).
    void Update() override;
    void OnDestroy() override;

private:
    data::OrderedMap<std::string, AudioSetting> volumeSettings_;
};

}  // namespace vantorra::app
