// Shop (loot box prices, pack index, odds, reward dialog; packages), stage views and the
// preparation panel, and the player views and lists.
#include "ScreenFixture.h"
#include "localisation/LanguageManager.h"
#include "player/Player.h"
#include "screens/UIPlayer.h"
#include "screens/UIRewardItems.h"
#include "screens/UIShop.h"
#include "screens/UIStage.h"
#include "screens/UIStarChest.h"

namespace vantorra::screens::testing {
namespace {

using engine::GameObject;

class ShopTest : public ScreenTest {
public:
    // Builds the smallest currency view that can show a price: an amount label and nothing else.
    UICurrency* PriceView(GameObject* parent, const std::string& name) {
        GameObject* object = ui::WidgetFactory::Object(parent, name);
        auto* view = object->AddComponent<UICurrency>();
        view->textAmount = ui::WidgetFactory::Label(object, "Amount", "", 12, {});
        return view;
    }
};
INSTANTIATE_TEST_SUITE_P(Sql, ShopTest, ::testing::Values(Backend::Sql));

// The box has more views than packs on purpose. The chest's two packs cost 100 and 400, so the
// third view, at index 2, has no pack of its own and repeats the 100 of pack 0.
TEST_P(ShopTest, EachCurrencyViewShowsItsPackAndViewsPastTheLastShowPackZero) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Box");
    auto* box = object->AddComponent<UILootBox>();
    for (int i = 0; i < 3; ++i)
        box->uiCurrencies.emplace_back(PriceView(object, "Price" + std::to_string(i)));
    box->SetData(content_.chest);
    EXPECT_EQ(box->uiCurrencies[0]->textAmount->GetText(), "100");
    EXPECT_EQ(box->uiCurrencies[1]->textAmount->GetText(), "400");
    EXPECT_EQ(box->uiCurrencies[2]->textAmount->GetText(), "100");
    EXPECT_EQ(box->uiCurrencies[0]->data->DataId(), "GOLD");
    // The same views are filled again, so the currency must follow the new box and not stay at
    // GOLD.
    box->SetData(content_.gemChest);
    EXPECT_EQ(box->uiCurrencies[1]->data->DataId(), "GEM")
        << "hard-currency boxes show the hard currency";
    EXPECT_EQ(box->uiCurrencies[1]->textAmount->GetText(), "60");
}

// Index 5 is past the chest's last pack, so pack 0 is bought instead: 100 gold leaves 0, and its
// single reward goes to one dialog.
TEST_P(ShopTest, OpeningAPackPastTheLastOpensPackZeroAndShowsTheRewards) {
    GameObject* object = LootBoxCard().Instantiate(canvas);
    auto* box = object->GetComponent<UILootBox>();
    // This changes the balance in the service's store. The client's copy is what the screens read,
    // so LoadCurrencies has to follow before the box is opened.
    SetCurrency(me->Id(), "GOLD", 100);
    LoadCurrencies();
    box->SetData(content_.chest);
    box->OnClickOpen(5);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Gold gives -1 when there is no record, so 0 really means a balance that was spent.
    EXPECT_EQ(Gold(), 0) << "pack 0 costs 100";
    ASSERT_EQ(rewardDialogs.size(), 1u);
    EXPECT_EQ(rewardDialogs[0].size(), 1u) << "pack 0 draws one reward";
}

// Draws can repeat a record, so the cards cannot be keyed by item id, or the second copy would
// replace the first.
TEST_P(ShopTest, TheRewardCardsShowEachDrawEvenTwoOfTheSameRecord) {
    auto* cards = ui::WidgetFactory::Object(canvas, "Rewards")->AddComponent<UIRewardItems>();
    cards->uiItemList = MakeList("Cards", ItemCard());
    auto hero = std::make_shared<player::PlayerItem>();
    hero->SetId("drawn");
    hero->SetDataId(content_.archer->Id());
    // The missing record sits between the two copies. It gets no card and uses up no key: the
    // second hero is third in the input, yet its card is keyed 1.
    cards->SetItems({hero, nullptr, hero});
    const auto& entries = cards->uiItemList->UIEntries;
    ASSERT_EQ(entries.Count(), 2u) << "one card per draw, none for a missing record";
    for (const char* key : {"0", "1"}) {
        SCOPED_TRACE(key);
        UIItem* view = entries.Find(key);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->data, hero);
        EXPECT_TRUE(view->notShowInTeamStatus);
    }
    // Without clearing first, the old card under key 1 would still be there and the count would
    // stay at 2.
    cards->SetItems({hero});
    EXPECT_EQ(entries.Count(), 1u) << "the next draw replaces the cards";
}

