// A scripted run of the gallery: clicks, typing, list selection with its limit, both dialogs and
// the draggable window, through the same script driver as `vantorra play --script`.
#include <gtest/gtest.h>

#include <sstream>

#include "GalleryFixture.h"
#include "engine/widgets/RectTransform.h"
#include "frontend/ScriptDriver.h"

namespace vantorra::frontend::testing {
namespace {

// Plays whole scripts against the gallery scene and checks the exit code, the error text and the
// resulting widgets. A test hands its script to Run, which expands the short paths through Script,
// feeds the result to a ScriptDriver on the fixture's driver and collects the messages. Other
// tests call the UiDriver directly, where an empty string means success and any other text says
// what went wrong. The scene lives as long as the test, so a second Run carries on from where the
// first one stopped.
constexpr const char* kCards = "Canvas/Body/Viewport/Content";

// Returns the script with the first "@/" of each line expanded, and with one output line for each
// input line, so that line numbers in error messages still fit the text the test wrote.
std::string Script(const std::string& body) {
    // Paths in the script below are written relative to the cards; expand them here.
    std::string out;
    std::istringstream in(body);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find("@/");
        // Only the "@" is replaced and the slash stays: "@/Buttons/Row/Play" becomes
        // "Canvas/Body/Viewport/Content/Buttons/Row/Play".
        if (at != std::string::npos) line.replace(at, 1, kCards);
        out += line + "\n";
    }
    return out;
}

class GalleryScript : public GalleryFixture {
protected:
    // Returns the driver's exit code and overwrites errors with this run's messages, so nothing
    // from an earlier run is left in it.
    int Run(const std::string& body, std::string& errors) {
        ScriptDriver script(ui(),
                            [this](const std::string& path) { return runner->Screenshot(path); });
        std::istringstream in(Script(body));
        std::ostringstream err;
        const int code = script.Run(in, "gallery.script", err);
        errors = err.str();
        return code;
    }
};

TEST_F(GalleryScript, ClicksTypesPicksAndAnswersDialogs) {
    std::string errors;
    // Several steps check that nothing happened: the click on Locked leaves the status at "Clicked
    // Play", a second click on Hard keeps it on, the fourth hero is not selected, and Cancel keeps
    // the earlier answer. The last expectation comes after quit and would fail if it ran, so an
    // exit code of 0 also shows that quit ends the script.
    const int code = Run(R"(
# buttons
click @/Buttons/Row/Play
expect-text Canvas/Header/Status Clicked Play
click @/Buttons/Row/Locked
expect-text Canvas/Header/Status Clicked Play
# toggles and the difficulty group
click @/Toggles/Options/Music
expect-text Canvas/Header/Status Music on
click @/Toggles/Difficulty/Hard
expect-text Canvas/Header/Status Difficulty: Hard
click @/Toggles/Difficulty/Hard
expect-active @/Toggles/Difficulty/Hard/Box/Checkmark true
# text input: a name is capitalised, gold takes digits only
type @/Inputs/Name jOHN
expect-text @/Inputs/Greeting Hello, John
type @/Inputs/Secrets/Gold 12ab3
expect-text @/Inputs/Secrets/Gold 123
type @/Inputs/Secrets/Password hunter2
expect-text @/Inputs/Secrets/Password/Text *******
# three picks at most, and a pick can be dropped again
click @/Heroes/List/Viewport/Content/aria
click @/Heroes/List/Viewport/Content/bram
click @/Heroes/List/Viewport/Content/cyra
click @/Heroes/List/Viewport/Content/gale
expect-text @/Heroes/Picked Picked 3/3
expect-active @/Heroes/List/Viewport/Content/gale/Selected false
click @/Heroes/List/Viewport/Content/bram
expect-text @/Heroes/Picked Picked 2/3
expect-text Canvas/Header/Status Dropped Bram
# the message dialog, and a button under it cannot be reached while it shows
click @/Dialogs/Row/Message
expect-active Overlay/MessageDialog true
expect-text Overlay/MessageDialog/Card/Title Leave the stage?
click Overlay/MessageDialog/Card/Buttons/Yes
expect-active Overlay/MessageDialog false
expect-text Canvas/Header/Status Answer: yes
click @/Dialogs/Row/Message
click Overlay/MessageDialog/Card/Buttons/Cancel
expect-text Canvas/Header/Status Answer: yes
# the input dialog reads the typed name, then forgets it
click @/Dialogs/Row/AskName
type Overlay/InputDialog/Card/Input Mira
click Overlay/InputDialog/Card/Buttons/Ok
expect-text Canvas/Header/Status Welcome, Mira
click @/Dialogs/Row/AskName
expect-text Overlay/InputDialog/Card/Input ""
expect-active Overlay/InputDialog/Card/Input/Placeholder true
click Overlay/InputDialog/Card/Buttons/Cancel
wait 0.5s
quit
expect-text Canvas/Header/Status never checked
)",
                         errors);
    EXPECT_EQ(code, 0) << errors;
}

