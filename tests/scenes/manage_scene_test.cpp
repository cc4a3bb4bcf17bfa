// The manage scene played through the window's event system, headless: a new player's first
// session end to end (a summon, a level-up with materials, a weapon, a formation change, a sale
// and a stage started into the battle scene), the way back from a battle, and the scene's own
// behaviour: the back button and the tabs, the layout on a phone and on a window, the locked
// chapters and the settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameInstance.h"
#include "battle/BaseGamePlayManager.h"
#include "battle/BattleHost.h"
#include "battle/GamePlayManager.h"
#include "battle/screens/UIEndScreens.h"
#include "data/BaseStage.h"
#include "data/GameDatabase.h"
#include "data/LootBox.h"
#include "data/loader/ContentLoader.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Screen.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "frontend/HeadlessRunner.h"
#include "frontend/OffscreenTarget.h"
#include "frontend/ScriptDriver.h"
#include "frontend/UiLint.h"
#include "player/Player.h"
#include "player/PlayerCurrency.h"
#include "player/PlayerFormation.h"
#include "player/PlayerItem.h"
#include "player/PlayerTables.h"
#include "scenes/app/GameLanguages.h"
#include "scenes/app/GameScenes.h"
#include "screens/UIItem.h"
#include "screens/UIShop.h"
#include "service/rules/RulesGameService.h"
#include "ui/Theme.h"
#include "ui/UIHistoryManager.h"

namespace vantorra::scenes {
namespace {

using engine::GameObject;

// Logs a new guest in as "Aria" and waits in the manage scene.
constexpr const char* kNewGuest = R"(
wait 2
click Canvas/ClickStart
wait 1
click Canvas/LoginDialog/Guest
wait 1
type Overlay/InputDialog/Card/Input Aria
click Overlay/InputDialog/Card/Buttons/Ok
wait 3
expect-text Canvas/Header/Player/Name Aria
)";

class ManageSceneTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        directory_ = std::filesystem::temp_directory_path() /
                     ("vantorra-manage-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        engine::Device::SetDataDirectory(directory_);
        EndProcess();
        engine::Settings::Open(directory_ / "settings.json");
    }
    void TearDown() override {
        battle::BaseGamePlayManager::SetForcedAutoPlay(std::nullopt);
        battle::BaseGamePlayManager::SetForcedSpeedMultiply(std::nullopt);
        runner_.reset();
        world_.reset();
        EndProcess();
        std::filesystem::remove_all(directory_);
    }
    static void EndProcess() {
        app::GameInstance::ResetProcessState();
        player::ClearAllPlayerData();
        engine::Settings::Close();
    }

    // Starts the game at this screen size and logs a new guest in.
    void StartAsNewGuest(int width = 1280, int height = 720) {
        ASSERT_NO_FATAL_FAILURE(StartGame(width, height));
        ASSERT_EQ(Run(kNewGuest), "");
    }
    // Starts the game at this screen size, at its first scene.
    void StartGame(int width = 1280, int height = 720) {
        auto content = data::loader::LoadContentPack(VANTORRA_SOURCE_DIR "/content/default");
        ASSERT_TRUE(content.Ok());
        GameOptions options;
        options.database = std::move(content.database);
        if (prepareContent_) prepareContent_(*options.database);
        options.backend = GetParam();
        options.configureService = [](service::BaseGameService& service) {
            if (auto* rules = dynamic_cast<service::RulesGameService*>(&service))
                rules->SetPasswordCost(service::PasswordCost::Minimum());
        };
        world_ = std::make_unique<engine::World>();
        RegisterGameScenes(*world_, options);
        runner_ = std::make_unique<frontend::HeadlessRunner>(*world_, width, height);
        engine::Screen::SetSize(width, height);
        world_->LoadScene(kFirstScene);
    }

    // Runs script lines; "" when they all passed, else the driver's report.
    std::string Run(const std::string& script) {
        frontend::ScriptDriver driver(runner_->Driver(), [](const std::string&) {
            return std::string("no screenshots here");
        });
        std::istringstream in(script);
        std::ostringstream out;
        driver.Run(in, "script", out);
        return out.str();
    }
    frontend::UiDriver& Ui() { return runner_->Driver(); }
    GameObject* Find(const std::string& path) { return world_->FindByPath(path); }

    // The path of the list entry showing an owned item of this definition.
    std::string EntryOf(const std::string& list, const std::string& dataId) {
        GameObject* content = Find(list);
        if (content == nullptr) return list + "/<missing>";
        for (GameObject* child : content->Children()) {
            auto* view = child->GetComponent<screens::UIItem>();
            if (child->ActiveSelf() && view != nullptr && view->data && view->data->DataId() == dataId)
                return list + "/" + child->Name();
        }
        return list + "/<no " + dataId + ">";
    }
    int Gold() {
        auto gold = player::PlayerCurrency::SoftCurrency();
        return gold ? gold->Amount() : -1;
    }
    ui::UIHistoryManager* History() {
        GameObject* canvas = Find("Canvas");
        return canvas ? canvas->GetComponent<ui::UIHistoryManager>() : nullptr;
    }
    // An active object of this name anywhere in the world, or nullptr.
    GameObject* ActiveNamed(const std::string& name) {
        std::vector<GameObject*> open;
        for (const auto& root : world_->Roots()) open.push_back(root.get());
        while (!open.empty()) {
            GameObject* object = open.back();
            open.pop_back();
            if (!object->ActiveInHierarchy()) continue;
            if (object->Name() == name) return object;
            for (GameObject* child : object->Children()) open.push_back(child);
        }
        return nullptr;
    }
    std::string TextAt(const std::string& path) {
        GameObject* object = Find(path);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<no text at " + path + ">";
    }
    bool Interactable(const std::string& path) {
        GameObject* object = Find(path);
        auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button != nullptr && button->Interactable();
    }

    // Runs on the content before the game starts.
    std::function<void(data::GameDatabase&)> prepareContent_;
    engine::ScopedLogCapture quiet_;
    std::filesystem::path directory_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<frontend::HeadlessRunner> runner_;
};
INSTANTIATE_TEST_SUITE_P(Backends, ManageSceneTest,
                         ::testing::Values(kSqliteBackend, kDocstoreBackend));

// The session needs the sqlite rules' starting gold for a 10x summon.
class ManageSessionTest : public ManageSceneTest {};
INSTANTIATE_TEST_SUITE_P(Sqlite, ManageSessionTest, ::testing::Values(kSqliteBackend));

