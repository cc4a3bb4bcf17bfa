// The item detail's buttons and skill list, the attribute table, the header, the formation
// display and a loot box that gives nothing.
#include "../service/FakeGameService.h"
#include "ScreenFixture.h"
#include "screens/UIFormationManager.h"
#include "screens/UIItemUpgrade.h"
#include "screens/UIPlayer.h"
#include "screens/UIShop.h"
#include "screens/UISkill.h"

namespace vantorra::screens::testing {
namespace {

using engine::GameObject;

// The smallest row a UISkill needs here: just a title label, which the skill list test reads back.
engine::Prefab SkillRow() {
    return {"SkillRow", [](GameObject& root) {
                engine::RectOf(&root)->SetSizeDelta({200, 40});
                auto* view = root.AddComponent<UISkill>();
                view->textTitle = ui::WidgetFactory::Label(&root, "Title", "", 12, {});
            }};
}

// Each test in this suite runs once, on the SQL backend.
class DetailTest : public ScreenTest {};
INSTANTIATE_TEST_SUITE_P(Sql, DetailTest, ::testing::Values(Backend::Sql));

// Uses one card for all cases, so a button state left over from the previous item would show up as
// a failure.
TEST_P(DetailTest, ItemButtonsFollowWhatTheItemAllowsAndOpenTheirScreens) {
    GameObject* card = ItemCard().Instantiate(canvas);
    card->SetName("Detail");
    engine::RectOf(card)->SetFixed({0.5f, 0.5f}, {0, 0}, {300, 300});
    auto* view = card->GetComponent<UIItem>();
    // The buttons are 30 high and their centres 40 apart (60, 20, -20, -60), which leaves a gap of
    // 10, so a click on one cannot land on its neighbour.
    auto button = [&](const char* name, float y) {
        engine::Button* b = ui::WidgetFactory::Button(card, name, "");
        engine::RectOf(b->Owner())->SetFixed({0.5f, 0.5f}, {0, y}, {100, 30});
        return b;
    };
    view->buttonLevelUp = button("LevelUp", 60);
    view->buttonEvolve = button("Evolve", 20);
    view->buttonSell = button("Sell", -20);
    view->buttonEquipmentManage = button("Equip", -60);
    GameObject* screenObject = ui::WidgetFactory::Object(canvas, "LevelUpScreen");
    auto* levelUp = screenObject->AddComponent<UIItemLevelUp>();
    view->uiLevelUp = levelUp;
    int opened = 0;
    // Counts how often the level-up event fires, which is how a doubled click binding would be
    // noticed.
    view->eventSelectLevelUpItem.Add(this, "open", [&](UIItem*) { ++opened; });

    struct Case {
        std::string dataId;
        bool levelUp, evolve, sell, equip;
    };
    // The new player's heroes stand in a formation, so they cannot be sold.
    for (const Case& c :
         {Case{"KNIGHT", true, false, false, true}, Case{"SWORD", true, false, true, false},
          Case{"ORE", false, false, true, false}}) {
        view->SetData(ItemOf(c.dataId));
        EXPECT_EQ(view->buttonLevelUp->Interactable(), c.levelUp) << c.dataId;
        EXPECT_EQ(view->buttonEvolve->Interactable(), c.evolve) << c.dataId;
        EXPECT_EQ(view->buttonSell->Interactable(), c.sell) << c.dataId;
        EXPECT_EQ(view->buttonEquipmentManage->Interactable(), c.equip) << c.dataId;
    }
    // The last case left Sell enabled and LevelUp disabled, and an empty view has to keep LevelUp
    // disabled too.
    view->SetData(nullptr);
    EXPECT_FALSE(view->buttonLevelUp->Interactable()) << "an empty view offers nothing";

    view->SetData(ItemOf("KNIGHT"));
    Frame();
    frontend::UiDriver ui(world_);
    // Click answers with an empty string when the press went through; other text fails the test
    // and is printed.
    ASSERT_EQ(ui.Click("Canvas/Detail/LevelUp"), "");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(levelUp->Item(), ItemOf("KNIGHT"));
    // Sets the same item again to force a redraw. If that added a second click handler, the next
    // press would raise opened from 1 to 3 instead of 2.
    view->SetData(ItemOf("KNIGHT"));
    ASSERT_EQ(ui.Click("Canvas/Detail/LevelUp"), "");
    EXPECT_EQ(opened, 2) << "redrawing binds the button once";
}

// The markers are checked after a Frame because the two notShow flags are plain fields: changing
// one takes effect at the next update, without another SetData.
TEST_P(DetailTest, EquippedAndTeamMarkersFollowTheItem) {
    auto* view = ItemCard().Instantiate(canvas)->GetComponent<UIItem>();
    view->SetData(ItemOf("KNIGHT"));
    Frame();
    EXPECT_TRUE(view->inTeamObject->ActiveSelf()) << "without a formation screen: in some team";
    EXPECT_FALSE(view->inSelectedTeamObject->ActiveSelf());
    view->notShowInTeamStatus = true;
    Frame();
    EXPECT_FALSE(view->inTeamObject->ActiveSelf());
    // This record exists on the client only, which is enough because the marker depends on the
    // item's own equip fields.
    auto worn = LocalItem("worn", "HELM");
    worn->SetEquipItemId(ItemOf("KNIGHT")->Id());
    worn->SetEquipPosition("HEAD");
    view->SetData(worn);
    Frame();
    EXPECT_TRUE(view->equippedObject->ActiveSelf());
    view->notShowEquippedStatus = true;
    Frame();
    EXPECT_FALSE(view->equippedObject->ActiveSelf());
    view->SetData(nullptr);
    // The flag is switched off again so that the missing item is the only reason left for the
    // marker to stay hidden.
    view->notShowEquippedStatus = false;
    Frame();
    EXPECT_FALSE(view->equippedObject->ActiveSelf());
}

TEST_P(DetailTest, SkillListFollowsTheHeroTheItemViewShows) {
    auto* slash = content_.db.Create<data::Skill>("SLASH");
    slash->title = "Slash";
    auto* guard = content_.db.Create<data::Skill>("GUARD");
    guard->title = "Guard";
    // The null in the middle stands for a missing skill: three entries must give two views, and
    // GUARD after the gap must still be drawn.
    content_.knight->skills = {slash, nullptr, guard};
    GameObject* object = ui::WidgetFactory::Object(canvas, "Detail");
    auto* item = ItemCard().Instantiate(object)->GetComponent<UIItem>();
    auto* skills = MakeList<UISkillList>("Skills", SkillRow());
    auto* follower = object->AddComponent<UIItemSkillList>();
    follower->uiItem = item;
    follower->uiSkillList = skills;
    // The frame runs once both references are set and before the item arrives. No frame follows
    // the SetData calls below, so the follower has to react within them.
    Frame();
    item->SetData(ItemOf("KNIGHT"));
    ASSERT_EQ(skills->UIEntries.Count(), 2u) << "no view for a missing skill";
    EXPECT_EQ(skills->UIEntries.Find("GUARD")->textTitle->GetText(), "Guard");
    EXPECT_TRUE(skills->IsVisible());
    item->SetData(ItemOf("SWORD"));
    EXPECT_FALSE(skills->IsVisible()) << "equipment has no skills to show";
    // Empties the knight's list again so that it does not keep pointers to the skills made for
    // this test.
    content_.knight->skills.clear();
}

// Only two rows are wired up; the table has to cope with the other labels and containers being
// unset.
TEST_P(DetailTest, AttributeTableWritesNumbersOrLabelsAndHidesZeroRows) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Attributes");
    auto* table = object->AddComponent<UIAttributes>();
    table->containerHp = ui::WidgetFactory::Object(object, "Hp");
    table->textHp = ui::WidgetFactory::Label(table->containerHp.Get(), "Text", "", 12, {});
    table->containerCritChance = ui::WidgetFactory::Object(object, "Crit");
    table->textCritChance =
        ui::WidgetFactory::Label(table->containerCritChance.Get(), "Text", "", 12, {});
    table->hideInfoIfEmpty = true;
    data::CalculationAttributes value;
    // Only hp is set, so the crit chance row stands for a zero value.
    value.hp = 1200;
    table->SetData(value);
    EXPECT_EQ(table->textHp->GetText(), app::LanguageManager::FormatNumber(1200.0f, false));
    // The text is written even though the row is hidden: hiding acts on the container, not on the
    // label. The flag is true for the chance and false for hp, a split the table has to make
    // itself.
    EXPECT_EQ(table->textCritChance->GetText(), app::LanguageManager::FormatNumber(0.0f, true));
    EXPECT_TRUE(table->containerHp->ActiveSelf());
    EXPECT_FALSE(table->containerCritChance->ActiveSelf());
    // From here on the table writes a label with the number. With 0.25 the crit row is no longer
    // zero, so it must also come back into view.
    table->useFormatForInfo = true;
    value.critChance = 0.25f;
    table->SetData(value);
    EXPECT_EQ(table->textCritChance->GetText(),
              app::LanguageManager::FormatInfo("TEXT_TITLE_ATTRIBUTE_CRIT_CHANCE", 0.25f, true));
    EXPECT_TRUE(table->containerCritChance->ActiveSelf());
    // With hideInfoIfEmpty still on, an absent value hides the hp row that showed 1200 a moment
    // ago.
    table->SetData(std::nullopt);
    EXPECT_FALSE(table->containerHp->ActiveSelf()) << "no value reads as all zero";
}

// The header gets no data from the test. It has to find the current player, both currencies and
// the stage stamina and hand them to its child views.
TEST_P(DetailTest, HeaderShowsTheCurrentPlayerAndRunsTheirStaminaClock) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Header");
    auto* header = object->AddComponent<UIAllPlayerInfo>();
    auto* playerView = PlayerRow().Instantiate(object)->GetComponent<UIPlayer>();
    auto currencyView = [&](const char* name) {
        GameObject* o = ui::WidgetFactory::Object(object, name);
        auto* v = o->AddComponent<UICurrency>();
        v->textAmount = ui::WidgetFactory::Label(o, "Amount", "", 12, {});
        return v;
    };
    header->uiPlayer = playerView;
    header->uiSoftCurrency = currencyView("Gold");
    header->uiHardCurrency = currencyView("Gems");
    GameObject* staminaObject = ui::WidgetFactory::Object(object, "Stamina");
    auto* stamina = staminaObject->AddComponent<UIStamina>();
    stamina->textAmount = ui::WidgetFactory::Label(staminaObject, "Amount", "", 12, {});
    header->uiStageStamina = stamina;
    // The header hands records to child views, which write their own texts; two frames leave room
    // for both steps.
    Frame(2);
    EXPECT_EQ(playerView->data, player::Player::CurrentPlayer());
    EXPECT_EQ(header->uiSoftCurrency->textAmount->GetText(), N0(Gold()));
    EXPECT_EQ(header->uiHardCurrency->data, player::PlayerCurrency::HardCurrency());
    // The header must set this flag itself, as the test leaves it alone.
    EXPECT_TRUE(stamina->isCurrentPlayerStamina);
    EXPECT_EQ(stamina->data, player::PlayerStamina::StageStamina());
    // Changes the stored balance first and then reloads the client's copy. Nothing tells the
    // header, so a single frame has to be enough for it to pick up the new amount.
    SetCurrency(me->Id(), "GOLD", 4321);
    LoadCurrencies();
    Frame();
    EXPECT_EQ(header->uiSoftCurrency->textAmount->GetText(), "4,321") << "redrawn every frame";
}

