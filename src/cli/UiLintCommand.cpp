// `vantorra ui lint`: opens every screen of the game with the shipped content, headless, and
// checks each one's layout (see frontend/UiLint.h), then the battle's own rule: every stats view
// within reach of its character and clear of the other views.
//   vantorra ui lint [--size WxH] [--language L] [--content DIR] [--backend NAME] [--pictures DIR]
// One line per finding, "screen: object path: what", then "N findings"; exit 1 when N > 0, and 2
// when a screen cannot be reached (the line says which step failed).
// The run plays on a fresh data directory of its own, so the player's saves are never touched.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BaseGamePlayManager.h"
#include "battle/CharacterEntity.h"
#include "battle/GamePlayManager.h"
#include "battle/screens/BattleScreenLayout.h"
#include "battle/screens/UICharacterAction.h"
#include "battle/screens/UICharacterStats.h"
#include "battle/screens/UICombatText.h"
#include "battle/screens/UIEndScreens.h"
#include "battle/screens/UISkillInfo.h"
#include "battle/screens/UIWin.h"
#include "cli/Commands.h"
#include "cli/ContentPaths.h"
#include "cli/ScratchPlace.h"
#include "data/loader/ContentLoader.h"
#include "engine/StopSignal.h"
#include "engine/World.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"
#include "frontend/OffscreenTarget.h"
#include "frontend/ScriptDriver.h"
#include "frontend/UiDriver.h"
#include "frontend/UiLint.h"
#include "player/Player.h"
#include "player/PlayerItem.h"
#include "scenes/app/GameLanguages.h"
#include "scenes/app/GameScenes.h"
#include "scenes/battle/BattleScene.h"
#include "service/GameServiceResult.h"

