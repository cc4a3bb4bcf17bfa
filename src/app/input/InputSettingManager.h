// InputSettingManager: the run's key bindings (a key name to a device key), one per run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/widgets/Input.h"

namespace vantorra::app {

class InputSettingManager : public engine::Component {
public:
    struct InputSetting {
        std::string keyName;
        engine::KeyCode keyCode = engine::KeyCode::None;
    };

    static InputSettingManager* Singleton();

    std::vector<InputSetting> settings;
    const std::map<std::string, engine::KeyCode>& Settings() const { return bindings_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, engine::KeyCode> bindings_;
};

}  // namespace vantorra::app
