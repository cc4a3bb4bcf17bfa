// Stage runs, item growth, formations and the shop on both backends, and what a store fault leaves.
#include "ServiceFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <numeric>
#include <regex>

#include "player/PlayerClearStage.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerQuest.h"
#include "player/PlayerLootBoxPity.h"

namespace vantorra::service::testing {
namespace {

using Code = GameServiceErrorCode;

// Every test starts with a logged-in guest and drives the rules through the service, then compares
// the answer with what Store reads from the file. The helpers are public because the case lambdas
// reach them through a RulesTest reference.
class RulesTest : public ServiceTest {
public:
    // The base opens the service, so it has to run before the login. A failed assertion here keeps
    // the test body from running, so the tests can use me_ without checking it.
    void SetUp() override {
        ServiceTest::SetUp();
        me_ = LoginGuest();
        ASSERT_TRUE(me_);
    }
    // Asks the service and not the store. A currency missing from the list gives -1, so it cannot
    // pass for a balance of 0.
    int Currency(const std::string& id) {
        auto list = Ask<CurrencyListResult>([&](auto ok, auto fail) { service_->GetCurrencyList(ok, fail); });
        for (const auto& currency : list.result->list) {
            if (currency->DataId() == id) return currency->Amount();
        }
        return -1;
    }
    // This two-argument form hides the base's one with the player id, which is why the call has to
    // name the base class.
    void SetCurrency(const std::string& id, int amount) { ServiceTest::SetCurrency(me_->Id(), id, amount); }
    Answer<StartStageResult> Start(const std::string& stage) {
        return Ask<StartStageResult>([&](auto ok, auto fail) { service_->StartStage(stage, ok, fail); });
    }
    // The result is the client's claim, 2 for a win, and the dead count goes through just as
    // given, so tests can send values no real battle gives.
    Answer<FinishStageResult> Finish(const std::string& session, uint16_t result, int dead) {
        return Ask<FinishStageResult>(
            [&](auto ok, auto fail) { service_->FinishStage(session, result, dead, ok, fail); });
    }
    Answer<ItemResult> LevelUp(const std::string& target, const ItemAmounts& materials) {
        return Ask<ItemResult>([&](auto ok, auto fail) { service_->LevelUpItem(target, materials, ok, fail); });
    }
    // Adds owned items straight into the file (and the client table), for setting up a case.
    std::shared_ptr<player::PlayerItem> Give(const std::string& dataId, int amount, int exp = 0) {
        auto item = std::make_shared<player::PlayerItem>();
        // The counter goes up before use, so the ids run "given-1", "given-2" and so on, and no
        // two items of a test share one.
        item->SetId("given-" + std::to_string(++given_));
        item->SetPlayerId(me_->Id());
        item->SetDataId(dataId);
        item->SetAmount(amount);
        item->SetExp(exp);
        Store().InsertItem(*item);
        // The file alone would not do: the client table is what ItemOf and the caller's side see,
        // so the new item is put in both.
        player::PlayerItem::SetData(item);
        return item;
    }
    std::shared_ptr<player::Player> me_;
    int given_ = 0;
};

TEST_P(RulesTest, WinsAreRatedByTheDeadAndLossesPayNothing) {
    struct Case {
        uint16_t result;
        int dead;
        int rating;
    };
    // The selected formation holds three heroes: a dead count outside 0..3 is read as the nearest
    // of those, so no count the client sends rates outside 1..3, and three dead still win a 1.
    ASSERT_TRUE(Ask<FormationListResult>([&](auto ok, auto fail) {
                    service_->SetFormation(Give("PALADIN", 1)->Id(), "F1", 2, ok, fail);
                }).Ok());
    const Case cases[] = {Case{2, 0, 3},       Case{2, 1, 2},         Case{2, 2, 1},       Case{2, 3, 1},
                          Case{2, 5, 1},       Case{2, -1, 3},        Case{2, -100, 3},    Case{2, INT_MIN, 3},
                          Case{2, INT_MAX, 1}, Case{1, 0, 0},         Case{1, -100, 0},    Case{1, INT_MIN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "result " << c.result << ", dead " << c.dead);
        engine::Device::AdvanceClock(int64_t{3600} * engine::kTicksPerSecond);  // stamina back
        ASSERT_TRUE(Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); }).Ok());
        auto start = Start("MEADOW");
        ASSERT_TRUE(start.Ok()) << start.error;
        auto finish = Finish(start.result->session, c.result, c.dead);
        ASSERT_TRUE(finish.Ok()) << finish.error;
        EXPECT_EQ(finish.result->rating, c.rating);
        EXPECT_EQ(Store().FindBattleBySession(me_->Id(), start.result->session)->Rating(), c.rating) << "as stored";
        if (c.result != BaseGameService::BATTLE_RESULT_WIN) {
            EXPECT_FALSE(finish.result->player);
            EXPECT_TRUE(finish.result->updateCurrencies.empty());
            EXPECT_FALSE(finish.result->clearStage);
        }
        // The same session cannot be cashed in twice.
        EXPECT_EQ(Finish(start.result->session, 2, 0).error, Code::INVALID_BATTLE_SESSION);
    }
    auto clears = Ask<ClearStageListResult>([&](auto ok, auto fail) { service_->GetClearStageList(ok, fail); });
    ASSERT_EQ(clears.result->list.size(), 1u);
    EXPECT_EQ(clears.result->list[0]->BestRating(), 3) << "a worse later win keeps the best";
}

TEST_P(RulesTest, AWinPaysExperienceCurrencyAndDrops) {
    // Three slots in the selected formation, two of them holding heroes.
    ASSERT_TRUE(Ask<FormationListResult>([&](auto ok, auto fail) { service_->SetFormation("", "F1", 2, ok, fail); }).Ok());
    // Read before the stage so that the stored balance can later be compared with the reward the
    // answer announces.
    const int goldBefore = Currency("GOLD");
    auto start = Start("MEADOW");
    ASSERT_TRUE(start.Ok());
    auto win = Finish(start.result->session, 2, 0);
    ASSERT_TRUE(win.Ok());
    const FinishStageResult& result = *win.result;
    EXPECT_EQ(result.rewardPlayerExp, 50);
    EXPECT_EQ(result.player->Exp(), 50);
    // The SQL store shares over every slot, the document store over the filled ones.
    const int share = IsSql() ? 33 : 50;
    // With three slots the SQL store gives 100 / 3 = 33 and drops the remainder; with two heroes
    // the document store gives 100 / 2 = 50.
    EXPECT_EQ(result.rewardCharacterExp, share) << "100 shared over the selected formation's slots";
    int heroesPaid = 0;
    // The heroes start without experience, so after one win their total equals the share and can
    // be used to count them.
    for (const auto& item : result.updateItems) heroesPaid += item->Exp() == share;
    EXPECT_EQ(heroesPaid, 2);
    EXPECT_GE(result.rewardSoftCurrency, 10);
    // The upper bound is exclusive: the reward is a whole number from 10 to 19.
    EXPECT_LT(result.rewardSoftCurrency, 20);
    EXPECT_EQ(Currency("GOLD"), goldBefore + result.rewardSoftCurrency);
    ASSERT_EQ(result.rewardItems.size(), 1u) << "the sure drop, never the impossible one";
    EXPECT_EQ(result.rewardItems[0]->DataId(), "SWORD");
    // The dropped sword comes as a record of its own in the created items.
    EXPECT_EQ(result.createItems.size(), 1u);
    ASSERT_TRUE(result.clearStage);
    EXPECT_EQ(result.clearStage->BestRating(), 3);
}