namespace vantorra::cli {

namespace {
struct LintOptions {
    std::string size = "1280x720";
    std::string language;
    std::string content;
    std::string backend;
    std::string pictures;
};

// The steps from the title to the last battle screen, as a player goes: each ends on a screen
// that is checked. The manage steps follow docs/screens/manage-screens.script.
struct Step {
    const char* screen;
    const char* script;
};
constexpr Step kManageSteps[] = {
    {"login", "wait 2s"},
    {"login-dialog", "click Canvas/ClickStart\nwait 2"},
    {"register-dialog", "click Canvas/LoginDialog/CreateAccount\nwait 1"},
    {"naming",
     "click Canvas/RegisterDialog/Buttons/Back\nwait 1\nclick Canvas/LoginDialog/Guest\nwait 2\n"
     "type Overlay/InputDialog/Card/Input Aria"},
    {"home", "click Overlay/InputDialog/Card/Buttons/Ok\nwait 3"},
    {"shop", "click Canvas/Nav/Shop\nwait 2"},
    {"loot-box-confirm", "click Canvas/Body/Shop/LootBoxes/List/Viewport/Content/BOX_TAVERN/Pack1\nwait 1"},
    {"loot-box-rewards", "click Overlay/MessageDialog/Card/Buttons/Yes\nwait 3"},
    {"heroes", "click Overlay/RewardItemsDialog/Card/Buttons/Ok\nwait 1\nclick Canvas/Nav/Heroes\nwait 2"},
    {"level-up",
     "click Canvas/Body/Heroes/Detail/Buttons/LevelUp\nwait 2\n"
     "click-nth Canvas/Body/LevelUp/Materials/Items/Viewport/Content 0\nwait 1"},
    {"equipment",
     "click Canvas/TitleBar/Back\nwait 1\nclick Canvas/Body/Heroes/Detail/Buttons/Equip\nwait 2\n"
     "click-nth Canvas/Body/EquipSlots/Owned/Items/Viewport/Content 0\nwait 1"},
    {"gear", "click Canvas/Nav/Equipment\nwait 2"},
    {"sell", "click Canvas/Body/Equipment/Detail/Buttons/Sell\nwait 2"},
    {"sell-confirm", "click Canvas/Body/Sell/Top/Action\nwait 1"},
    {"formation",
     "click Overlay/MessageDialog/Card/Buttons/No\nwait 1\nclick Canvas/Nav/Formation\nwait 2\n"
     "click-nth Canvas/Body/Formation/Characters/Grid/Viewport/Content 0\nwait 1"},
    {"friends", "click Canvas/Nav/Friends\nwait 3"},
    {"quests", "click Canvas/Nav/Quests\nwait 2"},
    {"settings", "click Canvas/Header/Settings\nwait 2"},
    {"stages", "click Canvas/Settings/Card/Buttons/Close\nwait 1\nclick Canvas/Nav/Stages\nwait 2"},
    {"preparation",
     "click Canvas/Body/Stages/Stages/Chapter1/STAGE_1_1\nwait 2\n"
     "click-nth Canvas/Body/Preparation/Helpers/List/Viewport/Content 0\nwait 1"},
};

engine::GameObject* BattleCanvas(engine::World& world, const std::string& path) {
    for (const auto& root : world.Roots())
        if (!root->IsDestroyed() && root->Name() == battle::screens::kBattleCanvasName)
            return root->Find(path);
    return nullptr;
}

// "PlayerFormation/Slot2": where a character stands, as its stats view is named.
std::string Place(const battle::BaseCharacterEntity& character) {
    const engine::GameObject* place = character.Container();
    if (place == nullptr) return character.Owner()->Name();
    const engine::GameObject* side = place->Parent();
    return (side != nullptr ? side->Name() + "/" : std::string()) + place->Name();
}

// Every stats view stands by its own character's place (above or below the figure, across its
// width, or beside it across its waist) and covers no other view nor another figure; none shows
// for a character off the screen.
// The figures are drawn upright at their feet's scale whatever the camera's tilt, so a figure's
// rect is measured that way (battle::screens::FigureScreenRect), up to the point its view hangs
// from; a view is measured against its character's place in the formation, where it hangs while
// its character runs to strike and comes back.
void CheckStatsViews(engine::World& world, frontend::UiLint& lint, const std::string& screen,
                     int width, int height) {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr) return;
    struct View {
        engine::GameObject* object;
        engine::Rect rect;
        const battle::BaseCharacterEntity* character;
    };
    std::vector<View> views;
    struct Figure {
        const battle::BaseCharacterEntity* character;
        engine::Rect rect;
    };
    std::vector<Figure> figures;
    for (auto* stats : world.FindObjectsOfType<battle::screens::UICharacterStats>()) {
        if (!stats->IsActiveAndEnabled() || !stats->Shown() || stats->notFollowCharacter) continue;
        auto* rect = stats->Owner()->GetComponent<engine::RectTransform>();
        battle::BaseCharacterEntity* character = stats->Character();
        if (rect == nullptr || character == nullptr) continue;
        const engine::Rect r = rect->ScreenRect();
        const float tall = battle::screens::FigureHeight(*character);
        const engine::Vector3 at = character->Owner()->Position();
        const engine::Rect now = battle::screens::FigureScreenRect(*camera, at, tall);
        views.push_back({stats->Owner(), r, character});
        figures.push_back({character, now});
        if (camera->WorldToScreenPoint(at).z < 0 || now.x < -1 || now.x + now.width > width + 1 ||
            now.y < -1 || now.y + now.height > height + 1) {
            lint.Add(screen, *stats->Owner(), "stats view shown while its character is off screen");
            continue;
        }
        const engine::GameObject* home = character->Container();
        const engine::Rect f = battle::screens::FigureScreenRect(
            *camera, home != nullptr ? home->Position() : at, tall);
        const float reach = 0.25f * f.height + 16;
        const float feetX = f.x + f.width / 2, waist = f.y + f.height / 2;
        const float gapY = std::max({0.0f, r.y - (f.y + f.height), f.y - (r.y + r.height)});
        const float gapX = std::max({0.0f, r.x - feetX, feetX - (r.x + r.width)});
        // Beside the figure across its waist (a tall screen's lanes), no further off its side.
        const float besideY = std::max({0.0f, r.y - waist, waist - (r.y + r.height)});
        const float besideX = std::max({0.0f, r.x - (f.x + f.width), f.x - (r.x + r.width)});
        const bool overOrUnder = gapX <= 8 && gapY <= reach;
        const bool beside = besideY <= 8 && besideX <= reach;
        if (!overOrUnder && !beside) {
            lint.Add(screen, *stats->Owner(), "stats view not within reach of its character");
        }
    }
    for (const View& view : views)
        for (const Figure& figure : figures)
            if (figure.character != view.character &&
                frontend::UiLint::Overlap(view.rect, figure.rect, 4))
                lint.Add(screen, *view.object,
                         "stats view covers another character (" + Place(*figure.character) +
                             ")");
    for (size_t i = 0; i < views.size(); ++i)
        for (size_t j = i + 1; j < views.size(); ++j)
            if (frontend::UiLint::Overlap(views[i].rect, views[j].rect))
                lint.Add(screen, *views[i].object,
                         "stats view overlaps " + views[j].object->Path());
}

class LintRun {
public:
    LintRun(engine::World& world, int width, int height, std::string pictures)
        : world_(world), width_(width), height_(height), pictures_(std::move(pictures)),
          driver_(world), lint_(width, height),
          target_(width, height),
          script_(driver_, [](const std::string&) { return std::string(); }) {}