TEST_F(GalleryScript, ADraggedWindowIsHeldOnScreen) {
    std::string errors;
    ASSERT_EQ(Run("click @/Dialogs/Row/OpenWindow\ndrag Canvas/Window -3000 -3000\n", errors), 0)
        << errors;
    // Both drags go far beyond the screen, so the result depends only on the limit. Here the
    // window's lower left corner stops at 0, 0, and after the second run its right and top edges
    // stop at 1280 and 720.
    const engine::Rect r = engine::RectOf(world.FindByPath("Canvas/Window"))->ScreenRect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    ASSERT_EQ(Run("drag Canvas/Window 5000 5000\n", errors), 0) << errors;
    const engine::Rect moved = engine::RectOf(world.FindByPath("Canvas/Window"))->ScreenRect();
    EXPECT_FLOAT_EQ(moved.x + moved.width, 1280);
    EXPECT_FLOAT_EQ(moved.y + moved.height, 720);
}

TEST_F(GalleryScript, AFailedExpectationNamesItsLineAndStopsTheRun) {
    std::string errors;
    EXPECT_EQ(Run("click @/Buttons/Row/Options\nexpect-text Canvas/Header/Status Clicked Play\n"
                  "click @/Buttons/Row/Play\n",
                  errors),
              1);
    // The message holds the script name given to Run, the line number and the command. This line
    // has no "@/", so it is echoed as written above, while an expanded one would show the full
    // path.
    EXPECT_NE(errors.find("gallery.script:2: expect-text Canvas/Header/Status Clicked Play"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("found \"Clicked Options\""), std::string::npos) << errors;
    EXPECT_EQ(ui().ExpectText("Canvas/Header/Status", "Clicked Options"), "");  // line 3 never ran
}

TEST_F(GalleryScript, CoveredHiddenAndMissingWidgetsCannotBeClicked) {
    // Opens the dialog that the next click has to run into.
    EXPECT_EQ(ui().Click(std::string(kCards) + "/Dialogs/Row/Message"), "");
    const std::string covered = ui().Click(std::string(kCards) + "/Buttons/Row/Play");
    EXPECT_NE(covered.find("covered by \"Overlay/MessageDialog"), std::string::npos) << covered;
    // The status still has its starting text, so the refused click did not reach the Play button
    // underneath.
    EXPECT_EQ(ui().ExpectText("Canvas/Header/Status", "Ready"), "");
    // The window has not been opened in this test, so its button exists but is inactive. That
    // gives a different message from a path with no object at all.
    EXPECT_NE(ui().Click("Canvas/Window/Close").find("not active"), std::string::npos);
    EXPECT_NE(ui().Click("Canvas/Nope").find("no object at \"Canvas/Nope\""), std::string::npos);
}

// The same scene on a screen that is taller than wide, which is what makes the cards use one
// column.
class PortraitGallery : public GalleryFixture {
protected:
    PortraitGallery() : GalleryFixture(720, 1280) {}
};

TEST_F(PortraitGallery, CardsStackInOneColumnAndFarOnesAreScrolledTo) {
    const auto x = [this](const char* card) {
        return engine::RectOf(world.FindByPath(std::string(kCards) + "/" + card))->ScreenRect().x;
    };
    // Equal left edges mean that the two cards stand above each other instead of side by side.
    EXPECT_EQ(x("Buttons"), x("Toggles"));
    EXPECT_EQ(ui().Click(std::string(kCards) + "/Dialogs/Row/Message"), "");
    EXPECT_EQ(ui().ExpectActive("Overlay/MessageDialog", true), "");
}

}  // namespace
}  // namespace vantorra::frontend::testing