// The price check is made on the client's copy of the balance. Pack 1 costs 400 and the player has
// 100, so the error appears while the count of service calls stays at zero and no reward dialog
// opens.
TEST_P(ShopTest, APackThePlayerCannotPayForWarnsWithoutCallingTheService) {
    GameObject* object = LootBoxCard().Instantiate(canvas);
    object->SetName("Chest");
    // Placed in the middle of the canvas with a fixed size, so that the pack button can be hit by
    // a real click.
    engine::RectOf(object)->SetFixed({0.5f, 0.5f}, {0, 0}, {300, 380});
    auto* box = object->GetComponent<UILootBox>();
    SetCurrency(me->Id(), "GOLD", 100);
    SetCurrency(me->Id(), "GEM", 0);
    LoadCurrencies();
    box->SetData(content_.chest);
    Frame();
    frontend::UiDriver ui(world_);
    serviceCalls = 0;
    ASSERT_EQ(ui.Click("Canvas/Chest/Pack1"), "");
    EXPECT_EQ(serviceCalls, 0);
    EXPECT_EQ(errors, std::vector<std::string>{"ERROR_NOT_ENOUGH_SOFT_CURRENCY"});
    EXPECT_TRUE(rewardDialogs.empty());
    // The second box is paid in GEM, of which the player has none, so the message must name the
    // hard currency. The first error is still in the list, hence the look at the last one only.
    box->SetData(content_.gemChest);
    box->OnClickOpen(0);
    EXPECT_EQ(errors.back(), "ERROR_NOT_ENOUGH_HARD_CURRENCY");
}

