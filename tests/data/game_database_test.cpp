// Building the lookup maps: defaults, order, duplicates, absent entries, rebuilding, access point.
#include "data/GameDatabase.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace vantorra::data {
namespace {

using testing::ContentFixture;

template <class Map>
std::vector<std::string> KeysOf(const Map& map) {
    return map.Keys();
}

TEST(GameDatabase, DefaultsGiveCurrenciesStaminaAndThreeFormations) {
    GameDatabase db;
    db.Setup();
    EXPECT_EQ(KeysOf(db.Currencies()), (std::vector<std::string>{"GOLD", "GEM"}));
    EXPECT_EQ(KeysOf(db.Staminas()), std::vector<std::string>{"STAGE_STAMINA"});
    EXPECT_EQ(
        KeysOf(db.Formations()),
        (std::vector<std::string>{"STAGE_FORMATION_A", "STAGE_FORMATION_B", "STAGE_FORMATION_C"}));
    EXPECT_EQ(db.stageStamina.maxAmountTable.Calculate(7, 10), 0);
    EXPECT_EQ(db.revivePrice, 5);
    EXPECT_TRUE(db.Items().Empty());
    EXPECT_TRUE(db.Stages().Empty());
}

// The expected keys trace the walk: C, A and B come from `items` in list order, the null entry,
// the unnamed item and the second A fall away, and STARTED follows as the one new id in
// `startItems`.
TEST(GameDatabase, SetupKeepsListOrderAndTheFirstOfEachId) {
    GameDatabase db;
    auto* a = db.Create<CharacterItem>("A");
    auto* b = db.Create<EquipmentItem>("B");
    auto* c = db.Create<CharacterItem>("C");
    auto* otherA = db.Create<CharacterItem>("A");
    auto* unnamed = db.Create<CharacterItem>("");
    auto* started = db.Create<CharacterItem>("STARTED");
    db.items = {c, nullptr, a, unnamed, b, otherA};
    db.startItems = {ItemAmount{b, 1}, ItemAmount{nullptr, 3}, ItemAmount{started, 2}};
    // The same character in items and startCharacters is listed once, as the items entry.
    db.startCharacters = {otherA, a, c};
    db.Setup();

    EXPECT_EQ(KeysOf(db.Items()), (std::vector<std::string>{"C", "A", "B", "STARTED"}));
    // Compares addresses, since both objects called A carry the same id and the pointer alone
    // tells which was kept.
    EXPECT_EQ(db.Items().Get("A"), a);
    EXPECT_EQ(db.Items().Get("STARTED"), started);
}

TEST(GameDatabase, DuplicateFormationsStagesLootBoxesAndPackages) {
    ContentFixture content;
    GameDatabase& db = content.db;
    // The two F1 entries differ in title so that the surviving one can be recognised. The entry
    // with an empty id has to vanish, which leaves F1 and F2.
    db.stageFormations = {Formation{"F1", "first"}, Formation{"F2"}, Formation{"F1", "second"},
                          Formation{""}};
    auto* secondBox = db.Create<LootBox>("BOX_GOLD");
    auto* gems = db.Create<LootBox>("BOX_GEM");
    db.lootBoxes = {content.box, nullptr, secondBox, gems};
    // Another asset id with the same product id: it loses to `content.package`, listed before it,
    // although nothing else here is called ANOTHER_ASSET.
    auto* samePackage = db.Create<IapPackage>("ANOTHER_ASSET");
    samePackage->productId = content.package->productId;
    auto* noProduct = db.Create<IapPackage>("NO_PRODUCT");
    db.iapPackages = {noProduct, content.package, samePackage};
    // Given in the reverse of the expected key order, so STAGE_1 coming first cannot stem from
    // this list.
    db.unlockStages = {content.stage2, content.stage1};
    db.Setup();

    EXPECT_EQ(KeysOf(db.Formations()), (std::vector<std::string>{"F1", "F2"}));
    EXPECT_EQ(db.Formations().Get("F1")->title, "first");
    EXPECT_EQ(KeysOf(db.Stages()), (std::vector<std::string>{"STAGE_1", "STAGE_2"}));
    EXPECT_EQ(KeysOf(db.LootBoxes()), (std::vector<std::string>{"BOX_GOLD", "BOX_GEM"}));
    EXPECT_EQ(db.LootBoxes().Get("BOX_GOLD"), content.box);
    // Packages are keyed by product id; one without a product id is not offered.
    EXPECT_EQ(KeysOf(db.IapPackages()), std::vector<std::string>{"com.vantorra.starter"});
    EXPECT_EQ(db.IapPackages().Get("com.vantorra.starter"), content.package);
}

// Here the later entry wins, unlike in the maps above: the hard currency is stored over the soft
// one, so COIN stays a single key and its start amount reads 99, not 10.
TEST(GameDatabase, HardCurrencyWithTheSoftCurrencyIdReplacesIt) {
    GameDatabase db;
    db.softCurrency = Currency{"COIN", {}, 10};
    db.hardCurrency = Currency{"COIN", {}, 99};
    db.Setup();
    ASSERT_EQ(KeysOf(db.Currencies()), std::vector<std::string>{"COIN"});
    EXPECT_EQ(db.Currencies().Get("COIN")->startAmount, 99);
}

TEST(GameDatabase, SetupAgainRebuildsFromScratch) {
    ContentFixture content;
    GameDatabase& db = content.db;
    db.items = {content.sword};
    // Cleared along with the replaced `items`, because Setup gathers items from the start lists
    // too and would list these characters again.
    db.startCharacters = {};
    db.stages = {};
    db.unlockStages = {content.stage2};
    db.stageFormations.push_back(Formation{"EXTRA"});
    db.Setup();
    EXPECT_EQ(KeysOf(db.Items()), std::vector<std::string>{"SWORD"});
    EXPECT_EQ(KeysOf(db.Stages()), std::vector<std::string>{"STAGE_2"});
    // The map points into the vector and holds no copy. Growing `stageFormations` can move its
    // elements, so Setup has to run again after such a change before a formation is looked up.
    EXPECT_EQ(db.Formations().Get("EXTRA"), &db.stageFormations.back());
}

TEST(GameDatabase, LookupsThatMissAnswerEmpty) {
    ContentFixture content;
    const auto& items = content.db.Items();
    EXPECT_FALSE(items.Contains("NOPE"));
    EXPECT_EQ(items.Find("NOPE"), nullptr);
    EXPECT_EQ(items.Get("NOPE"), nullptr);
    // Starts at a real item, so that a failed TryGet that wrote null would be noticed.
    const BaseItem* found = content.sword;
    EXPECT_FALSE(items.TryGet("NOPE", found));
    EXPECT_EQ(found, content.sword) << "a failed try-get leaves the output alone";
    EXPECT_TRUE(items.TryGet("KNIGHT", found));
    EXPECT_EQ(found, content.knight);
}

TEST(GameDatabase, CurrentIsTheDatabaseTheGameSetsUp) {
    EXPECT_EQ(GameDatabase::Current(), nullptr);
    {
        ContentFixture content;
        GameDatabase::SetCurrent(&content.db);
        ASSERT_EQ(GameDatabase::Current(), &content.db);
        EXPECT_TRUE(GameDatabase::Current()->Items().Contains("KNIGHT"));
        // The current database is a bare pointer that outlives the fixture, so it is reset before
        // `content` leaves its scope and the pointer would dangle.
        GameDatabase::SetCurrent(nullptr);
    }
    EXPECT_EQ(GameDatabase::Current(), nullptr);
}

TEST(OrderedMap, SetReplacesInPlaceAndRemoveKeepsTheRestInOrder) {
    OrderedMap<std::string, int> map;
    EXPECT_TRUE(map.Add("a", 1));
    EXPECT_TRUE(map.Add("b", 2));
    EXPECT_FALSE(map.Add("a", 9));
    map.Set("c", 3);
    // Overwrites the 1 in first place; the refused Add of 9 above has left no trace.
    map.Set("a", 10);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(map.Values(), (std::vector<int>{10, 2, 3}));
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_FALSE(map.Remove("a"));
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"b", "c"}));
    // Removing a moved b and c one place forward. The lookup by key has to follow that shift, so c
    // still gives 3.
    EXPECT_EQ(map.Get("c"), 3);
    map.Set("a", 4);
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(map.Get("b"), 2);
}

}  // namespace
}  // namespace vantorra::data
