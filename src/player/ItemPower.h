// Power: one number that says how strong a hero (or a piece of equipment) is, for comparing teams
// and picking what to wear. The management screens and `vantorra balance` show the same figure.
// The attributes it weighs are PlayerItem::Attributes() and EquipmentBonus() (PlayerItem.h).
#pragma once

#include "data/CalculationAttributes.h"

namespace vantorra::player {

class PlayerItem;

// A weighted sum of total attributes (rates already applied), times the expected gain of a
// critical hit:
//   (hp / 10 + pAtk + mAtk + (pDef + mDef) / 2 + spd + (eva + acc) / 10)
//     x (1 + critChance x (critDamageRate - 1))
// rounded to a whole number. Worked example: a level-1 AERIN without equipment (hp 480, pAtk 34,
// pDef 26, mAtk 6, mDef 20, spd 14, eva 6, acc 100, and the base critChance 0.05 at 1.5x) is
// 135.6 x 1.025 = 139. Hit points count a tenth because they come in tens of times larger numbers
// than attack; defence counts half because it only ever cuts damage taken.
int AttributesPower(const data::CalculationAttributes& totals);

// A hero: AttributesPower of its attributes with everything it wears, rates applied. Equipment:
// the weighted sum alone of its own flat attributes (its rates and critical numbers only mean
// something on a wearer). Anything else: 0.
int ItemPower(const PlayerItem& item);

}  // namespace vantorra::player
