// A hero: stat curves, normal attacks, skills, battle model and evolve rule.
#pragma once

#include <string>
#include <vector>

#include "data/BaseActorItem.h"
#include "data/ItemEvolve.h"
#include "data/PresentationRef.h"

namespace vantorra::data {

class BaseAttackAnimationData;
class BaseSkill;

class CharacterItem : public BaseActorItem {
public:
    using BaseActorItem::BaseActorItem;

    // The normal attacks; the battle picks one per attack.
    std::vector<const BaseAttackAnimationData*> attackAnimations;
    std::vector<const BaseSkill*> skills;
    // The battle model placed into formation slots.
    AssetRef model;
    CharacterItemEvolve evolveInfo;
    // An element id of the game's element table; empty for none (no advantage either way).
    std::string element;
    // What the hero does in a team ("Healer", "Tank", ...); only star goals read it. Empty: none.
    std::string role;

    const SpecificItemEvolve* GetSpecificItemEvolve() const override { return &evolveInfo; }

protected:
    const char* ClassName() const override { return "CharacterItem"; }
};

}  // namespace vantorra::data
