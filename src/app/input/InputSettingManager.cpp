// One key-binding table per run.
#include "app/input/InputSettingManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace vantorra::app {

namespace {
// Holds the run's one key-binding table in the first instance to wake: Awake claims this
// reference, keeps the owner across scene loads and copies the authored list into the lookup map.
engine::Ref<InputSettingManager> gSingleton;
}  // namespace

InputSettingManager* InputSettingManager::Singleton() { return gSingleton.Get(); }

void InputSettingManager::Awake() {
    if (InputSettingManager* live = Singleton(); live != nullptr && live != this) {
        GetWorld().Destroy(Owner());
        return;
    }
    gSingleton = this;
    GetWorld().DontDestroyOnLoad(Owner());
    bindings_.clear();
    // For a repeated key name the last entry wins.
    for (const InputSetting& setting : settings) bindings_[setting.keyName] = setting.keyCode;
}

void InputSettingManager::OnDestroy() {
    // A duplicate that Awake destroyed must leave the live instance's reference alone.
    if (gSingleton.Get() == this) gSingleton.Reset();
}

}  // namespace vantorra::app
