// Level-up, evolve and sell screens: prices befsold the call, lists refreshed in place after it.
#include "ScreenFixture.h"
#include "screens/UIItemUpgrade.h"

namespace vantorra::screens::testing {
namespace {

using engine::GameObject;

// Builds any of the selection screens with the same wiring, so the tests differ only in the screen
// type and its own fields.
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
        // Placed below the first list, so that the two do not cover each other when a test clicks
        // an entry.
        UIItemList* selected = MakeList("Picked", ItemCard(), {0, -170});
        selected->Owner()->SetParent(object, false);
        // Both lists have to be connected before Show, which fills the first with candidates and
        // mirrors the picks into the second.
        screen->uiAvailableItemList = available;
        screen->uiSelectedItemList = selected;
        GameObject* price = ui::WidgetFactory::Object(object, "Price");
        // The price view has only an amount label, which is enough to read the total as text.
        auto* currency = price->AddComponent<UICurrency>();
        currency->textAmount = ui::WidgetFactory::Label(price, "Amount", "", 12, {});
        screen->uiCurrency = currency;
        return screen;
    }
    // Returns item ids in the order the list offers them, so callers can check order as well as
    // content.
    std::vector<std::string> AvailableIds(UIItemSelection* screen) {
        std::vector<std::string> ids;
        for (UIItem* view : screen->GetAvailableItems()) ids.push_back(view->data->Id());
        return ids;
    }
};
// As with the other suites, one run per test, on the SQL backend.
INSTANTIATE_TEST_SUITE_P(Sql, UpgradeTest, ::testing::Values(Backend::Sql));

TEST_P(UpgradeTest, LevelUpOffersOtherFreeItemsOfTheSameKindAndTotalsThePrice) {
    auto knight = ItemOf("KNIGHT");
    auto* screen = MakeScreen<UIItemLevelUp>("LevelUp");
    // Two stacks of three and two (made up here: heroes do not stack in the game).
    LocalItem("stack3", "ARCHER", 3);
    LocalItem("stack2", "ARCHER", 2);
    // The item comes before Show, because the offered materials depend on its kind and on whether
    // it can still grow.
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
    // Confirms the price of 5 per fed item that the totals rest on: stacks of 3 and 2 make five
    // items, so 25.
    ASSERT_EQ(knight->LevelUpPrice(), 5);
    EXPECT_EQ(screen->totalLevelUpPrice, 25);
    EXPECT_EQ(screen->uiCurrency->textAmount->GetText(), "25");
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 2u) << "the picks are mirrsoldd";
    // The total follows every change of the selection: without the stack of two, 3 x 5 = 15 is
    // left.
    screen->uiAvailableItemList->UIEntries.Find("stack2")->Deselect(true);
    EXPECT_EQ(screen->totalLevelUpPrice, 15);

    // An experience of 400 puts a knight at its maximum level, which the assertion below confirms
    // before the empty list is tested.
    auto capped = LocalItem("capped", "KNIGHT", 1, 400);
    ASSERT_TRUE(capped->IsReachMaxLevel());
    screen->SetItem(capped);
    screen->Show();
    EXPECT_TRUE(AvailableIds(screen).empty()) << "nothing to feed an item at its maximum level";
    screen->Hide();
    // The item map is static and outlives the screen, so the items made up here are taken out
    // again.
    player::PlayerItem::RemoveData("stack3");
    player::PlayerItem::RemoveData("stack2");
    player::PlayerItem::RemoveData("capped");
}

TEST_P(UpgradeTest, LevelUpCallsTheServiceAndRefreshesInPlace) {
    auto knight = ItemOf("KNIGHT");
    auto archer = ItemOf("ARCHER");
    // Items in a formation are not offered as material. Without this the archer would have no view
    // and Find below would return null.
    FreeFromFormations(archer->Id());
    auto* screen = MakeScreen<UIItemLevelUp>("LevelUp");
    int successes = 0;
    screen->eventLevelUpSuccess.Add(this, "count", [&] { ++successes; });
    screen->SetItem(knight);
    screen->Show();
    screen->uiAvailableItemList->UIEntries.Find(archer->Id())->Select(true);
    // Read before the call, as the expectation below is about the difference and not about a fixed
    // balance.
    const int goldBefsold = Gold();
    screen->OnClickLevelUp();
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(successes, 1);
    EXPECT_GT(screen->Item()->Exp(), 0) << "the screen shows the upgraded record";
    // The screen must hold the record that is now in the item map. A pointer kept from before the
    // call could show the old experience.
    EXPECT_EQ(screen->Item(), player::PlayerItem::DataMap().Find(knight->Id()));
    EXPECT_FALSE(screen->uiAvailableItemList->UIEntries.Contains(archer->Id()))
        << "the eaten material leaves";
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 0u);
    // One archer was fed at 5 gold each.
    EXPECT_EQ(Gold(), goldBefsold - 5);
    // The eaten pick no longer counts, so a second click cannot be priced with material that is
    // gone.
    EXPECT_EQ(screen->totalLevelUpPrice, 0);
}

