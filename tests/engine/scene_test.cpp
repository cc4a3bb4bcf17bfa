// Scene loading: replacing the scene at the end of the frame, objects kept across loads.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::engine {
namespace {

// Builds small worlds with named scenes, loads them and checks which objects are left and what was
// logged. Loader asks for a load from inside Update; std::exchange empties its target while
// handing it on, so the request goes out once and not again on the next tick. Ref handles are used
// beside raw pointers because they can still be asked about an object the load has destroyed.
struct Loader : Component {
    std::string target;
    void Update() override {
        if (!target.empty()) GetWorld().LoadScene(std::exchange(target, {}));
    }
};

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    World world;
    world.RegisterScene("login", [](World& w) { w.CreateObject("LoginCanvas"); });
    world.RegisterScene("manage", [](World& w) { w.CreateObject("ManageCanvas"); });
    world.LoadScene("login");
    // Outside a tick the load takes effect at once, so no Tick is needed here.
    EXPECT_EQ(world.ActiveSceneName(), "login");

    GameObject* instance = world.CreateObject("GameInstance");
    world.DontDestroyOnLoad(instance);
    Ref<GameObject> kept(instance);
    auto* loader = instance->AddComponent<Loader>();
    loader->target = "manage";
    Ref<GameObject> login(world.FindByPath("LoginCanvas"));

    world.Tick(0.016f);
    EXPECT_EQ(world.ActiveSceneName(), "manage");
    EXPECT_FALSE(login);
    EXPECT_TRUE(kept);
    EXPECT_NE(world.FindByPath("ManageCanvas"), nullptr);
    // The kept GameInstance and the new ManageCanvas.
    EXPECT_EQ(world.Roots().size(), 2u);
}

TEST(Scenes, UnknownSceneIsRefusedWithAReason) {
    World world;
    world.RegisterScene("login", [](World& w) { w.CreateObject("LoginCanvas"); });
    world.LoadScene("login");
    ScopedLogCapture log;
    world.LoadScene("nowhere");
    EXPECT_EQ(world.ActiveSceneName(), "login");
    EXPECT_NE(world.FindByPath("LoginCanvas"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
}

TEST(Scenes, KeepingAChildIsRefused) {
    World world;
    world.RegisterScene("a", [](World&) {});
    GameObject* child = world.CreateObject("child", world.CreateObject("root"));
    Ref<GameObject> handle(child);
    ScopedLogCapture log;
    world.DontDestroyOnLoad(child);
    world.LoadScene("a");
    // The refusal left the child unkept, so it went with the old scene.
    EXPECT_FALSE(handle);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace vantorra::engine
