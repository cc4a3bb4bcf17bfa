// Routines: frame waits, game and real time under time scales, waiting for routines, stopping.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::engine {
namespace {

// Small coroutines that wait for frames, seconds or other routines are started on a Host component
// and driven by World::Tick. StartRoutine runs the body up to its first wait, and later ticks
// resume it when that wait is over. The routines report progress through references to the test's
// own variables, which are read between ticks. A RoutineHandle tells whether a routine still runs,
// and lets others stop it or wait for it. The later tests cover how routines end: with their
// owner, by a stop from outside or inside, or by an exception.
struct Host : Component {};

Routine CountFrames(int& counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++counter;
        co_await NextFrame();
    }
    // Counts the resume after the last wait, so a full run adds frames + 1: with 3 frames the
    // counter ends at 4.
    ++counter;
}

TEST(Routines, RunAtOnceThenOncePerFrame) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    int counter = 0;
    RoutineHandle handle = host->StartRoutine(CountFrames(counter, 3));
    EXPECT_EQ(counter, 1) << "runs to its first wait at once";
    world.Tick(0.016f);
    EXPECT_EQ(counter, 2);
    world.Tick(0.016f);
    world.Tick(0.016f);
    EXPECT_EQ(counter, 4);
    EXPECT_FALSE(handle.Running());
    world.Tick(0.016f);
    EXPECT_EQ(counter, 4);
}

Routine WaitGame(double seconds, bool& done) {
    co_await WaitSeconds(seconds);
    done = true;
}

Routine WaitReal(double seconds, bool& done) {
    co_await WaitRealSeconds(seconds);
    done = true;
}

TEST(Routines, GameTimeWaitsFollowTheTimeScale) {
    struct Case {
        float scale;
        // At scale 2 each frame adds 0.2 s of game time, so one second is reached in frame 5,
        // while real time still needs 10 frames. At scale 0 game time stands still and the wait
        // never ends.
        int gameFrame;  // the 0.1 s frame in which WaitSeconds(1) resumes, -1 for never
        int realFrame;  // the same for WaitRealSeconds(1)
    };
    for (const Case& c : {Case{1, 10, 10}, Case{2, 5, 10}, Case{0, -1, 10}}) {
        World world;
        world.SetTimeScale(c.scale);
        auto* host = world.CreateObject("host")->AddComponent<Host>();
        bool gameDone = false, realDone = false;
        host->StartRoutine(WaitGame(1.0, gameDone));
        host->StartRoutine(WaitReal(1.0, realDone));
        int gameFrame = -1, realFrame = -1;
        for (int frame = 1; frame <= 30; ++frame) {
            world.Tick(0.1f);
            // The flag stays true once set, so the check for a negative value keeps the first
            // frame only.
            if (gameDone && gameFrame < 0) gameFrame = frame;
            if (realDone && realFrame < 0) realFrame = frame;
        }
        EXPECT_EQ(gameFrame, c.gameFrame) << "scale " << c.scale;
        EXPECT_EQ(realFrame, c.realFrame) << "scale " << c.scale;
    }
}

TEST(Routines, ZeroSecondWaitStillWaitsForTheNextFrame) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    bool done = false;
    host->StartRoutine(WaitGame(0, done));
    EXPECT_FALSE(done);
    world.Tick(0.016f);
    EXPECT_TRUE(done);
}

Routine Inner(std::vector<std::string>& journal) {
    journal.push_back("inner begins");
    co_await NextFrame();
    co_await NextFrame();
    journal.push_back("inner ends");
}

Routine Outer(std::vector<std::string>& journal) {
    journal.push_back("outer begins");
    // Awaiting a new routine starts it at once within the same call: "inner begins" is written
    // before any tick. Outer goes on in the very tick in which Inner ends, without losing a frame.
    co_await Inner(journal);
    journal.push_back("outer resumes");
}

TEST(Routines, AwaitingANestedRoutineResumesWhenItEnds) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    std::vector<std::string> journal;
    host->StartRoutine(Outer(journal));
    EXPECT_EQ(journal, (std::vector<std::string>{"outer begins", "inner begins"}));
    world.Tick(0.016f);
    EXPECT_EQ(journal.size(), 2u);
    world.Tick(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer begins", "inner begins", "inner ends",
                                                 "outer resumes"}));
}