TEST_P(DetailTest, FormationDisplayDrawsTheSelectedFormationsHeroes) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Display");
    auto* display = object->AddComponent<UIFormationDisplay>();
    // Three places for two heroes, so one container has to stay without a Character child.
    for (int i = 0; i < 3; ++i)
        display->containers.emplace_back(
            ui::WidgetFactory::Object(object, "At" + std::to_string(i)));
    // Called directly and checked without a frame, so the characters must exist when it returns.
    display->SetFormationCharacters();
    int drawn = 0;
    for (const auto& container : display->containers)
        drawn += container->Find("Character") != nullptr ? 1 : 0;
    EXPECT_EQ(drawn, 2) << "the new player's two heroes";
}

TEST_P(DetailTest, ALootBoxResultWithoutItemsShowsNoRewardDialog) {
    // Our service never sells an empty box, so a stand-in answers success with nothing in it.
    GameObject* fakeObject = world_.CreateObject("FakeService");
    auto* fake = fakeObject->AddComponent<service::testing::FakeGameService>();
    service::BaseGameService::SetCurrent(fake);
    auto* box = LootBoxCard().Instantiate(canvas)->GetComponent<UILootBox>();
    box->SetData(content_.chest);
    box->OnClickOpen(0);
    // The real service is put back before the assertions, since a failing ASSERT leaves the test
    // at once.
    service::BaseGameService::SetCurrent(service_);
    // The count is asserted before calls[0] is read, which would be out of range on an empty list.
    ASSERT_EQ(fake->calls.size(), 1u);
    EXPECT_EQ(fake->calls[0].operation, "DoOpenLootBox");
    // An empty success is neither an error nor a reward, so both recorders stay empty.
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(rewardDialogs.empty());
}

}  // namespace
}  // namespace vantorra::screens::testing
