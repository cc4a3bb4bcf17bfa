// Item views, their list and filter, the level and stamina views, and the inventory.
#include "ScreenFixture.h"
#include "player/ServiceClock.h"
#include "screens/ResourceViews.h"
#include "screens/UIItemSelection.h"

namespace vantorra::screens::testing {
namespace {

using engine::GameObject;

// Adds nothing to ScreenTest; it exists so that these tests form a suite of their own, which the
// line below instantiates.
class ItemViewTest : public ScreenTest {};
// A TEST_P body runs once for each value listed here and would not run without this line. A second
// value would repeat the whole suite with it.
INSTANTIATE_TEST_SUITE_P(Sql, ItemViewTest, ::testing::Values(Backend::Sql));

TEST_P(ItemViewTest, SelectedAmountIsClampedToTheStackAndWrittenWithTheRequiredAmount) {
    auto* view = ItemCard().Instantiate(canvas)->GetComponent<UIItem>();
    struct Case {
        int amount, selected, required;
        int expectedSelected;
        const char* text;
    };
    // With an amount of 3, a selection of 10 is cut to 3 and -4 is raised to 0. The text has a
    // slash only when something is required, so 2 with no requirement reads "2", while 0 selected
    // reads "0/5" if 5 are required and is blank if none are.
    const Case cases[] = {
        {3, 10, 5, 3, "3/5"}, {3, 0, 0, 0, ""},  {3, 2, 0, 2, "2"},
        {3, 0, 5, 0, "0/5"},  {3, -4, 0, 0, ""},
    };
    for (const Case& c : cases) {
        // The item has to be set before the amount, because the clamp takes its upper limit from
        // the item's stack. One view serves all the cases, so each case sets all three values
        // again.
        view->SetData(LocalItem("stack", "ORE", c.amount));
        view->SetSelectedAmount(c.selected);
        view->SetRequiredAmount(c.required);
        EXPECT_EQ(view->SelectedAmount(), c.expectedSelected) << c.selected;
        EXPECT_EQ(view->textSelectedAmount->GetText(), c.text) << c.selected << "/" << c.required;
        EXPECT_EQ(view->Selected(), c.expectedSelected > 0);
    }
    // Without an item the upper limit is zero, so asking for 4 gives 0 instead of keeping a
    // selection that belongs to nothing.
    view->SetData(nullptr);
    view->SetSelectedAmount(4);
    EXPECT_EQ(view->SelectedAmount(), 0) << "an empty view has nothing to select";
    view->SetData(LocalItem("stack", "ORE", 3));
    view->SetSelected(true);
    EXPECT_EQ(view->SelectedAmount(), 3) << "selecting picks the whole stack";
}

TEST_P(ItemViewTest, DisplayStatsWriteOneValueAndNothingForHiddenOrEmpty) {
    auto knight = ItemOf("KNIGHT");
    ASSERT_TRUE(knight);
    using S = UIItem::DisplayStats;
    // Hidden wins even with a valid item, and a missing item gives blank text for a stat that
    // would otherwise be written.
    EXPECT_EQ(UIItem::DisplayStatsText(knight.get(), S::Hidden, 0), "");
    EXPECT_EQ(UIItem::DisplayStatsText(nullptr, S::Level, 0), "");
    EXPECT_EQ(UIItem::DisplayStatsText(knight.get(), S::SellPrice, 0), "10");
    // SelectedAmount is written from the third argument and not from the item, with a thousands
    // separator: 1234 becomes "1,234".
    EXPECT_EQ(UIItem::DisplayStatsText(knight.get(), S::SelectedAmount, 1234), "1,234");
    // The expected text comes from the same formatter, so the test holds whatever wording the
    // language table has for a level.
    EXPECT_EQ(UIItem::DisplayStatsText(knight.get(), S::Level, 0),
              app::LanguageManager::FormatInfo("TEXT_TITLE_LEVEL", 1, false));
    EXPECT_EQ(UIItem::DisplayStatsText(ItemOf("ORE").get(), S::AttributeHp, 0), "")
        << "an item without attributes writes no attribute";
}

TEST_P(ItemViewTest, FilterLetsThroughExactlyTheKindAsked) {
    // A second ORE record beside the fixture's own. The filter judges records and not definitions,
    // so the last case has to list ORE twice.
    LocalItem("ore-x", "ORE", 2);
    struct Case {
        bool character, equipment;
        std::vector<std::string> passing;
    };
    // The two flags are demands, not alternatives: with both set an item would have to be a
    // character and equipment at once, so nothing passes. With both clear, only items that are
    // neither get through.
    const Case cases[] = {
        {true, true, {}},
        {true, false, {"ARCHER", "KNIGHT"}},
        {false, true, {"SWORD"}},
        {false, false, {"ORE", "ORE"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> passing;
        for (const auto& item : player::PlayerItem::DataMap().Values()) {
            if (UIItemListFilter::Filter(*item, {c.character, c.equipment, ""}))
                passing.push_back(item->DataId());
        }
        // Sorting makes the comparison independent of the order in which the item map hands out
        // its values.
        std::sort(passing.begin(), passing.end());
        EXPECT_EQ(passing, c.passing) << c.character << c.equipment;
    }
    // This changes the shared definition, so it comes after the table above, whose cases were
    // written for the sword as the fixture made it.
    content_.sword->category = "Blade";
    EXPECT_TRUE(UIItemListFilter::Filter(*ItemOf("SWORD"), {false, true, "Blade"}));
    EXPECT_FALSE(UIItemListFilter::Filter(*ItemOf("SWORD"), {false, true, "blade"}))
        << "case-sensitive";
}

TEST_P(ItemViewTest, LevelViewAtTheCapShowsMaxAndAFullBar) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Level");
    auto* level = object->AddComponent<UILevel>();
    auto text = [&](const char* name) {
        return ui::WidgetFactory::Label(object, name, "", 12, {});
    };
    level->textCollectExp = text("Collect");
    level->textNextExp = text("Next");
    level->textCollectPerNextExp = text("PerNext");
    level->textRequireExp = text("Require");
    level->textExpPercent = text("Percent");
    level->textLevel = text("Level");
    level->imageExpGage = ui::WidgetFactory::Bar(object, "Bar", 0, {});
    // With this flag the level label carries the maximum as well, which is why "5/5" is expected
    // below and not "5".
    level->showMaxLevelInTextLevel = true;
    // Level equal to the maximum is what counts as the cap. The 40 of 100 experience set next must
    // then be ignored: the counts read 0, the percentage 100 and the bar is full.
    level->level = level->maxLevel = 5;
    level->collectExp = 40;
    level->nextExp = 100;
    // The fields are plain values, so a change reaches the labels only through Draw, which is
    // called again after each change below.
    level->Draw();
    EXPECT_EQ(level->textCollectExp->GetText(), "0");
    EXPECT_EQ(level->textNextExp->GetText(), "0");
    EXPECT_EQ(level->textRequireExp->GetText(), "0");
    EXPECT_EQ(level->textCollectPerNextExp->GetText(),
              app::LanguageManager::GetText("TEXT_TITLE_EXP_MAX"));
    EXPECT_EQ(level->textExpPercent->GetText(), "100.00%");
    EXPECT_EQ(level->textLevel->GetText(), "5/5");
    EXPECT_FLOAT_EQ(level->imageExpGage->FillAmount(), 1.0f);

    // Below the cap the same 40 and 100 count again: 100 - 40 = 60 still required, and 40 / 100
    // gives 40.00%.
    level->level = 2;
    level->Draw();
    EXPECT_EQ(level->textCollectPerNextExp->GetText(), "40/100");
    EXPECT_EQ(level->textRequireExp->GetText(), "60");
    EXPECT_EQ(level->textExpPercent->GetText(), "40.00%");
    // A requirement of zero would be a division by zero in the percentage, so it has to be treated
    // as a full bar.
    level->nextExp = 0;
    level->Draw();
    EXPECT_EQ(level->textExpPercent->GetText(), "100.00%") << "no experience needed reads as full";
}

TEST_P(ItemViewTest, StaminaClockAddsWholePeriodsAndCountsDownTheNext) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Stamina");
    auto* view = object->AddComponent<UIStamina>();
    view->textAmount = ui::WidgetFactory::Label(object, "Amount", "", 12, {});
    view->recoveryingTime = ui::WidgetFactory::Label(object, "Time", "", 12, {});
    auto stamina = player::PlayerStamina::StageStamina();
    ASSERT_TRUE(stamina);
    // Player level 1: at most 10; one point per 5 minutes.
    const int64_t now = player::ServiceClock::ServiceTime();
    // Times are in milliseconds. Twelve minutes hold two whole periods of five, so 5 becomes 7.
    // The two minutes left over are not carried on, since the recovered time moves to now and the
    // countdown starts at a full 05:00.
    stamina->SetAmount(5, now - 12 * 60000);
    view->SetData(stamina);
    view->RunRecoveryClock(now);
    EXPECT_EQ(stamina->Amount(), 7);
    EXPECT_EQ(stamina->RecoveredTime(), now);
    EXPECT_EQ(view->textAmount->GetText(), "7");
    EXPECT_EQ(view->recoveryingTime->GetText(), "05:00") << "the clock restarts from now";

    // Only 3:20 has passed since the last recovery, less than one period, so no point is added and
    // 5:00 - 3:20 leaves 01:40.
    view->RunRecoveryClock(now + 3 * 60000 + 20000);
    EXPECT_EQ(stamina->Amount(), 7);
    EXPECT_EQ(view->recoveryingTime->GetText(), "01:40");

    // An hour is twelve periods, which would take 9 to 21 without the limit of 10.
    stamina->SetAmount(9, now - 60 * 60000);
    view->RunRecoveryClock(now);
    EXPECT_EQ(stamina->Amount(), 10) << "cut down to the maximum";
    view->RunRecoveryClock(now + 60 * 60000);
    EXPECT_EQ(view->recoveryingTime->GetText(), "") << "full: no countdown";

    // The frame step runs the clock on the service's time, offset included.
    // The service measures its offset on its first frame and then every few seconds.
    Frame();
    stamina->SetAmount(5, now);
    player::ServiceClock::SetServiceTimeOffset(11 * 60000);
    // Raised once the offset is in place, so the next frame sees a clock 11 minutes ahead. That is
    // two whole periods, and 5 becomes 7 without a direct call to RunRecoveryClock.
    view->isCurrentPlayerStamina = true;
    Frame();
    // The offset is shared by the whole process, so it is put back at once and does not shift the
    // time for later tests.
    player::ServiceClock::SetServiceTimeOffset(0);
    EXPECT_EQ(stamina->Amount(), 7);

    // A copy, so the stage stamina itself keeps its definition. With no definition there is no
    // maximum and no period to count with: an hour adds nothing and no countdown is written.
    auto unknown = stamina->Clone();
    unknown->SetDataId("NO_SUCH_STAMINA");
    unknown->SetAmount(1);
    view->SetData(unknown);
    view->RunRecoveryClock(now + 3600000);
    EXPECT_EQ(unknown->Amount(), 1);
    EXPECT_EQ(view->recoveryingTime->GetText(), "");
}

TEST_P(ItemViewTest, InventoryKeepsOneItemSelected) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Inventory");
    engine::RectOf(object)->Stretch();
    auto* inventory = object->AddComponent<UIInventoryManager>();
    UIItemList* list = MakeList("Heroes", ItemCard());
    // The list becomes a child of the inventory, which gives its entries the path that the clicks
    // below use.
    list->Owner()->SetParent(object, false);
    auto* info = ItemCard().Instantiate(object)->GetComponent<UIItem>();
    info->Owner()->SetName("Info");
    engine::RectOf(info->Owner())->SetFixed({0.5f, 0}, {0, 20}, {120, 150});
    inventory->uiItemList = list;
    inventory->uiSelectedInfo = info;
    // Characters only, which leaves the fixture's archer and knight: the two entries expected
    // below.
    inventory->filterSetting = {true, false, ""};
    inventory->Show();
    Frame();
    // An assertion that ends the test, because the next line takes the front entry and an empty
    // list has none.
    ASSERT_EQ(list->UIEntries.Count(), 2u);
    UIItem* first = list->UIEntries.Entries().front().second.Get();
    EXPECT_TRUE(first->Selected());
    EXPECT_EQ(info->data, first->data);