// A stage's first win pays its first-clear reward; each star goal pays the first win that meets
// it and stays met; the chapter's chests open once on their stars. Every refusal writes nothing.
TEST_P(RulesTest, StarGoalsPayOnceAndChestsOpenOnTheirStars) {
    using data::StarGoalKind;
    content_.meadow->chapter = "1";
    content_.meadow->firstClearRewardCurrencies = {{"GEM", 30}};
    content_.meadow->starGoals = {{StarGoalKind::Win, 0, {{"GEM", 5}}},
                                  {StarGoalKind::LoseNoHero, 0, {{"GEM", 7}}},
                                  {StarGoalKind::WithinTurns, 10, {{"GOLD", 100}}}};
    content_.db.starChests = {{"c2", "1", 2, {{"GEM", 50}}}, {"c3", "1", 3, {{"GEM", 100}}}};
    // A fourth kind on the second stage: the team must hold a healer, which only the paladin is.
    content_.paladin->role = "Healer";
    content_.cave->requireStamina = 5;
    content_.cave->chapter = "2";
    content_.cave->starGoals = {{StarGoalKind::WithRole, 0, {{"GEM", 9}}, "Healer"}};
    auto turns = [&](const std::string& session, int count) {
        return Ask<GameServiceResult>(
            [&](auto ok, auto fail) { service_->ReportStageTurns(session, count, ok, fail); });
    };
    auto open = [&](const std::string& chest) {
        return Ask<StarChestResult>(
            [&](auto ok, auto fail) { service_->OpenStarChest(chest, ok, fail); });
    };
    auto refused = [&](auto ask, const char* code) {
        const std::string before = Dump();
        EXPECT_EQ(ask().error, code);
        EXPECT_EQ(Dump(), before) << "a refusal writes nothing";
    };

    struct Case {
        const char* what;
        uint16_t result;
        int dead;
        int turns;  // 0: none reported
        int met, fresh, gems, gold;
        bool firstClear;
    };
    const Case cases[] = {
        {"a first win with a hero lost", 2, 1, 0, 0b001, 0b001, 35, 0, true},
        {"no hero lost, too slow", 2, 0, 11, 0b011, 0b010, 7, 0, false},
        {"a loss meets nothing", 1, 0, 3, 0, 0, 0, 0, false},
        {"every goal, on the turn limit", 2, 0, 10, 0b111, 0b100, 0, 100, false},
        {"every goal again pays nothing", 2, 0, 2, 0b111, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Device::AdvanceClock(int64_t{3600} * engine::kTicksPerSecond);  // stamina back
        auto start = Start("MEADOW");
        ASSERT_TRUE(start.Ok()) << start.error;
        if (c.turns > 0) {
            ASSERT_TRUE(turns(start.result->session, c.turns).Ok());
        }
        const int gems = Currency("GEM"), gold = Currency("GOLD");
        auto finish = Finish(start.result->session, c.result, c.dead);
        ASSERT_TRUE(finish.Ok()) << finish.error;
        EXPECT_EQ(finish.result->starGoalsMet, c.met);
        EXPECT_EQ(finish.result->starGoalsNew, c.fresh);
        EXPECT_EQ(finish.result->firstClear, c.firstClear);
        EXPECT_EQ(Currency("GEM") - gems, c.gems);
        EXPECT_EQ(Currency("GOLD") - gold - finish.result->rewardSoftCurrency, c.gold);
        EXPECT_EQ(finish.result->rating, c.result == 2 ? 3 - c.dead : 0)
            << "the rating stays as it was";
        refused([&] { return turns(start.result->session, 5); }, Code::INVALID_BATTLE_SESSION);
        if (c.fresh == 0b001) refused([&] { return open("c2"); }, Code::NOT_ENOUGH_STARS);
        if (c.fresh == 0b010) {
            const int before = Currency("GEM");
            auto opened = open("c2");
            ASSERT_TRUE(opened.Ok()) << opened.error;
            EXPECT_EQ(Currency("GEM"), before + 50);
            EXPECT_EQ(opened.result->player->OpenedStarChests(), "c2");
            refused([&] { return open("c2"); }, Code::STAR_CHEST_OPENED);
            refused([&] { return open("c3"); }, Code::NOT_ENOUGH_STARS);
        }
    }
    EXPECT_EQ(Store().FindClearStage(me_->Id(), "MEADOW")->StarGoals(), 0b111) << "as stored";
    ASSERT_TRUE(open("c3").Ok());
    EXPECT_EQ(Store().FindPlayer(me_->Id())->OpenedStarChests(), "c2,c3");

    // The healer counts only in the team that fought, and only when the store holds it as theirs.
    auto roleWin = [&] {
        engine::Device::AdvanceClock(int64_t{3600} * engine::kTicksPerSecond);
        auto start = Start("CAVE");
        EXPECT_TRUE(start.Ok()) << start.error;
        return Finish(start.result->session, 2, 0).result->starGoalsMet;
    };
    EXPECT_EQ(roleWin(), 0) << "no healer in the team";
    ASSERT_TRUE(Ask<FormationListResult>([&](auto ok, auto fail) {
                    service_->SetFormation(Give("PALADIN", 1)->Id(), "F1", 2, ok, fail);
                }).Ok());
    const int gems = Currency("GEM");
    EXPECT_EQ(roleWin(), 0b1) << "the paladin heals";
    EXPECT_EQ(Currency("GEM"), gems + 9);

    auto start = Start("MEADOW");
    ASSERT_TRUE(start.Ok());
    refused([&] { return turns(start.result->session, 0); }, Code::INVALID_TURN_COUNT);
    refused([&] { return turns("no-such-session", 4); }, Code::INVALID_BATTLE_SESSION);
    refused([&] { return open("c9"); }, Code::INVALID_STAR_CHEST_DATA);
    refused([&] { return open(""); }, Code::INVALID_STAR_CHEST_DATA);
}

TEST_P(RulesTest, StageStartSpendsStaminaAndReplacesOpenSessions) {
    // An unknown stage is refused before stamina is touched: the next start still finds the full
    // 10 points and leaves 5.
    EXPECT_EQ(Start("NOWHERE").error, Code::INVALID_STAGE_DATA);
    auto first = Start("MEADOW");
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.result->stamina->Amount(), 5);
    auto second = Start("MEADOW");
    ASSERT_TRUE(second.Ok());
    // Both starts are paid for, 10 - 5 - 5 = 0. The session that was replaced gives no stamina
    // back.
    EXPECT_EQ(second.result->stamina->Amount(), 0);
    EXPECT_EQ(Finish(first.result->session, 2, 0).error, Code::INVALID_BATTLE_SESSION)
        << "opening B removed the unfinished A";
    EXPECT_EQ(Start("MEADOW").error, Code::NOT_ENOUGH_STAGE_STAMINA);
    // A refused start is not undone as a whole: open sessions are removed before the stamina
    // check, and that removal stays although the start fails.
    EXPECT_EQ(Finish(second.result->session, 2, 0).error, Code::INVALID_BATTLE_SESSION)
        << "the failed start still removed the open session";
}

// Recovery counts from the moment stamina first dropped below full: a spend below full keeps the
// time already run towards the next point.
TEST_P(RulesTest, SpendingBelowFullKeepsTheRecoveryClock) {
    ASSERT_TRUE(Start("MEADOW").Ok());  // 10 -> 5: the clock starts
    const int64_t started = Store().FindStamina(me_->Id(), "STAMINA")->RecoveredTime();
    engine::Device::AdvanceClock(int64_t{240} * engine::kTicksPerSecond);
    auto second = Start("MEADOW");  // 5 -> 0, four minutes into a five-minute point
    ASSERT_TRUE(second.Ok()) << second.error;
    EXPECT_EQ(Store().FindStamina(me_->Id(), "STAMINA")->RecoveredTime(), started);
    engine::Device::AdvanceClock(int64_t{60} * engine::kTicksPerSecond);
    ASSERT_TRUE(Ask<PlayerResult>([&](auto ok, auto fail) {
                    service_->ValidateLoginToken(false, ok, fail);
                }).Ok());
    EXPECT_EQ(Store().FindStamina(me_->Id(), "STAMINA")->Amount(), 1);
}

TEST_P(RulesTest, LevelUpUsesWhatExistsAndNeverTheTargetItself) {
    // Only heroes and equipment carry prices and experience; a level-1 one gives 20 and costs 5.
    auto knight = ItemOf("KNIGHT");
    auto spareSword = Give("SWORD", 1);
    auto spareHelm = Give("HELM", 1);
    const int gold = Currency("GOLD");
    ItemAmounts materials;
    materials.Set(spareSword->Id(), 5);  // asks for 5, holds 1
    materials.Set(knight->Id(), 1);      // the target among its materials: ignored
    materials.Set("no-such-item", 2);    // ignored
    materials.Set(spareHelm->Id(), 1);
    auto answer = LevelUp(knight->Id(), materials);
    ASSERT_TRUE(answer.Ok()) << answer.error;
    EXPECT_EQ(answer.result->deleteItemIds, (std::vector<std::string>{spareSword->Id(), spareHelm->Id()}));
    ASSERT_EQ(answer.result->updateItems.size(), 1u);
    EXPECT_EQ(answer.result->updateItems[0]->Id(), knight->Id());
    EXPECT_EQ(answer.result->updateItems[0]->Exp(), 2 * 20);
    EXPECT_EQ(Currency("GOLD"), gold - 2 * 5) << "two used at the target's level-up price";
    EXPECT_TRUE(Store().FindItem(knight->Id())) << "the target is still there";

    auto another = Give("SWORD", 1);
    SetCurrency("GOLD", 4);
    const std::string before = Dump();
    ItemAmounts one;
    one.Set(another->Id(), 1);
    EXPECT_EQ(LevelUp(knight->Id(), one).error, Code::NOT_ENOUGH_SOFT_CURRENCY);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(LevelUp("someone-elses", one).error, Code::INVALID_PLAYER_ITEM_DATA);
    SetCurrency("GOLD", 5);
    ASSERT_TRUE(LevelUp(knight->Id(), one).Ok()) << "a balance of exactly the price pays it";
    EXPECT_EQ(Currency("GOLD"), 0);

    // A spare hero, in no formation, named among its own materials.
    auto spare = Give("ARCHER", 1);
    auto fodder = Give("HELM", 1);
    ItemAmounts itself;
    itself.Set(spare->Id(), 1);
    itself.Set(fodder->Id(), 1);
    SetCurrency("GOLD", 100);
    auto fed = LevelUp(spare->Id(), itself);
    ASSERT_TRUE(fed.Ok()) << fed.error;
    EXPECT_EQ(fed.result->deleteItemIds, std::vector<std::string>{fodder->Id()});
    ASSERT_TRUE(Store().FindItem(spare->Id())) << "the target is still there";
    EXPECT_EQ(Store().FindItem(spare->Id())->Exp(), 20) << "the helm's experience alone";
}

TEST_P(RulesTest, EvolveChecksCurrencyBeforeMaterials) {
    auto knight = ItemOf("KNIGHT");
    knight->SetExp(400);  // the maximum level, in the store and as the client sees it
    // The change above is made on the client's record, so it also has to be written to the file
    // for the service to see the level.
    Store().UpdateItem(*knight);
    auto evolve = [&](const ItemAmounts& materials) {
        return Ask<ItemResult>([&](auto ok, auto fail) { service_->EvolveItem(knight->Id(), materials, ok, fail); });
    };
    auto three = ItemOf("ORE");
    ItemAmounts some;
    some.Set(three->Id(), 3);
    // The evolve needs 4 ore and 300 gold. With 3 ore and no gold both are missing, and the error
    // tells which check runs first.
    SetCurrency("GOLD", 0);
    EXPECT_EQ(evolve(some).error, Code::NOT_ENOUGH_SOFT_CURRENCY) << "short of both: currency first";
    SetCurrency("GOLD", 1000);
    EXPECT_EQ(evolve(some).error, Code::NOT_ENOUGH_ITEMS);
    auto more = Give("ORE", 3);
    // The offer now holds two entries of 3 ore; the first stack is still in it, because the
    // refused calls used nothing.
    some.Set(more->Id(), 3);
    auto done = evolve(some);
    ASSERT_TRUE(done.Ok()) << done.error;
    // The first stack gives all its 3 and is deleted; the second gives the missing 1 and is only
    // updated.
    EXPECT_EQ(done.result->deleteItemIds, std::vector<std::string>{three->Id()});
    ASSERT_EQ(done.result->updateItems.size(), 2u);
    EXPECT_EQ(done.result->updateItems[0]->Amount(), 2) << "4 of 6 used: 3 then 1";
    // The evolved hero follows the materials in the list, so its place depends on how many stacks
    // were only partly used.
    EXPECT_EQ(done.result->updateItems[1]->DataId(), "PALADIN");
    EXPECT_EQ(Currency("GOLD"), 700);
    auto archer = ItemOf("ARCHER");
    // The refusal comes before the materials are looked at: the offer still names the stack
    // deleted above, and yet the error is not about missing items.
    EXPECT_EQ(Ask<ItemResult>([&](auto ok, auto fail) { service_->EvolveItem(archer->Id(), some, ok, fail); }).error,
              Code::CANNOT_EVOLVE);
}

