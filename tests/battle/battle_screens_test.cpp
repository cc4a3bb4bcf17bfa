// The battle's views in the battle scene, with the SQL service behind the battle: the action
// menu's skill buttons and cooldowns, the stats views' buffs and highlights, the top bar's stored
// switches, pausing, and the win and lose screens' buttons.
#include <unistd.h>

#include <optional>

#include "localisation/LanguageManager.h"
#include "localisation/TextFormat.h"
#include "BattleFixture.h"
#include "app/routing/ServiceResultRouting.h"
#include "battle/BattleHost.h"
#include "battle/GamePlayManager.h"
#include "battle/screens/BattleScreenLayout.h"
#include "battle/BattleEvents.h"
#include "battle/DamagePreview.h"
#include "battle/TurnOrder.h"
#include "battle/screens/UIDamagePreview.h"
#include "battle/screens/UISkillInfo.h"
#include "battle/screens/UITurnOrder.h"
#include "battle/screens/UICombatTextSpread.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/RectTransform.h"
#include "battle/screens/UICharacterAction.h"
#include "battle/screens/UICharacterStats.h"
#include "battle/screens/UICombatText.h"
#include "battle/screens/UIEndScreens.h"
#include "battle/screens/UIFriendRequest.h"
#include "battle/screens/UIWin.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Input.h"
#include "engine/widgets/Screen.h"
#include "frontend/OffscreenTarget.h"
#include "frontend/ScriptDriver.h"
#include "frontend/UiDriver.h"
#include "player/Player.h"
#include "player/PlayerCurrency.h"
#include "scenes/battle/BattleScene.h"
#include "service/Consts.h"
#include "service/GameServiceResult.h"
#include "screens/UIPlayer.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/WidgetFactory.h"
#include "engine/widgets/RectTransform.h"
#include "service/sqlstore/SQLiteGameService.h"

#include <cmath>
#include <set>
#include <sstream>

namespace vantorra::battle::testing {
namespace {

using Routing = app::ServiceResultRouting;
using namespace vantorra::battle::screens;

// Runs the battle scene frame by frame on a fixed screen size, clock and seed, so that a test can
// stop at a given hero's turn and look at the views. Declaration order matters here: ui_ is built
// on world_, and content_ outlives both because the current database points into it.
class BattleScreensTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::Device::SetFixedNow(engine::TicksFromDateTime(2026, 3, 1, 9, 0, 0));
        data::GameDatabase::SetCurrent(&content_.db);
        // Changed before the battle opens, as is the current database, so the service already sees
        // this content when it starts.
        content_.db.hardCurrency.startAmount = 20;
        battle_.Open(world_, "bscreens");
        service_ = battle_.service;
        // Keeps the error and its follow-up action without running it, so a test can look at the
        // screens between the failure and the moment the player dismisses the message. The handler
        // captures this fixture, so TearDown clears it before the fixture is gone.
        BattleHost::ShowErrorHandler() = [this](const std::string& error,
                                                BattleHost::ErrorAction action) {
            errors_.push_back(error);
            followUp_ = std::move(action);
        };
        BaseGamePlayManager::SetRunSeed(3);
    }
    void TearDown() override {
        BattleHost::ShowErrorHandler() = {};
        battle_.Close(world_);
    }

    // Starts the fixture's stage without a helper and runs one frame before asking for the
    // manager. It may be called again within a test to start over. The ASSERT leaves only this
    // function, so the calling test goes on even when it fails.
    void Start() {
        BaseGamePlayManager::StartStage(content_.stage, nullptr);
        ui_.Frames(1);
        ASSERT_NE(GamePlayManager::Singleton(), nullptr);
    }
    GamePlayManager* Manager() const { return GamePlayManager::Singleton(); }
    // Looks below the battle canvas, so paths are given without its name, and an empty path
    // returns the canvas itself. Destroyed roots are passed over because a canvas from an earlier
    // start may still be listed beside the new one. Returns null when there is no such object.
    engine::GameObject* Find(const std::string& path) const {
        for (const auto& root : world_.Roots()) {
            if (root->IsDestroyed() || root->Name() != kBattleCanvasName) continue;
            return path.empty() ? root.get() : root->Find(path);
        }
        return nullptr;
    }
    template <class T>
    T* View(const std::string& path) const {
        // Null can mean either that the path does not exist or that the object there has no such
        // component. Tests that use the result without a check count on both being present.
        engine::GameObject* object = Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }
    // Plays on (the other party members act at random) until `hero` waits for the player.
    CharacterEntity* WaitForTurnOf(const data::CharacterItem* hero, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            // A frame passes before the first look. If the hero is already waiting, the call
            // returns after that one frame; if the hero has just started an action, the loop runs
            // on to the hero's next turn.
            ui_.Frames(1);
            CharacterEntity* active = Manager()->ActiveCharacter();
            // Foes' turns and actions under way are left to the battle itself. Only a party member
            // who is waiting for a choice is either returned or made to act at random.
            if (active == nullptr || !active->IsPlayerCharacter() || active->IsDoingAction()) continue;
            if (active->Item()->CharacterData() == hero) return active;
            active->RandomAction();
        }
        // Reached when the hero has had no turn within maxFrames, for example because the hero
        // fell or the battle ended. Callers check for null before they go on.
        return nullptr;
    }
    // A missing object, or one without readable text, gives "<missing>" rather than an empty
    // string, so a check for an empty text cannot pass on a wrong path.
    std::string Text(const std::string& path) const {
        std::string text;
        engine::GameObject* object = Find(path);
        if (object == nullptr || !frontend::UiDriver::ReadText(*object, text)) return "<missing>";
        return text;
    }
    // Takes the parents into account, so a child of a hidden panel is not active. A path that does
    // not exist also counts as inactive; an EXPECT_FALSE on a mistyped path would therefore pass.
    bool Active(const std::string& path) const {
        engine::GameObject* object = Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Ends in a slash, so child names are appended to it directly. The menu itself is looked up as
    // "ActionMenu" without it.
    static const std::string Menu;

    engine::ScopedLogCapture quiet_;
    BattleContent content_;
    engine::World world_;
    frontend::UiDriver ui_{world_};
    ServiceBattle battle_;
    service::SQLiteGameService* service_ = nullptr;
    std::vector<std::string> errors_;
    BattleHost::ErrorAction followUp_;
};
const std::string BattleScreensTest::Menu = "ActionMenu/";