// The card says how soon the guaranteed tier must come, from the count the service keeps, and
// reads it back after every purchase.
TEST_P(ShopTest, AGuaranteedBoxShowsTheDrawsLeftAfterEveryPurchase) {
    // The tier is given to the archer, which makes him the one reward in the box that satisfies
    // the guarantee.
    data::ItemTier* epic = content_.db.Create<data::ItemTier>("EPIC");
    epic->title = "Epic";
    content_.archer->itemTier = epic;
    auto* pity = content_.db.Create<data::LootBox>("PITY");
    // The first number of a pack is how many rewards it draws, the second its price. Pack 0 draws
    // one and pack 1 draws ten, each for 1 gold, so 100 gold is plenty for all the steps.
    pity->lootboxPacks = {data::LootBoxPack{1, 1}, data::LootBoxPack{10, 1}};
    // The ore outweighs the archer a million to one, so an early epic, which would restart the
    // count, is as good as ruled out. The fixed seed below makes the draws repeatable as well.
    pity->lootboxRewards = {data::LootBoxReward{{content_.ore, 1}, 1000000},
                            data::LootBoxReward{{content_.archer, 1}, 1}};
    pity->guarantee = data::LootBoxGuarantee{epic, 12};
    content_.db.lootBoxes.push_back(pity);
    // Run after the new tier and box are in the content, so that Setup takes them in before the
    // service or the card uses them.
    content_.db.Setup();
    engine::Random::Seed(1);
    SetCurrency(me->Id(), "GOLD", 100);
    LoadCurrencies();
    GameObject* object = LootBoxCard().Instantiate(canvas);
    auto* box = object->GetComponent<UILootBox>();
    box->textGuarantee = ui::WidgetFactory::Label(object, "Guarantee", "", 12, {});
    box->SetData(content_.chest);
    // A box without a guarantee leaves the label empty instead of showing a zero or the text of
    // another box.
    EXPECT_EQ(box->textGuarantee->GetText(), "");
    box->SetData(pity);
    EXPECT_EQ(box->textGuarantee->GetText(), "Epic guaranteed within 12 draws");
    // The steps depend on each other and must stay in this order. Ten draws bring 12 down to 2,
    // one more leaves 1, which is worded as the next draw, and the last is the twelfth: it must
    // give the epic, and the count starts over at 12.
    const struct {
        int pack;
        const char* shown;
    } steps[] = {{1, "Epic guaranteed within 2 draws"},
                 {0, "Epic guaranteed on the next draw"},
                 {0, "Epic guaranteed within 12 draws"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        box->Open(step.pack);
        ASSERT_TRUE(errors.empty()) << errors.front();
        // Nothing sets the box again between the steps, so the new text shows that the card
        // refreshed itself after the purchase.
        EXPECT_EQ(box->textGuarantee->GetText(), step.shown);
    }
}

// A chance is the reward's weight divided by the sum of the weights, times 100. The chest's two
// weights stand one to three, which gives 25 and 75.
TEST_P(ShopTest, OddsAreEachWeightOverTheSumAsAPercentage) {
    const auto chances = UILootBox::RewardChances(*content_.chest);
    ASSERT_EQ(chances.size(), 2u);
    EXPECT_FLOAT_EQ(chances[0].percent, 25.0f);
    EXPECT_FLOAT_EQ(chances[1].percent, 75.0f);
    GameObject* object = LootBoxCard().Instantiate(canvas);
    auto* box = object->GetComponent<UILootBox>();
    box->SetData(content_.chest);
    // One line per reward with two decimals and no line break at the end. The amount is written
    // only for the ore, which comes in twos; the single archer has none.
    EXPECT_EQ(box->textRewardChances->GetText(),
              content_.archer->title + "  25.00%\n" + content_.ore->title + " x2  75.00%");

    // With weights 0 and -3 there is nothing to draw and no usable sum. The chances must come out
    // as 0 and not as the result of a division by zero.
    data::LootBox weightless("WEIGHTLESS");
    weightless.lootboxRewards = {data::LootBoxReward{{content_.archer, 1}, 0},
                                 data::LootBoxReward{{content_.ore, 1}, -3}};
    for (const auto& chance : UILootBox::RewardChances(weightless)) EXPECT_EQ(chance.percent, 0.0f);
    // The negative weight is left out of the sum as well: 1 + 2 = 3 gives the first reward a
    // third. Had the -3 been added, the sum would be 0.
    data::LootBox mixed("MIXED");
    mixed.lootboxRewards = {data::LootBoxReward{{content_.archer, 1}, 1},
                            data::LootBoxReward{{content_.ore, 1}, -3},
                            data::LootBoxReward{{content_.helm, 1}, 2}};
    const auto mixedChances = UILootBox::RewardChances(mixed);
    EXPECT_NEAR(mixedChances[0].percent, 100.0f / 3, 1e-4);
    EXPECT_EQ(mixedChances[1].percent, 0.0f) << "a negative weight is never drawn";
}

// Two filters apply: the service's list of available ids and the content. GEM_CHEST passes both,
// NOT_IN_CONTENT has no box behind it and is skipped without an empty card, and the ordinary chest
// is absent because it is not on offer.
TEST_P(ShopTest, ManagersListOnlyWhatThePlayerIsOffered) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Shop");
    auto* manager = object->AddComponent<UILootBoxManager>();
    auto* list = MakeList<UILootBoxList>("Boxes", LootBoxCard());
    manager->uiLootBoxList = list;
    app::ServiceResultRouting::AvailableLootBoxes() = {"GEM_CHEST", "NOT_IN_CONTENT"};
    manager->Show();
    ASSERT_EQ(list->UIEntries.Count(), 1u);
    EXPECT_TRUE(list->UIEntries.Contains("GEM_CHEST"));
}

// Package purchases go through the purchase slot of the screen services with the package's id. The
// slot is replaced by a recorder, so nothing is bought.
TEST_P(ShopTest, PackageViewWithoutAPackageShowsNotAvailableAndBuyingGoesToTheStore) {
    GameObject* object = PackageCard().Instantiate(canvas);
    auto* view = object->GetComponent<UIIapPackage>();
    view->SetData(nullptr);
    EXPECT_EQ(view->textPrice->GetText(), "N/A");
    std::vector<std::string> purchases;
    ScreenServices::Current().purchase = [&](const std::string& id) { purchases.push_back(id); };
    // A click on a view without a package must end quietly, before any id is read from it.
    view->OnClickOpen();
    EXPECT_TRUE(purchases.empty());
    view->SetData(content_.starter);
    view->OnClickOpen();
    EXPECT_EQ(purchases, std::vector<std::string>{"PACK"});
    EXPECT_TRUE(ScreenServices::Current().purchaseCallback)
        << "the view waits for the store's answer";
}