TEST_P(RulesTest, SellingSplitsStacksAndSkipsWhatIsInUse) {
    auto ore = Give("ORE", 5);
    auto spare = Give("HELM", 1);
    auto knight = ItemOf("KNIGHT");  // stands in the formation: not for sale
    auto other =
        Ask<PlayerResult>([&](auto ok, auto fail) { service_->GuestLogin("device-2", ok, fail); });
    ASSERT_TRUE(other.Ok());
    std::string theirSword;
    for (const auto& item : Store().ListItems(other.result->player->Id())) {
        if (item->DataId() == "SWORD") theirSword = item->Id();
    }
    ASSERT_FALSE(theirSword.empty());
    const int gold = Currency("GOLD");
    ItemAmounts sale;
    sale.Set(ore->Id(), 2);
    sale.Set(knight->Id(), 1);
    sale.Set(spare->Id(), 1);
    sale.Set(theirSword, 1);  // another player's: not ours to sell
    auto sold = Ask<ItemResult>([&](auto ok, auto fail) { service_->SellItems(sale, ok, fail); });
    ASSERT_TRUE(sold.Ok());
    ASSERT_EQ(sold.result->updateItems.size(), 1u);
    EXPECT_EQ(sold.result->updateItems[0]->Amount(), 3);
    EXPECT_EQ(sold.result->deleteItemIds, std::vector<std::string>{spare->Id()});
    EXPECT_EQ(Currency("GOLD"), gold + 10) << "the helm's level-1 price; ore has none";
    ASSERT_TRUE(Store().FindItem(theirSword));
    EXPECT_EQ(Store().FindItem(theirSword)->Amount(), 1);
    sale = {};
    sale.Set(ore->Id(), 3);
    sold = Ask<ItemResult>([&](auto ok, auto fail) { service_->SellItems(sale, ok, fail); });
    EXPECT_EQ(sold.result->deleteItemIds, std::vector<std::string>{ore->Id()});
}

TEST_P(RulesTest, EquippingReplacesWhatTheHeroWore) {
    auto knight = ItemOf("KNIGHT");
    auto firstSword = ItemOf("SWORD");
    auto secondSword = Give("SWORD", 1);
    auto equip = [&](const std::string& equipment, const std::string& position) {
        return Ask<ItemResult>(
            [&](auto ok, auto fail) { service_->EquipItem(knight->Id(), equipment, position, ok, fail); });
    };
    // The three refusals come from different checks: a sword does not fit HEAD, a hero is not
    // equipment, and an unknown id belongs to no item.
    EXPECT_EQ(equip(firstSword->Id(), "HEAD").error, Code::INVALID_EQUIP_POSITION);
    EXPECT_EQ(equip(knight->Id(), "WEAPON").error, Code::INVALID_ITEM_DATA);
    EXPECT_EQ(equip("missing", "WEAPON").error, Code::INVALID_PLAYER_ITEM_DATA);
    ASSERT_TRUE(equip(firstSword->Id(), "WEAPON").Ok());
    auto second = equip(secondSword->Id(), "WEAPON");
    ASSERT_TRUE(second.Ok());
    // Putting on the second sword changes two records. The one taken off comes first, with its
    // wearer cleared, then the one put on.
    ASSERT_EQ(second.result->updateItems.size(), 2u);
    EXPECT_EQ(second.result->updateItems[0]->Id(), firstSword->Id());
    EXPECT_EQ(second.result->updateItems[0]->EquipItemId(), "");
    EXPECT_EQ(second.result->updateItems[1]->EquipItemId(), knight->Id());
    // Taking off needs just the piece's id, since the record itself says who wears it and where.
    auto off = Ask<ItemResult>([&](auto ok, auto fail) { service_->UnEquipItem(secondSword->Id(), ok, fail); });
    ASSERT_TRUE(off.Ok());
    EXPECT_EQ(off.result->updateItems[0]->EquipPosition(), "");
}

TEST_P(RulesTest, FormationSlotsSwapAndRefuseWhatTheTeamCouldNotHold) {
    auto knight = ItemOf("KNIGHT");  // slot 0
    auto archer = ItemOf("ARCHER");  // slot 1
    auto set = [&](const std::string& character, int position) {
        return Ask<FormationListResult>(
            [&](auto ok, auto fail) { service_->SetFormation(character, "F1", position, ok, fail); });
    };
    auto swapped = set(knight->Id(), 1);
    ASSERT_TRUE(swapped.Ok());
    std::map<int, std::string> slots;
    for (const auto& slot : swapped.result->list) slots[slot->Position()] = slot->ItemId();
    EXPECT_EQ(slots[0], archer->Id());
    EXPECT_EQ(slots[1], knight->Id());

    auto other = Ask<PlayerResult>([&](auto ok, auto fail) { service_->GuestLogin("device-2", ok, fail); });
    ASSERT_TRUE(other.Ok());
    std::string theirs;
    for (const auto& item : Store().ListItems(other.result->player->Id())) {
        if (item->DataId() == "KNIGHT") theirs = item->Id();
    }
    ASSERT_FALSE(theirs.empty());
    auto sold = Give("ARCHER", 1);
    ItemAmounts sale;
    sale.Set(sold->Id(), 1);
    ASSERT_TRUE(
        Ask<ItemResult>([&](auto ok, auto fail) { service_->SellItems(sale, ok, fail); }).Ok());
    struct Refusal {
        const char* name;
        std::string character;
        std::string formation;
        int position;
        const char* error;
    };
    const Refusal refusals[] = {
        {"not a hero", ItemOf("SWORD")->Id(), "F1", 2, Code::INVALID_ITEM_DATA},
        {"another player's hero", theirs, "F1", 3, Code::INVALID_PLAYER_ITEM_DATA},
        {"a hero sold", sold->Id(), "F1", 3, Code::INVALID_PLAYER_ITEM_DATA},
        {"no such item", "no-such-item", "F1", 3, Code::INVALID_PLAYER_ITEM_DATA},
        {"no such formation", knight->Id(), "F9", 0, Code::INVALID_FORMATION_DATA},
        {"before the first slot", knight->Id(), "F1", -1, Code::INVALID_FORMATION_DATA},
        {"past the last slot", knight->Id(), "F1", 5, Code::INVALID_FORMATION_DATA},
        {"emptying past the last slot", "", "F1", INT_MAX, Code::INVALID_FORMATION_DATA},
    };
    const std::string before = Dump();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        auto answer = Ask<FormationListResult>([&](auto ok, auto fail) {
            service_->SetFormation(r.character, r.formation, r.position, ok, fail);
        });
        EXPECT_EQ(answer.error, r.error);
        EXPECT_EQ(Dump(), before) << "nothing written";
    }
    // The last slot of another formation is a slot like any other.
    auto last = set(archer->Id(), 4);
    ASSERT_TRUE(last.Ok()) << last.error;
    auto emptied = Ask<FormationListResult>(
        [&](auto ok, auto fail) { service_->SetFormation("", "F2", 4, ok, fail); });
    EXPECT_TRUE(emptied.Ok()) << emptied.error;
    EXPECT_EQ(Ask<PlayerResult>([&](auto ok, auto fail) { service_->SelectFormation("F9", ok, fail); }).error,
              Code::INVALID_FORMATION_DATA);
}

TEST_P(RulesTest, LootBoxesChargeThenGrantEveryPick) {
    struct Case {
        int packIndex;
        int gold;
        int price;
        int picks;
    };
    // Each pick is one archer or two ore; what the player holds afterwards counts them.
    auto held = [&](const std::string& dataId) {
        int amount = 0;
        for (const auto& item : Store().ListItems(me_->Id())) amount += item->DataId() == dataId ? item->Amount() : 0;
        return amount;
    };
    for (const Case& c : {Case{1, 1000, 400, 10}, Case{1, 400, 400, 10}, Case{2, 1000, 100, 1},
                          Case{5, 1000, 100, 1}, Case{-1, 100, 100, 1}}) {
        SCOPED_TRACE(::testing::Message() << "pack " << c.packIndex << " with " << c.gold << " gold");
        SetCurrency("GOLD", c.gold);
        const int archersBefore = held("ARCHER");
        const int oreBefore = held("ORE");
        auto opened = Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("CHEST", c.packIndex, ok, fail); });
        ASSERT_TRUE(opened.Ok()) << opened.error;
        EXPECT_EQ(Currency("GOLD"), c.gold - c.price);
        const int archers = held("ARCHER") - archersBefore;
        const int ore = held("ORE") - oreBefore;
        EXPECT_EQ(ore % 2, 0);
        EXPECT_EQ(archers + ore / 2, c.picks) << archers << " archers, " << ore << " ore";
        int archersAnswered = 0;
        for (const auto& item : opened.result->createItems) archersAnswered += item->DataId() == "ARCHER" ? 1 : 0;
        EXPECT_EQ(archersAnswered, archers) << "the answer names every archer granted";
    }
    SetCurrency("GOLD", 399);
    EXPECT_EQ(Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("CHEST", 1, ok, fail); }).error,
              Code::NOT_ENOUGH_SOFT_CURRENCY);
    SetCurrency("GEM", 10);
    EXPECT_EQ(Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("GEM_CHEST", 0, ok, fail); }).error,
              Code::NOT_ENOUGH_HARD_CURRENCY);
    EXPECT_EQ(Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("NONE", 0, ok, fail); }).error,
              Code::INVALID_LOOT_BOX_DATA);
}

