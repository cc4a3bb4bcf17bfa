// The controls of a battle shown from a replay (`play --replay`): pause and x1, x2, x4, as
// buttons a script can click ("ReplayControls/Bar/Pause", ".../X1", ".../X2", ".../X4") and as
// keys (space pauses and goes on, left and right step the speed). They set
// BaseGamePlayManager::SetPlaybackSpeed only: the battle takes the same steps at every speed.
#pragma once

#include "engine/Component.h"

namespace vantorra::engine {
class World;
}

namespace vantorra::scenes {

class ReplayControls final : public engine::Component {
public:
    // The speeds offered, slowest first.
    static constexpr float kSpeeds[] = {1, 2, 4};

    void Pause(bool paused);
    bool Paused() const { return paused_; }
    void SetSpeed(float speed);
    float Speed() const { return speed_; }

protected:
    void Update() override;

private:
    void Apply();

    bool paused_ = false;
    float speed_ = 1;
};

// A canvas kept across scene loads, above the battle's screens, holding the controls.
ReplayControls* AddReplayControls(engine::World& world);

}  // namespace vantorra::scenes
