// The state of one pack load: the parsed files, the definitions made for each authored id, and
// the readers per kind (ReadItems.cpp, ReadSkills.cpp, ReadStages.cpp, ReadGame.cpp).
//
// A load runs in two passes so that files may refer to each other in any order: the first pass
// makes one empty definition per authored entry and records its id (warning about duplicates),
// the second reads every field and resolves references by id. Worked example: stages.json names
// "GOBLIN" in a wave while heroes.json defines it; after pass one "GOBLIN" is a known hero, so pass
// two can point the foe at it whichever file came first.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/AnimationData.h"
#include "data/CharacterItem.h"
#include "data/EquipmentItem.h"
#include "data/GameDatabase.h"
#include "data/IapPackage.h"
#include "data/ItemTier.h"
#include "data/LootBox.h"
#include "data/OrderedMap.h"
#include "data/Skill.h"
#include "data/Stage.h"
#include "data/loader/ImageResolver.h"
#include "data/loader/JsonReader.h"

namespace vantorra::data::loader {

// "front", "back": the rows a formation slot or a foe may stand in (ReadGame.cpp).
extern const EnumNames<BattleRow> kBattleRows;

// The definitions of one kind by id; the first entry of an id is the one references use (as
// GameDatabase::Setup keeps the first too).
template <class T>
class Registry {
public:
    explicit Registry(const char* kind) : kind_(kind) {}

    const char* Kind() const { return kind_; }
    // Records `definition` under `id`; on a repeated id warns at `node` and keeps the first.
    void Add(const std::string& id, T* definition, const Node& node) {
        if (const auto* first = map_.Find(id)) {
            node.Warning(std::string("duplicate ") + kind_ + " id \"" + id + "\" (first at " +
                         first->second + "); the first one is used");
            return;
        }
        map_.Add(id, {definition, *node.file + ": " + node.Path()});
    }
    T* Find(const std::string& id) const {
        const auto* found = map_.Find(id);
        return found == nullptr ? nullptr : found->first;
    }
    // The ids whose definition is a `Wanted` (the names a misspelt reference may have meant).
    template <class Wanted>
    std::vector<std::string> IdsOf() const {
        std::vector<std::string> ids;
        for (const auto& [id, entry] : map_) {
            if (dynamic_cast<const Wanted*>(entry.first) != nullptr) ids.push_back(id);
        }
        return ids;
    }

private:
    const char* kind_;
    OrderedMap<std::string, std::pair<T*, std::string>> map_;
};

// A "#RRGGBB" colour field of a look; a malformed one is reported and `out` keeps its value.
bool ReadColour(ObjectReader& reader, std::string_view key, LookColor& out);
// The names one frame entry stands for: "units/x-idle-{1..12}.png" gives twelve; empty (reported)
// when the range is malformed.
std::vector<std::string> ExpandFrames(const Node& node, const std::string& text);
// The frames of one entry (a text node) that resolve, as name and image; those that do not are
// reported with `fallback`, and a range that runs past its last file says the range it has.
std::vector<std::pair<std::string, ResolvedImage>> ResolveFrames(ImageResolver& images,
                                                                 const Node& entry,
                                                                 const char* fallback);

// An authored entry waiting for its second pass.
template <class T>
struct Pending {
    Node node;
    T* definition;
};

struct SourceFile {
    std::string name;
    JsonDocument document;
    const Json& Root() const { return document.Root(); }
};

class PackBuilder {
public:
    // `directory` is where images named by a path inside the pack are looked for ("" for a
    // pack given in memory).
    explicit PackBuilder(std::filesystem::path directory = {});

    // Parses every file and runs both passes; the result carries the messages.
    ContentLoadResult Build(std::vector<ContentFile> files);

    Messages messages;
    std::unique_ptr<GameDatabase> db;

    Registry<ItemTier> tiers{"tier"};
    Registry<AttackAnimationData> attackAnimations{"attack animation"};
    Registry<SkillCastAnimationData> castAnimations{"cast animation"};
    Registry<EnvironmentData> environments{"environment"};
    Registry<Skill> skills{"skill"};
    // Heroes and equipment share one id space, as they share the database's item map.
    Registry<BaseItem> items{"item"};
    Registry<Stage> stages{"stage"};
    Registry<LootBox> lootBoxes{"loot box"};
    Registry<IapPackage> packages{"package"};

    // Reference reads: the node must hold the id of a known definition of the wanted kind; an
    // unknown id or a definition of another kind is reported at the node and answers nullptr.
    const ItemTier* RefTier(const Node& node);
    const AttackAnimationData* RefAttackAnimation(const Node& node);
    const SkillCastAnimationData* RefCastAnimation(const Node& node);
    const EnvironmentData* RefEnvironment(const Node& node);
    const Skill* RefSkill(const Node& node);
    const BaseItem* RefItem(const Node& node);
    const CharacterItem* RefHero(const Node& node);
    const EquipmentItem* RefEquipment(const Node& node);
    const Stage* RefStage(const Node& node);