Routine WaitFor(RoutineHandle other, bool& resumed) {
    // Awaiting a handle only waits for a routine that was started elsewhere; it does not start
    // one.
    co_await other;
    resumed = true;
}

TEST(Routines, WaitingForAStoppedRoutineGoesOn) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    int counter = 0;
    RoutineHandle longOne = host->StartRoutine(CountFrames(counter, 100));
    bool resumed = false;
    host->StartRoutine(WaitFor(longOne, resumed));
    world.Tick(0.016f);
    EXPECT_FALSE(resumed);
    // Stopping resumes the waiting routine inside this call, with no tick in between. The stopped
    // one runs no further, so its counter stays at 2: one from the start and one from the tick.
    host->StopRoutine(longOne);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(counter, 2);
}

// Its destructor records the moment the coroutine frame holding it is destroyed.
struct Guard {
    bool* destroyed;
    ~Guard() { *destroyed = true; }
};

Routine HoldGuard(bool& destroyed) {
    Guard guard{&destroyed};
    // The loop has no end of its own, so the guard can only be destroyed when the routine is ended
    // from outside.
    for (;;) co_await NextFrame();
}

TEST(Routines, EndWithTheirOwner) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject*, Host*)> end;
    };
    const Case cases[] = {
        {"deactivate", [](World&, GameObject* o, Host*) { o->SetActive(false); }},
        {"destroy object", [](World& w, GameObject* o, Host*) { w.DestroyImmediate(o); }},
        {"destroy component", [](World& w, GameObject*, Host* h) { w.DestroyImmediate(h); }},
        {"stop all", [](World&, GameObject*, Host* h) { h->StopAllRoutines(); }},
    };
    for (const Case& c : cases) {
        World world;
        GameObject* object = world.CreateObject("host");
        auto* host = object->AddComponent<Host>();
        bool destroyed = false;
        RoutineHandle handle = host->StartRoutine(HoldGuard(destroyed));
        world.Tick(0.016f);
        c.end(world, object, host);
        // Checked before the next tick, so the frame must be gone as soon as `end` returns. From
        // here on `object` and `host` may no longer exist; the handle can still be asked.
        EXPECT_TRUE(destroyed) << c.name << ": the routine's frame is gone";
        EXPECT_FALSE(handle.Running()) << c.name;
        world.Tick(0.016f);
        EXPECT_EQ(world.RunningRoutineCount(), 0u) << c.name;
    }
}

TEST(Routines, DisablingTheComponentKeepsItsRoutines) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    int counter = 0;
    host->StartRoutine(CountFrames(counter, 5));
    // Unlike deactivating the object, this leaves the routine running: one count from the start,
    // one from the tick.
    host->SetEnabled(false);
    world.Tick(0.016f);
    EXPECT_EQ(counter, 2);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
    World world;
    GameObject* object = world.CreateObject("sleeping");
    auto* host = object->AddComponent<Host>();
    object->SetActive(false);
    ScopedLogCapture log;
    int counter = 0;
    // The start is refused before the body runs, so the counter stays 0. Calling CountFrames
    // therefore only creates the routine and executes none of it.
    EXPECT_FALSE(host->StartRoutine(CountFrames(counter, 1)).Running());
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Takes the handle by reference because it is assigned only after StartRoutine returns, when the
// body has already run to its first wait. The routine must not read it before that wait.
Routine StopSelfThenWait(Component& host, RoutineHandle& self, int& steps) {
    ++steps;
    co_await NextFrame();
    ++steps;
    // The stop does not cut the body off in mid-statement; it goes on to the next wait and is not
    // resumed from there.
    host.StopRoutine(self);
    co_await NextFrame();
    ++steps;  // never reached
}

TEST(Routines, ARoutineMayStopItself) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    int steps = 0;
    RoutineHandle self;
    self = host->StartRoutine(StopSelfThenWait(*host, self, steps));
    world.Tick(0.016f);
    world.Tick(0.016f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.Running());
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST(Routines, AFailingRoutineIsLoggedAndStopped) {
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    ScopedLogCapture log;
    RoutineHandle handle = host->StartRoutine(Throws());
    // The exception is raised when this tick resumes the routine. It must be caught inside the
    // engine, since the test would fail if it escaped from Tick.
    world.Tick(0.016f);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(log.Sink().Contains("A routine failed and was stopped: boom"));
}

}  // namespace
}  // namespace vantorra::engine