// Builds stage views with just the parts the tests read: labels, the stamina cost, the
// lock-dependent objects and the reward list.
class StageTest : public ScreenTest {
public:
    // The name becomes part of the object's path, and one test finds a view again that way, by its
    // stage id.
    UIStage* MakeStage(const std::string& name) {
        GameObject* object = ui::WidgetFactory::Object(canvas, name);
        auto* stage = object->AddComponent<UIStage>();
        stage->textTitle = ui::WidgetFactory::Label(object, "Title", "", 12, {});
        stage->textRewardPlayerExp = ui::WidgetFactory::Label(object, "PlayerExp", "", 12, {});
        GameObject* cost = ui::WidgetFactory::Object(object, "Cost");
        stage->uiRequireStamina = cost->AddComponent<UIStamina>();
        stage->uiRequireStamina->textAmount = ui::WidgetFactory::Label(cost, "Amount", "", 12, {});
        stage->interactableButtonsWhenUnlocked = {ui::WidgetFactory::Button(object, "Play", "")};
        stage->activeObjectsWhenUnlocked = {ui::WidgetFactory::Object(object, "Open")};
        stage->inactiveObjectsWhenUnlocked = {ui::WidgetFactory::Object(object, "Lock")};
        UIItemList* rewards = MakeList("Rewards", ItemCard());
        // Each view takes its own list below itself; otherwise several lists named Rewards would
        // sit side by side under the canvas.
        rewards->Owner()->SetParent(object, false);
        stage->uiRewardsItemList = rewards;
        return stage;
    }
};
INSTANTIATE_TEST_SUITE_P(Sql, StageTest, ::testing::Values(Backend::Sql));

// For a new player the meadow is open and the cave is not. Button, open object and lock object
// must all follow that one state, while the stamina cost is shown in both cases.
TEST_P(StageTest, ALockedStageDisablesItsButtonsAndShowsTheLockedObjects) {
    struct Case {
        const data::Stage* stage;
        bool unlocked;
    };
    for (const Case& c : {Case{content_.meadow, true}, Case{content_.cave, false}}) {
        UIStage* view = MakeStage(c.stage->Id());
        view->SetData(c.stage);
        EXPECT_EQ(view->interactableButtonsWhenUnlocked[0]->Interactable(), c.unlocked)
            << c.stage->Id();
        EXPECT_EQ(view->activeObjectsWhenUnlocked[0]->ActiveSelf(), c.unlocked);
        EXPECT_EQ(view->inactiveObjectsWhenUnlocked[0]->ActiveSelf(), !c.unlocked);
        EXPECT_EQ(view->uiRequireStamina->textAmount->GetText(), N0(c.stage->requireStamina));
        EXPECT_EQ(view->uiRequireStamina->data->DataId(), "STAMINA");
    }
    UIStage* meadow = world_.FindByPath("Canvas/MEADOW")->GetComponent<UIStage>();
    EXPECT_EQ(meadow->textRewardPlayerExp->GetText(), "50");
    ASSERT_EQ(meadow->uiRewardsItemList->UIEntries.Count(), 2u);
    // Reward cards stand for content and not for an item the player owns, so their stats are
    // hidden.
    for (const auto& [id, ref] : meadow->uiRewardsItemList->UIEntries.Entries())
        EXPECT_EQ(ref->displayStats, UIItem::DisplayStats::Hidden);
}