// A box with a guarantee counts each player's draws without its tier across purchases and forces
// the tier on the last of them; a box without one draws exactly the seeded picks it always did.
TEST_P(RulesTest, AGuaranteeForcesItsTierOnTheLastDrawWithoutIt) {
    data::GameDatabase& db = content_.db;
    data::ItemTier* epic = db.Create<data::ItemTier>("TIER_EPIC");
    epic->maxLevel = 5;
    content_.archer->itemTier = epic;
    struct Case {
        const char* name;
        int within;
        int archerWeight;  // against ore's 1,000,000: an archer is drawn by the guarantee alone
        std::vector<int> packs;
        int archers;
        int drawsWithout;
    };
    const Case cases[] = {
        {"misses carry over from one purchase to the next", 5, 1, {1, 1, 1, 1}, 0, 4},
        {"the fifth draw without is forced", 5, 1, {1, 1, 1, 1, 1}, 1, 0},
        {"a ten-pull crossing the threshold forces its third draw", 8, 1, {1, 1, 1, 1, 1, 10}, 1, 7},
        {"a ten-pull passes two thresholds", 4, 1, {10}, 2, 2},
        {"within 1 gives the tier every time", 1, 1, {10}, 10, 0},
        {"a natural draw of the tier resets the count", 3, 2000000000, {1, 1, 1, 1}, 4, 0},
    };
    std::vector<data::LootBox*> boxes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* box = db.Create<data::LootBox>("PITY_" + std::to_string(i));
        box->lootboxPacks = {data::LootBoxPack{1, 1}, data::LootBoxPack{10, 1}};
        box->lootboxRewards = {data::LootBoxReward{{content_.ore, 1}, 1000000},
                               data::LootBoxReward{{content_.archer, 1}, cases[i].archerWeight}};
        box->guarantee = data::LootBoxGuarantee{epic, cases[i].within};
        db.lootBoxes.push_back(box);
        boxes.push_back(box);
    }
    db.Setup();
    // Seeded, so that the one-in-a-million natural archer of the first cases never comes up.
    engine::Random::Seed(1);
    auto kept = [&](const std::string& boxId) {
        auto list = Ask<LootBoxPityListResult>([&](auto ok, auto fail) { service_->GetLootBoxPityList(ok, fail); });
        EXPECT_TRUE(list.Ok()) << list.error;
        for (const auto& pity : list.result->list)
            if (pity->DataId() == boxId) return pity->DrawsWithout();
        return -1;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        SetCurrency("GOLD", 100);
        int archers = 0;
        for (int pack : c.packs) {
            auto opened = Ask<ItemResult>(
                [&](auto ok, auto fail) { service_->OpenLootBox(boxes[i]->Id(), pack == 10 ? 1 : 0, ok, fail); });
            ASSERT_TRUE(opened.Ok()) << opened.error;
            for (const auto& item : opened.result->createItems) archers += item->DataId() == "ARCHER" ? 1 : 0;
        }
        EXPECT_EQ(archers, c.archers);
        EXPECT_EQ(kept(boxes[i]->Id()), c.drawsWithout);
    }

    // A refused purchase counts nothing; another player's misses are their own.
    SetCurrency("GOLD", 0);
    EXPECT_EQ(Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("PITY_0", 0, ok, fail); }).error,
              Code::NOT_ENOUGH_SOFT_CURRENCY);
    EXPECT_EQ(kept("PITY_0"), 4);
    EXPECT_EQ(kept("CHEST"), -1) << "a box without a guarantee keeps no count";
    me_ = LoginGuest("device-other");
    ASSERT_TRUE(me_);
    EXPECT_EQ(kept("PITY_0"), -1);

    // Without a guarantee the picks are the weights' own, seed for seed.
    const data::LootBox* chest = nullptr;
    ASSERT_TRUE(db.LootBoxes().TryGet("CHEST", chest) && chest != nullptr);
    engine::Random::Seed(77);
    std::vector<std::string> expected;
    for (int pick = 0; pick < 10; ++pick) expected.push_back(chest->RandomReward()->Id());
    SetCurrency("GOLD", 1000);
    engine::Random::Seed(77);
    auto opened = Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("CHEST", 1, ok, fail); });
    ASSERT_TRUE(opened.Ok()) << opened.error;
    // Each archer is an item of its own, so the answer's new items list them in draw order.
    std::vector<std::string> drawn;
    for (const auto& item : opened.result->createItems)
        if (item->DataId() == "ARCHER") drawn.push_back(item->DataId());
    std::erase(expected, "ORE");
    EXPECT_EQ(drawn, expected) << "the archers come where the seed puts them";
}

// A currency beyond the soft and hard one is content only: a new player starts with it, a loot
// box can be priced in it, and stages and packages grant it, each answer listing a record once.
TEST_P(RulesTest, AThirdCurrencyIsStartedPricedAndGrantedFromContentAlone) {
    data::GameDatabase& db = content_.db;
    db.currencies = {data::Currency{"STAR", {}, 8}, data::Currency{"GEM", {}, 999}};
    data::LootBox* starBox = db.Create<data::LootBox>("STAR_BOX");
    starBox->requirementCurrency = "STAR";
    starBox->requirementType = data::LootBoxRequirementType::RequireHardCurrency;
    starBox->lootboxPacks = {data::LootBoxPack{1, 8}};
    starBox->lootboxRewards = {data::LootBoxReward{{content_.helm, 1}, 1}};
    db.lootBoxes.push_back(starBox);
    content_.meadow->rewardCurrencies = {{"STAR", 3}, {"GOLD", 5}};
    content_.starter->rewardCurrencies = {{"STAR", 4}, {"GEM", 1}};
    db.Setup();

    me_ = LoginGuest("device-stars");
    ASSERT_TRUE(me_);
    // The stores differ in how many times the start amount a new player holds.
    const int factor = Currency("GEM") / content_.db.hardCurrency.startAmount;
    EXPECT_EQ(factor, IsSql() ? 5 : 1) << "the hard currency wins over a further one of its id";
    const int stars = 8 * factor;
    EXPECT_EQ(Currency("STAR"), stars) << "started as the named two are";

    // Each answer's currencies: every record once, as stored.
    auto once = [&](const std::vector<std::shared_ptr<player::PlayerCurrency>>& updates) {
        std::map<std::string, int> amounts;
        for (const auto& record : updates) {
            EXPECT_TRUE(amounts.emplace(record->DataId(), record->Amount()).second) << record->DataId();
            EXPECT_EQ(record->Amount(), Currency(record->DataId())) << record->DataId();
        }
        return amounts;
    };
    const int gems = Currency("GEM");
    auto open = [&] {
        return Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("STAR_BOX", 0, ok, fail); });
    };
    auto opened = open();
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_EQ(once(opened.result->updateCurrencies), (std::map<std::string, int>{{"STAR", stars - 8}}));
    EXPECT_EQ(Currency("GEM"), gems) << "the named currency pays, not the requirement type";
    SetCurrency("STAR", 7);
    EXPECT_EQ(open().error, Code::NOT_ENOUGH_CURRENCY);
    SetCurrency("STAR", 0);

    const int gold = Currency("GOLD");
    auto start = Start("MEADOW");
    ASSERT_TRUE(start.Ok());
    auto win = Finish(start.result->session, 2, 0);
    ASSERT_TRUE(win.Ok());
    EXPECT_EQ(once(win.result->updateCurrencies),
              (std::map<std::string, int>{{"GOLD", gold + win.result->rewardSoftCurrency + 5}, {"STAR", 3}}));
    start = Start("MEADOW");
    ASSERT_TRUE(start.Ok());
    auto loss = Finish(start.result->session, 1, 0);
    ASSERT_TRUE(loss.Ok());
    EXPECT_EQ(Currency("STAR"), 3) << "a loss pays nothing";

    auto pack = Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenIapPackage_Android("PACK", "", "", ok, fail); });
    ASSERT_TRUE(pack.Ok());
    EXPECT_EQ(once(pack.result->updateCurrencies),
              (std::map<std::string, int>{{"GOLD", Currency("GOLD")}, {"GEM", gems + 1}, {"STAR", 7}}));

    // A box priced in a currency the game lost is refused before anything is charged.
    db.currencies.clear();
    db.Setup();
    EXPECT_EQ(open().error, Code::INVALID_LOOT_BOX_DATA);
}

// Item ids sort in the order the items were made, so both stores append them; secrets that
// anyone could replay (login tokens, battle sessions) stay random in every bit but the layout's.
TEST_P(RulesTest, ItemIdsRunInTimeOrderAndSecretsStayRandom) {
    auto* box = content_.db.Create<data::LootBox>("HELM_BOX");
    box->requirementType = data::LootBoxRequirementType::RequireSoftCurrency;
    box->lootboxPacks = {data::LootBoxPack{10, 1}};
    box->lootboxRewards = {data::LootBoxReward{{content_.helm, 1}, 1}};
    content_.db.lootBoxes.push_back(box);
    content_.db.Setup();
    const std::regex timeOrdered(
        "^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const std::regex random(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");

    std::vector<std::string> ids;
    for (const auto& item : Store().ListItems(me_->Id())) ids.push_back(item->Id());
    std::sort(ids.begin(), ids.end());  // the start items, made before any box was opened
    for (int opening = 0; opening < 2; ++opening) {
        auto opened = Ask<ItemResult>(
            [&](auto ok, auto fail) { service_->OpenLootBox("HELM_BOX", 0, ok, fail); });
        ASSERT_TRUE(opened.Ok()) << opened.error;
        ASSERT_EQ(opened.result->createItems.size(), 10u) << "a helm to a record";
        for (const auto& item : opened.result->createItems) {
            ASSERT_TRUE(std::regex_match(item->Id(), timeOrdered)) << item->Id();
            EXPECT_GT(item->Id(), ids.back()) << "made later, sorted later";
            ids.push_back(item->Id());
        }
    }
    int helmUnlocks = 0;
    for (const auto& unlock : Store().ListUnlockItems(me_->Id()))
        helmUnlocks += unlock->DataId() == "HELM";
    EXPECT_EQ(helmUnlocks, 1) << "one unlock, however many helms";

    std::vector<std::string> secrets = {me_->LoginToken()};
    for (int run = 0; run < 3; ++run) {
        engine::Device::AdvanceClock(int64_t{3600} *
                                     engine::kTicksPerSecond);  // stamina for the run
        const auto start = Start("MEADOW");
        ASSERT_TRUE(start.Ok()) << start.error;
        secrets.push_back(start.result->session);
        secrets.push_back(LoginGuest()->LoginToken());
    }
    for (size_t i = 0; i < secrets.size(); ++i) {
        EXPECT_TRUE(std::regex_match(secrets[i], random)) << secrets[i];
        // Made within the same millisecond, a clock in their first bits would make these equal.
        if (i > 0) {
            EXPECT_NE(secrets[i].substr(0, 8), secrets[i - 1].substr(0, 8));
        }
    }
}

TEST_P(RulesTest, AmountsFillStacksBeforeMakingNewOnes) {
    // The player starts with a stack of 3 ore (limit 10); add a full stack and grant 25.
    Give("ORE", 10);
    Records<player::PlayerItem> created, updated;
    ASSERT_TRUE(service_->AddItems(me_->Id(), "ORE", 25, created, updated));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0]->Amount(), 10);
    std::vector<int> sizes;
    for (const auto& item : created) sizes.push_back(item->Amount());
    EXPECT_EQ(sizes, (std::vector<int>{10, 8}));
    // Two stacks of 3 with room: 7 fill the first exactly and leave the second alone.
    Give("ORE", 3);
    ASSERT_TRUE(service_->AddItems(me_->Id(), "ORE", 7, created, updated));
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0]->Amount(), 10);
    EXPECT_TRUE(created.empty());
    EXPECT_FALSE(service_->AddItems(me_->Id(), "NO_SUCH_ITEM", 1, created, updated));
}

