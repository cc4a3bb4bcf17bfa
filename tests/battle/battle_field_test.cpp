// The battlefield as drawn: the figure's look follows its animator, a model under a widget draws
// inside that widget in the canvas's order, projectiles and effects draw, and the shipped content
// renders a battle (the pictures under docs/screens/ come from here).
#include <sys/stat.h>
#include <unistd.h>

#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "BattleFixture.h"

#include <gmock/gmock.h>
#include "app/routing/ServiceResultRouting.h"
#include "battle/BattleEvents.h"
#include "battle/BattleHost.h"
#include "battle/GamePlayManager.h"
#include "battle/screens/BattleScreenLayout.h"
#include "battle/screens/UICharacterStats.h"
#include "battle/screens/UICombatText.h"
#include "battle/screens/UIEndScreens.h"
#include "battle/screens/UIWin.h"
#include "data/loader/ContentLoader.h"
#include "engine/Settings.h"
#include "engine/animation/Animator.h"
#include "engine/widgets/Camera.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Screen.h"
#include "engine/widgets/WorldDrawing.h"
#include "frontend/OffscreenTarget.h"
#include "frontend/UiDriver.h"
#include "frontend/UiLint.h"
#include "player/Player.h"
#include "player/PlayerItem.h"
#include "screens/UIItem.h"
#include "scenes/battle/BattleCameraFit.h"
#include "scenes/battle/BattleLooks.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/HeadlessBattle.h"
#include "service/GameServiceResult.h"
#include "service/sqlstore/SQLiteGameService.h"
#include "ui/WidgetFactory.h"

