// The scenery behind the battle: a row of pieces laid out to cover a visible strip and scrolled
// sideways while the party walks between waves, the first piece recycled to the back once it
// has left the strip.
#pragma once

#include <string>
#include <vector>

#include "data/PresentationRef.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Bounds.h"

namespace vantorra::battle {

// A scenery piece; its box collider (usually disabled, so it takes no part in triggers) gives
// its extent.
class EnvironmentObject final : public engine::Component {
public:
    engine::Bounds GetBounds() const;
};

class EnvironmentManager final : public engine::Component {
public:
    engine::Bounds recycleBounds;
    std::vector<data::AssetRef> spawningObjects;
    // Whose pieces these are ("" for none): the backdrop is coloured after it.
    std::string environmentId;
    float moveSpeed = 5;
    bool isPause = false;
    bool spawnOnAwake = false;

    bool IsSpawned() const { return isSpawned_; }
    std::vector<EnvironmentObject*> Objects() const;

    void SpawnObjects();

protected:
    void Awake() override;
    void Update() override;

private:
    bool isSpawned_ = false;
    std::vector<engine::Ref<EnvironmentObject>> objects_;
};

}  // namespace vantorra::battle