TEST_P(RulesTest, PackagesRevivesVideosAndHelpers) {
    auto pack = Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenIapPackage_Android("PACK", "", "", ok, fail); });
    ASSERT_TRUE(pack.Ok());
    EXPECT_EQ(pack.result->updateCurrencies.size(), 2u) << "both currencies, though the package gives none";
    EXPECT_EQ(pack.result->createItems.size(), 1u);

    // A revive costs 5 gems, so 4 is just short. The video then adds 200, giving 204, and the
    // revive that follows leaves 199.
    SetCurrency("GEM", 4);
    EXPECT_EQ(Ask<CurrencyResult>([&](auto ok, auto fail) { service_->ReviveCharacters(ok, fail); }).error,
              Code::NOT_ENOUGH_HARD_CURRENCY);
    ASSERT_TRUE(Ask<CurrencyResult>([&](auto ok, auto fail) { service_->RewardVideo2(ok, fail); }).Ok());
    EXPECT_EQ(Currency("GEM"), 204);
    ASSERT_TRUE(Ask<CurrencyResult>([&](auto ok, auto fail) { service_->ReviveCharacters(ok, fail); }).Ok());
    EXPECT_EQ(Currency("GEM"), 199);
    auto video = Ask<FinishRewardVideoResult>([&](auto ok, auto fail) { service_->FinishRewardVideo(7, ok, fail); });
    ASSERT_TRUE(video.Ok());
    EXPECT_EQ(video.result->rewardHardCurrency, 7);
    // The video changes a currency only, so the answer carries no player record.
    EXPECT_FALSE(video.result->player);

    auto helpers = Ask<FriendListResult>([&](auto ok, auto fail) { service_->GetHelperList(ok, fail); });
    ASSERT_TRUE(helpers.Ok());
    std::vector<std::string> ids;
    for (const auto& helper : helpers.result->list) ids.push_back(helper->Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"fake_Ayla", "fake_Bram"}));
    EXPECT_EQ(helpers.result->list[1]->MainCharacter(), "ARCHER");
}

// A friend request is kept once per player asked, in the order asked, for helpers and stored
// players alike; a request to nobody (or to oneself) succeeds without being kept, and each
// player sees only their own requests.
TEST_P(RulesTest, SentFriendRequestsAreKeptOncePerPlayerAsked) {
    auto other = LoginGuest("device-2");
    ASSERT_TRUE(other);
    me_ = LoginGuest();
    ASSERT_TRUE(me_);
    auto sentIds = [&] {
        auto sent = Ask<FriendListResult>(
            [&](auto ok, auto fail) { service_->GetSentFriendRequestList(ok, fail); });
        EXPECT_TRUE(sent.Ok()) << sent.error;
        std::vector<std::string> ids;
        if (sent.result)
            for (const auto& player : sent.result->list) ids.push_back(player->Id());
        return std::make_pair(ids, sent.result);
    };
    EXPECT_TRUE(sentIds().first.empty());
    for (const std::string& target :
         {std::string("fake_Bram"), other->Id(), std::string("fake_Ayla"), std::string("fake_Bram"),
          std::string("nobody"), me_->Id(), std::string()}) {
        SCOPED_TRACE(target);
        auto asked = [&](auto ok, auto fail) { service_->FriendRequest(target, ok, fail); };
        EXPECT_TRUE(Ask<GameServiceResult>(asked).Ok());
    }
    const auto [ids, sent] = sentIds();
    EXPECT_EQ(ids, (std::vector<std::string>{"fake_Bram", other->Id(), "fake_Ayla"}));
    ASSERT_EQ(sent->list.size(), 3u);
    EXPECT_EQ(sent->list[0]->MainCharacter(), "ARCHER") << "a helper as the helper list shows it";
    EXPECT_EQ(sent->list[1]->ProfileName(), other->ProfileName());
    EXPECT_TRUE(sent->list[1]->LoginToken().empty()) << "another player's login stays in the store";

    ASSERT_TRUE(LoginGuest("device-2"));
    EXPECT_TRUE(sentIds().first.empty()) << "the other player asked nobody";
}

