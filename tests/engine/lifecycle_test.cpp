// Hook order of components: creation, activation, frames, destroys.
#include <gtest/gtest.h>

#include "engine/Prefab.h"
#include "engine/World.h"

namespace vantorra::engine {
namespace {

// Records every hook as "name:Hook" into a shared journal.
class Recorder : public Component {
public:
    // The journal is held by reference and may be shared by several recorders; the label tells
    // their entries apart.
    Recorder(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    // Empty unless a test sets it. It runs after the Update entry is written, so whatever it
    // causes is journalled behind that entry.
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Called through a copy, because callbacks here set onUpdate to null while they run;
        // without the copy that would destroy the running function together with its captures.
        if (auto callback = onUpdate) callback(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string label_;
};

using Journal = std::vector<std::string>;

// Awake and OnEnable run inside AddComponent, before any tick. Start waits for the first tick,
// where it precedes even the physics step, and it does not come again in the second.
TEST(Lifecycle, HooksRunInFrameOrder) {
    Journal journal;  // outlives the world, whose end runs OnDestroy
    World world;
    world.CreateObject("a")->AddComponent<Recorder>(journal, "a");
    EXPECT_EQ(journal, (Journal{"a:Awake", "a:OnEnable"}));
    journal.clear();

    world.Tick(0.02f);  // exactly one physics step
    EXPECT_EQ(journal, (Journal{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    journal.clear();

    world.Tick(0.01f);  // not enough time gathered for a physics step
    EXPECT_EQ(journal, (Journal{"a:Update", "a:LateUpdate"}));
}

// The world walks only the components whose class has the hook: these still get theirs, through
// a subclass that adds nothing, an override that only calls the base, and a private override.
class OnlyUpdate : public Component {
public:
    explicit OnlyUpdate(Journal& journal) : journal_(journal) {}

protected:
    void Update() override { journal_.push_back("update"); }
    Journal& journal_;
};
// Update is declared only in the base here, so a search for hooks that looked just at the class's
// own declarations would pass it over.
class InheritsUpdate final : public OnlyUpdate {
public:
    using OnlyUpdate::OnlyUpdate;
};
class CallsBaseLateUpdate : public OnlyUpdate {
public:
    using OnlyUpdate::OnlyUpdate;

protected:
    void LateUpdate() override {
        journal_.push_back("late");
        Component::LateUpdate();
    }
};
class PrivateFixedUpdate : public Component {
public:
    explicit PrivateFixedUpdate(Journal& journal) : journal_(journal) {}

private:
    // Access is checked against the type a call is made through, so a virtual call by way of
    // Component still lands here, while naming this member through the class from outside would
    // not compile.
    void FixedUpdate() override { journal_.push_back("fixed"); }
    Journal& journal_;
};

TEST(Lifecycle, EveryHookAClassHasRunsWhateverItsForm) {
    Journal journal;
    World world;
    GameObject* object = world.CreateObject("o");
    object->AddComponent<InheritsUpdate>(journal);
    object->AddComponent<CallsBaseLateUpdate>(journal);
    object->AddComponent<PrivateFixedUpdate>(journal);
    world.Tick(0.02f);
    // Hooks go by kind across all components: the physics step first, then both Updates, one of
    // them inherited by CallsBaseLateUpdate, and the LateUpdate last.
    EXPECT_EQ(journal, (Journal{"fixed", "update", "update", "late"}));
    journal.clear();
    // Switching off and on takes the components out of the frame and back in. The same four
    // entries afterwards show that none was lost and none is now run twice.
    object->SetActive(false);
    object->SetActive(true);
    world.Tick(0.02f);
    EXPECT_EQ(journal, (Journal{"fixed", "update", "update", "late"}));
}

TEST(Lifecycle, ObjectCreatedDuringFrameStartsNextFrame) {
    Journal journal;  // outlives the world, whose end runs OnDestroy
    World world;
    auto* spawner = world.CreateObject("spawner")->AddComponent<Recorder>(journal, "s");
    // Gets the spawner's own Start out of the way. Ticks of 0.001 s also stay far below a physics
    // step, so no FixedUpdate entries mix in.
    world.Tick(0.001f);
    journal.clear();
    spawner->onUpdate = [&](Recorder& self) {
        self.GetWorld().CreateObject("late")->AddComponent<Recorder>(journal, "late");
        // Without this the next tick would spawn a second object and its entries would spoil the
        // last comparison.
        self.onUpdate = nullptr;
    };
    world.Tick(0.001f);
    // The new object wakes in the middle of the spawner's Update but gets neither Update nor
    // LateUpdate in this frame. In the next one its Start comes before every Update.
    EXPECT_EQ(journal, (Journal{"s:Update", "late:Awake", "late:OnEnable", "s:LateUpdate"}));
    journal.clear();
    world.Tick(0.001f);
    EXPECT_EQ(journal, (Journal{"late:Start", "s:Update", "late:Update", "s:LateUpdate",
                                "late:LateUpdate"}));
}

// A child that is active itself but sits under an inactive parent gets no hooks at all, not even
// Awake. The first activation brings Awake and OnEnable at once; switching again repeats only
// OnDisable and OnEnable. Start stays pending through all of this and runs once, in the next tick.
TEST(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
    Journal journal;  // outlives the world, whose end runs OnDestroy
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->SetActive(false);
    GameObject* child = world.CreateObject("child", parent);
    child->AddComponent<Recorder>(journal, "c");
    world.Tick(0.001f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    world.Tick(0.001f);
    EXPECT_EQ(journal, (Journal{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable", "c:Start",
                                "c:Update", "c:LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesButStillWakes) {
    Journal journal;  // outlives the world, whose end runs OnDestroy
    World world;
    GameObject* object = world.CreateObject("o");
    // The object is switched off first because AddComponent on an active object runs Awake and
    // OnEnable at once, before SetEnabled(false) could be called.
    object->SetActive(false);
    auto* recorder = object->AddComponent<Recorder>(journal, "r");
    recorder->SetEnabled(false);
    object->SetActive(true);
    world.Tick(0.001f);
    // Awake depends on the object being active, the other hooks on the component being enabled
    // too. Start is held back and not dropped: it runs ahead of the first Update after enabling.
    EXPECT_EQ(journal, (Journal{"r:Awake"}));
    recorder->SetEnabled(true);
    world.Tick(0.001f);
    EXPECT_EQ(journal, (Journal{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Journal journal;  // outlives the world, whose end runs OnDestroy
    World world;
    GameObject* object = world.CreateObject("doomed");
    world.CreateObject("child", object)->AddComponent<Recorder>(journal, "child");
    // The raw pointer must not be followed once the object is gone; the handle turns false instead
    // and can still be asked.
    Ref<GameObject> handle(object);
    world.Tick(0.001f);
    journal.clear();

    auto* killer = world.CreateObject("killer")->AddComponent<Recorder>(journal, "k");
    world.Tick(0.001f);
    journal.clear();
    killer->onUpdate = [&](Recorder& self) {
        self.GetWorld().Destroy(object);
        EXPECT_TRUE(handle) << "still there until the frame ends";
        self.onUpdate = nullptr;
    };
    world.Tick(0.001f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.FindByPath("doomed"), nullptr);
    // The killer was created later, so it updates after the child and destroys the child's parent
    // at that point. The child still gets its LateUpdate; OnDisable and OnDestroy come after every
    // LateUpdate and reach it although only the parent was named.
    EXPECT_EQ(journal, (Journal{"child:Update", "k:Update", "child:LateUpdate", "k:LateUpdate",
                                "child:OnDisable", "child:OnDestroy"}));
}

// A frame's destroys leave their lists together: the survivors keep their order, in a child list
// and among the roots, and an object destroyed by another's OnDestroy goes in the same frame.
TEST(Lifecycle, ManyDestroysInOneFrameKeepTheRestInOrder) {
    struct DestroysOnDestroy : Component {
        GameObject* next = nullptr;
        // Runs while the frame's destroys are being carried out, so it adds one to a batch already
        // under way.
        void OnDestroy() override { GetWorld().Destroy(next); }
    };
    World world;
    GameObject* list = world.CreateObject("list");
    std::vector<GameObject*> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(world.CreateObject(std::to_string(i), list));
    GameObject* rootA = world.CreateObject("rootA");
    world.CreateObject("rootB");
    rows[2]->AddComponent<DestroysOnDestroy>()->next = rows[7];
    world.Tick(0.001f);

    // Asked for from the back and with gaps, so a removal that swapped in the last entry or used
    // an outdated index would disturb the others. Rows 6, 4, 2 and 0 go, row 2 takes row 7 along,
    // and 1, 3 and 5 remain.
    for (int i : {6, 4, 2, 0}) world.Destroy(rows[static_cast<size_t>(i)]);
    world.Destroy(rootA);
    Ref<GameObject> last(rows[7]);
    world.Tick(0.001f);

    std::vector<std::string> names;
    for (GameObject* row : list->Children()) names.push_back(row->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"1", "3", "5"}));
    EXPECT_EQ(list->ChildCount(), 3u) << "nothing destroyed is left listed";
    EXPECT_FALSE(last);
    std::vector<std::string> roots;
    for (const auto& root : world.Roots()) roots.push_back(root->Name());
    EXPECT_EQ(roots, (std::vector<std::string>{"list", "rootB"}));
}

TEST(Lifecycle, DelayedDestroyFollowsGameTime) {
    World world;
    Ref<GameObject> handle(world.CreateObject("later"));
    world.Destroy(handle.Get(), 1.0f);
    // Set after the later one and due before it: a frame is not passed over because the first
    // destroy waiting is not due.
    Ref<GameObject> sooner(world.CreateObject("sooner"));
    world.Destroy(sooner.Get(), 0.5f);
    world.SetTimeScale(0);
    // Ten seconds of ticks, far beyond both delays, yet at scale 0 they add nothing to game time.
    for (int i = 0; i < 100; ++i) world.Tick(0.1f);
    EXPECT_TRUE(handle) << "time stands still at scale 0";
    EXPECT_TRUE(sooner);
    world.SetTimeScale(1);
    // Four ticks make 0.4 s, short of 0.5; the 0.11 that follows makes 0.51 and so does not hang
    // on rounding at exactly 0.5. Four more make 0.91, and the last one 1.02, past the first delay
    // of 1 s.
    for (int i = 0; i < 4; ++i) world.Tick(0.1f);
    EXPECT_TRUE(sooner);
    world.Tick(0.11f);
    EXPECT_FALSE(sooner);
    for (int i = 0; i < 4; ++i) world.Tick(0.1f);
    EXPECT_TRUE(handle);
    world.Tick(0.11f);
    EXPECT_FALSE(handle);
}

TEST(Lifecycle, DestroyImmediateEmptiesHandlesAtOnce) {
    Journal journal;  // outlives the world, whose end runs OnDestroy
    World world;
    GameObject* object = world.CreateObject("o");
    auto* recorder = object->AddComponent<Recorder>(journal, "r");
    Ref<Recorder> handle(recorder);
    // Only the component goes; its object stays and can be asked for it. OnDisable and OnDestroy
    // run inside the call, and recorder must not be used after it. Start is missing from the
    // journal because no tick came in between.
    world.DestroyImmediate(recorder);
    EXPECT_FALSE(handle);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal, (Journal{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnDestroy"}));
}

TEST(Lifecycle, PrefabTreeIsCompleteBeforeAwake) {
    World world;
    struct Finder : Component {
        bool sawChild = false;
        void Awake() override { sawChild = Owner()->Find("Body") != nullptr; }
    };
    // Finder is added before Body exists. On an ordinary active object AddComponent would run
    // Awake right there and find no child, so Instantiate has to hold waking back until the build
    // function is done.
    Prefab prefab{"Hero", [](GameObject& root) {
                      root.AddComponent<Finder>();
                      root.GetWorld().CreateObject("Body", &root);
                  }};
    GameObject* parent = world.CreateObject("Slot");
    GameObject* hero = prefab.Instantiate(parent, {1, 2, 3});
    EXPECT_EQ(hero->Path(), "Slot/Hero");
    EXPECT_TRUE(hero->GetComponent<Finder>()->sawChild);
    EXPECT_EQ(hero->Position(), Vector3(1, 2, 3));
    EXPECT_NE(prefab.Instantiate(parent), hero) << "every instance is a fresh tree";
    EXPECT_EQ(parent->ChildCount(), 2u);
}

TEST(Lifecycle, ComponentLookups) {
    World world;
    struct Marker : Component {};
    GameObject* root = world.CreateObject("root");
    GameObject* a = world.CreateObject("a", root);
    GameObject* b = world.CreateObject("b", a);
    auto* onB = b->AddComponent<Marker>();
    auto* onRoot = root->AddComponent<Marker>();
    // The search upwards begins at the object itself: b finds its own marker, while a has none and
    // goes on to root.
    EXPECT_EQ(b->GetComponentInParent<Marker>(), onB);
    EXPECT_EQ(a->GetComponentInParent<Marker>(), onRoot);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), onB);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // Switching a off hides b below it too, leaving root's marker as the only one counted unless
    // inactive objects are asked for. FindByPath pays no heed to this and still reaches b.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(world.FindByPath("root/a/b"), b);
}

TEST(Lifecycle, MessagesReachListenersUnderTheRoot) {
    World world;
    struct Listener : Component {
        int calls = 0;
        int last = 0;
        void Awake() override {
            // Registered in Awake, so an active object listens as soon as AddComponent returns.
            // The argument must hold exactly an int, since any_cast throws on any other type.
            ListenTo("OnHit", [this](const std::any& argument) {
                ++calls;
                last = std::any_cast<int>(argument);
            });
        }
    };
    GameObject* root = world.CreateObject("root");
    auto* near = root->AddComponent<Listener>();
    auto* deep = world.CreateObject("deep", world.CreateObject("mid", root))->AddComponent<Listener>();
    // A broadcast reaches the object and everything below it, a plain send only the object itself:
    // near hears 7 and then 9, deep, two levels down, only 7.
    root->BroadcastMessage("OnHit", 7);
    root->BroadcastMessage("NobodyListens");
    root->SendMessage("OnHit", 9);
    EXPECT_EQ(near->calls, 2);
    EXPECT_EQ(near->last, 9);
    EXPECT_EQ(deep->calls, 1);
    EXPECT_EQ(deep->last, 7);
}

// Systems hook into the frame (physics steps, input, rendering) and come and go from inside
// hooks: a collider enabled by a trigger listener makes the physics, the last one disabled ends it.
TEST(Lifecycle, AHookRemovedMeanwhileDoesNotRunAndOneAddedWaitsForTheNextRun) {
    World world;
    Journal journal;
    bool first = true;
    // Captured by reference, because the first hook is made before the second one has an id; the
    // value is read only when the tick runs.
    int removed = 0;
    world.AddHook(World::Hook::Render, [&] {
        journal.push_back("a");
        // Only the first run changes the list. Without this line each tick would add another 65
        // hooks and the second journal would still lack nothing but certainty about which run
        // added what.
        if (!first) return;
        first = false;
        world.RemoveHook(removed);
        // Enough hooks that a list moving its entries as it grows would move the running one.
        for (int i = 0; i < 64; ++i) world.AddHook(World::Hook::Render, [] {});
        world.AddHook(World::Hook::Render, [&] { journal.push_back("added"); });
    });
    removed = world.AddHook(World::Hook::Render, [&] { journal.push_back("removed"); });
    world.Tick(0);
    EXPECT_EQ(journal, (Journal{"a"}));
    journal.clear();
    world.Tick(0);
    EXPECT_EQ(journal, (Journal{"a", "added"}));
}

// A kind of hook with none left is passed over; removing one twice, or while hooks run, must not
// hide the hooks of that kind added later.
TEST(Lifecycle, HooksOfAKindRunAfterOthersOfItCameAndWent) {
    World world;
    Journal journal;
    const int input = world.AddHook(World::Hook::Input, [&] { journal.push_back("input"); });
    int render = 0;
    render = world.AddHook(World::Hook::Render, [&] {
        // The hook takes itself away while it runs, using an id that was assigned after AddHook
        // returned. The second removal finds nothing left to remove.
        journal.push_back("render");
        world.RemoveHook(render);
        world.RemoveHook(render);
    });
    world.Tick(0);
    EXPECT_EQ(journal, (Journal{"input", "render"}));
    world.RemoveHook(input);
    world.RemoveHook(input);
    journal.clear();
    world.Tick(0);
    EXPECT_EQ(journal, Journal{});
    // A tally per kind that went down on both removals would stand at -1, and one new hook would
    // bring it only to 0, so the kind would be passed over.
    world.AddHook(World::Hook::Input, [&] { journal.push_back("input again"); });
    world.AddHook(World::Hook::Render, [&] { journal.push_back("render again"); });
    world.Tick(0);
    EXPECT_EQ(journal, (Journal{"input again", "render again"}));
}

TEST(Lifecycle, WorldSystemsAreMadeOnceAndOutliveTheObjects) {
    struct Counter {
        // The constructor taking the world is what System needs to make a Counter the first time
        // it is asked for.
        explicit Counter(World&) {}
        int uses = 0;
    };
    struct User : Component {
        // Asks for a system while its component is being destroyed, so systems have to be there as
        // long as objects are. Here it turns the 5 set below into 6.
        void OnDestroy() override { ++GetWorld().System<Counter>().uses; }
    };
    World world;
    world.System<Counter>().uses = 5;
    world.CreateObject("user")->AddComponent<User>();
    EXPECT_EQ(&world.System<Counter>(), &world.System<Counter>());
    world.DestroyImmediate(world.FindByPath("user"));
    EXPECT_EQ(world.System<Counter>().uses, 6);
}

}  // namespace
}  // namespace vantorra::engine