TEST_F(BattleScreensTest, ActionMenuShowsOneButtonPerSkillWithItsCooldown) {
    Start();
    CharacterEntity* knight = WaitForTurnOf(content_.knight);
    ASSERT_NE(knight, nullptr);
    // The turn was found at the end of a frame; one more lets the views catch up with it before
    // they are checked.
    ui_.Frames(1);
    ASSERT_TRUE(Active("ActionMenu"));
    // Two skills, four buttons: the last two stay hidden.
    EXPECT_TRUE(Active(Menu + "Skill0"));
    EXPECT_TRUE(Active(Menu + "Skill1"));
    EXPECT_FALSE(Active(Menu + "Skill2"));
    EXPECT_FALSE(Active(Menu + "Skill3"));
    // Ready skills: no number, full gauge. The attack is the action chosen on opening.
    EXPECT_EQ(Text(Menu + "Skill1/RemainsTurns"), "");
    EXPECT_FLOAT_EQ(View<engine::Image>(Menu + "Skill1/Gage/Fill")->FillAmount(), 1);
    EXPECT_EQ(knight->Action(), CharacterEntity::ACTION_ATTACK);

    // Choosing the enemy skill by its button lights up the foes only.
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/" + Menu + "Skill1"), "");
    // A skill's action number is its index in the character's Skills(), which is also the number
    // in its button's name: Skill1 is action 1 and Skills()[1]. The plain attack has its own
    // constant instead.
    EXPECT_EQ(knight->Action(), 1);
    ui_.Frames(1);
    // Goes through both sides, because the highlight has to be off on the party as well as on over
    // the foes. The "Active" mark is checked along the way and must be on for the knight alone.
    for (const auto* formation : {Manager()->playerFormation.Get(), Manager()->foeFormation.Get()}) {
        for (BaseCharacterEntity* c : formation->CharacterList()) {
            auto* character = dynamic_cast<CharacterEntity*>(c);
            engine::GameObject* highlight = character->uiCharacterStats.Get()->Find("Selectable");
            EXPECT_EQ(highlight->ActiveSelf(), !character->IsPlayerCharacter());
            EXPECT_EQ(character->uiCharacterStats.Get()->Find("Active")->ActiveSelf(),
                      character == knight);
        }
    }
    // Tapping the foe where it shows on screen starts the skill on it.
    const engine::Vector3 screen = engine::Camera::Main()->WorldToScreenPoint(
        GamePlayManager::GetFoes(knight).front()->BodyEffectContainer()->Position());
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::PointerDown;
    down.position = {screen.x, screen.y};
    engine::Input::Queue(down);
    ui_.Frames(1);
    // The release comes one frame after the press and at the same point, so the two are read as a
    // tap on the foe.
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::PointerUp;
    engine::Input::Queue(up);
    ui_.Frames(1);
    EXPECT_TRUE(knight->IsDoingAction());
    EXPECT_FALSE(Active("ActionMenu"));

    // At the knight's next turn the skill has counted one of its turns.
    ASSERT_EQ(WaitForTurnOf(content_.knight), knight);
    ui_.Frames(1);
    const auto* venom = dynamic_cast<CharacterSkill*>(knight->Skills()[1].get());
    // The venom skill has a cooldown of 3 turns. One of the knight's turns has passed since its
    // use, so 2 remain on the button and the gauge is filled to 1/3.
    ASSERT_EQ(venom->RemainsTurns(), venom->CoolDownTurns() - 1);
    EXPECT_EQ(Text(Menu + "Skill1/RemainsTurns"), std::to_string(venom->RemainsTurns()));
    EXPECT_NEAR(View<engine::Image>(Menu + "Skill1/Gage/Fill")->FillAmount(),
                1.0f / static_cast<float>(venom->CoolDownTurns()), 1e-5);

    // The foes are lit for the attack the knight is choosing; on auto play nobody taps, so none is.
    auto foesLit = [&] {
        int lit = 0;
        for (BaseCharacterEntity* c : Manager()->foeFormation.Get()->CharacterList())
            lit += dynamic_cast<CharacterEntity*>(c)->uiCharacterStats.Get()->Find("Selectable")->ActiveSelf();
        return lit;
    };
    EXPECT_GT(foesLit(), 0);
    // Switching to auto play may itself take the foes out of choice, so the loop below sets their
    // `selectable` flag again by hand. A dark highlight then shows that the view minds auto play,
    // and not merely that the flag was cleared.
    Manager()->SetIsAutoPlay(true);
    int selectable = 0;
    for (BaseCharacterEntity* c : Manager()->foeFormation.Get()->CharacterList()) {
        auto* foe = dynamic_cast<CharacterEntity*>(c);
        foe->selectable = true;
        ++selectable;
    }
    ui_.Frames(1);
    EXPECT_EQ(foesLit(), 0) << selectable << " foes may be chosen, but not by a player";
}

// What the turn-order strip showed in each frame against the actors the battle then picked. An
// entry of a frame's strip is held to the actual pick only while nothing the pick reads (who is
// there, alive, and how fast) has changed since that frame: a death or a speed buff redraws the
// order from then on, and the later frames' strips are held to the new one.
class TurnOrderWatch final : public BattleObserver {
public:
    // Everything the next pick depends on, as two lists with matching positions. Comparing two of
    // these by value tells whether a prediction made at one moment may still be held against a
    // pick made at another.
    struct Inputs {
        std::vector<std::string> labels;
        std::vector<int> increments;  // 0 for the dead
        bool operator==(const Inputs&) const = default;
    };
    static Inputs Read(const GamePlayManager& manager) {
        Inputs inputs;
        for (const CharacterEntity* c : TurnCandidates(manager)) {
            inputs.labels.push_back(CharacterLabel(c));
            // The dead stay in the list with an increment of 0 instead of being left out, so a
            // death changes the inputs just as a new speed does. Other code in this test reads 0
            // as "dead".
            inputs.increments.push_back(c->Hp() > 0 ? TimeCountIncrement(c->GetTotalAttributes().spd)
                                                    : 0);
        }
        return inputs;
    }
    // Called as the battle hands a turn to an actor. The inputs are read at that same moment, so
    // each pick carries the state in which it was made.
    void OnTurn(const GamePlayManager& manager, const CharacterEntity& actor, int) override {
        picks.push_back({CharacterLabel(&actor), Read(manager)});
    }
    struct Pick {
        std::string actor;
        Inputs inputs;
    };
    struct Strip {
        size_t turn;  // picks made when it was drawn; its first slot is the last of them
        std::vector<std::string> shown;
        Inputs inputs;
        bool someoneDead;
    };
    std::vector<Pick> picks;
    std::vector<Strip> strips;
};