TEST_P(ManageSessionTest, ANewPlayersFirstSessionFromASummonToTheBattle) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());

    // A 10x summon, and its rewards as item cards. The draw is seeded: this one brings heroes
    // enough to feed one and to place another.
    engine::Random::Seed(3);
    const size_t ownedBefore = player::PlayerItem::DataMap().Size();
    ASSERT_EQ(Run(R"(
click Canvas/Nav/Shop
wait 2
expect-text Canvas/Body/Shop/LootBoxes/List/Viewport/Content/BOX_TAVERN/Pack1/Label "Open x10"
click Canvas/Body/Shop/LootBoxes/List/Viewport/Content/BOX_TAVERN/Pack1
wait 1
expect-active Overlay/MessageDialog true
expect-active Overlay/MessageDialog/Card/Buttons/No true
click Overlay/MessageDialog/Card/Buttons/Yes
wait 2
expect-active Overlay/RewardItemsDialog true
expect-count Overlay/RewardItemsDialog/Card/Items/Viewport/Content 10
click Overlay/RewardItemsDialog/Card/Buttons/Ok
wait 1
expect-active Overlay/RewardItemsDialog false
)"),
              "");
    EXPECT_GT(player::PlayerItem::DataMap().Size(), ownedBefore);

    // Two new heroes fed to the first one: from level 1 to level 2.
    ASSERT_EQ(Run(R"(
click Canvas/Nav/Heroes
wait 2
click Canvas/Body/Heroes/Detail/Buttons/LevelUp
wait 2
expect-text Canvas/TitleBar/Title "Level up"
expect-text Canvas/Body/LevelUp/Top/Before/Level/Text "Level 1"
expect-text Canvas/Body/LevelUp/Top/After/Level/Text "Level 1"
click-nth Canvas/Body/LevelUp/Materials/Items/Viewport/Content 0
click-nth Canvas/Body/LevelUp/Materials/Items/Viewport/Content 1
wait 1
expect-count Canvas/Body/LevelUp/Chosen/Items/Viewport/Content 2
expect-text Canvas/Body/LevelUp/Top/After/Level/Text "Level 2"
)"),
              "");
    // The preview is what the service then gives: level, experience and power.
    auto* preview = Find("Canvas/Body/LevelUp/Top/After")->GetComponent<screens::UIItem>();
    ASSERT_TRUE(preview->data);
    const int previewExp = preview->data->Exp();
    const std::string previewPower =
        Find("Canvas/Body/LevelUp/Top/After/Power")->GetComponent<engine::Text>()->GetText();
    EXPECT_FALSE(previewPower.empty());
    ASSERT_EQ(Run(R"(
click Canvas/Body/LevelUp/Top/Action
wait 2
expect-text Canvas/Body/LevelUp/Top/Before/Level/Text "Level 2"
)"),
              "");
    auto* levelled = Find("Canvas/Body/LevelUp/Top/Before")->GetComponent<screens::UIItem>();
    EXPECT_EQ(levelled->data->Exp(), previewExp);
    EXPECT_EQ(Find("Canvas/Body/LevelUp/Top/Before/Power")->GetComponent<engine::Text>()->GetText(),
              previewPower);
    // With nothing picked the button is off and says why.
    EXPECT_FALSE(Interactable("Canvas/Body/LevelUp/Top/Action"));
    ASSERT_EQ(Run(R"(
click Canvas/Body/LevelUp/Top/Action
wait 1
expect-text Overlay/Toast/Text "Pick heroes or gear to feed first."
click Canvas/TitleBar/Back
wait 1
)"),
              "");

    // An iron sword on the selected hero's weapon slot.
    ASSERT_EQ(Run("click Canvas/Body/Heroes/Detail/Buttons/Equip\nwait 2\n"), "");
    auto* hero = Find("Canvas/Body/EquipSlots/Hero/Info")->GetComponent<screens::UIItem>();
    ASSERT_TRUE(hero->data);
    const std::string heroId = hero->data->Id();
    ASSERT_EQ(Ui().Click(EntryOf("Canvas/Body/EquipSlots/Owned/Items/Viewport/Content", "IRON_SWORD")), "");
    // The picked sword lights the slots it fits, and only those; a slot it does not fit says so
    // and keeps the pick.
    ASSERT_EQ(Run(R"(
wait 1
expect-active Canvas/Body/EquipSlots/Hero/Slots/WEAPON/Fits true
expect-active Canvas/Body/EquipSlots/Hero/Slots/ARMOR/Fits false
click Canvas/Body/EquipSlots/Hero/Slots/ARMOR/Item/ItemCard
wait 1
expect-text Overlay/Toast/Text "Iron Sword does not fit this slot; the lit slots fit it."
expect-active Canvas/Body/EquipSlots/Hero/Slots/WEAPON/Fits true
)"),
              "");
    ASSERT_EQ(Run("click Canvas/Body/EquipSlots/Hero/Slots/WEAPON/Item/ItemCard\nwait 1\n"
                  "expect-active Canvas/Body/EquipSlots/Hero/Slots/WEAPON/Fits false\n"
                  "expect-text Overlay/Toast/Text \"Iron Sword equipped\"\n"),
              "");
    // A position is shown by its title in the content, else by a name made from its id.
    EXPECT_EQ(Run("expect-text Canvas/Body/EquipSlots/Hero/Slots/OFFHAND/Position Off-hand\n"), "");
    const auto equipped = player::PlayerItem::DataMap().Find(heroId)->EquippedItems();
    ASSERT_NE(equipped.Find("WEAPON"), nullptr);
    EXPECT_EQ((*equipped.Find("WEAPON"))->DataId(), "IRON_SWORD");

    // A hero that is in no team goes into the chosen formation's empty fifth slot.
    ASSERT_EQ(Run("click Canvas/Nav/Formation\nwait 2\n"), "");
    const std::string formation = player::Player::CurrentPlayer()->SelectedFormation();
    ASSERT_FALSE(formation.empty());
    std::shared_ptr<player::PlayerFormation> before;
    player::PlayerFormation::TryGetData(formation, 4, before);
    const std::string slotPath = "Canvas/Body/Formation/Panels/Formations/" + formation +
                                 "/Slots/Slot4/Item/ItemCard";
    std::string freeHero;
    for (const auto& [id, item] : player::PlayerItem::DataMap()) {
        if (item->CharacterData() != nullptr && item->InTeamFormations().empty()) freeHero = id;
    }
    ASSERT_FALSE(freeHero.empty());
    ASSERT_EQ(Ui().Click("Canvas/Body/Formation/Characters/Grid/Viewport/Content/" + freeHero), "");
    ASSERT_EQ(Ui().Click(slotPath), "");
    std::shared_ptr<player::PlayerFormation> after;
    ASSERT_TRUE(player::PlayerFormation::TryGetData(formation, 4, after));
    EXPECT_EQ(after->ItemId(), freeHero);

    // A piece of gear nobody wears, sold from its detail: the question names the total and
    // the balance before and after; No keeps the piece.
    const int goldBefore = Gold();
    ASSERT_EQ(Run("click Canvas/Nav/Equipment\nwait 2\n"), "");
    ASSERT_EQ(Ui().Click(EntryOf("Canvas/Body/Equipment/Owned/Grid/Viewport/Content", "HUNTERS_CLOAK")), "");
    ASSERT_EQ(Run(R"(
wait 1
click Canvas/Body/Equipment/Detail/Buttons/Sell
wait 2
expect-active Canvas/Body/Sell true
expect-count Canvas/Body/Sell/Chosen/Items/Viewport/Content 1
click Canvas/Body/Sell/Top/Action
wait 1
expect-active Overlay/MessageDialog true
click Overlay/MessageDialog/Card/Buttons/No
wait 1
expect-active Overlay/MessageDialog false
expect-count Canvas/Body/Sell/Chosen/Items/Viewport/Content 1
)"),
              "");
    EXPECT_EQ(Gold(), goldBefore) << "a cancelled sale sells nothing";
    ASSERT_EQ(Run(R"(
click Canvas/Body/Sell/Top/Action
wait 1
click Overlay/MessageDialog/Card/Buttons/Yes
wait 2
expect-count Canvas/Body/Sell/Chosen/Items/Viewport/Content 0
expect-active Overlay/Toast true
)"),
              "");
    EXPECT_GT(Gold(), goldBefore);
    EXPECT_EQ(Find("Overlay/Toast/Text")->GetComponent<engine::Text>()->GetText(),
              "Sold 1 item(s) for " + std::to_string(Gold() - goldBefore) + " gold");

    // The first stage, prepared and started: the battle scene takes over.
    ASSERT_EQ(Run(R"(
click Canvas/Nav/Stages
wait 2
click Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1
wait 2
expect-text Canvas/TitleBar/Title Prepare
expect-text Canvas/Body/Preparation/Stage/Number 1-1
click Canvas/Body/Preparation/Helpers/Start
wait 3
)"),
              "");
    EXPECT_EQ(world_->ActiveSceneName(), battle::BattleHost::kBattleSceneName);
    EXPECT_NE(battle::GamePlayManager::Singleton(), nullptr);
}