// Every grant stops at the largest amount instead of wrapping round to a negative balance, and
// none takes anything away.
TEST_P(RulesTest, GrantsStopAtTheLargestAmountAndNeverTakeAway) {
    content_.starter->rewardSoftCurrency = 100'000;
    content_.starter->rewardHardCurrency = 100'000;
    auto win = [](RulesTest& t) {
        engine::Device::AdvanceClock(int64_t{3600} * engine::kTicksPerSecond);  // stamina back
        ASSERT_TRUE(t.Ask<PlayerResult>([&](auto ok, auto fail) { t.service_->ValidateLoginToken(false, ok, fail); }).Ok());
        auto start = t.Start("MEADOW");
        ASSERT_TRUE(start.Ok()) << start.error;
        ASSERT_TRUE(t.Finish(start.result->session, 2, 0).Ok());
    };
    auto video = [](int amount) {
        return [amount](RulesTest& t) {
            const int before = t.Currency("GEM");
            auto answer = t.Ask<FinishRewardVideoResult>(
                [&](auto ok, auto fail) { t.service_->FinishRewardVideo(amount, ok, fail); });
            ASSERT_TRUE(answer.Ok()) << answer.error;
            EXPECT_EQ(answer.result->rewardHardCurrency, t.Currency("GEM") - before) << "the answer says what landed";
        };
    };
    // A material worth the largest experience there is: two of them sum past it.
    auto* treasure = content_.db.Create<data::EquipmentItem>("TREASURE");
    treasure->itemTier = content_.tier;
    treasure->useFixRewardExp = true;
    treasure->fixRewardExp = INT_MAX;
    content_.db.items.push_back(treasure);
    content_.db.Setup();
    auto playerExp = [](RulesTest& t) { return t.Store().FindPlayer(t.me_->Id())->Exp(); };
    auto heroExp = [](RulesTest& t) { return t.Store().FindItem(t.ItemOf("KNIGHT")->Id())->Exp(); };
    auto gold = [](RulesTest& t) { return t.Currency("GOLD"); };
    auto gems = [](RulesTest& t) { return t.Currency("GEM"); };
    struct Case {
        const char* name;
        std::function<void(RulesTest&)> setUp;
        std::function<void(RulesTest&)> grant;
        std::function<int(RulesTest&)> balance;
        int expected;
    };
    const Case cases[] = {
        {"stage gold", [](RulesTest& t) { t.SetCurrency("GOLD", INT_MAX - 5); }, win, gold,
         INT_MAX},
        {"player experience",
         [](RulesTest& t) {
             auto row = t.Store().FindPlayer(t.me_->Id());
             row->SetExp(INT_MAX - 10);
             t.Store().UpdatePlayer(*row);
         },
         win, playerExp, INT_MAX},
        {"hero experience",
         [](RulesTest& t) {
             auto knight = t.Store().FindItem(t.ItemOf("KNIGHT")->Id());
             knight->SetExp(INT_MAX - 10);
             t.Store().UpdateItem(*knight);
         },
         win, heroExp, INT_MAX},
        {"level-up experience",
         [](RulesTest& t) {
             auto knight = t.Store().FindItem(t.ItemOf("KNIGHT")->Id());
             knight->SetExp(0);
             t.Store().UpdateItem(*knight);
             t.SetCurrency("GOLD", 1000);
         },
         [](RulesTest& t) {
             ItemAmounts materials;
             materials.Set(t.Give("TREASURE", 1)->Id(), 1);
             materials.Set(t.Give("TREASURE", 1)->Id(), 1);
             auto fed = t.LevelUp(t.ItemOf("KNIGHT")->Id(), materials);
             ASSERT_TRUE(fed.Ok()) << fed.error;
         },
         heroExp, INT_MAX},
        {"reward video", [](RulesTest& t) { t.SetCurrency("GEM", INT_MAX - 1); }, video(1000), gems,
         INT_MAX},
        {"negative reward video", [](RulesTest& t) { t.SetCurrency("GEM", 50); }, video(-1000),
         gems, 50},
        {"INT_MIN reward video", [](RulesTest& t) { t.SetCurrency("GEM", 0); }, video(INT_MIN),
         gems, 0},
        {"second reward video", [](RulesTest& t) { t.SetCurrency("GEM", INT_MAX - 100); },
         [](RulesTest& t) {
             ASSERT_TRUE(t.Ask<CurrencyResult>([&](auto ok, auto fail) {
                              t.service_->RewardVideo2(ok, fail);
                          }).Ok());
         },
         gems, INT_MAX},
        // 21,475 openings of this package would take 2,147,425,000 gold past the largest amount.
        {"package gold", [](RulesTest& t) { t.SetCurrency("GOLD", 2'147'425'000); },
         [](RulesTest& t) {
             ASSERT_TRUE(t.Ask<ItemResult>([&](auto ok, auto fail) { t.service_->OpenIapPackage_iOS("PACK", "", ok, fail); }).Ok());
         },
         gold, INT_MAX},
        {"package gems", [](RulesTest& t) { t.SetCurrency("GEM", INT_MAX - 1); },
         [](RulesTest& t) {
             ASSERT_TRUE(t.Ask<ItemResult>([&](auto ok, auto fail) { t.service_->OpenIapPackage_Android("PACK", "", "", ok, fail); }).Ok());
         },
         gems, INT_MAX},
        {"sale", [](RulesTest& t) { t.SetCurrency("GOLD", INT_MAX - 1); },
         [](RulesTest& t) {
             ItemAmounts sale;
             sale.Set(t.Give("HELM", 1)->Id(), 1);
             ASSERT_TRUE(t.Ask<ItemResult>([&](auto ok, auto fail) { t.service_->SellItems(sale, ok, fail); }).Ok());
         },
         gold, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(*this);
        c.grant(*this);
        EXPECT_EQ(c.balance(*this), c.expected);
        // Twice over the largest amount still holds it.
        c.grant(*this);
        EXPECT_EQ(c.balance(*this), c.expected);
    }
}

// Recovery from whatever time the file holds: far in the past is a long absence (full), after now
// (a clock set back, an edited file) counts from now.
TEST_P(RulesTest, StaminaRecoversFromAnyStoredTime) {
    // Recovery times are kept in milliseconds, so the ticks are converted. The expected times
    // below are compared exactly, which works because the test clock moves only when it is told
    // to.
    const int64_t now = engine::Device::NowTicks() / engine::kTicksPerMillisecond;
    struct Case {
        const char* name;
        int64_t recoveredTime;
        int amount;
        int64_t recoveredAfter;
    };
    // An hour is 3,600,000 ms or 12 points, held at 10. Four minutes are below the 300,000 ms of a
    // point, so amount and time both stay and the wait goes on counting. For INT64_MIN the plain
    // difference from now does not fit in 64 bits.
    const Case cases[] = {
        {"the earliest time there is", INT64_MIN, 10, now},
        {"an hour ago", now - 3'600'000, 10, now},
        {"four minutes ago", now - 240'000, 0, now - 240'000},
        {"a minute from now", now + 60'000, 0, now},
        {"the latest time there is", INT64_MAX, 0, now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stamina = Store().FindStamina(me_->Id(), "STAMINA");
        ASSERT_TRUE(stamina);
        // Set back to 0 for every case, so the amount seen afterwards comes from this stored time
        // alone.
        stamina->SetAmount(0);
        stamina->SetRecoveredTime(c.recoveredTime);
        Store().UpdateStamina(*stamina);
        ASSERT_TRUE(Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); }).Ok());
        stamina = Store().FindStamina(me_->Id(), "STAMINA");
        EXPECT_EQ(stamina->Amount(), c.amount);
        EXPECT_EQ(stamina->RecoveredTime(), c.recoveredAfter);
    }
    // Once brought back to now, recovery goes on as usual: five minutes give a point.
    engine::Device::AdvanceClock(int64_t{300} * engine::kTicksPerSecond);
    ASSERT_TRUE(Ask<PlayerResult>([&](auto ok, auto fail) { service_->ValidateLoginToken(false, ok, fail); }).Ok());
    // The last case left 0 points and a time equal to the clock before it moved, so exactly one
    // interval has passed.
    EXPECT_EQ(Store().FindStamina(me_->Id(), "STAMINA")->Amount(), 1);
}

// Whether an item may go is decided from what the file holds, not from the caller's tables: with
// those empty (the console, a client that never loaded its formations) a hero in a formation, a
// worn piece and its wearer are still kept, and no stored slot or piece names a missing item.
TEST_P(RulesTest, ItemsInUseAreKeptWhateverTheCallerLoaded) {
    // The paladin stands in no formation, so wearing the sword is the one reason to keep it. That
    // separates this rule from the one about formations.
    auto wearer = Give("PALADIN", 1);
    auto worn = ItemOf("SWORD");
    ASSERT_TRUE(Ask<ItemResult>([&](auto ok, auto fail) { service_->EquipItem(wearer->Id(), worn->Id(), "WEAPON", ok, fail); }).Ok());
    auto target = Give("ARCHER", 1);
    auto evolving = Give("ARCHER", 1, 400);  // at the maximum level
    struct Item {
        const char* name;
        std::shared_ptr<player::PlayerItem> item;
    };
    const Item inUse[] = {{"hero in a formation", ItemOf("KNIGHT")}, {"worn piece", worn}, {"its wearer", wearer}};
    // A sale or a level-up passes over an item in use and still succeeds, while an evolve needs
    // its materials and fails without them. So the same rule shows as two different answers.
    struct Use {
        const char* name;
        std::function<std::string(RulesTest&, const std::string&)> call;  // answers the error
        const char* error;
    };
    const Use uses[] = {
        {"sold",
         [](RulesTest& t, const std::string& id) {
             ItemAmounts sale;
             sale.Set(id, 1);
             return t.Ask<ItemResult>([&](auto ok, auto fail) { t.service_->SellItems(sale, ok, fail); }).error;
         },
         ""},
        {"fed to a level-up",
         [&](RulesTest& t, const std::string& id) {
             ItemAmounts materials;
             materials.Set(id, 1);
             return t.LevelUp(target->Id(), materials).error;
         },
         ""},
        {"fed to an evolve",
         [&](RulesTest& t, const std::string& id) {
             ItemAmounts materials;
             materials.Set(id, 1);
             return t.Ask<ItemResult>([&](auto ok, auto fail) { t.service_->EvolveItem(evolving->Id(), materials, ok, fail); })
                 .error;
         },
         Code::NOT_ENOUGH_ITEMS},
    };
    // Enough for the evolve to get past its currency check, which runs before the one on
    // materials.
    SetCurrency("GOLD", 1000);
    for (const Item& item : inUse) {
        // The archer evolves with one of exactly this item's kind.
        content_.archer->evolveInfo.evolveItem = content_.paladin;
        // One piece of this kind would be enough, and the item offered is one. The shortage the
        // evolve reports therefore comes from the item being in use.
        content_.archer->evolveInfo.requiredMaterials = {data::ItemAmount{*content_.db.Items().Find(item.item->DataId()), 1}};
        for (const Use& use : uses) {
            SCOPED_TRACE(::testing::Message() << item.name << " " << use.name);
            // Cleared before every use and not once, since the calls in between may fill the
            // tables again.
            player::PlayerItem::ClearData();
            player::PlayerFormation::ClearData();
            const int gold = Currency("GOLD");
            EXPECT_EQ(use.call(*this, item.item->Id()), use.error);
            auto stored = Store().FindItem(item.item->Id());
            ASSERT_TRUE(stored) << "still there";
            EXPECT_EQ(stored->Amount(), 1);
            // An empty error text marks the uses that answer success. There the unchanged gold
            // shows that no sale was paid and no level-up was charged.
            if (use.error[0] == '\0') {
                EXPECT_EQ(Currency("GOLD"), gold) << "nothing sold, nothing fed";
            }
            for (const auto& slot : Store().ListFormations(me_->Id())) {
                // An empty slot names no item, so there is nothing to look up.
                if (slot->ItemId().empty()) continue;
                EXPECT_TRUE(Store().FindItem(slot->ItemId())) << "slot " << slot->Id();
            }
            for (const auto& owned : Store().ListItems(me_->Id())) {
                // The worn piece holds the id of its wearer, so this finds a hero deleted from
                // under their equipment.
                if (owned->EquipItemId().empty()) continue;
                EXPECT_TRUE(Store().FindItem(owned->EquipItemId())) << owned->Id();
            }
        }
    }
    // A free piece still goes, with the tables as empty.
    auto spare = Give("HELM", 1);
    // Cleared after the helm is given, because Give also puts it into this table. The sale still
    // has to find it through the file.
    player::PlayerItem::ClearData();
    ItemAmounts sale;
    sale.Set(spare->Id(), 1);
    auto sold = Ask<ItemResult>([&](auto ok, auto fail) { service_->SellItems(sale, ok, fail); });
    ASSERT_TRUE(sold.Ok());
    EXPECT_EQ(sold.result->deleteItemIds, std::vector<std::string>{spare->Id()});
}

// A fault at any statement of an operation leaves the file exactly as it was, the caller gets
// "ERROR_UNKNOW" and the finish event still comes, so no overlay stays open.
TEST_P(RulesTest, AStoreFaultAtAnyStatementLeavesNothingBehind) {
    // Daily quests make the win, the level-up and the opening count too, in the same transaction.
    const std::vector<data::CurrencyAmount> gems{{"GEM", 5}};
    content_.db.dailyQuests.quests = {{"WIN", "", data::QuestKind::WinBattles, 1, gems},
                                      {"LEVEL", "", data::QuestKind::LevelUpItems, 1, gems},
                                      {"LOOT", "", data::QuestKind::OpenLootBoxes, 1, gems}};
    content_.db.dailyQuests.loginCalendar = {{gems}};
    auto material = Give("SWORD", 1);
    auto knight = ItemOf("KNIGHT");
    auto start = Start("MEADOW");  // the session a faulted finish leaves open for the next try
    ASSERT_TRUE(start.Ok());
    const std::string session = start.result->session;
    // Each call answers its error and the reason the store gave.
    auto answered = [](const auto& answer) { return std::pair{answer.error, answer.reason}; };
    struct Case {
        const char* name;
        std::function<std::pair<std::string, std::string>(RulesTest&)> call;
    };
    const Case cases[] = {
        {"new guest",
         [&](RulesTest& t) {
             return answered(t.Ask<PlayerResult>(
                 [&](auto ok, auto fail) { t.service_->GuestLogin("fresh-device", ok, fail); }));
         }},
        {"stage win", [&](RulesTest& t) { return answered(t.Finish(session, 2, 0)); }},
        {"level up",
         [&](RulesTest& t) {
             ItemAmounts materials;
             materials.Set(material->Id(), 1);
             return answered(t.LevelUp(knight->Id(), materials));
         }},
        {"loot box x10",
         [&](RulesTest& t) {
             return answered(t.Ask<ItemResult>(
                 [&](auto ok, auto fail) { t.service_->OpenLootBox("CHEST", 1, ok, fail); }));
         }},
        {"quest claim",
         [&](RulesTest& t) {
             return answered(t.Ask<CurrencyResult>(
                 [&](auto ok, auto fail) { t.service_->ClaimQuestReward("LOOT", ok, fail); }));
         }},
        {"login claim",
         [&](RulesTest& t) {
             return answered(
                 t.Ask<CurrencyResult>([&](auto ok, auto fail) { t.service_->ClaimLoginReward(ok, fail); }));
         }},
    };
    int finishes = 0;
    service_->OnServiceFinish().Add(this, "CountFinish", [&] { ++finishes; });
    for (const Case& c : cases) {
        int position = 1;
        for (;; ++position) {
            ASSERT_LT(position, 500) << c.name;
            const std::string before = Dump();
            engine::ScopedLogCapture log;
            Store().InjectFaultAt(position);
            finishes = 0;
            const auto [error, reason] = c.call(*this);
            const bool faulted = !log.Sink().Texts(engine::LogLevel::Error).empty();
            Store().InjectFaultAt(0);
            if (!faulted) {
                EXPECT_EQ(error, "") << c.name << " runs clean once past its last statement";
                break;
            }
            EXPECT_EQ(error, Code::UNKNOW) << c.name << " at statement " << position;
            EXPECT_NE(reason.find("Injected"), std::string::npos)
                << c.name << " at statement " << position
                << ": the store's reason comes with it, not " << reason;
            EXPECT_GE(finishes, 1) << c.name << " at statement " << position;
            EXPECT_EQ(Dump(), before) << c.name << " at statement " << position;
            if (IsSql()) {
                auto& sql = static_cast<SQLiteGameService*>(service_)->SqlStore().Connection();
                EXPECT_EQ(std::get<std::string>(*sql.ExecuteScalar("PRAGMA integrity_check")), "ok");
            }
        }
        EXPECT_GT(position, 3) << c.name << " is a multi-statement operation";
        SetCurrency("GOLD", 1000);
    }
}

// A store may remember between calls where a player's stacks are; a grant that fills a stack and
// is then rolled back must leave the stack with room for the next grant, at whatever step it fails.
TEST_P(RulesTest, AGrantRolledBackAtAnyStepLeavesTheStackItWouldHaveFilled) {
    auto* box = content_.db.Create<data::LootBox>("ORE_BOX");
    box->requirementType = data::LootBoxRequirementType::RequireSoftCurrency;
    // One pick for one gold, and a single possible reward of 7 ore, so every opening has the same
    // outcome. Seven is exactly what the start stack of 3 lacks to its limit of 10.
    box->lootboxPacks = {data::LootBoxPack{1, 1}};
    box->lootboxRewards = {data::LootBoxReward{{content_.ore, 7}, 1}};
    content_.db.lootBoxes.push_back(box);
    content_.db.Setup();
    auto oreStacks = [&] {
        std::vector<int> amounts;
        for (const auto& item : Store().ListItems(me_->Id())) {
            if (item->DataId() == "ORE") amounts.push_back(item->Amount());
        }
        // Sorted, so the comparisons do not depend on the order in which the store lists the
        // items.
        std::sort(amounts.begin(), amounts.end());
        return amounts;
    };
    ASSERT_EQ(oreStacks(), std::vector<int>{3});  // the start stack, limit 10
    auto open = [&] {
        return Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("ORE_BOX", 0, ok, fail); });
    };
    for (int position = 1;; ++position) {
        ASSERT_LT(position, 100);
        engine::ScopedLogCapture log;
        Store().InjectFaultAt(position);
        const auto answer = open();
        Store().InjectFaultAt(0);
        // The first opening that succeeds was past its last step, and it is the one grant that
        // counts below.
        if (answer.Ok()) break;
        ASSERT_EQ(answer.error, Code::UNKNOW) << "at step " << position;
        // Checked after every failed step, so a partly filled stack is reported at the position
        // that caused it.
        ASSERT_EQ(oreStacks(), std::vector<int>{3}) << "at step " << position;
    }
    // 3 + 7 makes one full stack. A store that still took the stack for full after a rollback
    // would have made a second one and shown 3 and 7.
    EXPECT_EQ(oreStacks(), std::vector<int>{10});
    // And the index follows a grant that did land: the full stack is passed over.
    ASSERT_TRUE(open().Ok());
    // With the stack at 10 there is no room left, so the next 7 ore start a new one.
    EXPECT_EQ(oreStacks(), (std::vector<int>{7, 10}));
}

