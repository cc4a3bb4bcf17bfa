// The formation screen (toggles, slots, the guide, markers) and the equipment screen.
#include "ScreenFixture.h"
#include "engine/widgets/Toggle.h"
#include "screens/UIEquipmentManager.h"
#include "screens/UIFormationManager.h"

namespace vantorra::screens::testing {
namespace {

using engine::GameObject;
using engine::Prefab;

// A formation panel with three slot containers side by side and a guide.
Prefab FormationPanel() {
    // The builder runs on the root of every instantiated panel. It registers its containers in the
    // order of formation positions, and the tests rely on that order when they use one index for
    // the container name, the slot view and the stored position.
    return {
        "Formation", [](GameObject& root) {
            engine::RectOf(&root);
            auto* panel = root.AddComponent<UIFormation>();
            for (int i = 0; i < 3; ++i) {
                GameObject* container =
                    ui::WidgetFactory::Object(&root, "Slot" + std::to_string(i));
                // The pivot is on the left edge, so the slots start at x 20, 160 and 300. Each is
                // 120 wide, which leaves a gap of 20, so a tap on one slot cannot land on its
                // neighbour.
                engine::RectOf(container)->SetFixed({0, 0.5f}, {20.0f + 140.0f * i, 0}, {120, 150});
                engine::RectOf(container)->SetPivot({0, 0.5f});
                panel->uiContainers.emplace_back(container);
            }
            panel->guideObject = ui::WidgetFactory::Object(&root, "Guide");
        }};
}

Prefab FormationToggle() {
    // The label starts empty, because the formation's title is only known once the screen binds
    // the toggle to a formation.
    return {"Toggle", [](GameObject& root) {
                engine::RectOf(&root)->SetSizeDelta({120, 40});
                ui::WidgetFactory::Toggle(&root, "Toggle", "");
                auto* view = root.AddComponent<UIFormationToggle>();
                view->textTitle = ui::WidgetFactory::Label(&root, "Title", "", 12, {});
            }};
}

// Builds the formation screen by hand from small prefabs and reads line-ups back from the client's
// records, so a test can compare what is drawn with what the service answered.
class FormationTest : public ScreenTest {
public:
    // Containers, templates and the character list are all assigned before the screen is returned,
    // because Show builds the panels and toggles from them. The object names are part of the
    // contract too: the tests tap through paths such as
    // Canvas/Formations/Panels/F1/Slot0/ItemCard.
    UIFormationManager* MakeScreen() {
        GameObject* object = ui::WidgetFactory::Object(canvas, "Formations");
        engine::RectOf(object)->Stretch();
        auto* screen = object->AddComponent<UIFormationManager>();
        GameObject* panels = ui::WidgetFactory::Object(object, "Panels");
        engine::RectOf(panels)->SetFixed({0, 0}, {0, 0}, {1280, 300});
        engine::RectOf(panels)->SetPivot({0, 0});
        screen->formationContainer = panels;
        screen->togglerContainer = ui::WidgetFactory::Object(object, "Toggles");
        screen->uiFormationTemplate = FormationPanel();
        screen->uiFormationTogglerTemplate = FormationToggle();
        screen->uiFormationSlotTemplate = ItemCard();
        UIItemList* list = MakeList("Characters", ItemCard());
        // MakeList puts its object under the canvas. Moving it below the screen gives the cards
        // the path Canvas/Formations/Characters, and makes the list go away with the screen when a
        // test destroys it.
        list->Owner()->SetParent(object, false);
        screen->uiCharacterList = list;
        return screen;
    }
    // Gives an empty string both when the position has no record and when its record holds no
    // item, so callers can treat the two as the same empty slot.
    std::string SlotItem(const std::string& formation, int position) {
        std::shared_ptr<player::PlayerFormation> record;
        if (!player::PlayerFormation::TryGetData(formation, position, record) || !record) return "";
        return record->ItemId();
    }
};
INSTANTIATE_TEST_SUITE_P(Sql, FormationTest, ::testing::Values(Backend::Sql));

// Covers the three states of the stored choice: none, a valid one, and an id that names no
// formation. The first and last fall back to F1. At least one service call is expected for the
// valid F2 as well.
TEST_P(FormationTest, FirstShowingSelectsAFormationAndReportsIt) {
    struct Case {
        std::string stored;
        std::string expected;
    };
    for (const Case& c : {Case{"", "F1"}, Case{"F2", "F2"}, Case{"NOT_A_FORMATION", "F1"}}) {
        // The record is cloned before the change, so the shared object other holders may point to
        // is left alone and only the current player sees the case's stored choice.
        auto current = player::Player::CurrentPlayer()->Clone();
        current->SetSelectedFormation(c.stored);
        player::Player::SetCurrentPlayer(current);
        UIFormationManager* screen = MakeScreen();
        // Reset after the setup, so the count covers only the calls that Show makes.
        serviceCalls = 0;
        screen->Show();
        EXPECT_EQ(screen->SelectedFormationName(), c.expected) << c.stored;
        EXPECT_EQ(player::Player::CurrentPlayer()->SelectedFormation(), c.expected)
            << "the choice went to the service and back";
        EXPECT_GE(serviceCalls, 1);
        EXPECT_EQ(screen->UIFormationToggles.Size(), 3u);
        // Exactly one panel may be visible and exactly one toggle on, and both must belong to the
        // expected formation.
        for (const auto& [id, pair] : screen->UIFormationToggles) {
            EXPECT_EQ(pair.uiFormation->IsVisible(), id == c.expected) << id;
            EXPECT_EQ(pair.toggler->IsOn(), id == c.expected) << id;
        }
        // Destroyed at once, so that the next case does not build a second object named Formations
        // beside this one.
        world_.DestroyImmediate(screen->Owner());
    }
}

// Walks through the outcomes of a slot tap in order, each step building on the last: empty slot
// without a pick, occupied slot without a pick, then empty slot with a pick. The character removed
// in the second step is the one placed in the third.
TEST_P(FormationTest, SlotTapsPlaceRemoveOrDoNothing) {
    UIFormationManager* screen = MakeScreen();
    screen->Show();
    Frame();
    const std::string formation = screen->SelectedFormationName();
    UIFormation* panel = screen->SelectedFormation.uiFormation.Get();
    ASSERT_EQ(panel->UIFormationSlots.size(), 3u);
    frontend::UiDriver ui(world_);
    // Panels are found by their formation's id, not by the prefab's own name.
    const std::string panelPath = "Canvas/Formations/Panels/" + formation;
    // Find an empty slot and an occupied one among the new player's.
    int empty = -1, occupied = -1;
    // Each position overwrites one of the two variables, so both end on the last match. With
    // positions 0 and 1 held and 2 free, occupied is 1 and empty is 2. A value still at -1 means
    // the new player's line-up lacks that kind of slot, and the assertions stop the test.
    for (int i = 0; i < 3; ++i) (SlotItem(formation, i).empty() ? empty : occupied) = i;
    ASSERT_GE(empty, 0);
    ASSERT_GE(occupied, 0);

    serviceCalls = 0;
    ASSERT_EQ(ui.Click(panelPath + "/Slot" + std::to_string(empty) + "/ItemCard"), "");
    EXPECT_EQ(serviceCalls, 0) << "an empty slot with nothing picked does nothing";

    // Read before the tap, since the record no longer names the character afterwards.
    const std::string removed = SlotItem(formation, occupied);
    ASSERT_EQ(ui.Click(panelPath + "/Slot" + std::to_string(occupied) + "/ItemCard"), "");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(SlotItem(formation, occupied), "") << "the character was taken out";
    EXPECT_TRUE(panel->UIFormationSlots[static_cast<size_t>(occupied)]->IsEmpty());

    // List entries are keyed by item id, so the character just taken out is looked up with the id
    // saved above.
    UIItem* pick = screen->uiCharacterList->UIEntries.Find(removed);
    ASSERT_NE(pick, nullptr);
    ASSERT_EQ(ui.Click("Canvas/Formations/Characters/" + pick->Owner()->Name()), "");
    EXPECT_EQ(screen->SelectedItem.Get(), pick);
    EXPECT_TRUE(panel->guideObject->ActiveSelf());
    ASSERT_EQ(ui.Click(panelPath + "/Slot" + std::to_string(empty) + "/ItemCard"), "");
    // The stored record and the slot's view are checked separately, because either could be
    // updated without the other.
    EXPECT_EQ(SlotItem(formation, empty), removed);
    EXPECT_EQ(panel->UIFormationSlots[static_cast<size_t>(empty)]->data->Id(), removed);
    EXPECT_FALSE(screen->SelectedItem) << "the pick is cleared after the placement";
    EXPECT_FALSE(pick->Selected());
    EXPECT_FALSE(panel->guideObject->ActiveSelf());
}

// Needs one hero in the shown formation and one only in another, so the archer is moved through
// the service behind the screen's back while the knight stays where he is.
TEST_P(FormationTest, CharactersShowWhetherTheyAreInTheShownFormationOrAnother) {
    UIFormationManager* screen = MakeScreen();
    screen->Show();
    const std::string shown = screen->SelectedFormationName();
    const std::string inShown = ItemOf("KNIGHT")->Id();
    const std::string other = ItemOf("ARCHER")->Id();
    ASSERT_TRUE(ItemOf("KNIGHT")->IsInTeamFormation(shown)) << "a new player's heroes start in it";
    // Move the archer out of the shown formation into another one.
    const std::string hidden = shown == "F2" ? "F3" : "F2";
    // Goes through positions 0 to 9, more than the three the panel draws, so the archer is found
    // wherever he stands. An empty item id clears the position.
    for (int position = 0; position < 10; ++position) {
        if (SlotItem(shown, position) != other) continue;
        auto out = Ask<service::FormationListResult>(
            [&](auto ok, auto fail) { service_->SetFormation("", shown, position, ok, fail); });
        ASSERT_TRUE(out.Ok()) << out.error;
    }
    auto placed = Ask<service::FormationListResult>(
        [&](auto ok, auto fail) { service_->SetFormation(other, hidden, 0, ok, fail); });
    ASSERT_TRUE(placed.Ok()) << placed.error;
    ASSERT_FALSE(ItemOf("ARCHER")->IsInTeamFormation(shown));
    // The screen is not shown again after the direct service calls, so this tick is all the cards
    // get to bring their markers up to date.
    Frame();
    UIItem* a = screen->uiCharacterList->UIEntries.Find(inShown);
    UIItem* b = screen->uiCharacterList->UIEntries.Find(other);
    EXPECT_TRUE(a->inSelectedTeamObject->ActiveSelf());
    EXPECT_FALSE(a->inTeamObject->ActiveSelf()) << "the selected-team marker replaces the other";
    EXPECT_FALSE(b->inSelectedTeamObject->ActiveSelf());
    EXPECT_TRUE(b->inTeamObject->ActiveSelf());
}

// Show fills the character list and Hide empties it, while the panels and toggles outlive both.
// Hide also draws the line-up into the separate display given as characterFormation.
TEST_P(FormationTest, HidingClearsTheListAndRedrawsTheLineUp) {
    UIFormationManager* screen = MakeScreen();
    GameObject* displayObject = ui::WidgetFactory::Object(canvas, "LineUp");
    auto* display = displayObject->AddComponent<UIFormationDisplay>();
    for (int i = 0; i < 3; ++i)
        display->containers.emplace_back(
            ui::WidgetFactory::Object(displayObject, "At" + std::to_string(i)));
    screen->characterFormation = display;
    screen->Show();
    EXPECT_EQ(screen->uiCharacterList->UIEntries.Count(), 2u);
    // Each card needs its way back to the screen, so that a tap on it can reach the manager's
    // selection.
    EXPECT_EQ(screen->uiCharacterList->UIEntries.Entries().front().second->uiFormationManager.Get(),
              screen);
    screen->Hide();
    EXPECT_EQ(screen->uiCharacterList->UIEntries.Count(), 0u);
    EXPECT_NE(display->containers[0]->Find("Character"), nullptr);
    screen->Show();
    // A rebuild on the second Show would leave six of each instead of three.
    EXPECT_EQ(screen->UIFormationToggles.Size(), 3u) << "panels and toggles are built once";
    EXPECT_EQ(screen->formationContainer->Children().size(), 3u);
}

// Adds nothing to the fixture; the separate type gives the equipment tests a suite name of their
// own.
class EquipmentTest : public ScreenTest {};
INSTANTIATE_TEST_SUITE_P(Sql, EquipmentTest, ::testing::Values(Backend::Sql));

// Follows one sword from the gear list into the weapon slot and off again, checking the slot view,
// the item record and the toast along the way.
TEST_P(EquipmentTest, SlotsAreBuiltOncePerPositionAndEquipAndUnequipThroughTheService) {
    GameObject* object = ui::WidgetFactory::Object(canvas, "Equipment");
    engine::RectOf(object)->Stretch();
    auto* screen = object->AddComponent<UIEquipmentManager>();
    // The pivot is the lower left corner, so x is the left edge. With a width of 120 and steps of
    // 140 the four containers stay clear of one another.
    auto container = [&](const char* name, float x) {
        GameObject* c = ui::WidgetFactory::Object(object, name);
        engine::RectOf(c)->SetFixed({0, 0}, {x, 20}, {120, 150});
        engine::RectOf(c)->SetPivot({0, 0});
        return c;
    };
    // Two entries are there to be skipped: one without a position name and one that repeats
    // WEAPON. Only WEAPON and HEAD may become slots, in that order, and the later taps expect the
    // weapon card in the first of the two WEAPON containers.
    screen->uiEquipmentSlotContainers = {{"WEAPON", container("Weapon", 20)},
                                         {"", container("Nameless", 160)},
                                         {"WEAPON", container("Again", 300)},
                                         {"HEAD", container("Head", 440)}};
    screen->uiEquipmentSlotTemplate = ItemCard();
    UIItemList* list = MakeList("Gear", ItemCard());
    list->Owner()->SetParent(object, false);
    screen->uiEquipmentList = list;
    auto knight = ItemOf("KNIGHT");
    auto sword = ItemOf("SWORD");
    // In German: the toasts name the piece by its German title.
    language_.languageList = {
        app::Language{"ENG", {}},
        app::Language{"DEU",
                      {{"TEXT_TOAST_EQUIPPED", "{0} angelegt"},
                       {"TEXT_TOAST_UNEQUIPPED", "{0} abgelegt"},
                       {"ITEM_SWORD_TITLE", "Schwert"}}}};
    language_.fallbackLanguageKey = "ENG";
    language_.defaultLanguageKey = "DEU";
    // SetUp already started the manager with its defaults, so it has to start again for the German
    // table to take effect.
    language_.Start();
    // The table is process-wide: back to the defaults however the test ends.
    struct BackToDefaults {
        app::LanguageManager& manager;
        // A destructor is used because a failing ASSERT returns from the test early, which would
        // skip any clean-up written at its end.
        ~BackToDefaults() {
            manager.languageList = {app::Language{"ENG", {}}};
            manager.defaultLanguageKey = "ENG";
            manager.Start();
        }
    } backToDefaults{language_};
    std::vector<std::string> toasts;
    // Holds a reference to the local vector; the fixture's TearDown drops it by resetting all the
    // screen services.
    ScreenServices::Current().toast = [&toasts](const std::string& text) {
        toasts.push_back(text);
    };
    screen->SetCharacter(knight);
    screen->Show();
    Frame();
    EXPECT_EQ(screen->UIEquipmentSlots.Keys(), (std::vector<std::string>{"WEAPON", "HEAD"}));
    EXPECT_TRUE(screen->UIEquipmentSlots.Get("WEAPON")->IsEmpty());

    frontend::UiDriver ui(world_);
    serviceCalls = 0;
    ASSERT_EQ(ui.Click("Canvas/Equipment/Weapon/ItemCard"), "");
    EXPECT_EQ(serviceCalls, 0) << "an empty slot with nothing picked does nothing";

    ASSERT_EQ(
        ui.Click("Canvas/Equipment/Gear/" + list->UIEntries.Find(sword->Id())->Owner()->Name()),
        "");
    EXPECT_TRUE(screen->SelectedItem);
    ASSERT_EQ(ui.Click("Canvas/Equipment/Weapon/ItemCard"), "");
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(screen->SelectedItem);
    UIItem* weapon = screen->UIEquipmentSlots.Get("WEAPON").Get();
    ASSERT_FALSE(weapon->IsEmpty());
    EXPECT_EQ(weapon->data->Id(), sword->Id());
    // The link is kept on the worn piece: its EquipItemId is the id of the character's item, and
    // it is empty again once the piece is off.
    EXPECT_EQ(player::PlayerItem::DataMap().Find(sword->Id())->EquipItemId(), knight->Id());

    Frame();
    ASSERT_EQ(ui.Click("Canvas/Equipment/Weapon/ItemCard"), "");
    EXPECT_TRUE(screen->UIEquipmentSlots.Get("WEAPON")->IsEmpty())
        << "tapping a worn piece takes it off";
    EXPECT_EQ(player::PlayerItem::DataMap().Find(sword->Id())->EquipItemId(), "");
    // One toast per change, in order, with {0} filled from ITEM_SWORD_TITLE rather than from the
    // item's id or its untranslated title.
    EXPECT_EQ(toasts, (std::vector<std::string>{"Schwert angelegt", "Schwert abgelegt"}));

    screen->Hide();
    EXPECT_FALSE(screen->uiCharacterInfo);
    EXPECT_EQ(list->UIEntries.Count(), 0u);
}

}  // namespace
}  // namespace vantorra::screens::testing
