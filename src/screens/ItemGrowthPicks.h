// What the level-up and evolve screens need to keep a player's valued items safe: an item's
// rarity rank (the order of the tiers by their sort weight) and the "Fill" pick of cheap
// materials, which leaves alone what an owned item still needs to evolve. The screens only pick;
// the service checks again (RulesItemGrowth.cpp refuses locked items and units past the top level).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/PlayerItem.h"

namespace vantorra::screens {

// 1 for the lowest ranked tier of the database (by sort weight), 2 for the next and so on. A tier
// of weight 0 (the foes' own, or a pack that orders no tiers) is unranked: 0, as without a tier.
// Tiers of equal weight share a rank.
int TierRank(const data::ItemTier* tier);
// Rare or better: any tier above the lowest.
bool IsRareOrBetter(const player::PlayerItem& item);
// "★★☆☆" for rank 2 of 4 tiers; empty without a tier.
std::string TierStars(const data::ItemTier* tier);

struct MaterialPick {
    std::shared_ptr<const player::PlayerItem> item;
    int amount = 0;
};

// The cheapest free commons of the same kind as the target (hero for a hero, gear for gear), by
// the experience they give, until the target would reach its top level: never the target, a
// locked item, a rare or better one, one in a formation or worn, nor a kind an owned hero needs to
// evolve. Empty when the target is at the top already.
std::vector<MaterialPick> FillLevelUpMaterials(const player::PlayerItem& target);

}  // namespace vantorra::screens