// Records each start as a stage and helper pair, then starts three times: with nothing picked,
// with a helper picked, and with no helper list at all.
TEST_P(StageTest, StartingPassesTheSelectedHelperOrNone) {
    std::vector<std::pair<const data::BaseStage*, std::shared_ptr<player::Player>>> starts;
    ScreenServices::Current().startStage = [&](const data::BaseStage* stage,
                                               std::shared_ptr<player::Player> helper) {
        starts.emplace_back(stage, std::move(helper));
    };
    UIStage* view = MakeStage("Stage");
    GameObject* object = ui::WidgetFactory::Object(canvas, "Preparation");
    auto* preparation = object->AddComponent<UIStagePreparation>();
    view->uiStagePreparation = preparation;
    int opened = 0;
    view->eventSetStagePreparation.Add(this, "open", [&] { ++opened; });
    auto* helpers = MakeList<UIHelperList>("Helpers", PlayerRow());
    helpers->selectable = true;
    preparation->uiHelperList = helpers;
    helpers->Owner()->SetActive(false);
    helpers->Owner()->SetActive(true);  // reloads from the service as it appears
    // Needed before the last entry is taken further down, which would be invalid on an empty list.
    ASSERT_GT(helpers->UIEntries.Count(), 0u);

    view->SetData(content_.meadow);
    // Hands the view's stage to the preparation panel and raises the event once. The test never
    // sets the panel's stage itself, so the meadow in the first recorded start must have come
    // through this call.
    view->SetStagePreparationData();
    EXPECT_EQ(opened, 1);
    Frame();
    preparation->OnClickStartStage();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].first, content_.meadow);
    EXPECT_EQ(starts[0].second, nullptr) << "nothing picked: no helper";

    // The helper is chosen from the entries the service supplied, so the id compared below is a
    // real one and not a made-up record.
    UIPlayer* helper = helpers->UIEntries.Entries().back().second.Get();
    helper->Select(true);
    preparation->OnClickStartStage();
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_NE(starts[1].second, nullptr);
    EXPECT_EQ(starts[1].second->Id(), helper->data->Id());

    // The helper picked before must not be remembered once the list is gone: the choice is read
    // from the list at each start.
    preparation->uiHelperList = nullptr;
    preparation->OnClickStartStage();
    EXPECT_EQ(starts.back().second, nullptr);
}

// A battle with no hero spent the stamina and was lost at once: the start is refused and says why.
TEST_P(StageTest, AnEmptyTeamDisablesTheStartWithTheReason) {
    int starts = 0;
    ScreenServices::Current().startStage = [&](const data::BaseStage*,
                                               std::shared_ptr<player::Player>) { ++starts; };
    GameObject* object = ui::WidgetFactory::Object(canvas, "Preparation");
    auto* preparation = object->AddComponent<UIStagePreparation>();
    preparation->buttonStart = ui::WidgetFactory::Button(object, "Start", "Start");
    preparation->textStartBlocked = ui::WidgetFactory::Label(object, "Reason", "", 18, {});
    preparation->data = content_.meadow;
    // Checked first, because a player without a team would make the first half fail for a reason
    // that has nothing to do with the panel.
    ASSERT_TRUE(StageDrawing::SelectedFormationHasHero()) << "the fixture's player has a team";
    preparation->Show();
    EXPECT_TRUE(preparation->buttonStart->Interactable());
    EXPECT_EQ(preparation->textStartBlocked->GetText(), "");

    auto emptyTeam = player::Player::CurrentPlayer()->Clone();
    // No formation has this id, so the selected team has no hero in it. This gives an empty team
    // without touching the stored line-ups.
    emptyTeam->SetSelectedFormation("FORMATION_WITH_NO_ONE");
    player::Player::SetCurrentPlayer(emptyTeam);
    // The start condition is worked out when the panel is shown, so it is shown again after the
    // change of team.
    preparation->Show();
    EXPECT_FALSE(preparation->buttonStart->Interactable());
    EXPECT_EQ(preparation->textStartBlocked->GetText(),
              app::LanguageManager::GetText("TEXT_START_NEEDS_TEAM"));
    // The comparison above would also hold if the text were missing and both sides were empty, so
    // the reason is checked to say something.
    EXPECT_NE(preparation->textStartBlocked->GetText(), "");
    preparation->OnClickStartStage();
    EXPECT_EQ(starts, 0) << "a call past the disabled button starts nothing either";
}

