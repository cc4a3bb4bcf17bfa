// Panels (show/hide on creation, extensions, graphics) and the panel history.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/UIAnimatorExtension.h"
#include "ui/UIHistoryManager.h"

namespace vantorra::ui::testing {
namespace {

using PanelTest = UiFixture;

// Exercises UIBase panels and the UIHistoryManager stack in the small world of UiFixture. Much
// depends on activation: a component does its creation work once its object is active, so Inactive
// makes an object that is switched off, its fields are set, and SetActive(true) then starts it.
// Objects made straight from WidgetFactory are active already, and their panels start shown.
// Visibility is checked right after a call, while the animator's parameter is read after a Frame.
engine::GameObject* Inactive(engine::World& world, engine::GameObject* parent, const char* name) {
    engine::GameObject* o = world.CreateObject(name, parent);
    engine::RectOf(o);
    o->SetActive(false);
    return o;
}

TEST_F(PanelTest, CreationShowsOrHidesUnlessCodeChoseFirst) {
    engine::GameObject* shown = WidgetFactory::Object(canvas, "Shown");
    int shows = 0;
    auto* a = shown->AddComponent<UIBase>();
    EXPECT_TRUE(a->IsVisible());

    engine::GameObject* hidden = Inactive(world, canvas, "Hidden");
    auto* b = hidden->AddComponent<UIBase>();
    b->hideOnCreate = true;
    // `shows` counts hide events; the one expected comes from hiding on creation.
    b->eventHide.Add(this, "count", [&] { ++shows; });
    hidden->SetActive(true);
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(shows, 1);

    // Shown by code before it was ever active: stays shown although it hides on creation.
    engine::GameObject* early = Inactive(world, canvas, "Early");
    engine::GameObject* body = WidgetFactory::Object(early, "Body");
    auto* c = early->AddComponent<UIBase>();
    c->hideOnCreate = true;
    // With a root of its own, the panel shows and hides `body` and not the object it sits on.
    // `body` starts switched off, so it is Show that must turn it on.
    c->root = body;
    body->SetActive(false);
    c->Show();
    // The creation step runs only now, after Show, and must not apply hideOnCreate over it.
    early->SetActive(true);
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_TRUE(c->IsVisible());
}

TEST_F(PanelTest, VisibilityIsTheRootsOwnFlag) {
    engine::GameObject* parent = WidgetFactory::Object(canvas, "Parent");
    auto* panel = WidgetFactory::Object(parent, "Panel")->AddComponent<UIBase>();
    parent->SetActive(false);
    // The panel is not active in the hierarchy under its inactive parent, but its own flag is
    // still on.
    EXPECT_TRUE(panel->IsVisible());
}

// Also an extension added to a panel that has already shown and hidden without one.
TEST_F(PanelTest, AnExtensionShowsThroughTheAnimatorAndNeverDeactivates) {
    for (const bool addedLater : {false, true}) {
        SCOPED_TRACE(addedLater ? "added to a panel in use" : "there from the start");
        engine::GameObject* object = Inactive(world, canvas, addedLater ? "Later" : "Animated");
        AnimatorParameters* animator = nullptr;
        UIAnimatorExtension* extension = nullptr;
        auto addExtension = [&] {
            animator = object->AddComponent<AnimatorParameters>();
            extension = object->AddComponent<UIAnimatorExtension>();
        };
        // In the first round the extension is there before the panel. In the second it arrives
        // after the panel has hidden and shown without one, so the panel must find it then and not
        // rely on an earlier lookup.
        if (!addedLater) addExtension();
        auto* panel = object->AddComponent<UIBase>();
        panel->hideOnCreate = true;
        object->SetActive(true);
        if (addedLater) {
            EXPECT_FALSE(object->ActiveSelf()) << "with no extension, hiding deactivates";
            // Creation has deactivated the object, so Show brings it back before the extension is
            // added; the Hide after that goes through the extension and leaves the object active.
            panel->Show();
            addExtension();
            panel->Hide();
        }
        // Both rounds meet here with the object active and the panel not visible, so with an
        // extension visibility cannot be read from the active flag.
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_FALSE(panel->IsVisible());
        EXPECT_EQ(extension->ui.Get(), panel);
        panel->Show();
        Frame();
        EXPECT_TRUE(animator->GetBool("Show"));
        panel->Hide();
        Frame();
        EXPECT_FALSE(animator->GetBool("Show"));
        EXPECT_TRUE(object->ActiveSelf());
    }
}

TEST_F(PanelTest, GraphicsSwitchAndFadeOnlyOnActiveObjects) {
    engine::GameObject* panelObject = WidgetFactory::Object(canvas, "Panel");
    auto* panel = panelObject->AddComponent<UIBase>();
    auto* own = WidgetFactory::Panel(panelObject, "Back", {0.2f, 0.4f, 0.6f, 1}, 0);
    engine::Text* hiddenText =
        WidgetFactory::Label(panelObject, "Off", "x", 10, engine::Color::White());
    hiddenText->Owner()->SetActive(false);
    // Only the alpha changes, from 1 to 0.5, and the colour channels stay. The label's object is
    // inactive, so its alpha stays 1.
    panel->SetGraphicsAlpha(0.5f);
    EXPECT_EQ(own->GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(hiddenText->GetColor().a, 1);
    // This switches the graphic component, not its object; the inactive label is passed over again
    // and keeps its enabled flag.
    panel->SetEnableGraphics(false);
    EXPECT_FALSE(own->Enabled());
    EXPECT_TRUE(hiddenText->Enabled());
}

class HistoryTest : public UiFixture {
protected:
    HistoryTest() {
        // Kept inactive until the default entry and both object lists are set, since the manager
        // applies them when it starts.
        engine::GameObject* object = Inactive(world, canvas, "History");
        history = object->AddComponent<UIHistoryManager>();
        home = MakePanel("Home");
        a = MakePanel("A");
        b = MakePanel("B");
        homeHeader = WidgetFactory::Object(canvas, "HomeHeader");
        backButton = WidgetFactory::Object(canvas, "BackButton");
        history->defaultEntry = home;
        history->showingObjectsWhenStayAtDefaultEntry = {homeHeader};
        history->hiddingObjectsWhenStayAtDefaultEntry = {backButton};
        // Hidden first, so that a visible home in the cases is the manager's doing.
        home->Hide();
        object->SetActive(true);
    }
    UIBase* MakePanel(const char* name) {
        return WidgetFactory::Object(canvas, name)->AddComponent<UIBase>();
    }
    UIHistoryManager* history = nullptr;
    UIBase *home = nullptr, *a = nullptr, *b = nullptr;
    engine::GameObject *homeHeader = nullptr, *backButton = nullptr;
};

TEST_F(HistoryTest, NextAndBackWalkTheStack) {
    EXPECT_TRUE(home->IsVisible());
    EXPECT_TRUE(homeHeader->ActiveSelf());
    EXPECT_FALSE(backButton->ActiveSelf());

    history->Next(a);
    history->Next(b);
    history->Next(nullptr);  // ignored
    // The stack is A, B: the default entry is not counted and the null added nothing.
    EXPECT_EQ(history->ShownUis().size(), 2u);
    EXPECT_FALSE(home->IsVisible());
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(homeHeader->ActiveSelf());
    EXPECT_TRUE(backButton->ActiveSelf());

    history->Back();
    EXPECT_TRUE(a->IsVisible());
    EXPECT_FALSE(b->IsVisible());
    history->Back();  // one panel left: hides it, back home, both sets switch
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(home->IsVisible());
    EXPECT_TRUE(homeHeader->ActiveSelf());
    EXPECT_FALSE(backButton->ActiveSelf());

    // Hidden by hand, with the stack already empty, so that the next Back has something to
    // restore.
    home->Hide();
    history->Back();  // on an empty history: home again
    EXPECT_TRUE(home->IsVisible());
    EXPECT_TRUE(history->ShownUis().empty());
}

TEST_F(HistoryTest, APanelAlreadyInTheStackIsPushedAgain) {
    history->Next(a);
    history->Next(b);
    // The stack becomes A, B, A. Back takes off the top A and shows B; the A at the bottom is the
    // same panel, so it is hidden although it is still in the stack.
    history->Next(a);
    EXPECT_EQ(history->ShownUis().size(), 3u);
    history->Back();
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(a->IsVisible());
}

}  // namespace
}  // namespace vantorra::ui::testing
