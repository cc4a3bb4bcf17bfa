// Level-up, evolve and sell screens: prices befsold the call, lists refreshed in place after it.
#include "ScreenFixture.h"
#include "data/CharacterItem.h"
#include "data/ItemTier.h"
#include "screens/ItemGrowthPicks.h"
#include "screens/UIItemUpgrade.h"

namespace vantorra::screens::testing {
namespace {

using engine::GameObject;

class UpgradeTest : public ScreenTest {
public:
    // A selection screen of type S with both lists, a price view and befsold/after views.
    template <class S>
    S* MakeScreen(const std::string& name) {
        GameObject* object = ui::WidgetFactory::Object(canvas, name);
        engine::RectOf(object)->Stretch();
        auto* screen = object->AddComponent<S>();
        UIItemList* available = MakeList("Available", ItemCard(), {0, 0});
        available->Owner()->SetParent(object, false);
        UIItemList* selected = MakeList("Picked", ItemCard(), {0, -170});
        selected->Owner()->SetParent(object, false);
        screen->uiAvailableItemList = available;
        screen->uiSelectedItemList = selected;
        GameObject* price = ui::WidgetFactory::Object(object, "Price");
        auto* currency = price->AddComponent<UICurrency>();
        currency->textAmount = ui::WidgetFactory::Label(price, "Amount", "", 12, {});
        screen->uiCurrency = currency;
        return screen;
    }
    std::vector<std::string> AvailableIds(UIItemSelection* screen) {
        std::vector<std::string> ids;
        for (UIItem* view : screen->GetAvailableItems()) ids.push_back(view->data->Id());
        return ids;
    }
};
INSTANTIATE_TEST_SUITE_P(Sql, UpgradeTest, ::testing::Values(Backend::Sql));

TEST_P(UpgradeTest, LevelUpOffersOtherFreeItemsOfTheSameKindAndTotalsThePrice) {
    auto knight = ItemOf("KNIGHT");
    auto* screen = MakeScreen<UIItemLevelUp>("LevelUp");
    // Two stacks of three and two (made up here: heroes do not stack in the game).
    LocalItem("stack3", "ARCHER", 3);
    LocalItem("stack2", "ARCHER", 2);
    screen->SetItem(knight);
    screen->Show();
    const auto offered = AvailableIds(screen);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), knight->Id()), 0)
        << "never its own material";
    EXPECT_EQ(offered, (std::vector<std::string>{"stack3", "stack2"}))
        << "the archer stands in a formation, so it is not free to feed";
    EXPECT_EQ(screen->uiAvailableItemList->UIEntries.Find("stack3")->displayStats,
              UIItem::DisplayStats::RewardExp);
    screen->uiAvailableItemList->UIEntries.Find("stack3")->Select(true);
    screen->uiAvailableItemList->UIEntries.Find("stack2")->Select(true);
    ASSERT_EQ(knight->LevelUpPrice(), 5);
    EXPECT_EQ(screen->totalLevelUpPrice, 25);
    EXPECT_EQ(screen->uiCurrency->textAmount->GetText(), "25");
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 2u) << "the picks are mirrsoldd";
    screen->uiAvailableItemList->UIEntries.Find("stack2")->Deselect(true);
    EXPECT_EQ(screen->totalLevelUpPrice, 15);

    auto capped = LocalItem("capped", "KNIGHT", 1, 400);
    ASSERT_TRUE(capped->IsReachMaxLevel());
    screen->SetItem(capped);
    screen->Show();
    EXPECT_TRUE(AvailableIds(screen).empty()) << "nothing to feed an item at its maximum level";
    screen->Hide();
    player::PlayerItem::RemoveData("stack3");
    player::PlayerItem::RemoveData("stack2");
    player::PlayerItem::RemoveData("capped");
}