// A stage's goals show met or with what they still pay, from before its first win; a chapter's
// chest opens from its button only once the stars are there, and the service still judges it.
TEST_P(StageTest, StarGoalsShowWhatIsLeftToEarnAndChestsWaitForTheirStars) {
    using data::StarGoalKind;
    // The goals pay 5 GEM, nothing, and 15 GEM, so a goal without a reward is covered too. The
    // chest belongs to the same chapter and needs 2 stars, which the meadow's three goals can
    // supply alone.
    content_.meadow->chapter = "1";
    content_.meadow->firstClearRewardCurrencies = {{"GEM", 20}};
    content_.meadow->starGoals = {{StarGoalKind::Win, 0, {{"GEM", 5}}},
                                  {StarGoalKind::LoseNoHero, 0, {}},
                                  {StarGoalKind::WithinTurns, 9, {{"GEM", 15}}}};
    content_.db.starChests = {{"C", "1", 2, {{"GEM", 40}}}};
    const std::string gem = " " + CurrencyTitle("GEM");
    UIStage* view = MakeStage("Stage");
    view->textStars = ui::WidgetFactory::Label(view->Owner(), "Stars", "", 12, {});
    view->textStarGoals = ui::WidgetFactory::Label(view->Owner(), "Goals", "", 12, {});
    GameObject* chestObject = ui::WidgetFactory::Object(canvas, "Chest");
    auto* chest = chestObject->AddComponent<UIStarChest>();
    chest->chestId = "C";
    chest->textStars = ui::WidgetFactory::Label(chestObject, "Stars", "", 12, {});
    chest->buttonOpen = ui::WidgetFactory::Button(chestObject, "Open", "Open");
    chest->textOpened =
        ui::WidgetFactory::Object(chestObject, "Opened")->AddComponent<engine::Text>();

    struct Case {
        const char* what;
        int bits;  // -1: never won
        const char* stars;
        std::string goals;
        const char* chestStars;
        bool chestOpens;
    };
    // Bit i of the number stands for goal i, so 0b101 means the first and third are met, and the
    // stars are filled in goal order, not from the left. A reward is listed only while its goal is
    // open, and the first clear line only before the first win. The chest counts the set bits: 0,
    // 1, then 2 of 2, which enables it.
    const Case cases[] = {
        {"never won", -1, "\u2606\u2606\u2606",
         "\u2606 Win  +5" + gem + "\n\u2606 No hero lost\n\u2606 In 9 turns  +15" + gem +
             "\nFirst clear  +20" + gem,
         "0/2", false},
        {"won, one goal met", 0b001, "\u2605\u2606\u2606",
         "\u2605 Win\n\u2606 No hero lost\n\u2606 In 9 turns  +15" + gem, "1/2", false},
        {"two goals met", 0b101, "\u2605\u2606\u2605",
         "\u2605 Win\n\u2606 No hero lost\n\u2605 In 9 turns", "2/2", true},
    };
    // Hides the fixture's member of the same name: here it is the player's id, used to build the
    // record keys.
    const std::string me = player::Player::CurrentPlayer()->Id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clear records are keyed by player id, an underscore and the stage id. Removing the old
        // one lets the first case stand for a stage never won.
        player::PlayerClearStage::RemoveData(me + "_MEADOW");
        if (c.bits >= 0) {
            auto clear = std::make_shared<player::PlayerClearStage>();
            clear->SetPlayerId(me);
            clear->SetDataId("MEADOW");
            // The rating is 3 in both won cases, although they show one and two stars: the stars
            // come from the goal bits, not from the rating.
            clear->SetBestRating(3);
            clear->SetStarGoals(c.bits);
            player::PlayerClearStage::SetData(clear);
        }
        view->SetData(content_.meadow);
        // The stage is the same in each case and only the clear record differs, so the view is
        // told to draw again from the records.
        view->UpdateData();
        EXPECT_EQ(view->textStars->GetText(), c.stars);
        EXPECT_EQ(view->textStarGoals->GetText(), c.goals);
        chest->Draw();
        EXPECT_EQ(chest->textStars->GetText(), c.chestStars);
        EXPECT_EQ(chest->buttonOpen->Interactable(), c.chestOpens);
    }
    // These stars are the client's copy only: the service, which has none of them, refuses.
    chest->OnClickOpen();
    // Exactly one error, from the service: the button's check passed on the client's records, so
    // the request was sent and refused there.
    EXPECT_EQ(errors, std::vector<std::string>{service::GameServiceErrorCode::NOT_ENOUGH_STARS});

    auto opened = player::Player::CurrentPlayer()->Clone();
    // The opened chests are one comma-separated string. C comes second, so it has to be found
    // inside the list and not by comparing the whole string.
    opened->SetOpenedStarChests("B,C");
    player::Player::SetCurrentPlayer(opened);
    // The changed clone is stored both as the current player and in the player records, so that
    // the two do not disagree.
    player::Player::SetData(opened);
    chest->Draw();
    EXPECT_FALSE(chest->buttonOpen->Owner()->ActiveSelf()) << "an opened chest shows no button";
    EXPECT_TRUE(chest->textOpened->Owner()->ActiveSelf());
}