// A hero at its top level with a second copy of itself (and the buckler every new player owns)
// evolves from the evolve screen, which picks the materials by itself. Also how the evolve
// screen's pictures under docs/screens/ are made: the PNGs land in the test's directory.
TEST_P(ManageSessionTest, AHeroAtItsTopLevelEvolvesFromTheEvolveScreen) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    auto* rules = dynamic_cast<service::RulesGameService*>(service::BaseGameService::Current());
    ASSERT_NE(rules, nullptr);
    const std::string me = player::Player::CurrentPlayer()->Id();
    std::string heroId;
    rules->Store().RunTransaction([&] {
        for (const auto& item : rules->Store().ListItems(me)) {
            if (item->DataId() != "AERIN") continue;
            heroId = item->Id();
            item->SetExp(10'000'000);  // far past the top level, which caps it
            rules->Store().UpdateItem(*item);
        }
        player::PlayerItem copy;
        copy.SetId("second-aerin");
        copy.SetPlayerId(me);
        copy.SetDataId("AERIN");
        copy.SetAmount(1);
        rules->Store().InsertItem(copy);
    });
    ASSERT_FALSE(heroId.empty());
    rules->GetItemList([](auto result) { player::PlayerItem::SetDataRange(result->list); });
    ASSERT_TRUE(player::PlayerItem::DataMap().Find(heroId)->CanEvolve());

    // The two copies are picked by their definition, whichever place the sort gave them.
    ASSERT_EQ(Run("click Canvas/Nav/Heroes\nwait 2\nclick-item AERIN 1\nwait 1\n"), "");
    auto* detail = Find("Canvas/Body/Heroes/Detail")->GetComponentInChildren<screens::UIItem>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(detail->data);
    const std::string secondShown = detail->data->Id();
    EXPECT_NE(Run("click-item AERIN 2\n").find("there are 2 shown entries of \"AERIN\""),
              std::string::npos);
    ASSERT_EQ(Run("click-item AERIN 0\nwait 1\n"), "");
    ASSERT_TRUE(detail->data);
    EXPECT_NE(detail->data->Id(), secondShown);
    EXPECT_EQ(detail->data->DataId(), "AERIN");
    ASSERT_EQ(Run(R"(
click-item AERIN
wait 1
click Canvas/Body/Heroes/Detail/Buttons/Evolve
wait 2
expect-active Canvas/Body/Evolve true
expect-count Canvas/Body/Evolve/Chosen/Items/Viewport/Content 2
)"),
              "");
    // The screen a first session cannot reach, so `vantorra ui lint` does not: checked here.
    for (const auto& [width, height] :
         {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{450, 800}}) {
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(size);
        engine::Screen::SetSize(width, height);
        Ui().Frames(2);
        frontend::OffscreenTarget target(width, height);
        ASSERT_TRUE(target.Valid()) << target.Error();
        target.Render(*world_);
        frontend::UiLint lint(width, height);
        lint.Check(*world_, target.InkBoxes(), "evolve");
        for (const auto& finding : lint.Findings()) ADD_FAILURE() << finding.ToString();
        if (width == 450) continue;  // the pictures are of the two usual shapes
        std::string error;
        EXPECT_TRUE(target.SavePng("manage-evolve-" + size + ".png", error)) << error;
    }
    engine::Screen::SetSize(1280, 720);
    ASSERT_EQ(Run("click Canvas/Body/Evolve/Top/Action\nwait 2\n"), "");
    const auto evolved = player::PlayerItem::DataMap().Find(heroId);
    ASSERT_NE(evolved, nullptr);
    EXPECT_EQ(evolved->DataId(), "AERIN_DAWN");
    EXPECT_EQ(player::PlayerItem::DataMap().Find("second-aerin"), nullptr)
        << "the copy was used up";
}

// Winning (the win screen's home button) and giving up both reload the player's lists and come
// back to the manage scene.
TEST_P(ManageSceneTest, ABattleEndsBackInTheManageScene) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "gave up");
        ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
        battle::BaseGamePlayManager::SetForcedAutoPlay(win);
        battle::BaseGamePlayManager::SetForcedSpeedMultiply(true);
        ASSERT_EQ(Run(R"(
click Canvas/Nav/Stages
wait 2
click Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1
wait 2
click Canvas/Body/Preparation/Helpers/Start
wait 3
)"),
                  "");
        ASSERT_EQ(world_->ActiveSceneName(), battle::BattleHost::kBattleSceneName);
        if (win) {
            // The win screen's home button, once the battle is won.
            GameObject* home = nullptr;
            for (int frame = 0; frame < 20000 && home == nullptr; ++frame) {
                Ui().Frames(1);
                home = ActiveNamed("GoToManageScene");
            }
            ASSERT_NE(home, nullptr) << "the battle was not won";
            ASSERT_EQ(Ui().Click(home->Path()), "");
        } else {
            battle::GamePlayManager* manager = battle::GamePlayManager::Singleton();
            ASSERT_NE(manager, nullptr);
            manager->Giveup();
        }
        ASSERT_EQ(Run("wait 3\nexpect-text Canvas/Header/Player/Name Aria\n"), "");
        EXPECT_EQ(world_->ActiveSceneName(), kManageScene);
        EXPECT_TRUE(app::GameInstance::Loaded().All());
        // A won stage shows its stars and the cleared mark; a player who has won is back.
        ASSERT_EQ(Run(std::string("expect-text Canvas/Body/Home/Welcome/Greeting \"") +
                      (win ? "Welcome back" : "Welcome") + "\"\nclick Canvas/Nav/Stages\nwait 2\n" +
                      "expect-active Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1/Cleared " +
                      (win ? "true" : "false") + "\n"),
                  "");
        const std::string stars = TextAt("Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1/Stars");
        if (win) {
            EXPECT_NE(stars.find("\u2605"), std::string::npos) << stars;
        } else {
            EXPECT_EQ(stars, "");
        }
        TearDown();
        SetUp();
    }
}