    bool Valid(std::string& error) const {
        if (!target_.Valid()) error = target_.Error();
        return target_.Valid();
    }
    // Runs the step's lines; false (with the reason on `errors`) when one fails.
    bool Play(const std::string& screen, const std::string& lines, std::ostream& errors) {
        std::istringstream in(lines);
        if (script_.Run(in, "ui lint " + screen, errors) != 0) {
            errors << "ui lint: the " << screen << " screen cannot be reached\n";
            return false;
        }
        return true;
    }
    void Check(const std::string& screen) {
        driver_.Frames(1);
        target_.Render(world_);
        lint_.Check(world_, target_.InkBoxes(), screen);
        if (!pictures_.empty()) {
            std::string error;
            const std::string path = pictures_ + "/" + screen + "-" + std::to_string(width_) +
                                     "x" + std::to_string(height_) + ".png";
            if (!target_.SavePng(path, error)) std::cerr << "ui lint: " << error << "\n";
        }
        CheckStatsViews(world_, lint_, screen, width_, height_);
    }
    // Runs frames until `done` (false after `limit` frames).
    template <class Done>
    bool Until(Done done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            driver_.Frames(1);
        }
        return done();
    }
    frontend::UiDriver& Driver() { return driver_; }
    const frontend::UiLint& Lint() const { return lint_; }

private:
    engine::World& world_;
    int width_, height_;
    std::string pictures_;
    frontend::UiDriver driver_;
    frontend::UiLint lint_;
    frontend::OffscreenTarget target_;
    frontend::ScriptDriver script_;
};

