// The process-wide tables: storing the very object given, replacing and removing by id, the
// per-player forms, composite ids, the current player, cloning and what logging out empties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "player/Player.h"
#include "player/PlayerAuth.h"
#include "player/PlayerBattle.h"
#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerPair.h"
#include "player/PlayerStamina.h"
#include "player/PlayerUnlockItem.h"
#include "player/ServiceClock.h"
#include "support/PlayerRecords.h"

namespace vantorra::player {
namespace {

using testing::PlayerTest;

// Builds a record without storing it, so a test decides when it enters the table. The two ids are
// what its key is made from: "p1" and "GOLD" give "p1_GOLD".
std::shared_ptr<PlayerCurrency> Currency(const std::string& playerId, const std::string& dataId,
                                         int amount) {
    auto record = std::make_shared<PlayerCurrency>();
    record->SetPlayerId(playerId);
    record->SetDataId(dataId);
    record->SetAmount(amount, 0);
    return record;
}

// Lists the keys in the table's own iteration order, so comparing the result with a vector checks
// the order of the records as well as which ones are left.
std::vector<std::string> Ids(const PlayerDataMap<PlayerCurrency>& map) {
    std::vector<std::string> ids;
    for (const auto& [id, record] : map) ids.push_back(id);
    return ids;
}

class Tables : public PlayerTest {};

TEST_F(Tables, SetDataStoresTheGivenObjectAndReplacesInPlace) {
    const auto gold = Currency("p1", "GOLD", 10);
    const auto gem = Currency("p1", "GEM", 3);
    PlayerCurrency::SetDataRange({gold, gem});
    EXPECT_EQ(PlayerCurrency::DataMap().Find("p1_GOLD"), gold);  // the same object, not a copy
    // Changing the stored object is visible through the table: views see it.
    gold->SetAmount(11);
    EXPECT_EQ(PlayerCurrency::DataMap().Find("p1_GOLD")->Amount(), 11);

    // A newer record under the same id replaces the old object and keeps its place.
    const auto newerGold = Currency("p1", "GOLD", 99);
    PlayerCurrency::SetData(newerGold);
    EXPECT_EQ(PlayerCurrency::DataMap().Find("p1_GOLD"), newerGold);
    // `gold` still owns the old object here, so the new record cannot have taken over its address
    // and the comparison means something.
    EXPECT_NE(PlayerCurrency::DataMap().Find("p1_GOLD"), gold);
    // GOLD was stored again after GEM yet still comes first; removing and re-adding it would give
    // GEM, GOLD instead.
    EXPECT_EQ(Ids(PlayerCurrency::DataMap()), (std::vector<std::string>{"p1_GOLD", "p1_GEM"}));
}

TEST_F(Tables, AbsentRecordsAndEmptyIdsAreIgnored) {
    PlayerCurrency::SetData(nullptr);
    Player::SetData(std::make_shared<Player>());  // stored id left empty
    PlayerItem::SetData(Item("", "KNIGHT"));
    EXPECT_TRUE(PlayerCurrency::DataMap().Empty());
    EXPECT_TRUE(Player::DataMap().Empty());
    EXPECT_TRUE(PlayerItem::DataMap().Empty());
    // Composite ids are never empty ("_" at least), so those records are kept as given.
    PlayerCurrency::SetData(Currency("", "", 0));
    EXPECT_TRUE(PlayerCurrency::DataMap().Contains("_"));
}

TEST_F(Tables, RemoveByIdAndByPlayer) {
    PlayerCurrency::SetDataRange({Currency("p1", "GOLD", 1), Currency("p2", "GOLD", 2),
                                  Currency("p1", "GEM", 3), Currency("p1", "TOKEN", 4),
                                  Currency("p3", "GOLD", 5)});
    // The answer tells whether a record was removed, so the second call for the same id gives
    // false, as does an id that was never stored.
    EXPECT_TRUE(PlayerCurrency::RemoveData("p3_GOLD"));
    EXPECT_FALSE(PlayerCurrency::RemoveData("p3_GOLD"));
    EXPECT_FALSE(PlayerCurrency::RemoveData("nobody"));

    // All three of p1's records go, none skipped, p2's stays.
    PlayerCurrency::RemoveDataRange(std::string("p1"));
    EXPECT_EQ(Ids(PlayerCurrency::DataMap()), std::vector<std::string>{"p2_GOLD"});

    PlayerCurrency::SetDataRange({Currency("p1", "GOLD", 1), Currency("p1", "GEM", 3)});
    // This overload takes full record ids, not player ids, and may cross players. "missing"
    // matches nothing and does not stop the removal of "p2_GOLD" after it.
    PlayerCurrency::RemoveDataRange(std::vector<std::string>{"p1_GEM", "missing", "p2_GOLD"});
    EXPECT_EQ(Ids(PlayerCurrency::DataMap()), std::vector<std::string>{"p1_GOLD"});

    Player::SetCurrentPlayerId("p1");
    PlayerCurrency::SetData(Currency("p2", "GOLD", 2));
    // With no argument the current player's records go. p1 is current, so p1_GOLD is removed and
    // the p2 record just stored stays.
    PlayerCurrency::RemoveDataRange();
    EXPECT_EQ(Ids(PlayerCurrency::DataMap()), std::vector<std::string>{"p2_GOLD"});
    PlayerCurrency::ClearData();
    EXPECT_TRUE(PlayerCurrency::DataMap().Empty());
}

TEST_F(Tables, CompositeIdsJoinTheirPartsWithUnderscores) {
    auto auth = std::make_shared<PlayerAuth>();
    auth->SetPlayerId("p1");
    auth->SetType("GUEST");
    auth->SetId("ignored");
    // The key comes from the player id and the type; the value given to SetId plays no part in it.
    EXPECT_EQ(auth->Id(), "p1_GUEST");

    // The position is written as a plain decimal number without padding, so 0 ends the id in "_0"
    // and 10 in "_10".
    EXPECT_EQ(testing::PlayerTest::Slot("p", "F", 0, "")->Id(), "p_F_0");
    EXPECT_EQ(testing::PlayerTest::Slot("p", "F", 10, "")->Id(), "p_F_10");

    PlayerPair pair;
    pair.SetPlayerId("a");
    pair.SetPairPlayerId("b");
    EXPECT_EQ(pair.Id(), "a_b");

    // Kinds with a stored id keep it.
    PlayerBattle battle;
    battle.SetId("session-record");
    battle.SetPlayerId("p1");
    EXPECT_EQ(battle.Id(), "session-record");
}

TEST_F(Tables, TryGetDataForAPlayerAndForTheCurrentPlayer) {
    // Positions 0 and 10 are stored for p1 but 1 is not: a lookup that matched only the start of
    // an id would take "p1_A_10" for "p1_A_1".
    PlayerFormation::SetDataRange({Slot("p1", "A", 0, "k1"), Slot("p1", "A", 10, "k2"),
                                   Slot("p2", "A", 0, "k3")});
    std::shared_ptr<PlayerFormation> slot;
    ASSERT_TRUE(PlayerFormation::TryGetData("p1", "A", 10, slot));
    EXPECT_EQ(slot->ItemId(), "k2");
    EXPECT_FALSE(PlayerFormation::TryGetData("p1", "A", 1, slot));
    EXPECT_EQ(slot, nullptr);  // a miss leaves no stale record behind

    // Without a player id the lookup uses the current player. Slot 0 of A exists for p1 and for
    // p2, but with no current player it finds neither.
    EXPECT_FALSE(PlayerFormation::TryGetData("A", 0, slot));  // nobody is current
    Player::SetCurrentPlayerId("p2");
    ASSERT_TRUE(PlayerFormation::TryGetData("A", 0, slot));
    EXPECT_EQ(slot->ItemId(), "k3");

    auto auth = std::make_shared<PlayerAuth>();
    auth->SetPlayerId("p2");
    auth->SetType("NORMAL");
    PlayerAuth::SetData(auth);
    std::shared_ptr<PlayerAuth> found;
    EXPECT_TRUE(PlayerAuth::TryGetData("NORMAL", found));
    EXPECT_EQ(found, auth);
    EXPECT_FALSE(PlayerAuth::TryGetData("p1", "NORMAL", found));

    auto unlocked = std::make_shared<PlayerUnlockItem>();
    unlocked->SetPlayerId("p2");
    unlocked->SetDataId("KNIGHT");
    PlayerUnlockItem::SetData(unlocked);
    // The short form asks for the current player p2, the long one for the player named. The mage
    // has no record at all, so it stays locked even for p2.
    EXPECT_TRUE(PlayerUnlockItem::IsUnlock(*content.knight));
    EXPECT_TRUE(PlayerUnlockItem::IsUnlock("p2", *content.knight));
    EXPECT_FALSE(PlayerUnlockItem::IsUnlock("p1", *content.knight));
    EXPECT_FALSE(PlayerUnlockItem::IsUnlock(*content.mage));
}

TEST_F(Tables, CurrentPlayerIsTheStoredRecordOfTheCurrentId) {
    EXPECT_EQ(Player::CurrentPlayer(), nullptr);
    auto player = std::make_shared<Player>();
    player->SetId("p1");
    // One call does two things: it stores the record in the player table and makes its id the
    // current one, as the three checks after it show.
    Player::SetCurrentPlayer(player);
    EXPECT_EQ(Player::CurrentPlayerId(), "p1");
    EXPECT_EQ(Player::CurrentPlayer(), player);
    EXPECT_EQ(Player::DataMap().Find("p1"), player);

    // An id that is not in the table reads as nobody.
    Player::SetCurrentPlayerId("p9");
    EXPECT_EQ(Player::CurrentPlayer(), nullptr);

    // Makes p1 current again first; otherwise CurrentPlayer would already be null from "p9" and
    // the check after the empty id would prove nothing.
    Player::SetCurrentPlayer(player);
    Player::SetCurrentPlayer(std::make_shared<Player>());  // empty id
    EXPECT_EQ(Player::CurrentPlayerId(), "");
    EXPECT_EQ(Player::CurrentPlayer(), nullptr);
    Player::SetCurrentPlayer(player);
    Player::SetCurrentPlayer(nullptr);
    EXPECT_EQ(Player::CurrentPlayer(), nullptr);
}

TEST_F(Tables, CloneCopiesEveryStoredFieldIntoANewObject) {
    Player player;
    player.SetId("p1");
    player.SetProfileName("Ash");
    player.SetLoginToken("token");
    player.SetExp(250);
    player.SetSelectedFormation("A");
    player.SetMainCharacter("KNIGHT");
    player.SetMainCharacterExp(40);
    player.SetIsFriend(true);
    // The level is worked out from the experience, 250 giving level 3 with the fixture's content.
    // It is checked on the source first so that a wrong level is not blamed on the copy.
    ASSERT_EQ(player.Level(), 3);
    const auto copy = player.Clone();
    EXPECT_NE(copy.get(), &player);
    EXPECT_EQ(copy->Id(), "p1");
    EXPECT_EQ(copy->ProfileName(), "Ash");
    EXPECT_EQ(copy->LoginToken(), "token");
    EXPECT_EQ(copy->Exp(), 250);
    EXPECT_EQ(copy->SelectedFormation(), "A");
    EXPECT_EQ(copy->MainCharacter(), "KNIGHT");
    EXPECT_EQ(copy->MainCharacterExp(), 40);
    EXPECT_TRUE(copy->IsFriend());
    EXPECT_EQ(copy->Level(), 3);

    const auto item = Equipped("s1", "SWORD", "k1", "WEAPON");
    item->SetAmount(2);
    item->SetExp(150);
    const auto itemCopy = item->Clone();
    EXPECT_EQ(itemCopy->Id(), "s1");
    EXPECT_EQ(itemCopy->PlayerId(), "p1");
    EXPECT_EQ(itemCopy->DataId(), "SWORD");
    EXPECT_EQ(itemCopy->Amount(), 2);
    EXPECT_EQ(itemCopy->Exp(), 150);
    EXPECT_EQ(itemCopy->EquipItemId(), "k1");
    EXPECT_EQ(itemCopy->EquipPosition(), "WEAPON");

    PlayerStamina stamina;
    stamina.SetPlayerId("p1");
    stamina.SetDataId("STAGE_STAMINA");
    // The time needs more than 32 bits, so a copy that went through a narrower integer would lose
    // its value and fail the last check.
    stamina.SetAmount(4, 123456789012345);
    const auto staminaCopy = stamina.Clone();
    EXPECT_EQ(staminaCopy->Id(), "p1_STAGE_STAMINA");
    EXPECT_EQ(staminaCopy->Amount(), 4);
    EXPECT_EQ(staminaCopy->RecoveredTime(), 123456789012345);
}

TEST_F(Tables, LogoutEmptiesTheAccountTablesButKeepsClearedStagesAndBattles) {
    auto player = std::make_shared<Player>();
    player->SetId("p1");
    Player::SetCurrentPlayer(player);
    // One record of each kind is stored first, because a table that was empty from the start would
    // pass the checks below without logout having done anything.
    support::SeedOneOfEachKind("p1");

    ClearTablesOnLogout();
    EXPECT_EQ(Player::CurrentPlayerId(), "");
    EXPECT_TRUE(Player::DataMap().Empty());
    EXPECT_TRUE(PlayerAuth::DataMap().Empty());
    EXPECT_TRUE(PlayerCurrency::DataMap().Empty());
    EXPECT_TRUE(PlayerItem::DataMap().Empty());
    EXPECT_TRUE(PlayerFormation::DataMap().Empty());
    EXPECT_TRUE(PlayerStamina::DataMap().Empty());
    EXPECT_TRUE(PlayerUnlockItem::DataMap().Empty());
    EXPECT_EQ(PlayerClearStage::DataMap().Size(), 1u);
    EXPECT_EQ(PlayerBattle::DataMap().Size(), 1u);

    // A non-zero offset is set so that the final check can tell a reset from a value that was zero
    // all along.
    ServiceClock::SetServiceTimeOffset(5);
    ClearAllPlayerData();
    EXPECT_TRUE(PlayerClearStage::DataMap().Empty());
    EXPECT_TRUE(PlayerBattle::DataMap().Empty());
    EXPECT_EQ(ServiceClock::ServiceTimeOffset(), 0);
}

}  // namespace
}  // namespace vantorra::player