TEST_P(ManageSceneTest, BackWalksDownTheScreensAndATabStartsAgainFromHome) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    ASSERT_EQ(Run(R"(
expect-active Canvas/TitleBar/Back false
expect-active Canvas/Body/Home true
click Canvas/Nav/Heroes
wait 1
expect-active Canvas/TitleBar/Back true
expect-active Canvas/Body/Home false
click Canvas/Body/Heroes/Detail/Buttons/LevelUp
wait 1
expect-active Canvas/Body/LevelUp true
expect-active Canvas/Body/Heroes false
click Canvas/TitleBar/Back
wait 1
expect-active Canvas/Body/LevelUp false
expect-active Canvas/Body/Heroes true
expect-text Canvas/TitleBar/Title Heroes
click Canvas/TitleBar/Back
wait 1
expect-active Canvas/Body/Heroes false
expect-active Canvas/Body/Home true
expect-active Canvas/TitleBar/Back false
click Canvas/Nav/Heroes
wait 1
click Canvas/Body/Heroes/Detail/Buttons/LevelUp
wait 1
click Canvas/Nav/Shop
wait 1
expect-active Canvas/Body/Shop true
expect-active Canvas/Body/LevelUp false
)"),
              "");
    // The tab replaced the heroes and their level-up: one step back is home.
    ASSERT_EQ(History()->ShownUis().size(), 1u);
    ASSERT_EQ(Run("click Canvas/Nav/Shop\nwait 1\nclick Canvas/TitleBar/Back\nwait 1\n"
                  "expect-active Canvas/Body/Home true\n"),
              "");
}

// The tab bar is a rail on the left of a window and a bar along the bottom of a phone, and
// follows the screen when it turns.
TEST_P(ManageSceneTest, TheLayoutFollowsTheShapeOfTheScreen) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest(720, 1280));
    struct Case {
        int width, height;
        bool portrait;
    };
    for (const Case& c : {Case{720, 1280, true}, Case{1280, 720, false}, Case{720, 1280, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetSize(c.width, c.height);
        Ui().Frames(2);
        const engine::Rect nav = engine::RectOf(Find("Canvas/Nav"))->GetRect();
        const engine::Rect body = engine::RectOf(Find("Canvas/Body"))->GetRect();
        const engine::Rect header = engine::RectOf(Find("Canvas/Header"))->GetRect();
        if (c.portrait) {
            EXPECT_FLOAT_EQ(nav.width, static_cast<float>(c.width));
            EXPECT_LT(nav.y + nav.height, body.y + 1) << "the bar is below the body";
            EXPECT_GT(header.height, 140.0f) << "the currencies take a second row";
        } else {
            EXPECT_LT(nav.width, 200.0f);
            EXPECT_GT(nav.height, 400.0f);
            EXPECT_LE(nav.x + nav.width, body.x) << "the rail is left of the body";
            EXPECT_LT(header.height, 100.0f);
        }
        // Every tab stays reachable by a tap.
        for (const char* tab : {"Home", "Heroes", "Equipment", "Formation", "Shop", "Stages", "Friends"}) {
            EXPECT_EQ(Ui().Click(std::string("Canvas/Nav/") + tab), "") << tab;
        }
        // The heroes' grid sits beside the detail on a window and above it on a phone.
        ASSERT_EQ(Ui().Click("Canvas/Nav/Heroes"), "");
        const engine::Rect grid = engine::RectOf(Find("Canvas/Body/Heroes/Owned"))->GetRect();
        const engine::Rect detail = engine::RectOf(Find("Canvas/Body/Heroes/Detail"))->GetRect();
        if (c.portrait) {
            EXPECT_GE(grid.y, detail.y + detail.height - 1);
        } else {
            EXPECT_LE(grid.x + grid.width, detail.x + 1);
        }
        // The chapter tabs wrap into rows on a phone: each inside the screen, all above the
        // stages they choose between.
        ASSERT_EQ(Ui().Click("Canvas/Nav/Stages"), "");
        Ui().Frames(2);
        const engine::Rect stages = engine::RectOf(Find("Canvas/Body/Stages/Stages"))->ScreenRect();
        GameObject* chapters = Find("Canvas/Body/Stages/Chapters");
        ASSERT_NE(chapters, nullptr);
        EXPECT_GT(chapters->Children().size(), 4u) << "enough chapters to need a second row";
        for (GameObject* tab : chapters->Children()) {
            const engine::Rect r = engine::RectOf(tab)->ScreenRect();
            EXPECT_GE(r.x, 0.0f) << tab->Name();
            EXPECT_LE(r.x + r.width, static_cast<float>(c.width)) << tab->Name();
            EXPECT_GE(r.y, stages.y + stages.height) << tab->Name() << " is over the stages";
        }
    }
}

// More loot boxes than the card is wide: the row scrolls sideways, every card can be brought
// whole into view (and bought from), on a window and on a phone.
TEST_P(ManageSceneTest, TheLootBoxRowScrollsToEveryWholeCard) {
    size_t boxes = 0;
    prepareContent_ = [&boxes](data::GameDatabase& db) {
        const data::LootBox* model = db.lootBoxes.at(1);
        for (const char* id : {"BOX_THIRD", "BOX_FOURTH"}) {
            auto* box = db.Create<data::LootBox>(id);
            box->title = id;
            box->icon = model->icon;
            box->requirementType = model->requirementType;
            box->lootboxPacks = model->lootboxPacks;
            box->lootboxRewards = model->lootboxRewards;
            db.lootBoxes.push_back(box);
        }
        db.Setup();
        boxes = db.lootBoxes.size();
    };
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    const std::string row = "Canvas/Body/Shop/LootBoxes/List";
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        engine::Screen::SetSize(width, height);
        ASSERT_EQ(Run("click Canvas/Nav/Home\nwait 1\nclick Canvas/Nav/Shop\nwait 2\n"
                      "expect-count " + row + "/Viewport/Content " + std::to_string(boxes) + "\n"),
                  "");
        engine::Canvas::UpdateLayouts(*world_);
        const engine::Rect view = engine::RectOf(Find(row + "/Viewport"))->ScreenRect();
        // A drag to the left brings the later cards in.
        const float before = engine::RectOf(Find(row + "/Viewport/Content"))->ScreenRect().x;
        ASSERT_EQ(Ui().Drag(row + "/Viewport/Content/BOX_STARFALL", -300, 0), "");
        EXPECT_LT(engine::RectOf(Find(row + "/Viewport/Content"))->ScreenRect().x, before - 100);
        for (const char* box : {"BOX_FOURTH", "BOX_TAVERN", "BOX_THIRD", "BOX_STARFALL"}) {
            SCOPED_TRACE(box);
            const std::string card = row + "/Viewport/Content/" + box;
            Find(row)->GetComponent<engine::ScrollRect>()->ScrollIntoView(
                *engine::RectOf(Find(card)));
            engine::Canvas::UpdateLayouts(*world_);
            const engine::Rect r = engine::RectOf(Find(card))->ScreenRect();
            EXPECT_GE(r.x, view.x - 0.5f);
            EXPECT_LE(r.x + r.width, view.x + view.width + 0.5f);
            EXPECT_GE(r.y, view.y - 0.5f);
            EXPECT_LE(r.y + r.height, view.y + view.height + 0.5f);
            ASSERT_EQ(Ui().Click(card + "/Pack0"), "");
            ASSERT_EQ(Run("wait 1\n"), "");
            // The price question first, then the rewards.
            for (const char* dialog : {"Overlay/MessageDialog/Card/Buttons/Yes",
                                       "Overlay/RewardItemsDialog/Card/Buttons/Ok"}) {
                if (Find(dialog) != nullptr && Find(dialog)->ActiveInHierarchy()) {
                    ASSERT_EQ(Ui().Click(dialog), "");
                    ASSERT_EQ(Run("wait 1\n"), "");
                }
            }
        }
        frontend::OffscreenTarget target(width, height);
        ASSERT_TRUE(target.Valid()) << target.Error();
        target.Render(*world_);
        std::string error;
        EXPECT_TRUE(target.SavePng("manage-shop-four-boxes-" + std::to_string(width) + "x" +
                                       std::to_string(height) + ".png",
                                   error))
            << error;
    }
    engine::Screen::SetSize(1280, 720);
}

