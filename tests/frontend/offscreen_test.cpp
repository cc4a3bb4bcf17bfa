// Offscreen drawing: what is drawn lands where the layout says, in drawing order, and is saved as
// a PNG that reads back at the right size.
#include <gtest/gtest.h>

#include <filesystem>

#include <stb_image.h>
#include <stb_image_write.h>

#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasGroup.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Screen.h"
#include "engine/widgets/Text.h"
#include "frontend/OffscreenTarget.h"
#include "frontend/UiLint.h"
#include "localisation/LanguageManager.h"
#include "ui/Theme.h"
#include "ui/WidgetFactory.h"

namespace vantorra::frontend {
namespace {

// Small canvases are built with WidgetFactory, drawn by an OffscreenTarget and judged by their
// pixels, while the layout tests pass the ink boxes of the same render to UiLint. In each test the
// screen size is set to the size of the target, so that layout units and pixels agree. Render()
// has to run before pixels, PNG or ink boxes are read, and again after the scene changes. Rgba
// packs a colour the way PixelAt returns it, with red in the lowest byte and full alpha in the
// highest.
unsigned Rgba(unsigned char r, unsigned char g, unsigned char b) {
    // Pure blue, for example, becomes 0xFFFF0000 and pure red 0xFF0000FF.
    return static_cast<unsigned>(r) | static_cast<unsigned>(g) << 8 |
           static_cast<unsigned>(b) << 16 | 0xFFu << 24;
}

TEST(Offscreen, DrawsPanelsInTreeOrderAndSavesThePng) {
    engine::World world;
    engine::Screen::SetSize(200, 100);
    engine::GameObject* canvas = world.CreateObject("Canvas");
    engine::RectOf(canvas);
    canvas->AddComponent<engine::Canvas>();
    engine::Image* red = ui::WidgetFactory::Panel(canvas, "Red", {1, 0, 0, 1}, 0);
    engine::RectOf(red->Owner())->SetFixed({0, 0}, {0, 0}, {100, 100});  // left half
    engine::Image* blue = ui::WidgetFactory::Panel(canvas, "Blue", {0, 0, 1, 1}, 0);
    engine::RectOf(blue->Owner())->SetFixed({0, 0}, {50, 0}, {50, 50});  // lower middle, on top
    engine::Image* hidden = ui::WidgetFactory::Panel(canvas, "Hidden", {0, 1, 0, 1}, 0);
    engine::RectOf(hidden->Owner())->SetFixed({0, 0}, {0, 0}, {200, 100});
    // This green panel is last in the tree and fills the screen, so if inactive objects were
    // drawn, each pixel checked below would be green.
    hidden->Owner()->SetActive(false);

    OffscreenTarget target(200, 100);
    ASSERT_TRUE(target.Valid()) << target.Error();
    target.Render(world);
    // Image rows count from the top; screen y counts from the bottom.
    EXPECT_EQ(target.PixelAt(25, 25), Rgba(255, 0, 0));
    // Row 75 from the top is about y = 25 from the bottom. Red (x 0 to 100) and blue (x 50 to 100,
    // y 0 to 50) both cover that point, and blue wins because it comes later in the tree.
    EXPECT_EQ(target.PixelAt(75, 75), Rgba(0, 0, 255));
    // Same column, but at about y = 75, above blue's top edge of 50, so red shows.
    EXPECT_EQ(target.PixelAt(75, 25), Rgba(255, 0, 0));
    const engine::Color bg = ui::Theme::Current().background;
    // x = 150 is past red's right edge at 100, so the theme's background is left. The casts cut
    // off the fraction of each channel, and the expected value depends on that rounding.
    EXPECT_EQ(target.PixelAt(150, 50),
              Rgba(static_cast<unsigned char>(bg.r * 255), static_cast<unsigned char>(bg.g * 255),
                   static_cast<unsigned char>(bg.b * 255)));

    const std::string path = std::string(VANTORRA_BINARY_DIR) + "/offscreen_test.png";
    std::string error;
    ASSERT_TRUE(target.SavePng(path, error)) << error;
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb for four channels per pixel whatever the file holds; the file's own
    // count goes to channels.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    stbi_image_free(pixels);

    // A missing directory has to give false and a reason in error; it is not created on the way.
    EXPECT_FALSE(target.SavePng(std::string(VANTORRA_BINARY_DIR) + "/no/such/dir/x.png", error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

// A name wider than its rect: unwrapped it runs past the rect's right edge; shortened with the
// ellipsis it stays inside, on the lines the rect holds.
TEST(Offscreen, AShortenedTextStaysInsideItsRect) {
    // The unshortened round is the control: it proves that the name is really too wide, without
    // which the shortened round would show nothing.
    for (const bool ellipsis : {false, true}) {
        SCOPED_TRACE(ellipsis ? "shortened" : "as it is");
        engine::World world;
        engine::Screen::SetSize(300, 100);
        engine::GameObject* canvas = world.CreateObject("Canvas");
        engine::RectOf(canvas);
        canvas->AddComponent<engine::Canvas>();
        engine::Text* name = ui::WidgetFactory::Label(canvas, "Name", "Mirelle of the Spring",
                                                      20, {1, 1, 1, 1}, engine::TextAnchor::MiddleLeft);
        engine::RectOf(name->Owner())->SetFixed({0, 0}, {50, 25}, {100, 30});
        engine::RectOf(name->Owner())->SetPivot({0, 0});
        name->SetWrap(ellipsis);
        name->SetEllipsis(ellipsis);
        OffscreenTarget target(300, 100);
        ASSERT_TRUE(target.Valid()) << target.Error();
        target.Render(world);
        // Sampled well above the rect and far to its right, where the text is not expected to
        // reach. Any pixel that differs from it counts as ink.
        const unsigned background = target.PixelAt(290, 5);
        int outside = 0, inside = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (target.PixelAt(x, y) == background) continue;
                // The rect spans y 25 to 55 from the bottom; in rows from the top of a 100 high
                // image that is 100 - 55 = 45 up to 100 - 25 = 75.
                const bool within = x >= 50 && x < 150 && y >= 45 && y < 75;
                (within ? inside : outside) += 1;
            }
        }
        // Without this check a text that was not drawn at all would pass the shortened round.
        EXPECT_GT(inside, 0);
        if (ellipsis) {
            EXPECT_EQ(outside, 0);
        } else {
            EXPECT_GT(outside, 0);
        }
    }
}

TEST(Offscreen, PngSpritesAndGroupAlpha) {
    // A 4x4 green PNG made on the spot.
    const std::string png = std::string(VANTORRA_BINARY_DIR) + "/sprite_test.png";
    // 4 by 4 pixels with 4 bytes each, 64 bytes in all.
    std::vector<unsigned char> green(4 * 4 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i] = 0, green[i + 1] = 255, green[i + 2] = 0, green[i + 3] = 255;
    }
    // The last argument is the length of a row in bytes, 4 pixels of 4 bytes. stb returns 0 when
    // writing fails.
    ASSERT_NE(stbi_write_png(png.c_str(), 4, 4, 4, green.data(), 16), 0);

    engine::World world;
    engine::Screen::SetSize(100, 50);
    engine::GameObject* canvas = world.CreateObject("Canvas");
    engine::RectOf(canvas);
    canvas->AddComponent<engine::Canvas>();
    // With a white panel colour the sprite's own green is expected unchanged at (25, 25).
    engine::Image* sprite = ui::WidgetFactory::Panel(canvas, "Sprite", engine::Color::White(), 0);
    sprite->SetSprite(engine::Sprite::FromFile(png));
    engine::RectOf(sprite->Owner())->SetFixed({0, 0}, {0, 0}, {50, 50});
    engine::Image* faded = ui::WidgetFactory::Panel(canvas, "Faded", {1, 0, 0, 1}, 0);
    engine::RectOf(faded->Owner())->SetFixed({0, 0}, {50, 0}, {50, 50});
    // An alpha of 0 on the group must make the red panel vanish, so the background is expected at
    // (75, 25).
    faded->Owner()->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    engine::Image* missing = ui::WidgetFactory::Panel(canvas, "Missing", {0, 0, 1, 1}, 0);
    missing->SetSprite(engine::Sprite::FromFile("/no/such/file.png"));
    // The top right corner of the screen: y 40 to 50 of 50 is rows 0 to 10 of the image, which
    // holds the pixel (95, 5) read below.
    engine::RectOf(missing->Owner())->SetFixed({0, 0}, {90, 40}, {10, 10});

    // The capture starts after both Sprite::FromFile calls, so the single warning counted at the
    // end has to be raised while the target is made or the scene is drawn.
    engine::ScopedLogCapture log;
    OffscreenTarget target(100, 50);
    ASSERT_TRUE(target.Valid()) << target.Error();
    target.Render(world);
    EXPECT_EQ(target.PixelAt(25, 25), Rgba(0, 255, 0));
    const engine::Color bg = ui::Theme::Current().background;
    EXPECT_EQ(target.PixelAt(75, 25),
              Rgba(static_cast<unsigned char>(bg.r * 255), static_cast<unsigned char>(bg.g * 255),
                   static_cast<unsigned char>(bg.b * 255)));
    EXPECT_EQ(target.PixelAt(95, 5), Rgba(0, 0, 255));  // an unreadable file draws the plain colour
    EXPECT_EQ(log.Sink().Texts(engine::LogLevel::Warning).size(), 1u);
}

// The font atlas holds the current language's characters: Japanese text drawn while English is
// current shows the fallback mark, and after the switch its own glyphs, in the regular and in
// the bold face (which shares the regular face's Japanese glyphs), on the frames after the atlas
// was rebuilt and its pixels freed; switching back drops them again.
TEST(Offscreen, JapaneseGlyphsArriveWithTheLanguageSwitchInBothFaces) {
    if (!std::filesystem::exists("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf")) {
        GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
    }
    // Neither the world nor the target is handed this manager, so the current language reaches the
    // drawing through state shared outside them.
    app::LanguageManager manager;
    // The JPN entry contains the very characters the label draws, while ENG has none of them.
    manager.languageList = {
        {"ENG", {{"TEXT_LANGUAGE_NAME", "English"}}},
        {"JPN", {{"TEXT_LANGUAGE_NAME", "English"}, {"TEXT_NAV_HEROES", "ヒーロー"}}},
    };
    manager.Start();
    for (const auto style : {engine::Text::Style::Normal, engine::Text::Style::Bold}) {
        SCOPED_TRACE(style == engine::Text::Style::Bold ? "bold" : "regular");
        engine::World world;
        engine::Screen::SetSize(200, 60);
        engine::GameObject* canvas = world.CreateObject("Canvas");
        engine::RectOf(canvas);
        canvas->AddComponent<engine::Canvas>();
        engine::Text* label = ui::WidgetFactory::Label(
            canvas, "Label", "ヒーロー", 30, {1, 1, 1, 1}, engine::TextAnchor::MiddleLeft);
        label->SetFontStyle(style);
        engine::RectOf(label->Owner())->SetFixed({0, 0}, {10, 10}, {180, 40});
        engine::RectOf(label->Owner())->SetPivot({0, 0});
        OffscreenTarget target(200, 60);
        ASSERT_TRUE(target.Valid()) << target.Error();
        // Draws one frame and returns all 200 * 60 = 12,000 pixels, so whole frames can be
        // compared without knowing the shape of any glyph.
        auto draw = [&] {
            target.Render(world);
            std::vector<unsigned> pixels;
            for (int y = 0; y < 60; ++y) {
                for (int x = 0; x < 200; ++x) pixels.push_back(target.PixelAt(x, y));
            }
            return pixels;
        };
        // English has to come first: this frame of fallback marks is what both later comparisons
        // are measured against.
        manager.ChangeLanguage("ENG");
        const std::vector<unsigned> fallback = draw();
        manager.ChangeLanguage("JPN");
        const std::vector<unsigned> japanese = draw();
        EXPECT_NE(japanese, fallback);
        EXPECT_EQ(draw(), japanese);  // the next frame, from the uploaded atlas alone
        manager.ChangeLanguage("ENG");
        // Equal to the first frame only if the Japanese glyphs are really gone again.
        EXPECT_EQ(draw(), fallback);
    }
    // The shared language state outlasts this test, so a manager without the two entries set above
    // is started before other tests in the process draw.
    app::LanguageManager().Start();
}

// The layout check finds each kind of fault once, by path, and passes a clean screen.
TEST(UiLintTest, ReportsOverflowOverlapCoveredControlsAndThingsOffScreen) {
    engine::World world;
    engine::Screen::SetSize(400, 300);
    engine::EventSystem::Ensure(world);
    engine::GameObject* canvas = world.CreateObject("Canvas");
    engine::RectOf(canvas);
    canvas->AddComponent<engine::Canvas>();
    // Wrapping is off so that a long text runs out of its rect sideways instead of breaking into
    // lines.
    auto label = [&](const char* name, const char* text, engine::Vector2 at,
                     engine::Vector2 size) {
        engine::Text* t = ui::WidgetFactory::Label(canvas, name, text, 20, {1, 1, 1, 1});
        t->SetWrap(false);
        engine::RectOf(t->Owner())->SetFixed({0, 0}, at, size);
        return t;
    };
    label("Fits", "Ok", {10, 250}, {100, 30});
    label("TooWide", "A much longer text than its box", {10, 200}, {60, 30});
    label("First", "Over", {200, 150}, {80, 30});
    // First spans x 200 to 280 and Second 210 to 290 at the same height, so their rects share 70
    // units.
    label("Second", "Lapped", {210, 150}, {80, 30});
    engine::Button* button = ui::WidgetFactory::Button(canvas, "Press", "Go");
    engine::RectOf(button->Owner())->SetFixed({0, 0}, {10, 20}, {120, 40});
    engine::Image* cover = ui::WidgetFactory::Panel(canvas, "Cover", {0, 0, 0, 1}, 0);
    // The button covers x 10 to 130 and y 20 to 60. This panel, later in the tree, lies over x 40
    // to 80 at the button's full height, its centre (70, 40) included.
    engine::RectOf(cover->Owner())->SetFixed({0, 0}, {40, 10}, {40, 60});
    engine::Image* stray = ui::WidgetFactory::Panel(canvas, "Stray", {1, 0, 0, 1}, 0);
    // Reaches from x = 380 to 440 on a screen 400 wide; sticking out in part is enough to be
    // reported.
    engine::RectOf(stray->Owner())->SetFixed({0, 0}, {380, 100}, {60, 20});

    OffscreenTarget target(400, 300);
    ASSERT_TRUE(target.Valid()) << target.Error();
    target.Render(world);
    UiLint lint(400, 300);
    // The ink boxes say where the text was really drawn, which the rects alone do not, so the
    // check needs the render before it.
    lint.Check(world, target.InkBoxes(), "test");
    std::vector<std::string> lines;
    for (const auto& finding : lint.Findings()) lines.push_back(finding.ToString());
    // True if a finding begins with the given words: rfind with position 0 can match only at the
    // start of the line, and whatever follows is left open.
    auto has = [&](const std::string& start) {
        for (const auto& line : lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(has("test: Canvas/TooWide: text wider than its rect")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("test: Canvas/First: text overlaps Canvas/Second"));
    EXPECT_TRUE(has("test: Canvas/Press: interactive widget covered by Canvas/Cover"));
    EXPECT_TRUE(has("test: Canvas/Stray: outside the screen"));
    EXPECT_FALSE(has("test: Canvas/Fits"));
    // The exact count shows that no fault is reported twice and that the panel covering the button
    // is no finding of its own.
    EXPECT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);

    // Mended, the same screen is clean.
    for (const char* name : {"TooWide", "Second", "Cover", "Stray"})
        canvas->Find(name)->SetActive(false);
    // The old ink boxes still hold the texts just switched off, so a new frame must come before
    // the second check.
    target.Render(world);
    // A new checker starts without the four findings from above.
    UiLint clean(400, 300);
    clean.Check(world, target.InkBoxes(), "test");
    // The message is built only when the expectation fails, and then the list has a front element
    // to print.
    EXPECT_TRUE(clean.Findings().empty()) << clean.Findings().front().ToString();
}

// A card opened over other texts hides them: its own texts do not overlap what lies beneath an
// opaque card, but do overlap what shows through a see-through one, and two texts drawn on the
// card itself overlap whatever the card is. A screen-wide shade (a dialog's) parts the texts
// drawn before it from those drawn after.
TEST(UiLintTest, TextsUnderAnOpaqueCardAreHiddenNotOverlapped) {
    // One arrangement of the texts Below and Own. The finding is the whole line expected, not just
    // its start, and at most one is expected per case.
    struct Case {
        const char* name;
        float cardAlpha;
        bool belowOnTheCard, shadeBetween;
        std::string finding;  // "" for none
    };
    const Case cases[] = {
        {"an opaque card hides the text beneath it", 1.0f, false, false, ""},
        {"a see-through card shows it", 0.5f, false, false,
         "test: Canvas/Below: text overlaps Canvas/Card/Own"},
        {"two texts on an opaque card", 1.0f, true, false,
         "test: Canvas/Card/Below: text overlaps Canvas/Card/Own"},
        {"a see-through shade between them", 0.5f, false, true, ""},
    };
    // World, target and checker are new in each round, so no finding or drawn text carries over to
    // the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        engine::Screen::SetSize(400, 300);
        engine::GameObject* canvas = world.CreateObject("Canvas");
        engine::RectOf(canvas);
        canvas->AddComponent<engine::Canvas>();
        auto label = [](engine::GameObject* parent, const char* name, const char* text,
                        engine::Vector2 at, engine::Vector2 size) {
            engine::Text* t = ui::WidgetFactory::Label(parent, name, text, 20, {1, 1, 1, 1});
            t->SetWrap(false);
            engine::RectOf(t->Owner())->SetFixed({0, 0}, at, size);
        };
        // The order of creation matters from here on: Below, then the shade, then the card, since
        // later objects are drawn over earlier ones.
        if (!c.belowOnTheCard) label(canvas, "Below", "Beneath", {100, 150}, {120, 30});
        if (c.shadeBetween) {
            // The card in this case is see-through as well, so only the shade can be what keeps
            // the two texts from being reported.
            engine::Image* shade = ui::WidgetFactory::Panel(canvas, "Shade", {0, 0, 0, 0.5f}, 0);
            engine::RectOf(shade->Owner())->Stretch();
        }
        engine::Image* card = ui::WidgetFactory::Panel(canvas, "Card", {0, 0, 0, c.cardAlpha}, 0);
        // The card covers x 80 to 280 and y 120 to 220, which takes in the whole of Below at x 100
        // to 220 and y 150 to 180.
        engine::RectOf(card->Owner())->SetFixed({0, 0}, {80, 120}, {200, 100});
        // The same place on the screen as the text beneath the card.
        if (c.belowOnTheCard) label(card->Owner(), "Below", "Beneath", {20, 30}, {120, 30});
        // Offset by the card's corner, Own lies at x 110 to 270 and y 150 to 180, so its rect
        // shares x 110 to 220 with Below's in all four cases.
        label(card->Owner(), "Own", "On the card", {30, 30}, {160, 30});

        OffscreenTarget target(400, 300);
        ASSERT_TRUE(target.Valid()) << target.Error();
        target.Render(world);
        UiLint lint(400, 300);
        lint.Check(world, target.InkBoxes(), "test");
        std::vector<std::string> lines;
        for (const auto& finding : lint.Findings()) lines.push_back(finding.ToString());
        // Comparing whole lists also fails on any extra finding, such as one about the card or the
        // shade.
        EXPECT_EQ(lines, c.finding.empty() ? std::vector<std::string>{}
                                           : std::vector<std::string>{c.finding});
    }
}

}  // namespace
}  // namespace vantorra::frontend
