// AudioSetting: one sound channel's on/off switch and volume level, kept in the stored settings.
#pragma once

#include <string>

namespace vantorra::app {

struct AudioSetting {
    static constexpr const char* KeyVolumeOnPrefix = "SETTING_VOLUME_ON_";
    static constexpr const char* KeyVolumeLevelPrefix = "SETTING_VOLUME_LEVEL_";

    std::string id;

    // On unless switched off; each write is stored and saved at once.
    bool IsOn() const;
    void SetIsOn(bool isOn) const;
    // The stored level (1 when never set), but 0 while the channel is off.
    float Level() const;
    void SetLevel(float level) const;
};

}  // namespace vantorra::app