// A box's chances on a small phone: a row per reward at a readable size, the whole list reached
// by scrolling it rather than cut off.
TEST_P(ManageSceneTest, TheChancesOfABoxAreRowsToScrollThrough) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest(450, 800));
    ASSERT_EQ(Run("click Canvas/Nav/Shop\nwait 2\n"), "");
    const std::string card = "Canvas/Body/Shop/LootBoxes/List/Viewport/Content/BOX_TAVERN";
    auto* box = Find(card)->GetComponent<screens::UILootBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->data, nullptr);
    const auto expected = screens::UILootBox::RewardChanceRows(*box->data);
    ASSERT_GT(expected.size(), 12u) << "more rewards than the box holds at once";
    engine::Canvas::UpdateLayouts(*world_);
    const std::string list = card + "/Chances";
    const engine::Rect view = engine::RectOf(Find(list + "/Viewport"))->ScreenRect();
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].reward);
        const std::string row = list + "/Viewport/Content/Row" + std::to_string(i);
        ASSERT_NE(Find(row), nullptr);
        EXPECT_EQ(TextAt(row + "/Reward"), expected[i].reward);
        EXPECT_EQ(TextAt(row + "/Chance"), expected[i].chance);
        EXPECT_GE(Find(row + "/Reward")->GetComponent<engine::Text>()->FontSize(),
                  ui::Theme::Current().captionSize);
        Find(list)->GetComponent<engine::ScrollRect>()->ScrollIntoView(*engine::RectOf(Find(row)));
        engine::Canvas::UpdateLayouts(*world_);
        const engine::Rect r = engine::RectOf(Find(row))->ScreenRect();
        EXPECT_GE(r.y, view.y - 0.5f);
        EXPECT_LE(r.y + r.height, view.y + view.height + 0.5f);
    }
    engine::Screen::SetSize(1280, 720);
}

TEST_P(ManageSceneTest, ANewPlayerHasOnlyTheFirstStageOfTheFirstChapterOpen) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    ASSERT_EQ(Run(R"(
click Canvas/Nav/Stages
wait 1
expect-active Canvas/Body/Stages/Stages/Chapter1 true
expect-active Canvas/Body/Stages/Stages/Chapter2 false
expect-active Canvas/Body/Stages/Chapters/1/Lock false
expect-active Canvas/Body/Stages/Chapters/2/Lock true
expect-active Canvas/Body/Stages/Chapters/3/Lock true
expect-active Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1/Lock false
expect-active Canvas/Body/Stages/Stages/Chapter1/STAGE_1_2/Lock true
click Canvas/Body/Stages/Chapters/2
wait 1
expect-active Canvas/Body/Stages/Stages/Chapter2 true
expect-active Canvas/Body/Stages/Stages/Chapter1 false
expect-active Canvas/Body/Stages/Stages/Chapter2/STAGE_2_1/Lock true
)"),
              "");
    EXPECT_TRUE(Interactable("Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1"));
    EXPECT_FALSE(Interactable("Canvas/Body/Stages/Stages/Chapter1/STAGE_1_2"));
    EXPECT_FALSE(Interactable("Canvas/Body/Stages/Stages/Chapter2/STAGE_2_1"));
    // A locked stage does not open the preparation.
    ASSERT_EQ(Run("click Canvas/Body/Stages/Stages/Chapter2/STAGE_2_1\nwait 1\n"
                  "expect-active Canvas/Body/Preparation false\n"),
              "");
}

TEST_P(ManageSceneTest, TheSettingsOpenFromTheGearCloseAndLogOut) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    ASSERT_EQ(Run(R"(
expect-active Canvas/Settings false
click Canvas/Header/Settings
wait 1
expect-active Canvas/Settings true
expect-text Canvas/Settings/Card/Master/Label "Master volume"
click Canvas/Settings/Card/Buttons/Close
wait 1
expect-active Canvas/Settings false
click Canvas/Header/Settings
wait 1
click Canvas/Settings/Card/Buttons/Logout
wait 2
expect-active Canvas/ClickStart true
)"),
              "");
    EXPECT_EQ(world_->ActiveSceneName(), kLoginScene);
    EXPECT_EQ(player::Player::CurrentPlayer(), nullptr);
}