namespace vantorra::battle::testing {
namespace {

using scenes::CharacterFigure;
using scenes::ComputeFigureLook;
using scenes::FigureParams;
using scenes::FigurePose;

TEST(FigureLook, FollowsTheAnimatorStateAndParameters) {
    struct Case {
        const char* what;
        FigureParams params;
        FigurePose pose;
    };
    const Case cases[] = {
        {"standing", {"Idle", 0.3f, false, 0, 0, false, 1}, FigurePose::Idle},
        {"speed while the state is still Idle",
         {"Idle", 0, false, 3, 0, false, 1},
         FigurePose::Walk},
        {"moving", {"Move", 0.5f, false, 3, 0, false, 1}, FigurePose::Walk},
        {"an attack state", {"Attack", 0.5f, false, 0, 2, false, 1}, FigurePose::Attack},
        {"a cast state number", {"Attack", 0.5f, false, 0, 10, false, 1}, FigurePose::Cast},
        {"the action clip", {"Action", 0.5f, false, 0, 0, true, 1}, FigurePose::Cast},
        {"hurt", {"Hurt", 0.2f, false, 0, 0, false, 1}, FigurePose::Hurt},
        {"dead", {"Dead", 1, true, 0, 0, false, 1}, FigurePose::Dead},
        {"dead flag before the state follows",
         {"Attack", 0.5f, true, 0, 1, false, 1},
         FigurePose::Dead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ComputeFigureLook(c.params).pose, c.pose);
    }
    // The looks that tell them apart: a bob that moves, a lunge at the middle of the blow, a
    // flash fading over the hurt, lying and faded once dead.
    EXPECT_NE(ComputeFigureLook({"Idle", 0, false, 0, 0, false, 0}).bob,
              ComputeFigureLook({"Idle", 0, false, 0, 0, false, 0.6f}).bob);
    EXPECT_GT(ComputeFigureLook({"Attack", 0.5f, false, 0, 1, false, 0}).lunge, 0.3f);
    EXPECT_GT(ComputeFigureLook({"Hurt", 0.1f, false, 0, 0, false, 0}).flash,
              ComputeFigureLook({"Hurt", 0.8f, false, 0, 0, false, 0}).flash);
    const auto dead = ComputeFigureLook({"Dead", 1, true, 0, 0, false, 0});
    EXPECT_NEAR(dead.tilt, 3.14159f / 2, 1e-3);
    EXPECT_LT(dead.alpha, 0.7f);
}

TEST(FigureLook, AHitFlashesAndThrowsTheFigureBackForAMomentOnly) {
    const scenes::FigureLook idle = ComputeFigureLook({"Idle", 0, false, 0, 0, false, 0});
    struct Case {
        const char* when;
        float seconds;
        bool changed;
    };
    const Case cases[] = {
        {"before any hit", -1, false},
        {"as it lands", 0, true},
        {"a few frames on", 0.1f, true},
        {"once it is over", scenes::kHitReactionSeconds, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const scenes::FigureLook look = scenes::WithHitReaction(idle, c.seconds);
        EXPECT_EQ(look.flash > idle.flash, c.changed);
        EXPECT_FLOAT_EQ(look.bob, idle.bob);
        if (!c.changed) {
            EXPECT_FLOAT_EQ(look.lunge, idle.lunge);
        }
    }
    EXPECT_LT(scenes::WithHitReaction(idle, 0.1f).lunge, -0.3f) << "thrown back";
    EXPECT_GT(scenes::WithHitReaction(idle, 0.24f).lunge, -0.15f) << "and nearly back in place";
    const scenes::FigureLook dead = ComputeFigureLook({"Dead", 1, true, 0, 0, false, 0});
    EXPECT_FLOAT_EQ(scenes::WithHitReaction(dead, 0.05f).flash, dead.flash);
}

class FieldTest : public BattleTest {};

TEST_F(FieldTest, TheFigureReadsItsCharactersAnimatorAndHeroColour) {
    content.knight->icon.color = "#F5C542";
    CharacterEntity* knight = Place(party, 0, content.knight);
    Frames(2);
    auto* figure = knight->Owner()->GetComponent<CharacterFigure>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->MainColor(), engine::Color(0xF5 / 255.0f, 0xC5 / 255.0f, 0x42 / 255.0f));
    engine::Animator* animator = knight->GetAnimator();
    EXPECT_EQ(figure->CurrentLook().pose, FigurePose::Idle);
    animator->SetTrigger(CharacterEntity::ANIM_KEY_HURT);
    animator->Advance(0.01f);
    EXPECT_EQ(figure->CurrentLook().pose, FigurePose::Hurt);
    knight->SetHp(0);
    Frames(1);
    EXPECT_EQ(figure->CurrentLook().pose, FigurePose::Dead);
}

TEST_F(FieldTest, TheFigureAHitLandsOnFlashesAndStandsAgainAndItsCharacterIsLeftAlone) {
    CharacterEntity* knight = Place(party, 0, content.knight);
    CharacterEntity* goblin = Place(foes, 0, content.goblin);
    Frames(2);
    auto* figure = knight->Owner()->GetComponent<CharacterFigure>();
    const engine::Vector3 at = knight->Owner()->Position();
    // What the figure hears of the battle: only a hit on its own character lights it up.
    BattleEvents::Emit([&](BattleObserver& o) { o.OnMiss(goblin, *knight); });
    BattleEvents::Emit([&](BattleObserver& o) { o.OnHit(knight, *goblin, 50, false, false); });
    knight->SetHp(knight->Hp() - 50);  // hp falling with no hit told is no hit either
    Frames(1);
    EXPECT_FLOAT_EQ(figure->CurrentLook().flash, 0);
    BattleEvents::Emit([&](BattleObserver& o) { o.OnHit(goblin, *knight, 50, false, false); });
    Frames(1);
    EXPECT_GT(figure->CurrentLook().flash, 0.5f);
    Frames(2);
    EXPECT_LT(figure->CurrentLook().lunge, -0.2f);
    EXPECT_EQ(knight->Owner()->Position(), at) << "only the drawing moves";
    Frames(10);
    EXPECT_FLOAT_EQ(figure->CurrentLook().flash, 0);
    EXPECT_FLOAT_EQ(figure->CurrentLook().lunge, 0);
    knight->SetHp(knight->Hp() + 20);  // a heal is no hit
    Frames(1);
    EXPECT_FLOAT_EQ(figure->CurrentLook().flash, 0);
}

TEST_F(FieldTest, ProjectilesAndEffectsDrawWhereTheCameraSeesThem) {
    engine::GameObject* eye = world.CreateObject("Eye");
    eye->SetLocalPosition({0, 8, -18});
    eye->LookAt({0, 1, 0});
    const auto* camera = eye->AddComponent<engine::Camera>();
    engine::Screen::SetSize(1280, 720);
    auto count = [&] {
        engine::ShapeList shapes;
        engine::DrawWorldView(world, *camera, shapes);
        return shapes.Shapes().size();
    };
    const size_t empty = count();
    engine::GameObject* arrow =
        scenes::ProjectilePrefab("projectile_bolt").Instantiate(nullptr, {0, 1, 0});
    const size_t withArrow = count();
    EXPECT_GT(withArrow, empty);

    CharacterEntity* knight = Place(party, 0, content.knight);
    const size_t withKnight = count();
    EXPECT_GT(withKnight, withArrow);
    engine::GameObject* floor =
        scenes::EffectPrefab("fx_circle_green").Instantiate(knight->FloorEffectContainer());
    engine::GameObject* body =
        scenes::EffectPrefab("fx_glow_gold").Instantiate(knight->BodyEffectContainer());
    Frames(1);
    EXPECT_TRUE(floor->GetComponent<scenes::EffectLook>()->OnFloor());
    EXPECT_FALSE(body->GetComponent<scenes::EffectLook>()->OnFloor());
    EXPECT_GT(count(), withKnight);
    // Behind the camera nothing is drawn.
    arrow->SetPosition({0, 8, -40});
    floor->SetActive(false);
    body->SetActive(false);
    EXPECT_EQ(count(), withKnight - (withArrow - empty));
}

// A sprite set for the fixture's "model": two looping idle frames, one hurt frame, images
// facing right. The files are the test's own; `idlePath` may point at a broken one.
class SpriteFieldTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("vantorra_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        for (const char* name : {"idle-1", "idle-2", "hurt"}) WritePng(Path(name), 200);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        FieldTest::TearDown();
    }
    std::string Path(const std::string& name) const { return (dir_ / (name + ".png")).string(); }
    // A solid 8x12 image of grey `level`.
    void WritePng(const std::string& path, unsigned char level) const {
        std::vector<unsigned char> pixels(8 * 12 * 4, level);
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        stbi_write_png(path.c_str(), 8, 12, 4, pixels.data(), 8 * 4);
    }
    void UseSprites(const std::string& idlePath) {
        data::ModelLook look;
        look.id = "model";
        look.hasSprite = true;
        auto frame = [](std::string path, std::string origin) {
            return data::ImageRef{"", std::move(path), std::move(origin), 8, 12};
        };
        auto& idle = look.sprite.states[static_cast<size_t>(data::SpriteState::Idle)];
        idle = {{frame(idlePath, "looks.json: /idle/0"), frame(Path("idle-2"), "looks.json: /idle/1")},
                2, true};
        look.sprite.states[static_cast<size_t>(data::SpriteState::Hurt)] = {
            {frame(Path("hurt"), "looks.json: /hurt/0")}, 8, false};
        look.sprite.scale = 0.2f;
        look.sprite.anchorX = 4;
        look.sprite.anchorY = 12;
        content.db.looks.models.Set("model", look);
    }
    static const engine::WorldShape* ImageOf(const engine::ShapeList& shapes,
                                             const std::string& path) {
        for (const auto& shape : shapes.Shapes())
            if (shape.kind == engine::WorldShape::Kind::Image && shape.image.path == path)
                return &shape;
        return nullptr;
    }
    std::filesystem::path dir_;
};

TEST_F(SpriteFieldTest, FramesFollowTheAnimatorAndTheFoeSideIsMirrored) {
    UseSprites(Path("idle-1"));
    CharacterEntity* knight = Place(party, 0, content.knight);
    CharacterEntity* goblin = Place(foes, 0, content.goblin);
    Frames(1);
    auto* figure = knight->Owner()->GetComponent<CharacterFigure>();
    auto framePath = [&] {
        const data::ImageRef* frame = figure->CurrentFrame();
        return frame != nullptr ? frame->path : std::string("(none)");
    };
    // Idle loops at two frames a second on the clock.
    const std::string first = framePath();
    Frames(15);  // half a second
    const std::string second = framePath();
    EXPECT_NE(first, second);
    EXPECT_THAT((std::vector<std::string>{first, second}),
                ::testing::UnorderedElementsAre(Path("idle-1"), Path("idle-2")));
    knight->GetAnimator()->SetTrigger(CharacterEntity::ANIM_KEY_HURT);
    knight->GetAnimator()->Advance(0.01f);
    EXPECT_EQ(framePath(), Path("hurt"));
    // Death has no frames of its own: it falls back to the idle frames, lying down.
    knight->SetHp(0);
    Frames(1);
    EXPECT_THAT(framePath(), ::testing::StartsWith(dir_.string() + "/idle-"));

    // Drawn from the front, the two sides face each other: one image is mirrored.
    engine::GameObject* eye = world.CreateObject("Eye");
    eye->SetLocalPosition({0, 8, -18});
    eye->LookAt({0, 1, 0});
    const auto* camera = eye->AddComponent<engine::Camera>();
    engine::Screen::SetSize(1280, 720);
    knight->SetHp(100);
    Frames(40);
    engine::ShapeList shapes;
    engine::DrawWorldView(world, *camera, shapes);
    const data::ImageRef* goblinFrame =
        goblin->Owner()->GetComponent<CharacterFigure>()->CurrentFrame();
    ASSERT_NE(goblinFrame, nullptr);
    std::vector<float> widths;  // top-right minus top-left corner, on screen
    for (const auto& shape : shapes.Shapes()) {
        if (shape.kind != engine::WorldShape::Kind::Image) continue;
        widths.push_back(shape.points[1].x - shape.points[0].x);
    }
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_LT(widths[0] * widths[1], 0) << "the foe's image is mirrored";
}

// A frame whose file is there but does not decode, is no longer a file or claims more pixels than
// may be unpacked: a warning naming where the content asked for it, once, and the vector figure
// drawn in its place; a good frame is drawn as the image.
TEST_F(SpriteFieldTest, ABrokenImageFallsBackToTheFigureWithOneWarning) {
    engine::Screen::SetSize(400, 300);
    engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Canvas");
    engine::Image* panel =
        ui::WidgetFactory::Panel(canvas, "Panel", engine::Color(0.1f, 0.1f, 0.4f), 0);
    engine::RectOf(panel->Owner())->SetFixed({0, 0}, {100, 50}, {120, 200});
    engine::RectOf(panel->Owner())->SetPivot({0, 0});
    engine::GameObject* container = ui::WidgetFactory::Object(panel->Owner(), "ModelContainer");
    engine::RectOf(container)->Stretch();
    scenes::CharacterModelPrefab("model").Instantiate(container);

    const std::string broken = Path("broken");
    {
        std::ifstream in(Path("idle-2"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(broken, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    const std::string pipe = Path("pipe");
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Only the header matters: it is refused before any pixel is unpacked.
    const std::string deep = Path("deep");
    std::ofstream(deep, std::ios::binary) << std::string(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x10\0\0\0\x10\0\x10\x06\0\0\0\0\0\0\0", 33);
    struct Case {
        const char* name;
        std::string idle;
        bool warns;
        const char* says = "could not be read";
    } cases[] = {{"a good frame", Path("idle-1"), false},
                 {"a truncated frame", broken, true},
                 {"a FIFO put in the frame's place since the pack loaded", pipe, true,
                  "could not be read (is a FIFO, not a regular file)"},
                 {"a 16-bit square that would unpack past the memory allowed", deep, true,
                  "is 4096x4096 at 16 bits a channel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSprites(c.idle);
        // Always on the first idle frame: the clock stands at its start.
        log.Sink().Clear();
        Frames(1, 0);
        frontend::OffscreenTarget target(400, 300);
        ASSERT_TRUE(target.Valid()) << target.Error();
        target.Render(world);
        target.Render(world);
        const engine::Rect box = engine::RectOf(panel->Owner())->ScreenRect();
        int grey = 0, other = 0;
        const unsigned int panelColour =
            target.PixelAt(static_cast<int>(box.x + 1), 300 - 1 - static_cast<int>(box.y + 1));
        for (float y = box.y + 2; y < box.y + box.height - 2; y += 2) {
            for (float x = box.x + 2; x < box.x + box.width - 2; x += 2) {
                const unsigned int p =
                    target.PixelAt(static_cast<int>(x), 300 - 1 - static_cast<int>(y));
                if ((p & 0xFFFFFFu) == 0xC8C8C8u) ++grey;
                else if (p != panelColour) ++other;
            }
        }
        int warnings = 0;
        for (const auto& line : log.Lines()) {
            if (line.text.find("looks.json: /idle/0: image \"" + c.idle + "\" " + c.says) == 0)
                ++warnings;
        }
        if (c.warns) {
            EXPECT_EQ(warnings, 1) << "once, though drawn twice";
            EXPECT_EQ(grey, 0);
            EXPECT_GT(other, 20) << "the figure stands in";
        } else {
            EXPECT_EQ(warnings, 0);
            EXPECT_GT(grey, 20) << "the frame is drawn";
        }
    }
}

// A projectile with a picture: the picture turns so that the way it points runs along the flight,
// and the vector look follows it as its stand-in (drawn only when the picture cannot be).
TEST_F(SpriteFieldTest, AProjectilePictureTurnsAlongItsFlightOverItsVectorStandIn) {
    data::ProjectileSpec spec;
    spec.shape = data::ProjectileShape::Arrow;
    spec.image.frames = {data::ImageRef{"", Path("idle-1"), "looks.json: /projectiles/0", 8, 12}};
    spec.image.angle = 90;  // the picture points up
    content.db.fieldLooks.projectiles.Set("p_arrow", spec);
    engine::GameObject* eye = world.CreateObject("Eye");
    eye->SetLocalPosition({0, 1, -18});
    const auto* camera = eye->AddComponent<engine::Camera>();
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* arrow = world.CreateObject("Arrow");
    arrow->AddComponent<scenes::ProjectileLook>()->damageId = "p_arrow";
    for (int i = 0; i < 4; ++i) {  // flying right, level
        arrow->SetPosition({static_cast<float>(i) * 0.5f, 1, 0});
        Frames(1);
    }
    engine::ShapeList shapes;
    engine::DrawWorldView(world, *camera, shapes);
    const engine::WorldShape* picture = ImageOf(shapes, Path("idle-1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->image.fallbackShapes, 0) << "the vector arrow stands in";
    // The picture's up, from its bottom-left corner to its top-left one, runs right on screen.
    const engine::Vector2 up = picture->points[0] - picture->points[3];
    EXPECT_GT(up.x, 0);
    EXPECT_NEAR(up.y, 0, 0.01f * up.x);
    // Without a picture only the vector look is drawn.
    content.db.fieldLooks.projectiles.Set("p_arrow", data::ProjectileSpec{});
    engine::ShapeList plain;
    engine::DrawWorldView(world, *camera, plain);
    EXPECT_EQ(ImageOf(plain, Path("idle-1")), nullptr);
    EXPECT_FALSE(plain.Shapes().empty());
}

// A hero model shown on a panel, as the item detail and formation views do.
TEST_F(FieldTest, AModelUnderAWidgetDrawsInsideItsRectInTheCanvasOrder) {
    engine::Screen::SetSize(400, 300);
    engine::GameObject* canvas = ui::WidgetFactory::Canvas(world, "Canvas");
    engine::Image* panel =
        ui::WidgetFactory::Panel(canvas, "Panel", engine::Color(0.1f, 0.1f, 0.4f), 0);
    engine::RectOf(panel->Owner())->SetFixed({0, 0}, {100, 50}, {120, 200});
    engine::RectOf(panel->Owner())->SetPivot({0, 0});
    engine::GameObject* container = ui::WidgetFactory::Object(panel->Owner(), "ModelContainer");
    engine::RectOf(container)->Stretch();
    engine::GameObject* model = scenes::CharacterModelPrefab("model_knight").Instantiate(container);
    // A band drawn after it, across the figure's chest.
    engine::Image* cover =
        ui::WidgetFactory::Panel(canvas, "Cover", engine::Color(0.9f, 0.1f, 0.1f), 0);
    engine::RectOf(cover->Owner())->SetFixed({0, 0}, {90, 170}, {140, 30});
    engine::RectOf(cover->Owner())->SetPivot({0, 0});
    Frames(1);

    // The canvas scales its units to the screen: the checks go by the rects as drawn.
    const engine::Rect box = engine::RectOf(panel->Owner())->ScreenRect();
    const engine::Rect over = engine::RectOf(cover->Owner())->ScreenRect();
    ASSERT_GT(box.height, 40);
    engine::ShapeList shapes;
    engine::DrawModelInRect(*model, box, shapes);
    ASSERT_FALSE(shapes.Empty());
    const engine::Rect extent = shapes.Extent();
    EXPECT_GE(extent.x, box.x - 1e-3);
    EXPECT_GE(extent.y, box.y - 1e-3);
    EXPECT_LE(extent.x + extent.width, box.x + box.width + 1e-3);
    EXPECT_LE(extent.y + extent.height, box.y + box.height + 1e-3);
    EXPECT_GT(extent.height, box.height * 0.6f);  // scaled to fill it, not a speck
    EXPECT_TRUE(engine::IsModelUnderWidget(*model));

    // The world view leaves it to the canvas.
    engine::GameObject* eye = world.CreateObject("Eye");
    eye->SetLocalPosition({0, 1, -10});
    const auto* camera = eye->AddComponent<engine::Camera>();
    engine::ShapeList worldShapes;
    engine::DrawWorldView(world, *camera, worldShapes);
    EXPECT_TRUE(worldShapes.Empty());

    frontend::OffscreenTarget target(400, 300);
    ASSERT_TRUE(target.Valid()) << target.Error();
    target.Render(world);
    // Image rows count from the top, screen rows from the bottom.
    auto pixel = [&](float x, float y) {
        return target.PixelAt(static_cast<int>(x), 300 - 1 - static_cast<int>(y));
    };
    const unsigned int panelColour = pixel(box.x + 1, box.y + 1);
    int figurePixels = 0, samples = 0;
    for (float y = box.y + box.height * 0.2f; y < box.y + box.height * 0.8f; y += 2) {
        for (float x = box.x + 2; x < box.x + box.width - 2; x += 2, ++samples)
            figurePixels += pixel(x, y) != panelColour;
    }
    EXPECT_GT(figurePixels, samples / 10);
    // The panel drawn after it stays on top; nothing shows outside the panel.
    const unsigned int coverColour = pixel(over.x + 1, over.y + over.height / 2);
    for (float x = over.x + 2; x < over.x + over.width - 2; x += 2)
        EXPECT_EQ(pixel(x, over.y + over.height / 2), coverColour);
    const unsigned int background = pixel(box.x + box.width + 40, box.y + box.height / 2);
    EXPECT_EQ(pixel(box.x - 3, box.y + box.height / 2), background);
    EXPECT_EQ(pixel(box.x + box.width + 3, box.y + box.height / 2), background);
}

// The shipped content in the battle scene, rendered offscreen.
class ShippedBattleTest : public ::testing::Test {
public:
    void SetUp() override {
        auto loaded = data::loader::LoadContentPack(std::filesystem::path(VANTORRA_SOURCE_DIR) /
                                                    "content/default");
        ASSERT_TRUE(loaded.Ok());
        database_ = std::move(loaded.database);
        data::GameDatabase::SetCurrent(database_.get());
        battle_.Open(world_, "field");
        service_ = battle_.service;
        service_->GetHelperList([&](auto r) {
            if (!r->list.empty()) helper_ = r->list.front();
        });
        BattleHost::ShowErrorHandler() = [](const std::string&, BattleHost::ErrorAction) {};
        BaseGamePlayManager::SetRunSeed(5);
    }
    void TearDown() override {
        BattleHost::ShowErrorHandler() = {};
        battle_.Close(world_);
    }
    void Start(const std::string& stage) {
        const data::BaseStage* const* found = database_->Stages().Find(stage);
        ASSERT_NE(found, nullptr);
        BaseGamePlayManager::StartStage(*found, helper_);
        ui_.Frames(1);
        ASSERT_NE(GamePlayManager::Singleton(), nullptr);
    }
    template <class T>
    bool Any() const {
        return !world_.FindObjectsOfType<T>().empty();
    }
    // Every character stands on the screen between the turn-order strip and the action menu,
    // with its stats view beside it inside the same room, and tall enough to read: the field
    // was laid out for the screen's shape.
    void ExpectEveryFigureInView(float width, float height) const {
        const auto* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const auto* fit = camera->Owner()->GetComponent<scenes::BattleCameraFit>();
        ASSERT_NE(fit, nullptr);
        const engine::Rect room = fit->FreeArea();
        EXPECT_GT(room.y, 0);
        EXPECT_LT(room.y + room.height, height);
        for (auto* formation : {GamePlayManager::Singleton()->playerFormation.Get(),
                                GamePlayManager::Singleton()->foeFormation.Get()}) {
            for (BaseCharacterEntity* c : formation->CharacterList()) {
                SCOPED_TRACE(c->Container()->Name());
                const engine::Rect figure = screens::FigureScreenRect(
                    *camera, c->Container()->Position(), screens::FigureHeight(*c));
                EXPECT_GE(figure.x, 0);
                EXPECT_LE(figure.x + figure.width, width);
                EXPECT_GE(figure.y, room.y - 1);
                EXPECT_LE(figure.y + figure.height, room.y + room.height + 1);
                EXPECT_GE(figure.height, room.height / 8) << "a figure one can make out";
                auto* entity = dynamic_cast<CharacterEntity*>(c);
                ASSERT_NE(entity, nullptr);
                const engine::Rect view =
                    engine::RectOf(entity->uiCharacterStats.Get())->ScreenRect();
                EXPECT_GE(view.x, room.x - 1);
                EXPECT_LE(view.x + view.width, room.x + room.width + 1);
                EXPECT_GE(view.y, room.y - 1);
                EXPECT_LE(view.y + view.height, room.y + room.height + 1);
            }
        }
    }
    // Runs the battle on until a projectile flies while a combat text still floats.
    void PlayUntilAProjectileFlies() {
        int frames = 0;
        while (!(Any<scenes::ProjectileLook>() && Any<screens::UICombatText>()) &&
               frames++ < 6000)
            ui_.Frames(1);
        ASSERT_TRUE(Any<scenes::ProjectileLook>());
    }
    // The win screen of a three-star run with two drops, as the first stages give them.
    screens::UIWin* ShowWin() {
        auto* win = Canvas("Win")->GetComponent<screens::UIWin>();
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
        ui_.Frames(1);
        return win;
    }
    engine::GameObject* Canvas(const std::string& path) const {
        for (const auto& root : world_.Roots())
            if (!root->IsDestroyed() && root->Name() == screens::kBattleCanvasName)
                return root->Find(path);
        return nullptr;
    }

    engine::ScopedLogCapture quiet_;
    std::unique_ptr<data::GameDatabase> database_;
    engine::World world_;
    frontend::UiDriver ui_{world_, 1.0f / 30};
    ServiceBattle battle_;
    service::SQLiteGameService* service_ = nullptr;
    std::shared_ptr<player::Player> helper_;
};

// Also how the pictures under docs/screens/ are made: the PNGs land in the test's directory.
TEST_F(ShippedBattleTest, RendersABattleInProgressAndItsEndScreens) {
    engine::Screen::SetSize(1280, 720);
    frontend::OffscreenTarget target(1280, 720);
    ASSERT_TRUE(target.Valid()) << target.Error();
    BaseGamePlayManager::SetForcedAutoPlay(true);
    Start("STAGE_1_3");
    PlayUntilAProjectileFlies();
    std::string error;
    target.Render(world_);
    EXPECT_TRUE(target.SavePng("battle-1280x720.png", error)) << error;
    // The field is drawn: the middle of the screen is not the plain background any more.
    const unsigned int ground = target.PixelAt(640, 500);
    EXPECT_NE(ground, target.PixelAt(5, 5));
    ExpectEveryFigureInView(1280, 720);

    screens::UIWin* win = ShowWin();
    target.Render(world_);
    EXPECT_TRUE(target.SavePng("battle-win-1280x720.png", error)) << error;
    EXPECT_EQ(win->uiRewardItems.Get()->UIEntries.Count(), 2u) << "each drop has its card";
    win->Hide();
    Canvas("Lose")->GetComponent<screens::UILose>()->Show();
    ui_.Frames(1);
    target.Render(world_);
    EXPECT_TRUE(target.SavePng("battle-lose-1280x720.png", error)) << error;
}

// Through a whole fight on auto play, in each window shape: every shown stats view stays where
// it first hung, by its own character's place, over no other view and no other standing figure,
// and none shows for a figure not yet on the screen.
TEST_F(ShippedBattleTest, StatsViewsStayByTheirOwnCharacterThroughABattle) {
    struct Size {
        int width, height;
    };
    BaseGamePlayManager::SetForcedAutoPlay(true);
    for (const Size size : {Size{1280, 720}, Size{720, 1280}, Size{450, 800}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Screen::SetSize(size.width, size.height);
        Start("STAGE_1_3");
        const auto* camera = engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        std::map<const BaseCharacterEntity*, std::pair<engine::Ref<BaseCharacterEntity>, engine::Rect>>
            hung;
        int checks = 0;
        for (int frame = 0; frame < 1800 && GamePlayManager::Singleton() != nullptr; ++frame) {
            ui_.Frames(1);
            if (frame % 5 != 0) continue;
            struct Seen {
                const BaseCharacterEntity* character;
                engine::Rect view, place;
            };
            std::vector<Seen> seen;
            for (auto* stats : world_.FindObjectsOfType<screens::UICharacterStats>()) {
                const BaseCharacterEntity* c = stats->Character();
                if (c == nullptr || !stats->IsActiveAndEnabled() || !stats->Shown()) continue;
                const engine::Rect view = engine::RectOf(stats->Owner())->ScreenRect();
                const engine::Rect now = screens::FigureScreenRect(
                    *camera, c->Owner()->Position(), screens::FigureHeight(*c));
                EXPECT_TRUE(now.x >= -1 && now.x + now.width <= size.width + 1)
                    << "shown while off screen: " << stats->Owner()->Name();
                seen.push_back({c, view, screens::FigureScreenRect(*camera, c->Container()->Position(),
                                                                    screens::FigureHeight(*c))});
                // Keyed by a handle, so a new wave's foe at a freed address starts afresh.
                auto& [who, first] = hung[c];
                if (who.Get() != c) {
                    who = const_cast<BaseCharacterEntity*>(c);
                    first = view;
                }
                EXPECT_NEAR(first.x, view.x, 0.5f) << stats->Owner()->Name() << " drifted";
                EXPECT_NEAR(first.y, view.y, 0.5f) << stats->Owner()->Name() << " drifted";
            }
            for (const Seen& a : seen) {
                const engine::Rect& f = a.place;
                // Over or under the figure, across its middle line (a wide screen), or beside it
                // across its waist (a tall one).
                const float centre = f.x + f.width / 2, waist = f.y + f.height / 2;
                const bool across = a.view.x <= centre && centre <= a.view.x + a.view.width;
                const bool beside = a.view.y <= waist && waist <= a.view.y + a.view.height;
                EXPECT_EQ(beside, size.height > size.width) << "hangs as the shape wants";
                EXPECT_TRUE(across || beside);
                const float gap = across ? std::max({0.0f, a.view.y - (f.y + f.height),
                                                     f.y - (a.view.y + a.view.height)})
                                         : std::max({0.0f, a.view.x - (f.x + f.width),
                                                     f.x - (a.view.x + a.view.width)});
                EXPECT_LE(gap, 0.25f * f.height + 16) << "too far from its character";
                for (const Seen& b : seen) {
                    if (a.character == b.character) continue;
                    EXPECT_FALSE(frontend::UiLint::Overlap(a.view, b.view))
                        << "two views overlap";
                    EXPECT_FALSE(frontend::UiLint::Overlap(a.view, b.place, 4))
                        << "a view covers another character's place";
                }
            }
            checks += !seen.empty();
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_GT(checks, 20);
    }
}

TEST_F(ShippedBattleTest, RendersAPortraitBattleWaitingForTheHero) {
    engine::Screen::SetSize(720, 1280);
    frontend::OffscreenTarget target(720, 1280);
    ASSERT_TRUE(target.Valid()) << target.Error();
    Start("STAGE_2_2");
    // The party acts at random until a hero with a skill waits for the player, after a hit.
    int frames = 0;
    for (; frames < 6000; ++frames) {
        ui_.Frames(1);
        CharacterEntity* active = GamePlayManager::Singleton()->ActiveCharacter();
        if (active == nullptr || !active->IsPlayerCharacter() || active->IsDoingAction()) continue;
        if (GamePlayManager::Singleton()->TurnCount() >= 4 && !active->Skills().empty()) break;
        active->RandomAction();
    }
    ui_.Frames(2);
    ASSERT_TRUE(Canvas("ActionMenu")->ActiveInHierarchy());
    target.Render(world_);
    std::string error;
    EXPECT_TRUE(target.SavePng("battle-720x1280.png", error)) << error;
    ExpectEveryFigureInView(720, 1280);
    // The action cards wrap into rows that fit the narrow screen.
    for (engine::GameObject* card : Canvas("ActionMenu")->Children()) {
        if (!card->ActiveSelf()) continue;
        const engine::Rect r = engine::RectOf(card)->ScreenRect();
        EXPECT_GE(r.x, 0) << card->Name();
        EXPECT_LE(r.x + r.width, 720) << card->Name();
    }
}

// The win screen on a narrow screen: the stars, the rewards and both drop cards fit its width.
// Its picture is docs/screens/battle-win-720x1280.png; run with VANTORRA_ART_WESNOTH set to a
// directory that does not exist for the -fallback one drawn without the art set.
TEST_F(ShippedBattleTest, RendersTheWinScreenInPortrait) {
    engine::Screen::SetSize(720, 1280);
    frontend::OffscreenTarget target(720, 1280);
    ASSERT_TRUE(target.Valid()) << target.Error();
    BaseGamePlayManager::SetForcedAutoPlay(true);
    Start("STAGE_1_3");
    PlayUntilAProjectileFlies();
    screens::UIWin* win = ShowWin();
    target.Render(world_);
    std::string error;
    EXPECT_TRUE(target.SavePng("battle-win-720x1280.png", error)) << error;
    ASSERT_EQ(win->uiRewardItems.Get()->UIEntries.Count(), 2u);
    for (const auto& [id, ref] : win->uiRewardItems.Get()->UIEntries.Entries()) {
        ASSERT_NE(ref.Get(), nullptr);
        const engine::Rect r = engine::RectOf(ref.Get()->Owner())->ScreenRect();
        EXPECT_GE(r.x, 0) << id;
        EXPECT_LE(r.x + r.width, 720) << id;
    }
}

// The shipped stages in every window shape, with every view shown: a seed plays one battle,
// event for event the one `vantorra battle` plays with the views left out. Seeds 4 and 6 of the
// third stage fire volleys whose arrows land in an order that hung on the field's layout.
class ShapeBattleTest : public ::testing::Test {
public:
    void SetUp() override {
        auto loaded = data::loader::LoadContentPack(std::filesystem::path(VANTORRA_SOURCE_DIR) /
                                                    "content/default");
        ASSERT_TRUE(loaded.Ok());
        database_ = std::move(loaded.database);
        scratch_ = std::filesystem::temp_directory_path() /
                   ("vantorra-shapes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch_);
    }
    void TearDown() override {
        engine::Screen::SetSize(1280, 720);
        std::filesystem::remove_all(scratch_);
    }

    // `vantorra battle` in a data directory, home and data home of its own.
    std::string CommandLineEvents(const std::string& stage, uint32_t seed) {
        const std::filesystem::path run = scratch_ / (stage + "-" + std::to_string(seed));
        std::filesystem::create_directories(run);
        const std::string command = "HOME=\"" + run.string() + "\" XDG_DATA_HOME=\"" +
                                    run.string() + "\" \"" + VANTORRA_BINARY + "\" --data-dir \"" +
                                    run.string() + "/data\" battle --stage " + stage + " --seed " +
                                    std::to_string(seed) + " --events \"" + run.string() +
                                    "/events.jsonl\" >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(run / "events.jsonl");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The same battle for a fresh guest in the full battle scene on a screen of this size.
    std::string ShownEvents(const std::string& stage, uint32_t seed, int width, int height) {
        engine::World world;
        data::GameDatabase::SetCurrent(database_.get());
        engine::Screen::SetSize(width, height);
        ServiceBattle battle;
        support::LoggedInOptions fast;  // a scratch store: no need to wait for the disk
        fast.sqlite.synchronous = service::SqliteSync::Normal;
        battle.Open(world, "shapes", fast);
        std::ostringstream out;
        BattleEventLog log(out);
        BattleEvents::Add(&log);
        scenes::HeadlessBattleOptions options;
        options.seed = seed;
        const scenes::HeadlessBattleResult result =
            scenes::RunHeadlessBattle(world, **database_->Stages().Find(stage), options);
        BattleEvents::Remove(&log);
        EXPECT_TRUE(result.finished) << result.error;
        battle.Close(world);
        return out.str();
    }

    engine::ScopedLogCapture quiet_;
    std::unique_ptr<data::GameDatabase> database_;
    std::filesystem::path scratch_;
};

TEST_F(ShapeBattleTest, TheSameSeedPlaysTheSameBattleInEveryWindowShape) {
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{1280, 720}, {1920, 1080}, {720, 1280}, {450, 800}, {390, 844}};
    for (const char* stage : {"STAGE_1_1", "STAGE_1_2", "STAGE_1_3", "STAGE_1_4"}) {
        for (const uint32_t seed : {1u, 4u, 6u}) {
            SCOPED_TRACE(std::string(stage) + " seed " + std::to_string(seed));
            const std::string expected = CommandLineEvents(stage, seed);
            ASSERT_NE(expected.find("\"battle_start\""), std::string::npos);
            for (const Size size : sizes) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
                EXPECT_EQ(ShownEvents(stage, seed, size.width, size.height), expected);
            }
        }
    }
}

}  // namespace
}  // namespace vantorra::battle::testing