TEST_F(BattleScreensTest, TheTurnOrderStripShowsTheOrderTheBattleThenTakes) {
    // Each case starts its own battle with its own seed and goblins. Some seeds may see no death
    // in the party, which is why deaths are totalled over the cases and not required of each one.
    struct Case {
        uint32_t seed;
        int goblinSpeed, goblinAttack;
    };
    // Goblins slower than the knight, level with it (ties), and strong enough to kill the party.
    const Case cases[] = {{3, 20, 40}, {5, 30, 40}, {8, 13, 160}, {11, 45, 120}};
    size_t totalChecked = 0, totalAfterADeath = 0;
    bool partyDeathSeen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        content_.goblin->attributes.spd = data::Int32Attribute{{c.goblinSpeed, c.goblinSpeed, 1}};
        content_.goblin->attributes.pAtk =
            data::Int32Attribute{{c.goblinAttack, c.goblinAttack, 1}};
        BaseGamePlayManager::SetRunSeed(c.seed);
        BaseGamePlayManager::SetForcedAutoPlay(true);
        TurnOrderWatch watch;
        // Added before the battle starts so that no pick is missed. The strips are matched to
        // picks by their position in the list, and one lost pick would shift all later
        // comparisons.
        BattleEvents::Add(&watch);
        Start();
        auto* strip = View<UITurnOrder>("TurnOrder");
        ASSERT_NE(strip, nullptr);
        for (int frame = 0; frame < 6000 && !Manager()->IsEnding(); ++frame) {
            ui_.Frames(1);
            // The strip is empty until someone has a turn. Such frames predict nothing and are not
            // recorded, so each recorded strip has at least one pick before it.
            if (strip->Shown().empty()) continue;
            // Takes the number of picks made so far together with the inputs of this same frame.
            // The last of those picks is the actor in the strip's first slot.
            TurnOrderWatch::Strip seen{watch.picks.size(), {}, TurnOrderWatch::Read(*Manager()), false};
            for (const auto& ref : strip->Shown()) seen.shown.push_back(CharacterLabel(ref.Get()));
            for (const int increment : seen.inputs.increments) seen.someoneDead |= increment == 0;
            watch.strips.push_back(std::move(seen));
        }
        // The watch belongs to this pass of the loop, so it is removed before it goes out of scope
        // and the next case adds its own.
        BattleEvents::Remove(&watch);
        ASSERT_GT(watch.picks.size(), 8u);

        size_t checked = 0, checkedAfterADeath = 0;
        for (const TurnOrderWatch::Strip& seen : watch.strips) {
            ASSERT_GE(seen.turn, 1u);
            // The strip shows the acting character and then the next kTurnOrderNext turns, hence
            // the one extra slot.
            ASSERT_EQ(seen.shown.size(), static_cast<size_t>(kTurnOrderNext) + 1);
            EXPECT_EQ(seen.shown[0], watch.picks[seen.turn - 1].actor) << "first: the one acting";
            for (size_t j = 1; j < seen.shown.size(); ++j) {
                // Slot j stands for the pick j places after the current one. For a strip drawn
                // after 5 picks, slot 0 is picks[4] and slot 2 is picks[6].
                const size_t pick = seen.turn - 1 + j;
                // Leaves the strip at the first pick whose inputs differ, or at the end of the
                // battle. It breaks rather than skips, because each later slot builds on the picks
                // before it and means nothing once one of them was made from another state.
                if (pick >= watch.picks.size() || watch.picks[pick].inputs != seen.inputs) break;
                ASSERT_EQ(seen.shown[j], watch.picks[pick].actor)
                    << "turn " << seen.turn << ", slot " << j;
                ++checked;
                if (seen.someoneDead) ++checkedAfterADeath;
            }
        }
        // Guards the loop above: if the inputs differed at the first slot of nearly every strip,
        // hardly anything would be compared and the test would pass without showing much.
        EXPECT_GT(checked, 20u);
        totalChecked += checked;
        totalAfterADeath += checkedAfterADeath;
        // Looks for a pick made while a party member, whose label starts with 'P', had an
        // increment of 0. Without one, the cases would only have covered goblins dropping out of
        // the order.
        for (const TurnOrderWatch::Pick& pick : watch.picks) {
            for (size_t k = 0; k < pick.inputs.labels.size(); ++k)
                partyDeathSeen |= pick.inputs.labels[k][0] == 'P' && pick.inputs.increments[k] == 0;
        }
        BaseGamePlayManager::SetForcedAutoPlay(std::nullopt);
    }
    EXPECT_GT(totalChecked, 200u);
    EXPECT_GT(totalAfterADeath, 30u) << "the dead are left out of the order";
    EXPECT_TRUE(partyDeathSeen) << "a case where a party member falls";
}

TEST_F(BattleScreensTest, TheStripFramesEachActorInItsSidesColour) {
    Start();
    ASSERT_NE(WaitForTurnOf(content_.knight), nullptr);
    ui_.Frames(1);
    auto* strip = View<UITurnOrder>("TurnOrder");
    ASSERT_FALSE(strip->Shown().empty());
    const auto& looks = content_.db.looks;
    for (size_t i = 0; i < strip->Shown().size(); ++i) {
        // Slot i of the strip belongs to entry i of Shown(), so the frame's colour is checked
        // against the side of the character at the same index.
        const CharacterEntity* shown = strip->Shown()[i].Get();
        const data::LookColor side = shown->IsPlayerCharacter() ? looks.partyColor : looks.foeColor;
        const engine::Color colour = strip->slots[i].frame.Get()->GetColor();
        EXPECT_FLOAT_EQ(colour.r, side[0]) << i;
        EXPECT_FLOAT_EQ(colour.b, side[2]) << i;
    }
    EXPECT_EQ(strip->Shown()[0].Get(), Manager()->ActiveCharacter());
    // Nobody's turn (the battle is over): no strip.
    Manager()->foeFormation.Get()->ClearCharacters();
    // The battle moves on when an action ends, so that end is reported by hand here. With the foes
    // cleared away there is no next turn to give, and the strip has to empty itself and hide its
    // slots.
    Manager()->NotifyEndAction(*Manager()->ActiveCharacter());
    ui_.Frames(1);
    EXPECT_TRUE(strip->Shown().empty());
    EXPECT_FALSE(Active("TurnOrder/Slots"));
}

TEST_F(BattleScreensTest, ChoosingATargetShowsTheDamageRangeOnEachFoeItMayTap) {
    // Both rates are set before the battle starts. The knight's 95 attack less the goblins' 10
    // defence leaves 85; 85 × 0.9 is 76.5 and 85 × 1.1 is 93.5, which the badge shows rounded as
    // 77 and 94.
    content_.db.minAtkVaryRate = -0.1f;
    content_.db.maxAtkVaryRate = 0.1f;
    Start();
    CharacterEntity* knight = WaitForTurnOf(content_.knight);
    ASSERT_NE(knight, nullptr);
    ui_.Frames(1);
    auto* preview = View<UIDamagePreview>("DamagePreview");
    const std::vector<CharacterEntity*> foes = GamePlayManager::GetFoes(knight);
    ASSERT_EQ(preview->Targets().size(), foes.size()) << "the attack may go to any living foe";
    // pAtk 95 against the goblins' pDef 10, a tenth either way.
    EXPECT_EQ(Text("DamagePreview/Badge0/Range"), "77–94");
    EXPECT_EQ(Text("DamagePreview/Badge0/Critical"), "") << "no critical chance";
    // Badges follow the order of GetFoes, so Badge0 is the first foe in that list.
    EXPECT_EQ(preview->Targets()[0].Get(), foes[0]);

    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/" + Menu + "Skill0"), "");  // heal
    ui_.Frames(1);
    EXPECT_TRUE(preview->Targets().empty()) << "a heal on an ally deals nothing";
    EXPECT_FALSE(Active("DamagePreview/Badge0"));

    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/" + Menu + "Attack"), "");
    ui_.Frames(1);
    // Choosing the attack again has to bring the preview back; otherwise the check after DoAction
    // would pass on a preview that was already empty.
    ASSERT_FALSE(preview->Targets().empty());
    ASSERT_TRUE(knight->DoAction(foes[0]));
    ui_.Frames(1);
    EXPECT_TRUE(preview->Targets().empty()) << "gone once the action starts";

    DamageRange critical;
    // A range filled in by hand, since the knight has no critical chance in this content. The
    // critical text gives the highest critical damage, here 96, and needs canCritical to be set.
    critical.min = 40, critical.max = 48, critical.canCritical = true, critical.criticalMax = 96;
    EXPECT_EQ(UIDamagePreview::CriticalText(critical), "crit 96");
    // With both ends at 40 there is no range left to show, so the text is the single number
    // without a dash.
    critical.max = critical.min;
    EXPECT_EQ(UIDamagePreview::RangeText(critical), "40");
}

