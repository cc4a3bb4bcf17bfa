// AutoDestroy: destroys its object a number of game seconds after it first runs (one-shot effects,
// combat texts), or after DestroyIn(seconds) from a later moment (a looping effect once ended).
#pragma once

#include "engine/Component.h"

namespace vantorra::engine {

class AutoDestroy final : public Component {
public:
    float LifeTime() const { return lifeTime_; }
    void SetLifeTime(float seconds) { lifeTime_ = seconds; }
    // Whether the countdown of LifeTime() starts by itself before the first frame; an effect that
    // loops until told clears it and calls DestroyIn when it ends.
    bool StartsOnCreate() const { return startsOnCreate_; }
    void SetStartsOnCreate(bool starts) { startsOnCreate_ = starts; }

    // (Re)starts the countdown from now.
    void DestroyIn(float seconds);
    bool IsCounting() const { return counting_; }
    // Game seconds left; 0 when not counting.
    float Remaining() const;

protected:
    void Start() override;
    void Update() override;

private:
    float lifeTime_ = 1;
    bool startsOnCreate_ = true;
    bool counting_ = false;
    double dueTime_ = 0;
};

}  // namespace vantorra::engine