// The picker relabels what is open at once, and the choice outlives the run.
TEST_P(ManageSceneTest, TheLanguagePickerRelabelsTheOpenScreensAndIsRemembered) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    ASSERT_EQ(Run(R"(
click Canvas/Header/Settings
wait 1
expect-text Canvas/Settings/Card/Title Settings
expect-text Canvas/Settings/Card/Language/LanguageDEU/Label Deutsch
expect-text Canvas/Settings/Card/Language/LanguageJPN/Label 日本語
click Canvas/Settings/Card/Language/LanguageDEU
wait 1
expect-text Canvas/Settings/Card/Title Einstellungen
expect-text Canvas/Settings/Card/Master/Label Gesamtlautstärke
expect-text Canvas/Settings/Card/Buttons/Close/Label Schließen
click Canvas/Settings/Card/Buttons/Close
wait 1
click Canvas/Nav/Friends
wait 2
)"),
              "");
    // A helper's hero goes by the name the language gives it.
    const std::string hero =
        TextAt("Canvas/Body/Friends/Players/List/Viewport/Content/fake_Rowan the Red/Hero");
    EXPECT_EQ(hero.rfind("Brann Glutfaust", 0), 0u) << hero;
    ASSERT_EQ(Run(R"(
click Canvas/Header/Settings
wait 1
click Canvas/Settings/Card/Language/LanguageJPN
wait 1
expect-text Canvas/Settings/Card/Title 設定
)"),
              "");
    EXPECT_EQ(engine::Settings::GetString(kLanguageSettingKey), "JPN");
    EXPECT_EQ(app::LanguageManager::CurrentLanguageKey(), "JPN");
    std::string error;
    EXPECT_EQ(ChooseLanguage("", {"ENG", "DEU", "JPN"}, error), "JPN");
    ASSERT_EQ(Run("click Canvas/Settings/Card/Language/LanguageENG\nwait 1\n"
                  "expect-text Canvas/Settings/Card/Title Settings\n"),
              "");
}

TEST(GameLanguageChoice, FlagThenStoredThenSystemThenEnglish) {
    EXPECT_EQ(LanguageForLocale("de_DE.UTF-8"), "DEU");
    EXPECT_EQ(LanguageForLocale("ja"), "JPN");
    EXPECT_EQ(LanguageForLocale("en_GB"), "ENG");
    EXPECT_EQ(LanguageForLocale("C.UTF-8"), "");
    EXPECT_EQ(LanguageForLocale("fr_FR"), "");
    std::string error;
    EXPECT_EQ(ChooseLanguage("XYZ", {"ENG", "DEU"}, error), "");
    EXPECT_NE(error.find("(ENG, DEU)"), std::string::npos) << error;
    EXPECT_EQ(ChooseLanguage("DEU", {"ENG", "DEU"}, error), "DEU");
}

// The screens' hooks reach the game instance's dialogs: a refused summon shows the service's
// error, and a package (there is no store) says so instead of doing nothing.
TEST_P(ManageSceneTest, TheScreensAskTheGameInstanceForItsDialogs) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    ASSERT_EQ(Run(R"(
click Canvas/Nav/Shop
wait 2
click-nth Canvas/Body/Shop/Packages/List/Viewport/Content 0
wait 1
expect-active Overlay/MessageDialog true
expect-text Overlay/MessageDialog/Card/Content "The store is not open in this version of the game."
click Overlay/MessageDialog/Card/Buttons/Yes
wait 1
expect-active Overlay/MessageDialog false
)"),
              "");
    // The price question turned off in the settings: one tap opens a box.
    ASSERT_EQ(Run(R"(
click Canvas/Header/Settings
wait 1
expect-active Canvas/Settings/Card/AskPrice true
click Canvas/Settings/Card/AskPrice
click Canvas/Settings/Card/Buttons/Close
wait 1
)"),
              "");
    EXPECT_EQ(engine::Settings::GetInt(screens::UILootBox::kSkipConfirmSetting, 0), 1);
    // Spent gems: a gem summon is refused with the error dialog. Each summon must charge, or
    // the gems would never run out.
    while (player::PlayerCurrency::HardCurrency() &&
           player::PlayerCurrency::HardCurrency()->Amount() >= 100) {
        const int before = player::PlayerCurrency::HardCurrency()->Amount();
        ASSERT_EQ(Ui().Click("Canvas/Body/Shop/LootBoxes/List/Viewport/Content/BOX_STARFALL/Pack0"), "");
        if (Find("Overlay/MessageDialog")->ActiveSelf()) break;
        ASSERT_EQ(Ui().Click("Overlay/RewardItemsDialog/Card/Buttons/Ok"), "");
        ASSERT_NE(player::PlayerCurrency::HardCurrency(), nullptr);
        ASSERT_LT(player::PlayerCurrency::HardCurrency()->Amount(), before)
            << "a gem summon left the gems as they were";
    }
    ASSERT_EQ(Run(R"(
click Canvas/Body/Shop/LootBoxes/List/Viewport/Content/BOX_STARFALL/Pack0
wait 1
expect-active Overlay/MessageDialog true
expect-text Overlay/MessageDialog/Card/Title Error
)"),
              "");
}

// The formation toggles are a group: one is on at every moment, tapping it again keeps it on,
// and the placing guide waits for a picked hero.
TEST_P(ManageSceneTest, ExactlyOneFormationToggleIsOn) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    ASSERT_EQ(Run("click Canvas/Nav/Formation\nwait 2\n"), "");
    std::vector<std::string> ids;
    for (const auto& [id, formation] : data::GameDatabase::Current()->Formations()) ids.push_back(id);
    ASSERT_GE(ids.size(), 2u);
    auto onToggles = [&] {
        std::vector<std::string> on;
        for (const std::string& id : ids) {
            GameObject* object = Find("Canvas/Body/Formation/Toggles/" + id + "/Toggle");
            if (object != nullptr && object->GetComponent<engine::Toggle>()->IsOn()) on.push_back(id);
        }
        return on;
    };
    const std::string chosen = player::Player::CurrentPlayer()->SelectedFormation();
    const std::string panels = "Canvas/Body/Formation/Panels/Formations/";
    EXPECT_EQ(onToggles(), std::vector<std::string>{chosen});
    EXPECT_FALSE(Find(panels + chosen + "/Guide")->ActiveSelf()) << "no hero is picked yet";
    ASSERT_EQ(Ui().Click("Canvas/Body/Formation/Toggles/" + chosen + "/Toggle"), "");
    EXPECT_EQ(onToggles(), std::vector<std::string>{chosen}) << "tapping the one on keeps it";
    const std::string other = ids[0] == chosen ? ids[1] : ids[0];
    ASSERT_EQ(Ui().Click("Canvas/Body/Formation/Toggles/" + other + "/Toggle"), "");
    // An empty formation made the battle team says so.
    ASSERT_EQ(Run("wait 1\n"), "");
    if (Find("Overlay/MessageDialog")->ActiveInHierarchy()) {
        ASSERT_EQ(Ui().Click("Overlay/MessageDialog/Card/Buttons/Yes"), "");
    }
    ASSERT_EQ(Run("wait 1\nclick Canvas/Nav/Home\nwait 1\nclick Canvas/Nav/Formation\nwait 1\n"), "");
    EXPECT_EQ(onToggles(), std::vector<std::string>{other});
    EXPECT_TRUE(Find(panels + other)->ActiveSelf());
    EXPECT_FALSE(Find(panels + chosen)->ActiveSelf());
    EXPECT_EQ(player::Player::CurrentPlayer()->SelectedFormation(), other);
}