// The stacks of ore the player holds, smallest first.
std::vector<int> OreStacks(RulesTest& t) {
    std::vector<int> amounts;
    for (const auto& item : t.Store().ListItems(t.me_->Id())) {
        if (item->DataId() == "ORE") amounts.push_back(item->Amount());
    }
    std::sort(amounts.begin(), amounts.end());
    return amounts;
}

// A box of one price in gold whose every pick is 7 ore (stacks of 10), opened `picks` times a pack.
void AddOreBox(ServiceContent& content, int picks) {
    auto* box = content.db.Create<data::LootBox>("ORE_BOX_" + std::to_string(picks));
    box->requirementType = data::LootBoxRequirementType::RequireSoftCurrency;
    box->lootboxPacks = {data::LootBoxPack{picks, 1}};
    box->lootboxRewards = {data::LootBoxReward{{content.ore, 7}, 1}};
    content.db.lootBoxes.push_back(box);
    content.db.Setup();
}

// What a store remembers of where the stacks are must follow the file: another process (here a
// forked one, with a store of its own) adds a stack between two of ours, and our next grant fills
// it.
TEST_P(RulesTest, AGrantFillsTheStackAnotherProcessMade) {
    AddOreBox(content_, 1);
    auto open = [&] {
        return Ask<ItemResult>(
            [&](auto ok, auto fail) { service_->OpenLootBox("ORE_BOX_1", 0, ok, fail); });
    };
    // Neither SQLite nor LMDB may be used across a fork: the child opens the file after it.
    CloseService();
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(go[1]);
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1) ::_exit(2);
        OpenService();
        ::_exit(open().Ok() ? 0 : 1);
    }
    ::close(go[0]);
    OpenService();
    ASSERT_TRUE(open().Ok());  // 3 + 7: the start stack is full
    ASSERT_EQ(OreStacks(*this), std::vector<int>{10});
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process opened a box";
    ASSERT_TRUE(open().Ok());
    EXPECT_EQ(OreStacks(*this), (std::vector<int>{4, 10, 10})) << "its 7 filled, then a new stack";
}

// A write that fills the map is run again from the start once the map has grown; whatever the first
// run did to the remembered stacks never landed, so the second run must not trust it. Where the map
// fills depends on the random item ids, so each of a few fresh stores grows its map twice.
TEST_P(RulesTest, AGrantRunAgainAfterTheMapGrewFillsTheSameStacks) {
    if (IsSql()) GTEST_SKIP() << "the SQL store has no map to grow";
    // Three picks a pack: 21 ore, so an opening that made a new stack instead of filling the one
    // with room leaves two stacks with room.
    AddOreBox(content_, 3);
    auto grownLines = [](engine::ScopedLogCapture& log) {
        int grown = 0;
        for (const std::string& line : log.Sink().Texts(engine::LogLevel::Info)) {
            grown += line.find("map grown to") != std::string::npos;
        }
        return grown;
    };
    for (int round = 0; round < 4; ++round) {
        CloseService();
        std::filesystem::remove(directory_ / "QelmarDb.db");
        engine::DocStoreOptions small;
        small.durable = false;
        small.initialMapSize = 64 * 1024;
        service_ = world_.CreateObject("Service")->AddComponent<DocumentStoreGameService>(
            (directory_ / "QelmarDb.db").string(), small);
        service_->SetPasswordCost(PasswordCost::Minimum());
        me_ = LoginGuest();
        ASSERT_TRUE(me_);
        SetCurrency("GOLD", 1'000'000);
        engine::ScopedLogCapture log;
        int64_t ore = 3;
        for (int opening = 0; grownLines(log) < 2; ++opening) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", opening " << opening);
            ASSERT_LT(opening, 2000) << "the map should have grown twice by now";
            auto answer = Ask<ItemResult>(
                [&](auto ok, auto fail) { service_->OpenLootBox("ORE_BOX_3", 0, ok, fail); });
            ASSERT_TRUE(answer.Ok()) << answer.error;
            ore += 21;
            const std::vector<int> stacks = OreStacks(*this);
            ASSERT_EQ(std::accumulate(stacks.begin(), stacks.end(), int64_t{0}), ore);
            // Each grant fills the stack with room before it makes another: at most one is not
            // full.
            ASSERT_LE(
                std::count_if(stacks.begin(), stacks.end(), [](int amount) { return amount < 10; }),
                1)
                << ::testing::PrintToString(stacks);
        }
    }
}

TEST_P(RulesTest, OnlyTheSqlStoreWithholdsTheUnreleasedHero) {
    auto* unreleased = content_.db.Create<data::CharacterItem>(RulesGameService::kNeverGrantedItemId);
    unreleased->itemTier = content_.tier;
    content_.db.items.push_back(unreleased);
    content_.db.Setup();
    Records<player::PlayerItem> created, updated;
    // Both stores answer true. The SQL store reports success while creating nothing, so a caller
    // has to look at the created list to tell the difference.
    EXPECT_TRUE(service_->AddItems(me_->Id(), RulesGameService::kNeverGrantedItemId, 1, created, updated));
    EXPECT_EQ(created.size(), IsSql() ? 0u : 1u);
}

// A process killed in the middle of opening loot boxes leaves every opening whole or absent: the
// gold spent always matches the helms granted, ten to a pack.
TEST_P(RulesTest, AKilledProcessLeavesEachOpeningWholeOrAbsent) {
    auto* box = content_.db.Create<data::LootBox>("CRASH_BOX");
    box->requirementType = data::LootBoxRequirementType::RequireSoftCurrency;
    // Ten picks for 7 gold with the helm as the sole reward, so each whole opening adds exactly
    // ten helms.
    box->lootboxPacks = {data::LootBoxPack{10, 7}};
    box->lootboxRewards = {data::LootBoxReward{{content_.helm, 1}, 1}};
    content_.db.lootBoxes.push_back(box);
    content_.db.Setup();
    // Set once for all attempts. It pays for 142,857 openings at 7 gold, so the child does not run
    // out before it is killed.
    constexpr int kStartGold = 1'000'000;
    SetCurrency("GOLD", kStartGold);
    const std::string playerId = me_->Id();
    // Asks for the store on each call and holds no reference to it, because the service is closed
    // and opened again between the attempts.
    auto helmsAndGold = [&] {
        int helms = 0;
        for (const auto& item : Store().ListItems(playerId)) helms += item->DataId() == "HELM";
        return std::pair{helms, Store().FindCurrency(playerId, "GOLD")->Amount()};
    };

    // The wait before the kill grows from 2 ms by 3.7 ms each time, so the attempts stop the child
    // at different moments.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Neither SQLite nor LMDB may be used across a fork: the parent closes its service first.
        CloseService();
        // The child uses the pipe to tell the parent that a first opening has succeeded, so the
        // kill cannot come before there is something to check.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            // The child opens its own service after the fork and then loops until it is killed; it
            // does not return into the test framework.
            OpenService();
            bool told = false;
            for (;;) {
                service_->OpenLootBox("CRASH_BOX", 0, [&](auto) {
                    // One byte is enough. The flag is set only once the write has gone through, so
                    // a failed write is tried again at the next opening.
                    if (!told && ::write(ready[1], "x", 1) == 1) told = true;
                }, {});
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Waits for the child's byte. The parent has closed its own writing end, so if the child
        // dies early the read returns 0 and the test fails here instead of hanging.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child opened a box";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(2000 + attempt * 3700));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died by the signal. Had it ended by itself, the attempt would say
        // nothing about an interrupted opening.
        ASSERT_TRUE(WIFSIGNALED(status));

        // Opens the same file the child was writing, so what is read next is what the store makes
        // of an interrupted write.
        OpenService();
        const auto [helms, gold] = helmsAndGold();
        // The byte was sent after a successful opening, so its ten helms have to be in the file.
        EXPECT_GT(helms, 0);
        EXPECT_EQ(helms % 10, 0) << "a pack is granted whole or not at all";
        // With 30 helms the gold spent has to be 30 / 10 * 7 = 21. The counts run on over the
        // attempts, since neither the file nor the balance is reset. A new player owns no helm, so
        // they come from these boxes alone.
        EXPECT_EQ(kStartGold - gold, helms / 10 * 7) << "and charged exactly when granted";
        if (IsSql()) {
            auto& sql = static_cast<SQLiteGameService*>(service_)->SqlStore().Connection();
            EXPECT_EQ(std::get<std::string>(*sql.ExecuteScalar("PRAGMA integrity_check")), "ok");
        }
    }
}