// A badge never stands over the figure it is about: beside the chest on a wide screen, over the
// head on a tall one, where the foes stand close side by side.
TEST_F(BattleScreensTest, TheDamageBadgeStandsBesideTheChestWideAndOverTheHeadTall) {
    struct Case {
        int width, height;
        bool overTheHead;
    };
    for (const Case c : {Case{1280, 720, false}, Case{720, 1280, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size is set before each start, so the scene and its camera are built for the screen
        // that the case describes.
        engine::Screen::SetSize(c.width, c.height);
        Start();
        ASSERT_NE(WaitForTurnOf(content_.knight), nullptr);
        ui_.Frames(1);
        const auto& targets = View<UIDamagePreview>("DamagePreview")->Targets();
        ASSERT_FALSE(targets.empty());
        const engine::Camera* camera = engine::Camera::Main();
        for (size_t i = 0; i < targets.size(); ++i) {
            SCOPED_TRACE(i);
            const CharacterEntity* foe = targets[i].Get();
            ASSERT_NE(foe, nullptr);
            const engine::Rect badge =
                engine::RectOf(Find("DamagePreview/Badge" + std::to_string(i)))->ScreenRect();
            const engine::Vector3 chest =
                camera->WorldToScreenPoint(foe->BodyEffectContainer()->Position());
            // Takes the higher of two points, the character's UI anchor and its own position on
            // screen, so the badge has to clear both.
            const float top = std::max(camera->WorldToScreenPoint(foe->UiContainer()->Position()).y,
                                       camera->WorldToScreenPoint(foe->Owner()->Position()).y);
            if (c.overTheHead) {
                // Screen y grows upwards and badge.y is the lower edge, so this puts the whole
                // badge above the head.
                EXPECT_GE(badge.y, top);
            } else {
                // Beside the chest means level with it but not across it: the chest's height lies
                // within the badge's vertical span, while its x lies outside the horizontal one.
                // Either side of the figure will do.
                EXPECT_TRUE(badge.y <= chest.y && chest.y <= badge.y + badge.height);
                EXPECT_FALSE(badge.x <= chest.x && chest.x <= badge.x + badge.width);
            }
        }
    }
}

// A stats view waits for its character to first come to its place: it does not show while the
// party and the first wave walk in, and shows once they stand there.
TEST_F(BattleScreensTest, AStatsViewShowsOnlyOnceItsCharacterHasComeToItsPlace) {
    Start();
    // Characters that have been close to their place at least once. None is taken out again,
    // because the rule is about first arrival: a character that later steps away to strike may
    // keep its view.
    std::set<const BaseCharacterEntity*> near;
    // Runs until the first turn is given, by which time the walk in is over. The limit of 900
    // frames keeps a battle that never gets that far from hanging the test, and the ASSERT after
    // the loop reports it.
    for (int frame = 0; frame < 900 && Manager()->ActiveCharacter() == nullptr; ++frame) {
        ui_.Frames(1);
        for (auto* stats : world_.FindObjectsOfType<UICharacterStats>()) {
            const BaseCharacterEntity* c = stats->Character();
            if (c == nullptr || c->Container() == nullptr) continue;
            const engine::Vector3 at = c->Owner()->Position(), place = c->Container()->Position();
            // Measured on the ground only, so a difference in height between the character and its
            // place does not count as distance.
            const float away = std::hypot(at.x - place.x, at.z - place.z);
            if (away < 1) near.insert(c);
            // Nothing is asked of a view whose character is near, since the distance of 1 is a
            // rough margin and the view may appear slightly later. That the views do show is
            // checked after the loop.
            if (near.count(c) == 0) {
                EXPECT_FALSE(stats->Shown()) << stats->Owner()->Name() << " still walks in";
            }
        }
    }
    ASSERT_NE(Manager()->ActiveCharacter(), nullptr);
    ui_.Frames(1);
    for (auto* stats : world_.FindObjectsOfType<UICharacterStats>()) {
        if (stats->Character() != nullptr) {
            EXPECT_TRUE(stats->Shown()) << stats->Owner()->Name() << " stands at its place";
        }
    }
}

TEST_F(BattleScreensTest, TheSkillCardTellsTheTextCooldownAndTargets) {
    AddBattleScreenTexts();
    Start();
    CharacterEntity* knight = WaitForTurnOf(content_.knight);
    ASSERT_NE(knight, nullptr);
    ui_.Frames(1);
    auto* info = View<UISkillInfo>("ActionMenu");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(Active(Menu + "SkillInfo")) << "closed until a skill is pointed at";
    const std::string skill1 = std::string(kBattleCanvasName) + "/" + Menu + "Skill1";
    ASSERT_EQ(ui_.Hover(skill1), "");
    ui_.Frames(1);
    ASSERT_TRUE(Active(Menu + "SkillInfo")) << "the mouse resting on the button";
    EXPECT_EQ(info->Shown(), View<UICharacterActionSkill>(Menu + "Skill1"));
    // Moves the pointer to the corner of the screen, away from the button, which ends the hover.
    engine::Input::Queue({engine::InputEvent::Type::PointerMove, {2, 2}});
    ui_.Frames(2);
    EXPECT_FALSE(Active(Menu + "SkillInfo")) << "and gone when it leaves";

    // A finger held on the button opens it; a tap does not.
    const engine::Rect button = engine::RectOf(Find(Menu + "Skill1"))->ScreenRect();
    // Presses at the centre of the button and does not let go. After 5 frames the press still
    // counts as a tap and the card stays closed; after 45 it has become a long press.
    engine::InputEvent finger{engine::InputEvent::Type::PointerDown,
                              {button.x + button.width / 2, button.y + button.height / 2}, 0};
    engine::Input::Queue(finger);
    ui_.Frames(5);
    EXPECT_FALSE(Active(Menu + "SkillInfo"));
    ui_.Frames(40);
    EXPECT_TRUE(Active(Menu + "SkillInfo")) << "after a long press";
    finger.type = engine::InputEvent::Type::PointerUp;
    engine::Input::Queue(finger);
    ui_.Frames(2);
    EXPECT_FALSE(Active(Menu + "SkillInfo")) << "closed as the finger lifts";
    // Puts the choice back on the attack, so what follows does not depend on whether the presses
    // above chose the skill.
    ASSERT_TRUE(knight->SetAction(CharacterEntity::ACTION_ATTACK));

    // Opened directly rather than by pointer, so the card stays up while the checks below run
    // frames and change the skill under it.
    info->ShowFor(View<UICharacterActionSkill>(Menu + "Skill1"));
    ui_.Frames(1);
    ASSERT_TRUE(Active(Menu + "SkillInfo"));
    EXPECT_EQ(Text(Menu + "SkillInfo/Title"), content_.venom->LocalTitle());
    EXPECT_EQ(Text(Menu + "SkillInfo/CoolDown"), "Cooldown: 3 turns · ready");
    EXPECT_EQ(Text(Menu + "SkillInfo/Targets"), "Used on: one foe");

    auto* venom = dynamic_cast<CharacterSkill*>(knight->Skills()[1].get());
    // Starts the cooldown without playing a turn. All 3 turns are left at first; two counted turns
    // bring that to 1, which also covers the singular "1 turn left". ShowFor is not called again
    // in between, so the open card has to refresh itself.
    venom->OnUseSkill();
    ui_.Frames(1);
    EXPECT_EQ(Text(Menu + "SkillInfo/CoolDown"), "Cooldown: 3 turns · 3 turns left");
    venom->IncreaseTurnsCount();
    venom->IncreaseTurnsCount();
    ui_.Frames(1);
    EXPECT_EQ(Text(Menu + "SkillInfo/CoolDown"), "Cooldown: 3 turns · 1 turn left");
    info->ShowFor(View<UICharacterActionSkill>(Menu + "Skill0"));
    ui_.Frames(1);
    EXPECT_EQ(Text(Menu + "SkillInfo/Targets"), "Used on: one ally");
    EXPECT_EQ(Text(Menu + "SkillInfo/CoolDown"), "Cooldown: 2 turns · ready");

    // The card is the skill buttons' only: once the party member acts, it goes with the menu.
    ASSERT_TRUE(knight->DoAction(GamePlayManager::GetFoes(knight).front()));
    ui_.Frames(2);
    EXPECT_FALSE(Active(Menu + "SkillInfo"));
}

// The card names what a skill does beyond its target: a stun, a cleanse, a taunt, and where the
// pack weighs the front row above the back, that its random strikes fall there first. The
// damage badge names an element advantage either way.
TEST(SkillCardTest, TargetsTellStunsCleansesTauntsAndAFrontRowDrawnFirst) {
    // Needs no world and no service: the text is worked out from the skill and from the current
    // database's row weights alone.
    BattleContent content;
    data::GameDatabase::SetCurrent(&content.db);
    // Gives venom a strike on a random target besides the chosen one. The front row is named only
    // for a skill with such strikes, and only when the row is weighed above the back.
    content.venom->attacks[0].attackScope = data::AttackScope::SelectedAndOneRandomTargets;
    struct Case {
        const char* name;
        const data::Skill* skill;
        // The front row's weight. 3 lies above the back row's and 0.5 below it; an empty value
        // means the pack weighs no rows at all.
        std::optional<float> front;
        std::string text;
    };
    const Case cases[] = {
        {"stun, taunt and cleanse", content.tactics, 3,
         "Used on: one foe · stuns · cleanses · taunts"},
        {"random strikes, front weighed above back", content.venom, 3,
         "Used on: one foe · hits the front row first"},
        {"random strikes, front weighed below back", content.venom, 0.5f, "Used on: one foe"},
        {"random strikes, no rows weighed", content.venom, {}, "Used on: one foe"},
        {"a heal", content.heal, 3, "Used on: one ally"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content.db.rows.frontThreat = c.front;
        EXPECT_EQ(UISkillInfo::TargetsText(*c.skill), c.text);
    }
    // A factor above 1 is an advantage and one below 1 a disadvantage. Exactly 1 gives no text, so
    // a neutral hit carries no extra word on its badge.
    EXPECT_EQ(UIDamagePreview::ElementText(1.3f), "strong");
    EXPECT_EQ(UIDamagePreview::ElementText(0.8f), "weak");
    EXPECT_EQ(UIDamagePreview::ElementText(1), "");
    // The content is a local, so the current database is cleared before it goes away and leaves a
    // dangling pointer.
    data::GameDatabase::SetCurrent(nullptr);
}

TEST_F(BattleScreensTest, MoreBuffsThanBuffViewsShowsTheFirstInBuffOrder) {
    data::Skill* many = content_.db.Create<data::Skill>("many");
    data::SkillBuff lasting;
    lasting.buffScope = data::BuffScope::SelectedTarget;
    lasting.applyChance = 1;
    lasting.applyTurns = 4;
    many->buffs = {lasting, lasting, lasting, lasting, lasting};
    Start();
    CharacterEntity* knight = WaitForTurnOf(content_.knight);
    ASSERT_NE(knight, nullptr);
    // The last argument picks one buff of the skill by its index, so the five calls apply five
    // separate buffs, in the order in which the skill lists them.
    for (int i = 0; i < 5; ++i) knight->ApplyBuff(knight, 1, many, i);
    ui_.Frames(1);
    engine::GameObject* stats = knight->uiCharacterStats.Get();
    ASSERT_EQ(knight->Buffs().size(), 5u);
    // The views are filled from the front of Buffs(), matched by id and not merely by count. Each
    // still has its full 4 turns, shown with two decimals.
    for (int i = 0; i < kBuffViews; ++i) {
        auto* view = stats->Find("Buff" + std::to_string(i))->GetComponent<UICharacterBuff>();
        ASSERT_TRUE(view->Owner()->ActiveSelf());
        EXPECT_EQ(view->Buff()->Id(), knight->Buffs()[i].first);
        EXPECT_EQ(stats->Find("Buff" + std::to_string(i) + "/RemainsTurns")->GetComponent<engine::Text>()->GetText(),
                  "4.00");
    }
    // The views are a fixed set made with the stats view. A buff beyond them gets no view of its
    // own, so the object after the last one must not exist.
    EXPECT_EQ(stats->Find("Buff" + std::to_string(kBuffViews)), nullptr);
}

// A stunned character says so in its stats view, and its portrait in the turn-order strip is
// greyed; both go with the stun.
TEST_F(BattleScreensTest, AStunShowsInTheStatsViewAndTheStrip) {
    Start();
    CharacterEntity* knight = WaitForTurnOf(content_.knight);
    ASSERT_NE(knight, nullptr);
    ui_.Frames(1);
    engine::GameObject* stats = knight->uiCharacterStats.Get();
    ASSERT_NE(stats, nullptr);
    auto title = [&] { return stats->Find("Title")->GetComponent<engine::Text>()->GetText(); };
    // Looks the portrait up afresh on each call. Slot0 belongs to the acting character, which is
    // the knight throughout, because the test ends no turn.
    auto portrait = [&] {
        return Find("TurnOrder/Slots/Slot0/Portrait")->GetComponent<engine::Image>()->GetColor();
    };
    const std::string name = title();
    const engine::Color plain = portrait();
    // Buff 0 of the tactics skill carries the stun. It is applied straight to the knight during
    // the knight's own turn, so the title and the first portrait of the strip can be checked
    // together.
    knight->ApplyBuff(knight, 1, content_.tactics, 0);
    ui_.Frames(1);
    EXPECT_EQ(title(), "Stunned · " + name);
    EXPECT_NE(portrait().r, plain.r) << "the acting one, greyed";
    // Two counted turns use up the stun. The title and the portrait must then match the values
    // saved before it, not just differ from the stunned ones.
    knight->DecreaseBuffsTurn();
    knight->DecreaseBuffsTurn();
    ui_.Frames(1);
    EXPECT_FALSE(knight->IsStunned());
    EXPECT_EQ(title(), name);
    EXPECT_EQ(portrait().r, plain.r);
}

TEST_F(BattleScreensTest, StoredAutoPlayShowsOnFromTheFirstFrameAndTheSwitchStoresIt) {
    // Stored before the battle starts, since the switch has to show the stored value from the
    // first frame on.
    engine::Settings::SetInt(service::Consts::KeyIsAutoPlay, 1);
    Start();
    EXPECT_TRUE(View<engine::Toggle>("TopBar/AutoPlay")->IsOn());
    EXPECT_FALSE(View<engine::Toggle>("TopBar/SpeedMultiply")->IsOn());
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/TopBar/SpeedMultiply"), "");
    // The default passed to GetInt is the opposite of the value expected, here and in the two
    // checks further down, so a switch that stored nothing cannot pass.
    EXPECT_EQ(engine::Settings::GetInt(service::Consts::KeyIsSpeedMultiply, 0), 1);
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/TopBar/AutoPlay"), "");
    EXPECT_EQ(engine::Settings::GetInt(service::Consts::KeyIsAutoPlay, 1), 0);

    // The pause menu's policy switch shows the stored policy and stores the one chosen.
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/TopBar/Pause"), "");
    ui_.Frames(1);
    EXPECT_FALSE(View<engine::Toggle>("Pause/Card/SmartAutoPlay")->IsOn()) << "random by default";
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/Pause/Card/SmartAutoPlay"), "");
    EXPECT_EQ(engine::Settings::GetInt(service::Consts::KeyAutoPolicy, 0), 1);
    // The choice also reaches the running battle at once, without waiting for the next start to
    // read the setting.
    EXPECT_EQ(Manager()->GetAutoPolicy(), AutoPolicy::Smart);
}

TEST_F(BattleScreensTest, WaveCounterAndPauseHoldTheBattle) {
    Start();
    // No wave has begun yet, so the counter is empty rather than showing a wave 0.
    EXPECT_EQ(Text("TopBar/Wave"), "");
    ASSERT_NE(WaitForTurnOf(content_.knight), nullptr);
    ui_.Frames(1);
    EXPECT_EQ(Text("TopBar/Wave"), "Wave 1/2");
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/TopBar/Pause"), "");
    ui_.Frames(2);
    // Pausing stops the world's time, yet frames still run and the interface still answers. The
    // click on Continue below depends on that.
    EXPECT_FLOAT_EQ(world_.Time().timeScale, 0);
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/Pause/Card/Continue"), "");
    ui_.Frames(2);
    EXPECT_FALSE(Active("Pause"));
    EXPECT_GT(world_.Time().timeScale, 0);
}

// The fixed texts of the screens follow the language table; the wave counter's wording is the
// game's own and stays.
TEST_F(BattleScreensTest, FixedTextsFollowTheLanguage) {
    app::LanguageManager language;
    // This key is not in the list, so no table applies at first and the labels fall back to their
    // English texts.
    language.defaultLanguageKey = "NONE";
    language.languageList.push_back(app::Language{
        "FRA", {{"TEXT_BATTLE_PAUSED", "Pause"}, {"TEXT_CONTINUE", "Reprendre"}}});
    language.Start();
    AddBattleScreenTexts();
    Start();
    ui_.Frames(1);
    EXPECT_EQ(Text("TopBar/AutoPlay/Label"), "Auto");
    // The language changes while the battle is running, so labels that already exist have to
    // follow it without the scene being built again.
    language.ChangeLanguage("FRA");
    ASSERT_NE(WaitForTurnOf(content_.knight), nullptr);
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/TopBar/Pause"), "");
    ui_.Frames(2);
    EXPECT_EQ(Text("Pause/Card/Title"), "Pause");
    EXPECT_EQ(Text("Pause/Card/Continue/Label"), "Reprendre");
    EXPECT_EQ(Text("Pause/Card/GiveUp/Label"), "Give up") << "no key in the language: English";
    EXPECT_EQ(Text("TopBar/Wave"), "Wave 1/2");
}

TEST_F(BattleScreensTest, FailedReviveShowsTheErrorThenTheLoseScreenAgain) {
    Start();
    auto* lose = View<UILose>("Lose");
    lose->Show();
    // A token the service does not accept makes the revive fail there, after the button has
    // already hidden the lose screen.
    player::Player::CurrentPlayer()->SetLoginToken("not-the-token");
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/Lose/Card/Revive"), "");
    EXPECT_FALSE(lose->IsVisible());
    ASSERT_EQ(errors_.size(), 1u);
    ASSERT_TRUE(followUp_);
    // Runs the action that the error came with, as dismissing the message would. That action
    // brings the lose screen back, so the player is not left in a finished battle with no buttons.
    followUp_();
    EXPECT_TRUE(lose->IsVisible());
}

TEST_F(BattleScreensTest, NextStageButtonOnlyWhenThePlayedStageUnlocksOne) {
    data::Stage* second = content_.db.Create<data::Stage>("STAGE_2");
    second->waves = content_.stage->waves;
    struct Case {
        std::vector<const data::BaseStage*> unlocks;
        bool interactable;
    };
    for (const Case& c : {Case{{}, false}, Case{{second}, true}}) {
        // Changed before each start, so the new battle is played with this case's unlocks.
        content_.stage->unlockStages = c.unlocks;
        Start();
        auto* win = View<UIWin>("Win");
        // A result made by hand, with no battle fought, so the button's state can come only from
        // the stage being played. The 1234 points also show the thousands separator: "1,234".
        auto result = std::make_shared<service::FinishStageResult>();
        result->player = player::Player::CurrentPlayer();
        result->rewardPlayerExp = 1234;
        result->rewardSoftCurrency = 50;
        win->SetData(result);
        win->Show();
        ui_.Frames(1);
        EXPECT_EQ(View<engine::Button>("Win/Card/GoToNextStage")->Interactable(), c.interactable);
        EXPECT_EQ(Text("Win/Card/PlayerExp"), "1,234");
        EXPECT_EQ(Text("Win/Card/Currency/Amount"), "50");
    }
}

// Home from the win screen enters the manage scene with the tables the win has routed; only
// giving up reloads the player's lists. Without the game instance the battle stays.
TEST_F(BattleScreensTest, TheWinScreensHomeButtonLoadsTheManageSceneAsItIs) {
    Start();
    int loads = 0;
    int reloads = 0;
    // Two separate counters tell plain loading of the manage scene from the route that reloads the
    // player's lists first. The win screen must use the first and leave the second alone.
    BattleHost::LoadManageSceneHandler() = [&] { ++loads; };
    BattleHost::GoToManageSceneHandler() = [&] { ++reloads; };
    auto* win = View<UIWin>("Win");
    win->SetData(std::make_shared<service::FinishStageResult>());
    win->Show();
    ui_.Frames(1);
    const std::string home = std::string(kBattleCanvasName) + "/Win/Card/GoToManageScene";
    ASSERT_EQ(ui_.Click(home), "");
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(reloads, 0);
    // Both handlers hold references to locals of this test, so they are cleared before it ends.
    // Clearing them also sets up the second click, which finds no handler and must leave the
    // battle where it is, with a message in the log.
    BattleHost::LoadManageSceneHandler() = {};
    BattleHost::GoToManageSceneHandler() = {};
    ASSERT_EQ(ui_.Click(home), "");
    EXPECT_TRUE(quiet_.Sink().Contains("`GameInstance` has not been set: staying in the battle scene"));
}

TEST_F(BattleScreensTest, WonBattleShowsTheWinScreenThenTheNextStageStarts) {
    data::Stage* second = content_.db.Create<data::Stage>("STAGE_2");
    second->requireStamina = 1;
    second->waves = {data::StageWave{false, {{content_.goblin, 1}}}};
    content_.stage->unlockStages = {second};
    content_.stage->rewardPlayerExp = 25;
    content_.db.stages.push_back(second);
    // Set up again after the stage is added and before the battle starts, so the database takes
    // the new stage in.
    content_.db.Setup();
    // Weakened goblins let the party win quickly and surely, even on auto play.
    content_.goblin->attributes = Flat(40, 10, 0, 5, 0, 100);
    BaseGamePlayManager::SetForcedAutoPlay(true);
    Start();
    int frames = 0;
    while (!Active("Win") && frames++ < 20000) ui_.Frames(1);
    ASSERT_TRUE(Active("Win"));
    EXPECT_EQ(Text("Win/Card/PlayerExp"), "25");
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/Win/Card/GoToNextStage"), "");
    ui_.Frames(2);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_EQ(BaseGamePlayManager::PlayingStage(), second);
    EXPECT_FALSE(Active("Win"));
    // The second stage has started but its first wave has not, so the count is back at 0. A value
    // left over from the won battle would show up here.
    EXPECT_EQ(Manager()->CurrentWave(), 0);
}

TEST_F(BattleScreensTest, LostBattleRevivedWithHardCurrency) {
    // Goblins far too strong for the party, so that auto play loses and the lose screen opens by
    // itself.
    content_.goblin->attributes = Flat(5000, 900, 100, 100, 0, 1000);
    BaseGamePlayManager::SetForcedAutoPlay(true);
    Start();
    int frames = 0;
    while (!Active("Lose") && frames++ < 20000) ui_.Frames(1);
    ASSERT_TRUE(Active("Lose"));
    EXPECT_EQ(Text("Lose/Card/Reason"), "") << "a fallen party needs no reason";
    // Read before the revive, so that the balance afterwards can be checked to have dropped by
    // exactly the price.
    const int gems = player::PlayerCurrency::HardCurrency()->Amount();
    // The price and the balance are said before the gems are spent.
    const std::string price = Text("Lose/Card/Price");
    EXPECT_NE(price.find(app::FormatN0(content_.db.revivePrice)), std::string::npos) << price;
    EXPECT_NE(price.find(app::FormatN0(gems)), std::string::npos) << price;
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/Lose/Card/Revive"), "");
    EXPECT_TRUE(errors_.empty());
    EXPECT_FALSE(Active("Lose"));
    EXPECT_EQ(player::PlayerCurrency::HardCurrency()->Amount(), gems - content_.db.revivePrice);
    // The revive carries on with the same battle: it is no longer ending, and the whole party,
    // fallen or not, stands at full hp.
    EXPECT_FALSE(Manager()->IsEnding());
    for (BaseCharacterEntity* c : Manager()->playerFormation.Get()->CharacterList()) {
        EXPECT_FLOAT_EQ(c->Hp(), static_cast<float>(c->MaxHp()));
    }
    // Short of gems, the revive is disabled and the screen says what it needs.
    player::PlayerCurrency::HardCurrency()->SetAmount(content_.db.revivePrice - 1);
    // The balance is now one gem below the price, the closest case that must be refused. The
    // screen is shown again by hand so that it reads the new balance.
    auto* lose = Find("Lose")->GetComponent<screens::UILose>();
    lose->Show();
    EXPECT_FALSE(lose->buttonRevive->Interactable());
    const std::string shortOf = Text("Lose/Card/Price");
    EXPECT_NE(shortOf.find("needs " + app::FormatN0(content_.db.revivePrice)), std::string::npos)
        << shortOf;
    EXPECT_NE(shortOf.find("have " + app::FormatN0(content_.db.revivePrice - 1)), std::string::npos)
        << shortOf;
}

TEST_F(BattleScreensTest, AStalemateIsLostOutOfTurnsAndARevivePlaysAFreshRunOfTurns) {
    for (data::CharacterItem* hero : {content_.knight, content_.archer, content_.goblin})
        hero->attributes.pAtk = data::Int32Attribute{};
    // A limit of 12 turns. The revive allows 12 more but does not reset the count, so the second
    // loss comes at turn 24.
    content_.db.maxBattleTurns = 12;
    app::LanguageManager language;
    language.defaultLanguageKey = "NONE";
    language.languageList.push_back(
        app::Language{"FRA", {{"TEXT_BATTLE_OUT_OF_TURNS", "Plus de tours"}}});
    language.Start();
    BaseGamePlayManager::SetForcedAutoPlay(true);
    Start();
    int frames = 0;
    while (!Active("Lose") && frames++ < 20000) ui_.Frames(1);
    ASSERT_TRUE(Active("Lose"));
    EXPECT_EQ(Manager()->TurnCount(), 12);
    EXPECT_EQ(Manager()->LossReason(), BattleLossReason::OutOfTurns);
    EXPECT_EQ(Text("Lose/Card/Reason"), "Out of turns");
    // Changed between the two losses, so the first reason reads in English and the second comes
    // from the French table.
    language.ChangeLanguage("FRA");
    ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/Lose/Card/Revive"), "");
    EXPECT_FALSE(Manager()->IsEnding());
    // The counter is shared by both waits and starts again here, giving the second its full number
    // of frames.
    frames = 0;
    while (!Active("Lose") && frames++ < 20000) ui_.Frames(1);
    ASSERT_TRUE(Active("Lose"));
    EXPECT_EQ(Manager()->TurnCount(), 24);
    EXPECT_EQ(Text("Lose/Card/Reason"), "Plus de tours") << "the reason comes from the language table";
}

TEST_F(BattleScreensTest, AWinWithAStrangerHelperOffersTheFriendRequestBeforeTheWinScreen) {
    content_.goblin->attributes = Flat(40, 10, 0, 5, 0, 100);
    BaseGamePlayManager::SetForcedAutoPlay(true);
    // One case for a helper who is a friend already and one for each answer to the request. The
    // friend must lead straight to the win screen; the other two must pass through the request
    // first.
    struct Case {
        const char* what;
        bool friendAlready;
        bool sendRequest;  // else "Not now"
    };
    for (const Case& c : {Case{"a friend already", true, false}, Case{"passing", false, false},
                          Case{"sending the request", false, true}}) {
        SCOPED_TRACE(c.what);
        auto helper = std::make_shared<player::Player>();
        helper->SetId("helper-player");
        helper->SetProfileName("Rowan the Red");
        helper->SetMainCharacter(content_.archer->Id());
        helper->SetIsFriend(c.friendAlready);
        // Calls StartStage itself, because the fixture's Start passes no helper.
        BaseGamePlayManager::StartStage(content_.stage, helper);
        ui_.Frames(1);
        int frames = 0;
        while (!Active("FriendRequest") && !Active("Win") && frames++ < 20000) ui_.Frames(1);
        if (c.friendAlready) {
            EXPECT_TRUE(Active("Win"));
            EXPECT_FALSE(Active("FriendRequest"));
            continue;
        }
        ASSERT_TRUE(Active("FriendRequest"));
        // A few more frames with the request left open: the win screen has to wait for an answer
        // and must not come up by itself.
        ui_.Frames(5);
        EXPECT_FALSE(Active("Win"));
        EXPECT_EQ(Text("FriendRequest/Card/Player/Name"), "Rowan the Red");
        if (c.sendRequest) {
            // As the player view reports a request that went through.
            View<UIFriendRequest>("FriendRequest")->uiPlayer.Get()->eventFriendRequestSuccess.Invoke();
            ui_.Frames(1);
        } else {
            ASSERT_EQ(ui_.Click(std::string(kBattleCanvasName) + "/FriendRequest/Card/Close"), "");
        }
        EXPECT_FALSE(Active("FriendRequest"));
        EXPECT_TRUE(Active("Win"));
    }
}

TEST_F(BattleScreensTest, AScriptPlaysATurnByHandChoosingASkillAndTappingAFoe) {
    Start();
    CharacterEntity* knight = WaitForTurnOf(content_.knight);
    ASSERT_NE(knight, nullptr);
    ui_.Frames(1);
    // Takes the last foe rather than the first, so an action that simply went to the first in the
    // list would fail the target check below.
    CharacterEntity* foe = dynamic_cast<CharacterEntity*>(GamePlayManager::GetFoes(knight).back());
    std::string path = foe->Owner()->Name();
    // Walks up the parents to build the full path from the root, the form in which the script
    // names an object in the world.
    for (const engine::GameObject* o = foe->Owner()->Parent(); o != nullptr; o = o->Parent())
        path = o->Name() + "/" + path;
    const std::string menu = std::string(kBattleCanvasName) + "/" + Menu;
    frontend::ScriptDriver driver(ui_, nullptr);
    std::ostringstream errors;
    // Runs a few script lines and returns the driver's exit code: 0 when they all went through, 1
    // when a step failed, such as an object not found, and 2 for a line that cannot be read.
    auto run = [&](const std::string& lines) {
        std::istringstream script(lines);
        return driver.Run(script, "turn.script", errors);
    };
    EXPECT_EQ(run("click " + menu + "Skill1\nexpect-active " + menu + "Skill1/Box/Checkmark true\n"), 0)
        << errors.str();
    // A panel over the foe takes the tap for itself: no target is chosen through it.
    engine::Image* cover = ui::WidgetFactory::Panel(Find(""), "Cover", engine::Color(0, 0, 0, 0.5f), 0);
    // Stretched over the whole canvas, so it covers the foe wherever that stands. The panel is
    // half transparent, which shows that a foe the player can still see may not be tapped through
    // it.
    engine::RectOf(cover->Owner())->Stretch();
    // The blocked tap still returns 0. The script did its step, and only the knight's state tells
    // that the tap did not reach the foe.
    EXPECT_EQ(run("tap-world " + path + " 1\n"), 0) << errors.str();
    EXPECT_FALSE(knight->IsDoingAction());
    // Removed at once rather than at the end of a frame, so the same tap that was just blocked now
    // gets through.
    world_.DestroyImmediate(cover->Owner());
    EXPECT_EQ(run("tap-world " + path + " 1\nexpect-active " + std::string(kBattleCanvasName) +
                  "/ActionMenu false\n"),
              0)
        << errors.str();
    EXPECT_TRUE(knight->IsDoingAction());
    EXPECT_EQ(knight->ActionTarget(), foe);
    EXPECT_EQ(knight->Action(), 1);

    std::istringstream wrong("tap-world Nowhere/At/All\n");
    std::ostringstream wrongErrors;
    EXPECT_EQ(driver.Run(wrong, "wrong.script", wrongErrors), 1);
    EXPECT_NE(wrongErrors.str().find("no object \"Nowhere/At/All\""), std::string::npos)
        << wrongErrors.str();
    // The object's name is followed by a word where a number belongs. That is an error in the
    // script itself and so gives 2, unlike the well-formed line above that names a missing object.
    std::istringstream malformed("tap-world Somewhere high\n");
    EXPECT_EQ(driver.Run(malformed, "malformed.script", wrongErrors), 2);
}

// The small test content drawn offscreen (the pictures under docs/screens/ come from the shipped
// content, in battle_field_test.cpp); these PNGs land in the test's directory under other names.
TEST_F(BattleScreensTest, RendersTheBattleAndTheWinAndLoseScreensOffscreen) {
    frontend::OffscreenTarget target(1280, 720);
    // Nothing can be drawn without a valid target, so the test stops here and prints the target's
    // own reason.
    ASSERT_TRUE(target.Valid()) << target.Error();
    Start();
    CharacterEntity* knight = WaitForTurnOf(content_.knight);
    ASSERT_NE(knight, nullptr);
    // Gives the foes a buff and a damage number, so the battle picture has more in it than figures
    // and bars.
    for (BaseCharacterEntity* foe : GamePlayManager::GetFoes(knight)) foe->ApplyBuff(knight, 1, content_.venom, 0);
    Manager()->SpawnDamageText(57, *GamePlayManager::GetFoes(knight).front());
    ui_.Frames(2);
    std::string error;
    // Draws the world, saves the picture and returns one pixel near the middle of the screen. That
    // pixel stands in for the whole picture: an end screen must change it from what the bare
    // battle shows there.
    auto shoot = [&](const std::string& name) {
        target.Render(world_);
        EXPECT_TRUE(target.SavePng("test-content-" + name + "-1280x720.png", error)) << error;
        return target.PixelAt(640, 300);
    };
    const unsigned int battle = shoot("battle");
    auto* win = View<UIWin>("Win");
    auto result = std::make_shared<service::FinishStageResult>();
    result->player = player::Player::CurrentPlayer();
    result->rating = 3;
    result->rewardPlayerExp = 120;
    result->rewardCharacterExp = 80;
    result->rewardSoftCurrency = 250;
    win->SetData(result);
    win->Show();
    ui_.Frames(1);
    EXPECT_NE(shoot("battle-win"), battle);
    // Hidden before the lose screen is shown, so the last picture cannot differ from the battle
    // merely because the win screen is still up.
    win->Hide();
    View<UILose>("Lose")->Show();
    ui_.Frames(1);
    EXPECT_NE(shoot("battle-lose"), battle);
}

TEST_F(BattleScreensTest, ACombatTextShowsItsAmountOverTheCharactersBody) {
    Start();
    CharacterEntity* knight = WaitForTurnOf(content_.knight);
    ASSERT_NE(knight, nullptr);
    BaseCharacterEntity* foe = GamePlayManager::GetFoes(knight).front();
    engine::GameObject* spawned =
        Manager()->SpawnCombatText(Manager()->combatDamageTemplate, 57, *foe);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetComponent<UICombatText>()->text.Get()->GetText(), "57");
    // Placed over the body (or moved clear of a bar beside it) after the frame.
    ui_.Frames(1);
    const engine::Vector3 body =
        engine::Camera::Main()->WorldToScreenPoint(foe->BodyEffectContainer()->Position());
    const engine::Rect at = engine::RectOf(spawned)->ScreenRect();
    // How far the text was moved to keep clear of others. It is subtracted before comparing, so a
    // text pushed up by 30 still has to be centred on the body, to within a pixel, once those 30
    // are taken off.
    const engine::Vector2 moved = spawned->GetComponent<UICombatText>()->spreadMove;
    EXPECT_NEAR(at.x + at.width / 2 - moved.x, body.x, 1);
    EXPECT_NEAR(at.y + at.height / 2 - moved.y, body.y, 1);
}

// Combat texts that would print over each other or over a bar: the oldest keep their place, a
// newer one takes the nearest free step (up, down, then beside), and one that found a free spot
// keeps it while it stays free rather than jumping back.
TEST(CombatTextSpreadTest, TextsStepClearOfEachOtherAndOfTheBars) {
    using engine::Rect;
    using engine::Vector2;
    const Rect screen{0, 0, 1280, 720};
    struct Case {
        const char* name;
        std::vector<Rect> texts;
        // Where each text stood after the last placing, as an offset from its own spot. Empty when
        // nothing has been placed before.
        std::vector<Vector2> previous;
        std::vector<Rect> bars;
        std::vector<Vector2> moves;
    };
    // Rects are x, y, width, height with y growing upwards. The second hit steps up by its height,
    // 30, to rest on the first. The text below the bar spans 100 to 130 and the bar starts at 120,
    // so 10 down is nearer than 70 up. The kept text stays at -40 although 30 up would be nearer.
    // In the last case the bar blocks the way up and the screen edge the way down, so the text
    // goes left by its width of 60 plus the gap of 5.
    const std::vector<Case> cases = {
        {"apart", {{100, 100, 60, 30}, {400, 100, 60, 30}}, {}, {}, {{0, 0}, {0, 0}}},
        {"two hits on one body", {{100, 100, 60, 30}, {100, 100, 60, 30}}, {}, {},
         {{0, 0}, {0, 30}}},
        {"rising into a bar", {{100, 100, 60, 30}}, {}, {{80, 120, 130, 50}}, {{0, -10}}},
        {"a free spot kept", {{100, 100, 60, 30}, {100, 100, 60, 30}}, {{0, 0}, {0, -40}}, {},
         {{0, 0}, {0, -40}}},
        {"no room above or below: beside", {{600, 0, 60, 30}, {600, 0, 60, 30}}, {},
         {{560, 30, 140, 690}}, {{0, 0}, {-65, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto moves = screens::PlaceClear(c.texts, c.previous, c.bars, screen, 5);
        // One move per text, in the order given, also for texts that stay put. The loop below
        // relies on this to index both lists together.
        ASSERT_EQ(moves.size(), c.moves.size());
        for (size_t i = 0; i < moves.size(); ++i) {
            EXPECT_FLOAT_EQ(moves[i].x, c.moves[i].x) << "text " << i;
            EXPECT_FLOAT_EQ(moves[i].y, c.moves[i].y) << "text " << i;
        }
    }
}

}  // namespace
}  // namespace vantorra::battle::testing