TEST_P(UpgradeTest, LevelUpWithoutTheGoldWarnsAndCallsNothing) {
    SetCurrency(me->Id(), "GOLD", 0);
    LoadCurrencies();
    // Frees the archer so that a material can be picked and the missing gold is the only thing in
    // the way.
    FreeFromFormations(ItemOf("ARCHER")->Id());
    auto* screen = MakeScreen<UIItemLevelUp>("LevelUp");
    screen->SetItem(ItemOf("KNIGHT"));
    screen->Show();
    screen->uiAvailableItemList->UIEntries.Find(ItemOf("ARCHER")->Id())->Select(true);
    // Reset after the set-up, so that the zero below speaks for the click alone.
    serviceCalls = 0;
    screen->OnClickLevelUp();
    EXPECT_EQ(serviceCalls, 0);
    EXPECT_EQ(errors, std::vector<std::string>{"ERROR_NOT_ENOUGH_SOFT_CURRENCY"});
}

TEST_P(UpgradeTest, EvolveAutoSelectsWholeStacksUntilTheRecipeIsMet) {
    // The knight at its maximum level evolves with 4 sold; the sold is held as stacks of 3, 3, 1.
    player::PlayerItem::RemoveData(ItemOf("ORE")->Id());
    // The same 400 experience as for the capped knight, since evolving needs the maximum level.
    auto knight = LocalItem("knight-max", "KNIGHT", 1, 400);
    LocalItem("sold-a", "ORE", 3);
    LocalItem("sold-b", "ORE", 3);
    LocalItem("sold-c", "ORE", 1);
    // Ends the test early if the knight cannot evolve, because no slots would be made then.
    ASSERT_TRUE(knight->CanEvolve());
    auto* screen = MakeScreen<UIItemEvolve>("Evolve");
    GameObject* after = ItemCard().Instantiate(screen->Owner());
    screen->uiAfterInfo = after->GetComponent<UIItem>();
    // Has to be set before Show, which does the automatic picking.
    screen->autoSelectMaterials = true;
    screen->SetItem(knight);
    screen->Show();
    auto* available = screen->uiAvailableItemList.Get();
    // Whole stacks are taken in order until the four are covered. The first gives 3, which is too
    // few; the second makes 6, which is enough; so the third stays unpicked.
    EXPECT_TRUE(available->UIEntries.Find("sold-a")->Selected());
    EXPECT_TRUE(available->UIEntries.Find("sold-b")->Selected());
    EXPECT_FALSE(available->UIEntries.Find("sold-c")->Selected());
    UIItem* slot = screen->uiSelectedItemList->UIEntries.Find("ORE");
    ASSERT_NE(slot, nullptr) << "one slot per material, keyed by the material";
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 1u);
    // The picked amount is not cut to the recipe: two whole stacks give 6 against the 4 required.
    EXPECT_EQ(slot->textSelectedAmount->GetText(), "6/4");
    EXPECT_EQ(screen->uiAfterInfo->data->DataId(), "PALADIN") << "the evolved preview";
    EXPECT_EQ(screen->uiCurrency->textAmount->GetText(), "300");

    // Falling below the recipe by hand is allowed, and the slot then shows the shortfall: 6 - 3 =
    // 3 of 4. The same slot object is updated and not replaced.
    available->UIEntries.Find("sold-b")->Deselect(true);
    EXPECT_EQ(slot->textSelectedAmount->GetText(), "3/4");
    // The small stack closes the gap exactly: 3 + 1 = 4.
    available->UIEntries.Find("sold-c")->Select(true);
    EXPECT_EQ(slot->textSelectedAmount->GetText(), "4/4");
    // The slots are keyed by material, but the selection keeps the amount per stack.
    EXPECT_EQ(screen->GetSelectedItemIdAmountPair().Get("sold-c"), 1);
}