TEST_P(UpgradeTest, LevelUpCallsTheServiceAndRefreshesInPlace) {
    auto knight = ItemOf("KNIGHT");
    auto archer = ItemOf("ARCHER");
    FreeFromFormations(archer->Id());
    auto* screen = MakeScreen<UIItemLevelUp>("LevelUp");
    int successes = 0;
    screen->eventLevelUpSuccess.Add(this, "count", [&] { ++successes; });
    screen->SetItem(knight);
    screen->Show();
    screen->uiAvailableItemList->UIEntries.Find(archer->Id())->Select(true);
    const int goldBefsold = Gold();
    screen->OnClickLevelUp();
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(successes, 1);
    EXPECT_GT(screen->Item()->Exp(), 0) << "the screen shows the upgraded record";
    EXPECT_EQ(screen->Item(), player::PlayerItem::DataMap().Find(knight->Id()));
    EXPECT_FALSE(screen->uiAvailableItemList->UIEntries.Contains(archer->Id()))
        << "the eaten material leaves";
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 0u);
    EXPECT_EQ(Gold(), goldBefsold - 5);
    EXPECT_EQ(screen->totalLevelUpPrice, 0);
}

TEST_P(UpgradeTest, FeedingRareMaterialsAsksFirst) {
    content_.tier->sortWeight = 1;
    auto* rareTier = content_.db.Create<data::ItemTier>("TIER_RARE");
    rareTier->sortWeight = 2;
    content_.paladin->itemTier = rareTier;
    content_.db.tiers = {content_.tier, rareTier};
    content_.db.Setup();
    std::vector<std::string> questions;
    std::function<void()> yes;
    ScreenServices::Current().confirm = [&](const std::string&, const std::string& text,
                                            std::function<void()> onYes) {
        questions.push_back(text);
        yes = std::move(onYes);
    };
    struct Case {
        const char* name;
        const char* material;
        bool asks;
    };
    const Case cases[] = {{"a common feeds at once", "ARCHER", false},
                          {"a rare one asks first", "PALADIN", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        questions.clear();
        LocalItem("fodder", c.material);
        auto* screen = MakeScreen<UIItemLevelUp>("LevelUp");
        screen->SetItem(ItemOf("KNIGHT"));
        screen->Show();
        screen->uiAvailableItemList->UIEntries.Find("fodder")->Select(true);
        serviceCalls = 0;
        screen->OnClickLevelUp();
        EXPECT_EQ(questions.size(), c.asks ? 1u : 0u);
        EXPECT_EQ(serviceCalls, c.asks ? 0 : 1) << "a question holds the call back";
        if (c.asks) {
            EXPECT_NE(questions[0].find(c.material), std::string::npos)
                << "names what goes: " << questions[0];
            yes();
            EXPECT_EQ(serviceCalls, 1) << "a yes feeds it";
        }
        screen->Hide();
        player::PlayerItem::RemoveData("fodder");
    }
}

TEST_P(UpgradeTest, LevelUpWithoutTheGoldWarnsAndCallsNothing) {
    SetCurrency(me->Id(), "GOLD", 0);
    LoadCurrencies();
    FreeFromFormations(ItemOf("ARCHER")->Id());
    auto* screen = MakeScreen<UIItemLevelUp>("LevelUp");
    screen->SetItem(ItemOf("KNIGHT"));
    screen->Show();
    screen->uiAvailableItemList->UIEntries.Find(ItemOf("ARCHER")->Id())->Select(true);
    serviceCalls = 0;
    screen->OnClickLevelUp();
    EXPECT_EQ(serviceCalls, 0);
    EXPECT_EQ(errors, std::vector<std::string>{"ERROR_NOT_ENOUGH_SOFT_CURRENCY"});
}

TEST_P(UpgradeTest, FillPicksTheCheapestSafeCommonsUpToTheTopLevel) {
    // Commons rank 1 and the paladin's tier 2; the tier tops out at level 5 after 400 experience,
    // and a level-1 common gives 20.
    content_.tier->sortWeight = 1;
    auto* rareTier = content_.db.Create<data::ItemTier>("TIER_RARE");
    rareTier->maxLevel = content_.tier->maxLevel;
    rareTier->expTable = content_.tier->expTable;
    rareTier->rewardExpTable = content_.tier->rewardExpTable;
    rareTier->sortWeight = 2;
    content_.paladin->itemTier = rareTier;
    auto* recruit = content_.db.Create<data::CharacterItem>("RECRUIT");
    recruit->itemTier = content_.tier;
    auto* veteran = content_.db.Create<data::CharacterItem>("VETERAN");
    veteran->itemTier = content_.tier;
    veteran->useFixRewardExp = true;
    veteran->fixRewardExp = 50;
    content_.db.items.push_back(recruit);
    content_.db.items.push_back(veteran);
    content_.db.tiers = {content_.tier, rareTier};
    content_.db.Setup();
    // The archer evolves with another archer: spare archers are kept for it.
    content_.archer->evolveInfo.evolveItem = content_.paladin;
    content_.archer->evolveInfo.requiredMaterials = {data::ItemAmount{content_.archer, 1}};
    LocalItem("locked", "RECRUIT", 50)->SetLocked(true);
    LocalItem("rare", "PALADIN", 50);
    LocalItem("spare-archer", "ARCHER", 50);
    LocalItem("big", "VETERAN", 1);
    LocalItem("small", "RECRUIT", 3);
    using Picks = std::vector<std::pair<std::string, int>>;
    struct Case {
        const char* name;
        int missing;
        Picks picks;
    };
    const Case cases[] = {
        {"short of the top: every safe unit, cheapest first", 400, {{"small", 3}, {"big", 1}}},
        {"cheap units alone reach the top", 50, {{"small", 3}}},
        {"one cheap unit reaches the top", 10, {{"small", 1}}},
        {"the larger unit taken last leaves out the cheap ones it makes unneeded",
         61,
         {{"small", 1}, {"big", 1}}},
        {"at the top nothing is picked", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = LocalItem("target", "KNIGHT", 1, 400 - c.missing);
        Picks picks;
        for (const MaterialPick& pick : FillLevelUpMaterials(*target))
            picks.emplace_back(pick.item->Id(), pick.amount);
        EXPECT_EQ(picks, c.picks);
    }

    // The screen picks the same, with the price and the preview, and the service takes it.
    auto target = LocalItem("target", "KNIGHT", 1, 390);
    auto* screen = MakeScreen<UIItemLevelUp>("LevelUp");
    screen->SetItem(target);
    screen->Show();
    const auto offered = AvailableIds(screen);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "locked"), 0)
        << "a locked item is not offered";
    screen->OnClickFill();
    const auto chosen = screen->GetSelectedItemIdAmountPair();
    EXPECT_EQ(chosen.Size(), 1u);
    int amount = 0;
    EXPECT_TRUE(chosen.TryGet("small", amount));
    EXPECT_EQ(amount, 1);
    EXPECT_EQ(screen->WastedExp(), 10) << "20 given where 10 were missing";
    EXPECT_FALSE(screen->Overfeeds());
    screen->uiAvailableItemList->UIEntries.Find("big")->Select(true);
    EXPECT_TRUE(screen->Overfeeds()) << "the small unit is no longer needed";
    EXPECT_FALSE(screen->levelUpButton) << "the fixture's screen has no button";
    screen->Hide();
    for (const char* id : {"locked", "rare", "spare-archer", "big", "small", "target"})
        player::PlayerItem::RemoveData(id);
}

