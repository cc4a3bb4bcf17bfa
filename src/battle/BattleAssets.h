// The templates the battle copies by name: character models, projectiles, effects and scenery
// pieces. The content only names them (data/PresentationRef.h); the battle scene registers a
// template per name in its world (src/scenes/battle/), and the battle rules look them up here.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "data/PresentationRef.h"
#include "engine/Prefab.h"

namespace vantorra::battle {

enum class AssetKind { Model, Damage, Effect, Scenery };

class BattleAssets {
public:
    explicit BattleAssets(engine::World& world) : world_(world) {}
    static BattleAssets& Of(engine::World& world) { return world.System<BattleAssets>(); }

    void Register(AssetKind kind, std::string id, engine::Prefab prefab);
    bool Has(AssetKind kind, std::string_view id) const;
    // The template, or nullptr for an empty reference; an unknown name warns once per name, so a
    // content pack naming art that the scene lacks says what is missing instead of failing.
    const engine::Prefab* Find(AssetKind kind, const data::AssetRef& ref) const;
    void Clear() { prefabs_.clear(); }

private:
    engine::World& world_;
    std::map<std::pair<int, std::string>, engine::Prefab, std::less<>> prefabs_;
    mutable std::map<std::pair<int, std::string>, bool> warned_;
};

std::string_view AssetKindName(AssetKind kind);

}  // namespace vantorra::battle