// The day's quests and the login calendar: counted by the service from what the operations did.
class QuestRulesTest : public RulesTest {
public:
    void SetUp() override {
        RulesTest::SetUp();
        using data::QuestKind;
        auto gems = [](int amount) { return std::vector<data::CurrencyAmount>{{"GEM", amount}}; };
        content_.db.dailyQuests.dayTurnHour = 4;
        content_.db.dailyQuests.quests = {
            {"WIN_2", "", QuestKind::WinBattles, 2, gems(20)},
            {"STARS", "", QuestKind::ClearStageThreeStars, 1, gems(5)},
            {"LOOT", "", QuestKind::OpenLootBoxes, 1, {{"GOLD", 50}}},
            {"LEVEL", "", QuestKind::LevelUpItems, 1, gems(3)},
        };
        content_.db.dailyQuests.loginCalendar = {{gems(1)}, {gems(2)}, {gems(3)}};
    }
    static int64_t At(int day, int hour, int minute = 0) {
        return engine::TicksFromDateTime(2026, 3, day, hour, minute, 0);
    }
    Answer<QuestListResult> Quests() {
        return Ask<QuestListResult>([&](auto ok, auto fail) { service_->GetQuestList(ok, fail); });
    }
    int Progress(const std::string& questId) {
        auto list = Quests();
        for (const auto& quest : list.result->list) {
            if (quest->DataId() == questId) return quest->Claimed() ? -1 : quest->Progress();
        }
        return -2;
    }
    Answer<CurrencyResult> Claim(const std::string& questId) {
        return Ask<CurrencyResult>([&](auto ok, auto fail) { service_->ClaimQuestReward(questId, ok, fail); });
    }
    Answer<CurrencyResult> ClaimLogin() {
        return Ask<CurrencyResult>([&](auto ok, auto fail) { service_->ClaimLoginReward(ok, fail); });
    }
    // Plays MEADOW through, stamina refilled first; `dead` heroes lost (3 or more: a loss).
    void Play(int dead) {
        engine::Device::AdvanceClock(int64_t{60} * engine::kTicksPerSecond);
        auto stamina = Store().FindStamina(me_->Id(), "STAMINA");
        stamina->SetAmount(10);
        Store().UpdateStamina(*stamina);
        auto start = Start("MEADOW");
        ASSERT_TRUE(start.Ok()) << start.error;
        ASSERT_TRUE(Finish(start.result->session, dead >= 3 ? 1 : 2, dead).Ok());
    }
    // A refused call leaves every record as it was.
    void ExpectRefused(const std::function<Answer<CurrencyResult>()>& call, const char* code) {
        const std::string before = Dump();
        EXPECT_EQ(call().error, code);
        EXPECT_EQ(Dump(), before) << "a refused claim writes nothing";
    }
};

TEST_P(QuestRulesTest, QuestsCountWhatTheOperationsDidAndPayOnce) {
    ExpectRefused([&] { return Claim("NO_SUCH_QUEST"); }, Code::INVALID_QUEST_DATA);
    ExpectRefused([&] { return Claim(player::PlayerQuest::kLoginCalendarId); }, Code::INVALID_QUEST_DATA);
    ExpectRefused([&] { return Claim("WIN_2"); }, Code::QUEST_NOT_DONE);

    Play(3);  // a loss counts towards nothing
    EXPECT_EQ(Progress("WIN_2"), 0);
    Play(1);  // a win rated 2
    EXPECT_EQ(Progress("WIN_2"), 1);
    EXPECT_EQ(Progress("STARS"), 0);
    ExpectRefused([&] { return Claim("WIN_2"); }, Code::QUEST_NOT_DONE);
    Play(0);
    Play(0);
    EXPECT_EQ(Progress("WIN_2"), 2) << "the count stops at the target";
    EXPECT_EQ(Progress("STARS"), 1);

    const int gems = Currency("GEM");
    auto paid = Claim("WIN_2");
    ASSERT_TRUE(paid.Ok()) << paid.error;
    ASSERT_EQ(paid.result->updateCurrencies.size(), 1u);
    EXPECT_EQ(paid.result->updateCurrencies[0]->Amount(), gems + 20);
    EXPECT_EQ(Currency("GEM"), gems + 20);
    EXPECT_EQ(Progress("WIN_2"), -1) << "listed as claimed";
    ExpectRefused([&] { return Claim("WIN_2"); }, Code::ALREADY_CLAIMED);

    auto open = [&] { return Ask<ItemResult>([&](auto ok, auto fail) { service_->OpenLootBox("CHEST", 0, ok, fail); }); };
    SetCurrency("GOLD", 0);
    EXPECT_FALSE(open().Ok());
    EXPECT_EQ(Progress("LOOT"), 0) << "a refused opening counts nothing";
    SetCurrency("GOLD", 100);
    ASSERT_TRUE(open().Ok());
    EXPECT_EQ(Progress("LOOT"), 1);
    SetCurrency("GOLD", 100);
    ItemAmounts materials;
    materials.Set(Give("SWORD", 1)->Id(), 1);
    ASSERT_TRUE(LevelUp(ItemOf("KNIGHT")->Id(), materials).Ok());
    EXPECT_EQ(Progress("LEVEL"), 1);
    SetCurrency("GOLD", 0);
    ASSERT_TRUE(Claim("LOOT").Ok());
    EXPECT_EQ(Currency("GOLD"), 50);
}

TEST_P(QuestRulesTest, QuestsStartOverAtTheDayTurnAndTheClockSetBackReopensNothing) {
    Play(0);
    ASSERT_TRUE(Claim("STARS").Ok());
    Play(0);
    struct Step {
        int64_t now;
        int stars;  // as listed: -1 claimed
        const char* claim;
    };
    // The content's day turns at 04:00; the first day's play ran at 09:00 on the 1st.
    const Step steps[] = {
        {At(2, 3, 59), -1, Code::ALREADY_CLAIMED},  // still the 1st's day
        {At(2, 4, 0), 0, Code::QUEST_NOT_DONE},     // a new day: counted again from 0
        {At(1, 12), -1, Code::ALREADY_CLAIMED},     // back on the 1st: its claim stands
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "at " << step.now);
        engine::Device::SetFixedNow(step.now);
        EXPECT_EQ(Progress("STARS"), step.stars);
        ExpectRefused([&] { return Claim("STARS"); }, step.claim);
    }
    // Done on the 2nd's day and claimed, the reward stays paid with the clock set back to the 1st.
    engine::Device::SetFixedNow(At(2, 9));
    Play(0);
    ASSERT_TRUE(Claim("STARS").Ok());
    engine::Device::SetFixedNow(At(1, 12));
    ExpectRefused([&] { return Claim("STARS"); }, Code::ALREADY_CLAIMED);
    auto list = Quests();
    ASSERT_TRUE(list.Ok());
    EXPECT_EQ(list.result->nextDayTurn, At(2, 4) / engine::kTicksPerMillisecond);
}

TEST_P(QuestRulesTest, TheLoginCalendarPaysDaysInARowAndStartsOverWhenOneIsMissed) {
    struct Step {
        int64_t now;
        int day;  // the calendar day listed and paid; 0: refused as claimed
    };
    // Three calendar days paying 1, 2 and 3 gems.
    const Step steps[] = {
        {At(1, 9), 1},   {At(1, 23), 0},  // twice the same day
        {At(2, 5), 2},   {At(3, 4), 3},
        {At(4, 10), 1},                   // after the last day, the first again
        {At(5, 3, 59), 0},                // before the day turn: still the 4th's
        {At(5, 4), 2},   {At(7, 9), 1},   // the 6th missed: the streak starts over
        {At(6, 9), 0},                    // set back: the 7th's claim stands
        {At(8, 9), 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "at " << step.now);
        engine::Device::SetFixedNow(step.now);
        auto list = Quests();
        ASSERT_TRUE(list.Ok());
        EXPECT_EQ(list.result->loginClaimable, step.day != 0);
        if (step.day == 0) {
            ExpectRefused([&] { return ClaimLogin(); }, Code::ALREADY_CLAIMED);
            continue;
        }
        EXPECT_EQ(list.result->loginDay, step.day);
        const int gems = Currency("GEM");
        ASSERT_TRUE(ClaimLogin().Ok());
        EXPECT_EQ(Currency("GEM"), gems + step.day);
        EXPECT_EQ(Quests().result->loginDay, step.day) << "listed as the day paid";
    }
}

TEST_P(QuestRulesTest, APackWithoutQuestsListsNoneAndWritesNothing) {
    content_.db.dailyQuests = {};
    const std::string before = Dump();
    auto list = Quests();
    ASSERT_TRUE(list.Ok());
    EXPECT_TRUE(list.result->list.empty());
    EXPECT_EQ(list.result->loginDay, 0);
    EXPECT_FALSE(list.result->loginClaimable);
    EXPECT_EQ(Dump(), before);
    ExpectRefused([&] { return ClaimLogin(); }, Code::NOT_AVAILABLE);
    Play(0);
    EXPECT_EQ(Dump().find("playerQuest"), std::string::npos) << "a win with no quests keeps no count";
}

INSTANTIATE_TEST_SUITE_P(Backends, QuestRulesTest, ::testing::Values(Backend::Sql, Backend::DocumentStore),
                         BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, RulesTest, ::testing::Values(Backend::Sql, Backend::DocumentStore), BackendName);

}  // namespace
}  // namespace vantorra::service::testing