// The battle screens: the first stage from the preparation, a hero waiting for the player's
// choice, the fight on auto play with texts and effects in the air, the pause, the win and the
// lose screens.
bool CheckBattle(engine::World& world, LintRun& run, std::ostream& errors) {
    // The same battle every run, so two checks of one build report the same findings.
    battle::BaseGamePlayManager::SetRunSeed(1);
    if (!run.Play("battle", "click Canvas/Body/Preparation/Helpers/Start\nwait 3", errors))
        return false;
    auto manager = [] { return battle::GamePlayManager::Singleton(); };
    auto heroWaits = [&] {
        battle::GamePlayManager* m = manager();
        if (m == nullptr) return false;
        battle::CharacterEntity* active = m->ActiveCharacter();
        engine::GameObject* menu = BattleCanvas(world, "ActionMenu");
        return active != nullptr && active->IsPlayerCharacter() && !active->IsDoingAction() &&
               menu != nullptr && menu->ActiveInHierarchy();
    };
    if (!run.Until(heroWaits, 60 * 60)) {
        errors << "ui lint: the battle never waits for the player's choice\n";
        return false;
    }
    // With the card that a hover or a long press opens on the first skill button, as while the
    // player reads a skill before choosing.
    engine::GameObject* menuObject = BattleCanvas(world, "ActionMenu");
    auto* info = menuObject != nullptr ? menuObject->GetComponent<battle::screens::UISkillInfo>()
                                       : nullptr;
    auto* skills = menuObject != nullptr
                       ? menuObject->GetComponent<battle::screens::UICharacterActionManager>()
                       : nullptr;
    if (info != nullptr && skills != nullptr && !skills->UICharacterSkills().empty())
        info->ShowFor(skills->UICharacterSkills().front().Get());
    run.Driver().Frames(2);
    run.Check("battle-choosing");
    if (info != nullptr) info->ShowFor(nullptr);
    manager()->SetIsAutoPlay(true);
    auto textsFly = [&] {
        return !world.FindObjectsOfType<battle::screens::UICombatText>().empty() &&
               manager() != nullptr && manager()->TurnCount() >= 3;
    };
    if (!run.Until(textsFly, 60 * 120)) {
        errors << "ui lint: no combat text shows in the battle\n";
        return false;
    }
    run.Check("battle");
    if (!run.Play("pause", "click BattleCanvas/TopBar/Pause\nwait 2", errors)) return false;
    run.Check("pause");

    engine::GameObject* winObject = BattleCanvas(world, "Win");
    engine::GameObject* loseObject = BattleCanvas(world, "Lose");
    engine::GameObject* pauseObject = BattleCanvas(world, "Pause");
    auto* win = winObject != nullptr ? winObject->GetComponent<battle::screens::UIWin>() : nullptr;
    auto* lose =
        loseObject != nullptr ? loseObject->GetComponent<battle::screens::UILose>() : nullptr;
    if (win == nullptr || lose == nullptr) {
        errors << "ui lint: the battle has no win or lose screen\n";
        return false;
    }
    if (pauseObject != nullptr) pauseObject->SetActive(false);
    // A first win's rewards: experience, gold and two drops.
    auto result = std::make_shared<service::FinishStageResult>();
    result->player = player::Player::CurrentPlayer();
    result->rating = 3;
    result->rewardPlayerExp = 120;
    result->rewardCharacterExp = 80;
    result->rewardSoftCurrency = 250;
    for (const char* dataId : {"IRON_SWORD", "OAK_BUCKLER"}) {
        auto drop = std::make_shared<player::PlayerItem>();
        drop->SetId(std::string("drop-") + dataId);
        drop->SetDataId(dataId);
        drop->SetAmount(1);
        result->rewardItems.push_back(drop);
    }
    win->SetData(result);
    win->Show();
    run.Driver().Frames(30);
    run.Check("win");
    win->Hide();
    lose->Show();
    run.Driver().Frames(30);
    run.Check("lose");
    return true;
}

