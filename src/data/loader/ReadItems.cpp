// Reading tiers, heroes and equipment (the "tiers", "heroes" and "equipment" sections).
#include "data/loader/PackBuilder.h"

namespace vantorra::data::loader {

namespace {

const char* const kNotNegative = "cannot be negative";

// Fields every item kind shares.
void ReadBaseItem(PackBuilder& pack, ObjectReader& reader, BaseItem& item) {
    reader.Skip("id");
    reader.TitleAndDescription(item.title, item.description);
    reader.Icon("icon", item.icon);
    reader.Text("category", item.category);
    reader.Text("type", item.type);
    reader.Int("maxStack", item.maxStack, 1, INT_MAX, "a stack holds at least 1");
    // Levels, prices and experience all come from the tier, so an item cannot do without one.
    if (reader.Required("itemTier")) item.itemTier = pack.RefTier(reader.Field("itemTier"));
}

// Heroes need hp at every level: a character placed with 0 is dead before its first turn.
enum class ActorKind { Hero, Equipment };

void ReadActorItem(PackBuilder& pack, ObjectReader& reader, BaseActorItem& item, ActorKind kind) {
    ReadBaseItem(pack, reader, item);
    reader.Bool("useFixSellPrice", item.useFixSellPrice);
    reader.Int("fixSellPrice", item.fixSellPrice, 0, INT_MAX, "a price cannot be negative");
    reader.Bool("useFixLevelUpPrice", item.useFixLevelUpPrice);
    reader.Int("fixLevelUpPrice", item.fixLevelUpPrice, 0, INT_MAX, "a price cannot be negative");
    reader.Bool("useFixRewardExp", item.useFixRewardExp);
    reader.Int("fixRewardExp", item.fixRewardExp, 0, INT_MAX, kNotNegative);

    const Node node = reader.Field("attributes");
    ObjectReader curves(node);
    if (!curves.Valid()) return;
    Attributes& a = item.attributes;
    const std::pair<const char*, Int32Attribute*> fields[] = {
        {"hp", &a.hp},     {"pAtk", &a.pAtk}, {"pDef", &a.pDef}, {"mAtk", &a.mAtk},
        {"mDef", &a.mDef}, {"spd", &a.spd},   {"eva", &a.eva},   {"acc", &a.acc},
    };
    for (const auto& [name, curve] : fields) {
        if (kind == ActorKind::Hero && curve == &a.hp) {
            curves.Curve(name, *curve, 1, "a hero needs at least 1 hp");
        } else {
            curves.Curve(name, *curve, true);
        }
    }
}

// {"requiredMaterials": [{"item", "amount"}], "evolveItem": id}; the result must be of the same
// kind as the item evolving, and an item cannot evolve into itself.
template <class Evolve, class Ref>
void ReadEvolve(PackBuilder& pack, ObjectReader& owner, const BaseItem& self, Evolve& evolve,
                Ref ref) {
    const Node node = owner.Field("evolveInfo");
    ObjectReader reader(node);
    if (!reader.Valid()) return;
    for (const Node& entry : reader.Field("requiredMaterials").Entries()) {
        ItemAmount material;
        if (pack.ReadItemAmount(entry, material)) evolve.requiredMaterials.push_back(material);
    }
    const Node result = reader.Field("evolveItem");
    evolve.evolveItem = ref(result);
    if (evolve.evolveItem == &self) {
        result.Error("\"" + self.Id() + "\" cannot evolve into itself");
        evolve.evolveItem = nullptr;
    }
}

}  // namespace

void PackBuilder::ReadTier(const Node& node, ItemTier& tier) {
    ObjectReader reader(node);
    reader.Skip("id");
    reader.TitleAndDescription(tier.title, tier.description);
    reader.Icon("icon", tier.icon);
    if (reader.Required("maxLevel")) {
        reader.Int("maxLevel", tier.maxLevel, 1, INT_MAX, "an item tier allows at least level 1");
    }
    reader.Curve("expTable", tier.expTable, true);
    // Levels come from experience: a level that needs none is passed at once, so an empty table
    // puts every item of the tier (stage foes included) at the tier's maximum level.
    if (tier.maxLevel > 1 && tier.expTable.minValue <= 0 && tier.expTable.maxValue <= 0) {
        node.Warning("the experience table needs no experience for any level, so every item of this tier "
                     "is at level " + std::to_string(tier.maxLevel));
    }
    reader.Curve("sellPriceTable", tier.sellPriceTable, true);
    reader.Curve("levelUpPriceTable", tier.levelUpPriceTable, true);
    reader.Curve("rewardExpTable", tier.rewardExpTable, true);
    reader.Int("evolvePrice", tier.evolvePrice, 0, INT_MAX, "a price cannot be negative");
    int sortWeight = 0;
    if (reader.Int("sortWeight", sortWeight, 0, 65535)) {
        tier.sortWeight = static_cast<uint16_t>(sortWeight);
    }
}

void PackBuilder::ReadHero(const Node& node, CharacterItem& hero) {
    ObjectReader reader(node);
    ReadActorItem(*this, reader, hero, ActorKind::Hero);
    for (const Node& entry : reader.Field("attackAnimations").Entries()) {
        if (const auto* animation = RefAttackAnimation(entry)) {
            hero.attackAnimations.push_back(animation);
        }
    }
    for (const Node& entry : reader.Field("skills").Entries()) {
        if (const Skill* skill = RefSkill(entry)) hero.skills.push_back(skill);
    }
    reader.Text("role", hero.role, kMaxTitleCharacters);
    // A formation refuses a hero without a battle model, so it could never be placed.
    if (reader.Required("model")) {
        reader.Asset("model", hero.model);
        if (hero.model.Empty()) reader.Field("model").Error("a hero needs a battle model");
    }
    reader.Text("element", hero.element, kMaxTitleCharacters);
    ReadEvolve(*this, reader, hero, hero.evolveInfo, [this](const Node& n) { return RefHero(n); });
}

void PackBuilder::ReadEquipment(const Node& node, EquipmentItem& equipment) {
    ObjectReader reader(node);
    ReadActorItem(*this, reader, equipment, ActorKind::Equipment);
    reader.Stats("extraAttributes", equipment.extraAttributes);
    if (reader.TextList("equippablePositions", equipment.equippablePositions)) {
        for (size_t i = 0; i < equipment.equippablePositions.size(); ++i) {
            if (equipment.equippablePositions[i].empty()) {
                reader.Field("equippablePositions")
                    .Error("entry " + std::to_string(i) + ": a position name cannot be empty");
            }
        }
    }
    ReadEvolve(*this, reader, equipment, equipment.evolveInfo,
               [this](const Node& n) { return RefEquipment(n); });
}

}  // namespace vantorra::data::loader