// Creating an account asks for the password twice; a new account comes back to the sign-in
// with its name, an empty password and a word that it exists.
TEST_P(ManageSceneTest, RegisteringChecksThePasswordTwiceAndSaysTheAccountIsThere) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_EQ(Run(R"(
wait 2
click Canvas/ClickStart
wait 1
type Canvas/LoginDialog/Password wrong
click Canvas/LoginDialog/CreateAccount
wait 1
type Canvas/RegisterDialog/Username tomas
type Canvas/RegisterDialog/Password secret1
type Canvas/RegisterDialog/PasswordConfirm secret2
click Canvas/RegisterDialog/Buttons/Register
wait 1
expect-active Overlay/MessageDialog true
expect-text Overlay/MessageDialog/Card/Content "The two passwords differ."
click Overlay/MessageDialog/Card/Buttons/Yes
wait 1
expect-active Canvas/RegisterDialog true
)"),
              "");
    // Typing adds to a field: the confirmation starts again from empty.
    Find("Canvas/RegisterDialog/PasswordConfirm")->GetComponent<engine::InputField>()->SetText("");
    ASSERT_EQ(Run(R"(
type Canvas/RegisterDialog/PasswordConfirm secret1
click Canvas/RegisterDialog/Buttons/Register
wait 2
expect-active Canvas/RegisterDialog false
expect-active Canvas/LoginDialog true
expect-text Overlay/MessageDialog/Card/Content "Account created. Sign in with your new password."
click Overlay/MessageDialog/Card/Buttons/Yes
wait 1
)"),
              "");
    auto field = [&](const std::string& path) {
        return Find(path)->GetComponent<engine::InputField>()->GetText();
    };
    EXPECT_EQ(field("Canvas/LoginDialog/Username"), "tomas");
    EXPECT_EQ(field("Canvas/LoginDialog/Password"), "") << "the earlier wrong password is gone";
}

// A friend request is sent once: the row then shows it pending, also when the list comes back.
TEST_P(ManageSceneTest, AFriendRequestShowsPendingAndIsNotOfferedAgain) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    ASSERT_EQ(Run("click Canvas/Nav/Friends\nwait 2\n"), "");
    const std::string row = "Canvas/Body/Friends/Players/List/Viewport/Content/fake_Rowan the Red";
    ASSERT_NE(Find(row), nullptr);
    EXPECT_TRUE(Interactable(row + "/Request"));
    ASSERT_EQ(Ui().Click(row + "/Request"), "");
    ASSERT_EQ(Run("wait 1\nexpect-text Overlay/Toast/Text \"Friend request sent to Rowan the Red\"\n"),
              "");
    EXPECT_FALSE(Interactable(row + "/Request"));
    EXPECT_EQ(TextAt(row + "/Request/Label"), "Requested");
    EXPECT_NE(Find("Canvas/Body/Friends/Sent/List/Viewport/Content/fake_Rowan the Red"), nullptr)
        << "listed among the sent requests";
    ASSERT_EQ(Run("click Canvas/Nav/Home\nwait 1\nclick Canvas/Nav/Friends\nwait 2\n"), "");
    ASSERT_NE(Find(row), nullptr);
    EXPECT_FALSE(Interactable(row + "/Request")) << "a player already asked is not offered again";
}

// After a win with a stranger as helper the battle offers a friend request, once: a player asked
// (there, or from the friends screen) is not offered again, and the battle goes on to the win
// screen.
TEST_P(ManageSceneTest, TheFriendOfferAfterAWinSkipsAPlayerAlreadyAsked) {
    ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
    battle::BaseGamePlayManager::SetForcedAutoPlay(true);
    battle::BaseGamePlayManager::SetForcedSpeedMultiply(true);
    const std::string helpers = "Canvas/Body/Preparation/Helpers/List/Viewport/Content/";
    const std::string offer = std::string("BattleCanvas/FriendRequest");
    // Plays the first stage with the helper and waits for the offer or the win screen.
    auto winWith = [&](const std::string& helper) -> GameObject* {
        const std::string picked = Run("click Canvas/Nav/Stages\nwait 2\n"
                                       "click Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1\n"
                                       "wait 2\nclick \"" + helpers + helper +
                                       "\"\nwait 1\nclick Canvas/Body/Preparation/Helpers/Start\n"
                                       "wait 3\n");
        EXPECT_EQ(picked, "");
        GameObject* shown = nullptr;
        for (int frame = 0; frame < 20000 && shown == nullptr; ++frame) {
            Ui().Frames(1);
            GameObject* request = Find(offer);
            if (request != nullptr && request->ActiveInHierarchy()) shown = request;
            if (shown == nullptr) shown = ActiveNamed("GoToManageScene");
        }
        return shown;
    };
    auto home = [&] {
        GameObject* button = ActiveNamed("GoToManageScene");
        ASSERT_NE(button, nullptr) << "no win screen";
        ASSERT_EQ(Ui().Click(button->Path()), "");
        ASSERT_EQ(Run("wait 3\n"), "");
    };

    GameObject* first = winWith("fake_Sable Winters");
    ASSERT_NE(first, nullptr) << "the battle was not won";
    ASSERT_EQ(first->Name(), "FriendRequest") << "a stranger is offered";
    Ui().Frames(2);
    EXPECT_EQ(TextAt(offer + "/Card/Player/Level/Text").rfind("Level ", 0), 0u)
        << "the level is named: " << TextAt(offer + "/Card/Player/Level/Text");
    EXPECT_EQ(TextAt(offer + "/Card/Player/Hero").rfind("Oskar Frostmantle, level ", 0), 0u)
        << "the helper's hero: " << TextAt(offer + "/Card/Player/Hero");
    ASSERT_EQ(Ui().Click(offer + "/Card/FriendRequest"), "");
    Ui().Frames(2);
    EXPECT_FALSE(Find(offer)->ActiveInHierarchy());
    ASSERT_NO_FATAL_FAILURE(home());

    // The friends screen reads the same answer: the player asked after the battle is pending
    // there and listed among the sent requests, and the pending word fits its button.
    ASSERT_EQ(Run("click Canvas/Nav/Friends\nwait 2\n"), "");
    const std::string sable =
        "Canvas/Body/Friends/Players/List/Viewport/Content/fake_Sable Winters";
    EXPECT_FALSE(Interactable(sable + "/Request")) << "not offered a second time";
    EXPECT_NE(Find("Canvas/Body/Friends/Sent/List/Viewport/Content/fake_Sable Winters"), nullptr);
    for (const char* language : {"ENG", "DEU"}) {
        ASSERT_TRUE(SwitchLanguage(language));
        for (const auto& [width, height] :
             {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{450, 800}}) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(width) + "x" +
                         std::to_string(height));
            engine::Screen::SetSize(width, height);
            Ui().Frames(2);
            frontend::OffscreenTarget target(width, height);
            ASSERT_TRUE(target.Valid()) << target.Error();
            target.Render(*world_);
            frontend::UiLint lint(width, height);
            lint.Check(*world_, target.InkBoxes(), "friends");
            for (const auto& finding : lint.Findings()) ADD_FAILURE() << finding.ToString();
        }
    }
    ASSERT_TRUE(SwitchLanguage("ENG"));
    engine::Screen::SetSize(1280, 720);
    Ui().Frames(2);

    GameObject* again = winWith("fake_Sable Winters");
    ASSERT_NE(again, nullptr) << "the battle was not won";
    EXPECT_EQ(again->Name(), "GoToManageScene") << "the player asked after the last win";
    ASSERT_NO_FATAL_FAILURE(home());

    // Asked from the friends screen: not offered after the battle either.
    const std::string row = "Canvas/Body/Friends/Players/List/Viewport/Content/fake_Rowan the Red";
    ASSERT_EQ(Run("click Canvas/Nav/Friends\nwait 2\nclick \"" + row + "/Request\"\nwait 1\n"), "");
    GameObject* asked = winWith("fake_Rowan the Red");
    ASSERT_NE(asked, nullptr) << "the battle was not won";
    EXPECT_EQ(asked->Name(), "GoToManageScene") << "the player asked on the friends screen";
}