TEST_P(UpgradeTest, EvolveCallsTheServiceAndRefreshesInPlace) {
    // The stored knight at its maximum level and four ore in one stack.
    auto storedKnight = Store().FindItem(ItemOf("KNIGHT")->Id());
    // The change is made to the stored record and written back, because the service works from its
    // own data and not from the client's copy.
    storedKnight->SetExp(400);
    Store().UpdateItem(*storedKnight);
    auto storedOre = Store().FindItem(ItemOf("ORE")->Id());
    storedOre->SetAmount(4);
    Store().UpdateItem(*storedOre);
    // Brings the changed store into the client's records. The screen would otherwise still see a
    // knight below its maximum and too little ore.
    Reload();
    auto* screen = MakeScreen<UIItemEvolve>("Evolve");
    screen->autoSelectMaterials = true;
    int successes = 0;
    screen->eventEvolveSuccess.Add(this, "count", [&] { ++successes; });
    screen->SetItem(ItemOf("KNIGHT"));
    screen->Show();
    // Shows that the automatic picking met the recipe, so the click below can go through.
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Find("ORE")->textSelectedAmount->GetText(),
              "4/4");
    const int goldBefore = Gold();
    screen->OnClickEvolve();
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(successes, 1);
    // The knight has become a different definition, and the screen has to follow it to the new
    // record.
    EXPECT_EQ(screen->Item()->DataId(), "PALADIN");
    EXPECT_FALSE(screen->uiAvailableItemList->UIEntries.Contains(storedOre->Id()))
        << "the ore was used up";
    // The 300 is the price of the evolution itself; the ore is paid on top of it.
    EXPECT_EQ(Gold(), goldBefore - 300);
    EXPECT_TRUE(screen->IsVisible());
}

TEST_P(UpgradeTest, EvolveOfAnItemWithoutAnEvolvedFormLeavesPreviewSlotsAndPriceAlone) {
    // At its maximum level, so the missing evolved form is the only reason why nothing can be
    // evolved.
    auto archer = LocalItem("archer-max", "ARCHER", 1, 400);
    auto* screen = MakeScreen<UIItemEvolve>("Evolve");
    GameObject* after = ItemCard().Instantiate(screen->Owner());
    screen->uiAfterInfo = after->GetComponent<UIItem>();
    screen->autoSelectMaterials = true;
    screen->SetItem(archer);
    screen->Show();
    // With nothing to evolve into, the preview shows the archer itself, and the automatic picking
    // finds no recipe to fill.
    EXPECT_EQ(screen->uiAfterInfo->data, archer);
    EXPECT_EQ(screen->uiSelectedItemList->UIEntries.Count(), 0u);
    EXPECT_EQ(screen->uiCurrency->textAmount->GetText(), "0");
    EXPECT_TRUE(screen->evolveMaterials.Empty());
}

TEST_P(UpgradeTest, SellRefusesAnItemThatCannotBeSoldAndKeepsTheTotal) {
    auto* screen = MakeScreen<UIItemSell>("Sell");
    // Equipment only, so the sword is among the items on offer.
    screen->filterSetting = {false, true, ""};
    screen->Show();
    auto sword = ItemOf("SWORD");
    UIItem* view = screen->uiAvailableItemList->UIEntries.Find(sword->Id());
    ASSERT_NE(view, nullptr);
    // Worn since the list was filled.
    sword->SetEquipItemId(ItemOf("KNIGHT")->Id());
    sword->SetEquipPosition("WEAPON");
    frontend::UiDriver ui(world_);
    // The click itself goes through, hence the empty answer. It is the selection that is refused.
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
    // The detail view hands its item to this screen, so the handler below has only to show it.
    detail->uiSell = screen;
    detail->eventSelectSellItem.Add(this, "show", [screen](UIItem*) { screen->Show(); });
    detail->SetData(sold);
    // A frame passes between building the card and clicking it, as in the other tests that use the
    // driver.
    Frame();
    frontend::UiDriver ui(world_);
    ASSERT_EQ(ui.Click("Canvas/Detail/Sell"), "");
    UIItem* view = screen->uiAvailableItemList->UIEntries.Find(sold->Id());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Selected());
    EXPECT_EQ(view->displayStats, UIItem::DisplayStats::SellPrice);
    // The preselected sword must be priced as if it had been picked by hand, in the total and in
    // the label.
    EXPECT_EQ(screen->totalSellPrice, sold->SellPrice());
    EXPECT_EQ(screen->uiCurrency->textAmount->GetText(), N0(sold->SellPrice()));

    const int goldBefsold = Gold();
    screen->OnClickSell();
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The shared pointer keeps the sword readable after the sale, so its price can still be asked
    // for.
    EXPECT_EQ(Gold(), goldBefsold + sold->SellPrice());
    EXPECT_FALSE(screen->uiAvailableItemList->UIEntries.Contains(sold->Id()));
    EXPECT_EQ(screen->totalSellPrice, 0);
    EXPECT_TRUE(screen->IsVisible()) << "the screen stays open for another sale";
    screen->Hide();
    // Hiding forgets the preselection, so that opening the screen again does not pick an item
    // chosen earlier.
    EXPECT_TRUE(screen->selectingItemIds.empty());
}

}  // namespace
}  // namespace vantorra::screens::testing
