// The one container of the game's authored content: the authored lists, the definitions it owns,
// the id lookup maps Setup builds from the lists, and the process-wide access point to it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Attribute.h"
#include "data/CalculationAttributes.h"
#include "data/Currency.h"
#include "data/DailyQuest.h"
#include "data/FakePlayer.h"
#include "data/FieldLook.h"
#include "data/ItemAmount.h"
#include "data/ModelLook.h"
#include "data/SoundTable.h"
#include "data/StarGoal.h"
#include "localisation/Language.h"
#include "data/OrderedMap.h"

namespace vantorra::data {

class AttackAnimationData;
class BaseItem;
class BaseStage;
class CharacterItem;
class IapPackage;
class ItemTier;
class LootBox;
class Skill;
class SkillCastAnimationData;
struct EnvironmentData;

class GameDatabase {
public:
    GameDatabase();
    // The maps point into this object (currencies, stamina, formations), so it stays where it is
    // made; the game instance holds it behind a pointer.
    GameDatabase(const GameDatabase&) = delete;
    GameDatabase& operator=(const GameDatabase&) = delete;

    // Makes a definition the database owns for its whole life and answers it for filling in. Every
    // definition kind goes through here (items, tiers, skills, animations, stages, loot boxes,
    // packages, scenery); the authored lists below and all cross references only point at them.
    template <class T, class... Args>
    T* Create(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        owned_.emplace_back(owned.release(), [](void* p) { delete static_cast<T*>(p); });
        return raw;
    }

    // Authored fields. The lists may hold nullptr entries and duplicates; Setup skips them.
    int playerMaxLevel = 0;
    // Experience from player level L to L + 1, at L, with playerMaxLevel as the maximum.
    Int32Attribute playerExpTable;
    // The two currencies the rules name: the soft one pays for growing and selling items and is
    // won on stages, the hard one pays for revives and is granted by reward videos. Both are
    // shown in the header by default.
    Currency softCurrency{"GOLD", {}, 0, true};
    Currency hardCurrency{"GEM", {}, 0, true};
    // Any further currencies, after those two in the Currencies map. No rule names them: content
    // prices loot boxes in them and grants them as stage and package rewards.
    std::vector<Currency> currencies;
    Stamina stageStamina{"STAGE_STAMINA"};
    // The first is a new player's selected formation.
    std::vector<Formation> stageFormations;
    std::vector<const BaseItem*> items;
    std::vector<const BaseStage*> stages;
    std::vector<const LootBox*> lootBoxes;
    std::vector<const IapPackage*> iapPackages;
    std::vector<ItemAmount> startItems;
    // Placed into formation slots in list order.
    std::vector<const CharacterItem*> startCharacters;
    std::vector<const BaseStage*> unlockStages;
    std::vector<FakePlayer> fakePlayers;
    // The definitions the items, skills and stages point at, each id once, in file order. No
    // rule reads these lists (the pointers are what the game follows); they let a tool list
    // everything the pack defines, a definition nothing uses included.
    std::vector<const ItemTier*> tiers;
    std::vector<const Skill*> skills;
    std::vector<const AttackAnimationData*> attackAnimations;
    std::vector<const SkillCastAnimationData*> castAnimations;
    std::vector<const EnvironmentData*> environments;
    // The shown name of each equip position ("OFFHAND" -> "Off-hand"); positions without one are
    // named from their id.
    OrderedMap<std::string, std::string> equipPositionTitles;
    // Added to every character's attributes.
    CalculationAttributes characterBaseAttributes;
    int revivePrice = 5;
    float minAtkVaryRate = 0;
    float maxAtkVaryRate = 0;
    bool resetItemLevelAfterEvolve = false;
    // How models and items are drawn (the pack's looks section); not part of any rule.
    LookTable looks;
    // How they sound (the pack's sounds section); not part of any rule either.
    SoundTable sounds;
    // How projectiles, effects, scenery and the sky and ground are drawn (the same section).
    FieldLooks fieldLooks;
    // The pack's languages, in file order, and the file each came from (key, file name).
    std::vector<app::Language> languages;
    std::vector<std::pair<std::string, std::string>> languageFiles;
    // Turns a battle may take before it is lost: two sides that cannot hurt each other (or a
    // healer out-healing every hit) would otherwise go on for ever.
    int maxBattleTurns = 300;
    // The chapters' star chests, in file order.
    std::vector<StarChest> starChests;
    // The day's quests and the login calendar; empty in a pack that has none.
    DailyQuests dailyQuests;
    // Optional tactics: the rows' threat and the elements' advantages (BattleTactics.h).
    RowTable rows;
    ElementTable elements;

    // Rebuilds every map from the lists, from scratch. The first entry with an id wins; absent,
    // empty-id and repeated entries are skipped without a message (the content loader is the one
    // that warns about duplicates). Run it again after changing a list: the maps point into
    // stageFormations and at the currencies and stamina above.
    void Setup();

    template <class V>
    using IdMap = OrderedMap<std::string, const V*>;
    const IdMap<BaseItem>& Items() const { return items_; }
    const IdMap<Currency>& Currencies() const { return currencies_; }
    // The currency of `id`, or nullptr.
    const Currency* FindCurrency(const std::string& id) const;
    const IdMap<Stamina>& Staminas() const { return staminas_; }
    const IdMap<Formation>& Formations() const { return formations_; }
    const IdMap<BaseStage>& Stages() const { return stages_; }
    const IdMap<LootBox>& LootBoxes() const { return lootBoxes_; }
    const IdMap<IapPackage>& IapPackages() const { return iapPackages_; }

    // The database of the running game, or nullptr before the game instance has set one up.
    // Player records and service rules reach the database "through the game instance"; the
    // pointer lives down here rather than on the game instance so that src/player/ can read it
    // without depending on the application layer, which sits above the service. The game instance
    // owns the database and sets this once it has run Setup (tests set their own fixture); it
    // must clear it before the database goes away.
    static const GameDatabase* Current();
    static void SetCurrent(const GameDatabase* database);

private:
    std::vector<std::unique_ptr<void, void (*)(void*)>> owned_;
    IdMap<BaseItem> items_;
    IdMap<Currency> currencies_;
    IdMap<Stamina> staminas_;
    IdMap<Formation> formations_;
    IdMap<BaseStage> stages_;
    IdMap<LootBox> lootBoxes_;
    IdMap<IapPackage> iapPackages_;
};

}  // namespace vantorra::data