TEST_P(UpgradeTest, EvolveNamesTheLevelAndEachMaterialWithWhatIsOwned) {
    struct Case {
        const char* name;
        const char* dataId;
        std::string needs;
    };
    // The knight evolves at level 5 with 4 ore; the player starts with 3.
    const Case cases[] = {
        {"a hero with an evolution", "KNIGHT", "Evolves at level 5 with: ORE 3/4"},
        {"a hero without one", "PALADIN", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = LocalItem("shown", c.dataId);
        EXPECT_EQ(UIItemEvolve::EvolveNeeds(*item), c.needs);
        auto* view = ItemCard().Instantiate(canvas)->GetComponent<UIItem>();
        view->buttonEvolve = ui::WidgetFactory::Button(view->Owner(), "Evolve", "Evolve");
        view->SetData(item);
        EXPECT_EQ(view->buttonEvolve->Owner()->ActiveSelf(), !c.needs.empty())
            << "no evolve button where there is nothing to evolve into";
    }
    player::PlayerItem::RemoveData("shown");
}

TEST_P(UpgradeTest, EvolveAutoSelectsWholeStacksUntilTheRecipeIsMet) {
    // The knight at its maximum level evolves with 4 sold; the sold is held as stacks of 3, 3, 1.
    player::PlayerItem::RemoveData(ItemOf("ORE")->Id());
    auto knight = LocalItem("knight-max", "KNIGHT", 1, 400);
    LocalItem("sold-a", "ORE", 3);
    LocalItem("sold-b", "ORE", 3);
    LocalItem("sold-c", "ORE", 1);
    ASSERT_TRUE(knight->CanEvolve());
    auto* screen = MakeScreen<UIItemEvolve>("Evolve");
    GameObject* after = ItemCard().Instantiate(screen->Owner());
    screen->uiAfterInfo = after->GetComponent<UIItem>();
    screen->autoSelectMaterials = true;
    screen->SetItem(knight);
    screen->Show();
    auto* available = screen->uiAvailableItemList.Get();
    EXPECT_TRUE(available->UIEntries.Find("sold-a")->Selected());
    EXPECT_TRUE(available->UIEntries.Find("sold-b")->Selected());
    EXPECT_FALSE(available->UIEntries.Find("sold-c")->Selected());
    UIItem* slot = screen->uiSelectedItemList->UIEntries.Find("ORE");
    ASSERT_NE(slot, nullptr) << "one slot per material, keyed by the material";
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 1u);
    EXPECT_EQ(slot->textSelectedAmount->GetText(), "6/4");
    EXPECT_EQ(screen->uiAfterInfo->data->DataId(), "PALADIN") << "the evolved preview";
    EXPECT_EQ(screen->uiCurrency->textAmount->GetText(), "300");

    available->UIEntries.Find("sold-b")->Deselect(true);
    EXPECT_EQ(slot->textSelectedAmount->GetText(), "3/4");
    available->UIEntries.Find("sold-c")->Select(true);
    EXPECT_EQ(slot->textSelectedAmount->GetText(), "4/4");
    EXPECT_EQ(screen->GetSelectedItemIdAmountPair().Get("sold-c"), 1);
}