    frontend::UiDriver ui(world_);
    const std::string firstPath = "Canvas/Inventory/Heroes/" + first->Owner()->Name();
    // Click answers with an empty string when it went through, so a failed click prints its reason
    // here.
    ASSERT_EQ(ui.Click(firstPath), "");
    EXPECT_TRUE(first->Selected()) << "clicking the picked item does not leave nothing picked";
    UIItem* second = list->UIEntries.Entries().back().second.Get();
    ASSERT_EQ(ui.Click("Canvas/Inventory/Heroes/" + second->Owner()->Name()), "");
    EXPECT_TRUE(second->Selected());
    EXPECT_FALSE(first->Selected());
    EXPECT_EQ(info->data, second->data);

    // Both flags together match no item, which is a simple way to get an empty inventory. The new
    // filter takes effect when Show fills the list again.
    inventory->filterSetting = {true, true, ""};
    inventory->Show();
    EXPECT_EQ(list->UIEntries.Count(), 0u);
    EXPECT_FALSE(info->data);
    EXPECT_FALSE(info->IsVisible()) << "an empty inventory hides the detail";
}

TEST_P(ItemViewTest, ItemListCollectsSelectedAmountsByIdAndByDefinition) {
    UIItemList* list = MakeList("List", ItemCard());
    list->selectable = true;
    list->multipleSelection = true;
    list->SetListItems({LocalItem("a", "ORE", 3), LocalItem("b", "ORE", 2), ItemOf("SWORD"),
                        nullptr, LocalItem("", "ORE", 1)});
    EXPECT_EQ(list->UIEntries.Count(), 3u) << "no view for an absent item or an empty id";
    // The first call picks two of the three in stack a. The second gives no amount and takes the
    // whole of stack b, which is also two.
    list->UIEntries.Find("a")->Select(2, true);
    list->UIEntries.Find("b")->Select(true);
    const auto& amounts = list->GetSelectedItemIdAmountPair();
    ASSERT_EQ(amounts.Size(), 2u);
    EXPECT_EQ(amounts.Get("a"), 2);
    EXPECT_EQ(amounts.Get("b"), 2);
    // This counts views and not amounts: two stacks are picked, though they hold four ore between
    // them.
    EXPECT_EQ(list->GetSelectedUIList("ORE").size(), 2u);
    EXPECT_TRUE(list->ContainsItemWithDataId("ORE"));
    // The sword has a view in the list but is not picked, so this call answers for the selection
    // and not for the content of the list.
    EXPECT_FALSE(list->ContainsItemWithDataId("SWORD"));
    // Clearing the views must take their selection along, or amounts would remain for items that
    // are no longer listed.
    list->ClearListItems();
    EXPECT_EQ(list->GetSelectedItemIdAmountPair().Size(), 0u);
}

}  // namespace
}  // namespace vantorra::screens::testing
