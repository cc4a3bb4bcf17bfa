// Looking battle templates up by name, with one warning per missing name.
#include "battle/BattleAssets.h"

#include "engine/Log.h"

namespace vantorra::battle {

// Keeps the battle's templates in a map keyed by kind and name, so Register, Has and Find agree on
// a piece only when both parts match: "slash" as a Damage and as an Effect are two entries.
std::string_view AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Model:
            return "model";
        case AssetKind::Damage:
            return "damage template";
        case AssetKind::Effect:
            return "effect";
        case AssetKind::Scenery:
            return "scenery piece";
    }
    return "asset";
}

void BattleAssets::Register(AssetKind kind, std::string id, engine::Prefab prefab) {
    // Must run before the next line moves `id` away. A prefab that already has a name keeps it,
    // while the lookup still goes by `id`.
    if (prefab.name.empty()) prefab.name = id;
    prefabs_[{static_cast<int>(kind), std::move(id)}] = std::move(prefab);
}

bool BattleAssets::Has(AssetKind kind, std::string_view id) const {
    return prefabs_.find(std::make_pair(static_cast<int>(kind), std::string(id))) != prefabs_.end();
}

const engine::Prefab* BattleAssets::Find(AssetKind kind, const data::AssetRef& ref) const {
    if (ref.Empty()) return nullptr;
    const auto key = std::make_pair(static_cast<int>(kind), ref.id);
    const auto found = prefabs_.find(key);
    // Points into the map: registering other names leaves it valid, the same name again overwrites
    // the template behind it, and Clear() ends it.
    if (found != prefabs_.end()) return &found->second;
    if (!warned_[key]) {
        warned_[key] = true;
        engine::Log::Warning("Battle: no " + std::string(AssetKindName(kind)) + " named \"" +
                             ref.id +
                             "\" in this scene; register it with the battle scene's templates");
    }
    return nullptr;
}

}  // namespace vantorra::battle