    // A level above the maximum of its tier is warned about at `node` and comes back as that
    // maximum; nothing stands above it, and summing the experience up to it would spin.
    static int ClampToMaxLevel(const Node& node, int level, const ItemTier* tier, const char* who);

    // {"item": id, "amount": n}: a known item and an amount of at least 1.
    bool ReadItemAmount(const Node& node, ItemAmount& out);
    // {"currency": id, "amount": n}; the id is checked against the game's currencies once the
    // whole pack is read, since the game section may come after the entry naming it.
    bool ReadCurrencyAmount(const Node& node, CurrencyAmount& out);
    void ReadCurrencyAmounts(const Node& list, std::vector<CurrencyAmount>& out);
    bool RefCurrency(const Node& node, std::string& out);

    // Second-pass readers, one per kind (ReadItems.cpp and friends).
    void ReadGuarantee(const Node& node, LootBox& box);
    void ReadTier(const Node& node, ItemTier& tier);
    void ReadHero(const Node& node, CharacterItem& hero);
    void ReadEquipment(const Node& node, EquipmentItem& equipment);
    void ReadAttackAnimation(const Node& node, AttackAnimationData& animation);
    void ReadCastAnimation(const Node& node, SkillCastAnimationData& animation);
    void ReadSkill(const Node& node, Skill& skill);
    void ReadEnvironment(const Node& node, EnvironmentData& environment);
    void ReadStage(const Node& node, Stage& stage);
    void ReadStarGoals(const Node& list, std::vector<StarGoal>& goals);
    void ReadStarChests(const Node& list);
    void ReadLootBox(const Node& node, LootBox& box);
    void ReadPackage(const Node& node, IapPackage& package);
    void ReadHelper(const Node& node, FakePlayer& helper);
    void ReadGame(const Node& node);
    void ReadDailyQuests(const Node& node);
    void ReadLooks(const Node& node);
    void ReadSounds(const Node& node);
    // The looks' projectiles, effects, scenery and backdrops (ReadFieldLooks.cpp).
    void ReadFieldLooks(ObjectReader& looks);
    void ReadLanguage(const Node& node);

private:
    void ParseFile(ContentFile& file);
    // Names the place and the reason of a malformed file; false when the reference parser takes
    // it after all, with `document` then holding its reading.
    bool ReportMalformed(const ContentFile& file, JsonDocument& document);
    // Frees every parsed file and the nodes that point into them, once nothing reads them.
    void ReleaseDocuments();
    // Warns about unknown top-level keys and files without any section.
    void CheckSections(SourceFile& file);
    void FirstPass();
    void RegisterEntry(const std::string& section, const Node& entry);
    void SecondPass();
    // Checks over the whole pack once everything is read.
    void CheckPack();
    void CheckLooks();
    // Warns about each damage, effect, scenery piece and environment the pack uses without a look.
    void CheckFieldLooks();
    template <class T>
    T* Register(const Node& entry, Registry<T>& registry, std::vector<Pending<T>>& pending);
    template <class T>
    void RegisterItem(const Node& entry, const char* kind, std::vector<Pending<BaseItem>>& pending);
    template <class T, class Base>
    const T* Ref(const Node& node, Registry<Base>& registry, const char* kind);

    std::vector<std::unique_ptr<SourceFile>> files_;
    bool unreadableFiles_ = false;
    std::vector<Pending<ItemTier>> pendingTiers_;
    std::vector<Pending<AttackAnimationData>> pendingAttackAnimations_;
    std::vector<Pending<SkillCastAnimationData>> pendingCastAnimations_;
    std::vector<Pending<EnvironmentData>> pendingEnvironments_;
    std::vector<Pending<Skill>> pendingSkills_;
    std::vector<Pending<BaseItem>> pendingHeroes_;
    std::vector<Pending<BaseItem>> pendingEquipment_;
    std::vector<Pending<Stage>> pendingStages_;
    std::vector<Pending<LootBox>> pendingLootBoxes_;
    std::vector<Pending<IapPackage>> pendingPackages_;
    std::vector<Node> pendingHelpers_;
    std::vector<Node> pendingGame_;
    std::vector<Node> pendingCurrencyRefs_;
    // The node of each further currency, in list order.
    std::vector<Node> pendingCurrencies_;
    std::vector<Node> pendingLooks_;
    std::vector<Node> pendingSounds_;
    std::filesystem::path packDirectory_;
    ImageResolver images_;
};

}  // namespace vantorra::data::loader