TEST_P(UpgradeTest, EvolveCallsTheServiceAndRefreshesInPlace) {
    // The stored knight at its maximum level and four ore in one stack.
    auto storedKnight = Store().FindItem(ItemOf("KNIGHT")->Id());
    storedKnight->SetExp(400);
    Store().UpdateItem(*storedKnight);
    auto storedOre = Store().FindItem(ItemOf("ORE")->Id());
    storedOre->SetAmount(4);
    Store().UpdateItem(*storedOre);
    Reload();
    auto* screen = MakeScreen<UIItemEvolve>("Evolve");
    screen->autoSelectMaterials = true;
    int successes = 0;
    screen->eventEvolveSuccess.Add(this, "count", [&] { ++successes; });
    screen->SetItem(ItemOf("KNIGHT"));
    screen->Show();
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Find("ORE")->textSelectedAmount->GetText(),
              "4/4");
    const int goldBefore = Gold();
    screen->OnClickEvolve();
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(screen->Item()->DataId(), "PALADIN");
    EXPECT_FALSE(screen->uiAvailableItemList->UIEntries.Contains(storedOre->Id()))
        << "the ore was used up";
    EXPECT_EQ(Gold(), goldBefore - 300);
    EXPECT_TRUE(screen->IsVisible());
}

TEST_P(UpgradeTest, EvolveOfAnItemWithoutAnEvolvedFormLeavesPreviewSlotsAndPriceAlone) {
    auto archer = LocalItem("archer-max", "ARCHER", 1, 400);
    auto* screen = MakeScreen<UIItemEvolve>("Evolve");
    GameObject* after = ItemCard().Instantiate(screen->Owner());
    screen->uiAfterInfo = after->GetComponent<UIItem>();
    screen->autoSelectMaterials = true;
    screen->SetItem(archer);
    screen->Show();
    EXPECT_EQ(screen->uiAfterInfo->data, archer);
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 0u);
    EXPECT_EQ(screen->uiCurrency->textAmount->GetText(), "0");
    EXPECT_TRUE(screen->evolveMaterials.Empty());
}