// Adds nothing to the fixture; it gives the player views and lists a suite name of their own.
class PlayerViewTest : public ScreenTest {};
INSTANTIATE_TEST_SUITE_P(Sql, PlayerViewTest, ::testing::Values(Backend::Sql));

// Goes through three players in one view: none, one whose main character is not in the content,
// and one whose character is. The view is reused, so whatever one player showed must be undone for
// the next.
TEST_P(PlayerViewTest, ButtonsShowOnlyWithAPlayerAndTheMainCharacterOnlyWhenKnown) {
    GameObject* row = PlayerRow().Instantiate(canvas);
    auto* view = row->GetComponent<UIPlayer>();
    view->uiMainCharacter = ItemCard().Instantiate(row)->GetComponent<UIItem>();
    view->SetData(nullptr);
    for (const auto* button : {&view->buttonFriendRequest, &view->buttonFriendAccept,
                               &view->buttonFriendDecline, &view->buttonFriendDelete})
        EXPECT_FALSE((*button)->Owner()->ActiveSelf());
    auto other = std::make_shared<player::Player>();
    other->SetId("someone");
    other->SetProfileName("Someone");
    // An id the content does not know must leave the card empty instead of giving it an item with
    // no data behind it.
    other->SetMainCharacter("NOT_AN_ITEM");
    view->SetData(other);
    EXPECT_TRUE(view->buttonFriendRequest->Owner()->ActiveSelf());
    EXPECT_EQ(view->textProfileName->GetText(), "Someone");
    EXPECT_EQ(view->uiMainCharacter->data, nullptr);
    // A clone is changed rather than the player already bound to the view, so SetData receives a
    // new object.
    auto known = other->Clone();
    known->SetMainCharacter("ARCHER");
    known->SetMainCharacterExp(150);
    view->SetData(known);
    ASSERT_TRUE(view->uiMainCharacter->data);
    EXPECT_EQ(view->uiMainCharacter->data->DataId(), "ARCHER");
    // The card's item carries the experience from the player record: 150 points make it level 2,
    // where an item with none of it would not show the gain.
    EXPECT_EQ(view->uiMainCharacter->data->Level(), 2);
}

// The askers are put into the list directly and not loaded, so the entry can only vanish through
// the view's own handling of the accepted request, without a reload.
TEST_P(PlayerViewTest, AcceptingARequestRemovesThatEntryAtOnce) {
    auto* list = MakeList<UIFriendRequestList>("Requests", PlayerRow());
    std::vector<std::shared_ptr<player::Player>> requests;
    for (const char* id : {"asker-1", "asker-2"}) {
        auto asker = std::make_shared<player::Player>();
        asker->SetId(id);
        asker->SetProfileName(id);
        requests.push_back(asker);
    }
    list->SetListItems(requests);
    UIPlayer* entry = list->UIEntries.Find("asker-1");
    ASSERT_NE(entry, nullptr);
    // The entry keeps a link to its list, which is how it can take itself out once the request is
    // accepted.
    EXPECT_EQ(entry->uiPlayerList.Get(), list);
    int accepted = 0;
    // Listens on the entry that is about to be removed; the event has to fire exactly once all the
    // same.
    entry->eventFriendAcceptSuccess.Add(this, "count", [&] { ++accepted; });
    Frame();
    frontend::UiDriver ui(world_);
    ASSERT_EQ(ui.Click("Canvas/Requests/asker-1/Accept"), "");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(list->UIEntries.Contains("asker-1"));
    EXPECT_TRUE(list->UIEntries.Contains("asker-2"));
}

// The list is emptied and hidden first, so the entries found at the end can only come from the
// reload that happens when its object becomes active.
TEST_P(PlayerViewTest, ListsReloadFromTheServiceWhenTheyAppear) {
    auto* helpers = MakeList<UIHelperList>("Helpers", PlayerRow());
    helpers->ClearListItems();
    helpers->Owner()->SetActive(false);
    EXPECT_EQ(helpers->UIEntries.Count(), 0u);
    helpers->Owner()->SetActive(true);
    EXPECT_GT(helpers->UIEntries.Count(), 0u) << "the made-up helpers of the content";
}

}  // namespace
}  // namespace vantorra::screens::testing