int Lint(const LintOptions& options) {
    int width = 0, height = 0;
    if (!ParseWindowSize(options.size, width, height)) {
        std::cerr << "--size must be WIDTHxHEIGHT between 16 and 8192 pixels, such as 1280x720 "
                     "(got \""
                  << options.size << "\")\n";
        return 2;
    }
    // Said before the walk, not as one failed write per screen after it.
    if (!options.pictures.empty()) {
        std::error_code status;
        if (!std::filesystem::is_directory(options.pictures, status)) {
            std::cerr << "ui lint: --pictures needs an existing folder: " << options.pictures
                      << (std::filesystem::exists(options.pictures, status) ? " is not a folder"
                                                                            : " does not exist")
                      << "\n";
            return 2;
        }
    }
    std::string error;
    // Before anything reads a setting: the backend choice, the login and auto play of the walk
    // belong to its own place, not to the player's settings.
    const std::unique_ptr<ScratchPlace> place = ScratchPlace::Make("vantorra-lint", error);
    if (place == nullptr) {
        std::cerr << "ui lint: " << error << "\n";
        return 2;
    }
    scenes::GameOptions game;
    game.dataDirectory = place->Path();
    game.backend = scenes::ChooseBackend(options.backend, error);
    if (game.backend.empty()) {
        std::cerr << error << "\n";
        return 2;
    }
    const auto directory = ContentDirectoryOrDefault(options.content, "");
    data::loader::ContentLoadResult content = data::loader::LoadContentPack(directory);
    if (!content.Ok()) {
        std::cerr << "The content pack " << directory.string() << " cannot be loaded:\n";
        for (const auto& message : content.errors) std::cerr << "  " << message.ToString() << "\n";
        return 2;
    }
    std::vector<std::string> languages;
    for (const app::Language& language : content.database->languages) {
        languages.push_back(language.languageKey);
    }
    if (!CheckLanguageOption(languages, options.language, error)) {
        std::cerr << "ui lint: " << error << "\n";
        return 2;
    }
    // Without --language the check is of English, whatever the machine's locale says, so two
    // runs on two machines list the same findings.
    game.language = options.language;
    if (game.language.empty() &&
        std::find(languages.begin(), languages.end(), "ENG") != languages.end())
        game.language = "ENG";
    game.database = std::move(content.database);

    int code = 0;
    {
        engine::World world;
        scenes::RegisterGameScenes(world, std::move(game));
        scenes::RegisterBattleScene(world);
        engine::Screen::SetSize(width, height);
        engine::EventSystem::Ensure(world);
        LintRun run(world, width, height, options.pictures);
        if (!run.Valid(error)) {
            std::cerr << "ui lint: cannot draw offscreen: " << error << "\n";
            code = 2;
        } else {
            world.LoadScene(scenes::kFirstScene);
            run.Driver().Frames(1);
            bool reached = true;
            for (const Step& step : kManageSteps) {
                if (!run.Play(step.screen, step.script, std::cerr)) {
                    reached = false;
                    break;
                }
                run.Check(step.screen);
            }
            if (reached) reached = CheckBattle(world, run, std::cerr);
            // A walk cut short by a signal found nothing about the screens it did not reach.
            if (engine::StopRequested()) return 1;
            for (const auto& finding : run.Lint().Findings())
                std::cout << finding.ToString() << "\n";
            const size_t count = run.Lint().Findings().size();
            std::cout << count << (count == 1 ? " finding" : " findings") << "\n";
            code = !reached ? 2 : count > 0 ? 1 : 0;
        }
    }
    return code;
}
}  // namespace

Command AddUiCommand(CLI::App& app) {
    Command command;
    command.app = app.add_subcommand("ui", "Checks of the game's screens");
    command.app->require_subcommand(1);
    CLI::App* lint = command.app->add_subcommand(
        "lint", "Open every screen and report texts that overflow or overlap, covered controls, "
                "misplaced stats views and anything outside the screen");
    auto options = std::make_shared<LintOptions>();
    lint->add_option("--size", options->size, "Screen size, such as 1280x720 or 720x1280")
        ->type_name("WxH");
    lint->add_option("--language", options->language, "Language of the texts to check")
        ->type_name("L");
    lint->add_option("--content", options->content, "Content pack directory")->type_name("DIR");
    lint->add_option("--backend", options->backend, "Service backend, sqlite or docstore")
        ->type_name("NAME");
    lint->add_option("--pictures", options->pictures,
                     "Also save each checked screen as DIR/<screen>-WxH.png")
        ->type_name("DIR");
    command.run = [options] { return Lint(*options); };
    return command;
}

}  // namespace vantorra::cli