TEST_P(UpgradeTest, SellRefusesAnItemThatCannotBeSoldAndKeepsTheTotal) {
    auto* screen = MakeScreen<UIItemSell>("Sell");
    screen->filterSetting = {false, true, ""};
    screen->Show();
    auto sword = ItemOf("SWORD");
    UIItem* view = screen->uiAvailableItemList->UIEntries.Find(sword->Id());
    ASSERT_NE(view, nullptr);
    // Worn since the list was filled.
    sword->SetEquipItemId(ItemOf("KNIGHT")->Id());
    sword->SetEquipPosition("WEAPON");
    frontend::UiDriver ui(world_);
    ASSERT_EQ(ui.Click("Canvas/Sell/Available/" + view->Owner()->Name()), "");
    EXPECT_FALSE(view->Selected());
    EXPECT_EQ(screen->totalSellPrice, 0);
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 0u);
    EXPECT_TRUE(screen->GetSelectedItemIds().empty());
}

TEST_P(UpgradeTest, SellOpenedFromAnItemViewPreselectsItAndSellsInPlace) {
    auto* screen = MakeScreen<UIItemSell>("Sell");
    screen->filterSetting = {false, true, ""};
    auto sold = ItemOf("SWORD");
    ASSERT_GT(sold->SellPrice(), 0);
    GameObject* card = ItemCard().Instantiate(canvas);
    card->SetName("Detail");
    engine::RectOf(card)->SetFixed({0.5f, 0}, {0, 20}, {120, 150});
    auto* detail = card->GetComponent<UIItem>();
    detail->buttonSell = ui::WidgetFactory::Button(card, "Sell", "");
    engine::RectOf(detail->buttonSell->Owner())->SetFixed({0.5f, 0.5f}, {0, 0}, {80, 30});
    detail->uiSell = screen;
    detail->eventSelectSellItem.Add(this, "show", [screen](UIItem*) { screen->Show(); });
    detail->SetData(sold);
    Frame();
    frontend::UiDriver ui(world_);
    ASSERT_EQ(ui.Click("Canvas/Detail/Sell"), "");
    UIItem* view = screen->uiAvailableItemList->UIEntries.Find(sold->Id());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Selected());
    EXPECT_EQ(view->displayStats, UIItem::DisplayStats::SellPrice);
    EXPECT_EQ(screen->totalSellPrice, sold->SellPrice());
    EXPECT_EQ(screen->uiCurrency->textAmount->GetText(), N0(sold->SellPrice()));

    const int goldBefsold = Gold();
    screen->OnClickSell();
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Gold(), goldBefsold + sold->SellPrice());
    EXPECT_FALSE(screen->uiAvailableItemList->UIEntries.Contains(sold->Id()));
    EXPECT_EQ(screen->totalSellPrice, 0);
    EXPECT_TRUE(screen->IsVisible()) << "the screen stays open for another sale";
    screen->Hide();
    EXPECT_TRUE(screen->selectingItemIds.empty());
}

}  // namespace
}  // namespace vantorra::screens::testing
