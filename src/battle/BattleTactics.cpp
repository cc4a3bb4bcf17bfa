// Rows, threat and elements in a battle; see BattleTactics.h.
#include "battle/BattleTactics.h"

#include <algorithm>

#include "battle/BaseCharacterEntity.h"
#include "battle/CharacterEntity.h"
#include "data/CharacterItem.h"
#include "data/GameDatabase.h"
#include "data/SkillBuff.h"
#include "engine/Random.h"
#include "player/PlayerItem.h"

namespace vantorra::battle {

float ThreatOf(const BaseCharacterEntity& character) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    // The base weight is the row's threat. With no database loaded it is 1 for everyone, so the
    // threat draw stays uniform unless a buff adds threat.
    float threat = database != nullptr ? database->rows.ThreatOf(character.Row()) : 1.0f;
    for (const auto& [id, buff] : character.Buffs()) {
        if (const data::BaseSkillBuff* entry = buff->Buff()) threat += entry->threat;
    }
    // The floor applies to the finished sum, not to each buff, so a negative threat can cancel a
    // taunt: row 1 with buffs of +3 and -5 gives -1, returned as 0.
    return std::max(threat, 0.0f);
}

const std::string& ElementOf(const BaseCharacterEntity& character) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const std::shared_ptr<player::PlayerItem>& item = character.Item();
    const data::CharacterItem* hero = item != nullptr ? item->CharacterData() : nullptr;
    return hero != nullptr ? hero->element : none;
}

data::ElementRates ElementRatesBetween(const BaseCharacterEntity* attacker,
                                       const BaseCharacterEntity& defender) {
    const data::GameDatabase* database = data::GameDatabase::Current();
    if (attacker == nullptr || database == nullptr || database->elements.advantages.empty())
        return {};
    return database->elements.Rates(ElementOf(*attacker), ElementOf(defender));
}

size_t PickIndexByThreat(const std::vector<CharacterEntity*>& foes,
                         engine::RandomGenerator& random) {
    std::vector<float> weights;
    weights.reserve(foes.size());
    float total = 0;
    for (const CharacterEntity* foe : foes) {
        weights.push_back(ThreatOf(*foe));
        total += weights.back();
    }
    const bool even =
        std::all_of(weights.begin(), weights.end(), [&](float w) { return w == weights.front(); });
    // An empty `foes` would also count as even here and yield an index that names nobody, so
    // callers check for that first. The negated comparison sends a NaN total to the uniform draw
    // too.
    if (even || !(total > 0))
        return static_cast<size_t>(random.Range(0, static_cast<int>(foes.size())));
    const float draw = random.Value() * total;
    float reached = 0;
    size_t last = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Weightless foes are skipped so that `last` never rests on one. With weights 3, 0, 1 the
        // total is 4, and a draw of 3.5 passes index 0 and returns 2.
        if (weights[i] <= 0) continue;
        last = i;
        reached += weights[i];
        if (draw < reached) return i;
    }
    // A draw of exactly the total lands on the last foe that weighs anything.
    return last;
}

}  // namespace vantorra::battle