// A battle lost with less stamina than the stage costs: neither end screen offers the restart
// (its line says what is missing), a refused restart leaves the screen as it was, and both ways
// out still get home though the session they name is gone (the refused start closed it): giving
// up, and winning after a revive.
TEST_P(ManageSceneTest, ALossWithTooLittleStaminaStillLeadsHome) {
    prepareContent_ = [](data::GameDatabase& db) {
        // One turn, then the battle is lost; the start leaves 30 - 20 = 10 of the 20 it costs.
        db.maxBattleTurns = 1;
        const data::BaseStage* stage = nullptr;
        ASSERT_TRUE(db.Stages().TryGet("STAGE_1_1", stage));
        const_cast<data::BaseStage*>(stage)->requireStamina = 20;
    };
    struct Case {
        const char* screen;
        bool reviveAndWin;
    };
    for (const Case& c : {Case{"Lose", false}, Case{"Pause", false}, Case{"Lose", true}}) {
        const std::string screen = c.screen;
        SCOPED_TRACE(screen + (c.reviveAndWin ? ", revived and won" : ", given up"));
        ASSERT_NO_FATAL_FAILURE(StartAsNewGuest());
        battle::BaseGamePlayManager::SetForcedAutoPlay(true);
        ASSERT_EQ(Run("click Canvas/Nav/Stages\nwait 2\n"
                      "click Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1\nwait 2\n"
                      "click Canvas/Body/Preparation/Helpers/Start\nwait 3\n"),
                  "");
        const std::string lose = "BattleCanvas/Lose";
        for (int frame = 0; frame < 20000 && !(Find(lose) && Find(lose)->ActiveInHierarchy());
             ++frame)
            Ui().Frames(1);
        ASSERT_TRUE(Find(lose) && Find(lose)->ActiveInHierarchy()) << "the battle was not lost";
        ui::UIBase* panel = Find(lose)->GetComponent<battle::screens::UILose>();
        if (screen == "Pause") {
            panel->Hide();
            panel = Find("BattleCanvas/Pause")->GetComponent<battle::screens::UIPauseGame>();
            panel->Show();
        }
        const std::string path = panel->Owner()->Path();
        Ui().Frames(1);
        EXPECT_FALSE(Interactable(path + "/Card/Restart"));
        EXPECT_NE(TextAt(path + "/Card/Price").find("Restart needs 20 Stamina; you have 10"),
                  std::string::npos)
            << TextAt(path + "/Card/Price");

        // The service refuses a restart all the same (and closes the open session doing so).
        if (auto* view = dynamic_cast<battle::screens::UILose*>(panel)) view->OnClickRestart();
        if (auto* view = dynamic_cast<battle::screens::UIPauseGame*>(panel)) view->OnClickRestart();
        const std::string dismiss = "click Overlay/MessageDialog/Card/Buttons/Yes\n";
        ASSERT_EQ(Run("wait 1\nexpect-text Overlay/MessageDialog/Card/Content "
                      "\"Not enough Stamina\"\n" +
                      dismiss + "wait 1\n"),
                  "");
        EXPECT_TRUE(panel->IsVisible()) << "the screen that asked is back";
        EXPECT_EQ(world_->ActiveSceneName(), battle::BattleHost::kBattleSceneName);

        if (c.reviveAndWin) {
            ASSERT_EQ(Ui().Click(path + "/Card/Revive"), "");
            ASSERT_EQ(Run("wait 1\n"), "");
            battle::GamePlayManager* manager = battle::GamePlayManager::Singleton();
            ASSERT_NE(manager, nullptr);
            manager->WinGame();
        } else {
            ASSERT_EQ(Ui().Click(path + "/Card/GiveUp"), "");
        }
        ASSERT_EQ(Run("wait 1\nexpect-text Overlay/MessageDialog/Card/Content "
                      "\"Invalid battle session\"\n" +
                      dismiss + "wait 3\nexpect-text Canvas/Header/Player/Name Aria\n"),
                  "");
        EXPECT_EQ(world_->ActiveSceneName(), kManageScene);
        TearDown();
        SetUp();
    }
}

// The two list commands refuse a line they cannot run before anything runs.

// The list commands refuse a line they cannot run before anything runs.
TEST(ManageScriptCommands, MalformedListLinesStopTheScriptBeforeItRuns) {
    engine::World world;
    frontend::UiDriver ui(world);
    frontend::ScriptDriver driver(ui, {});
    for (const char* line : {"click-nth Canvas/List", "click-nth Canvas/List -1",
                             "click-nth Canvas/List 1.5", "expect-count Canvas/List two",
                             "expect-count", "expect-count Canvas/List 2 3", "click-item",
                             "click-item AERIN -1", "click-item AERIN 1 2"}) {
        std::istringstream in(line);
        std::ostringstream out;
        EXPECT_EQ(driver.Run(in, "script", out), 2) << line;
    }
    std::istringstream in("expect-count Canvas/Missing 0");
    std::ostringstream out;
    EXPECT_EQ(driver.Run(in, "script", out), 1);
    EXPECT_NE(out.str().find("Canvas/Missing"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace vantorra::scenes
