// Cost of one physics step with a battle's worth of moving capsule triggers (20) and with ten
// times that (200): bodies moved, contacts found, trigger events told.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerListener.h"

namespace vantorra::engine {
namespace {

// Turns round at the edges of the field so the crowd keeps meeting, as characters walking to
// their targets and back do; counts the stays it hears, as a character checking its target does.
struct Walker : Component, TriggerListener {
    Rigidbody* body = nullptr;
    int stays = 0;
    void FixedUpdate() override {
        const Vector3 p = Owner()->Position();
        Vector3 v = body->Velocity();
        if ((p.x > 10 && v.x > 0) || (p.x < -10 && v.x < 0)) v.x = -v.x;
        body->SetVelocity(v);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
};

void BM_PhysicsStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    // Two formations' worth of rows walking towards each other across the same lanes.
    for (int i = 0; i < count; ++i) {
        GameObject* object = world.CreateObject("walker");
        const int lane = i % 10;
        const bool left = (i / 10) % 2 == 0;
        object->SetPosition(
            {left ? -10.0f + 0.1f * i : 10.0f - 0.1f * i, 0, static_cast<float>(lane) * 1.5f});
        auto* capsule = object->AddComponent<CapsuleCollider>();
        capsule->SetIsTrigger(true);
        capsule->SetRadius(0.5f);
        capsule->SetHeight(2);
        auto* walker = object->AddComponent<Walker>();
        walker->body = object->AddComponent<Rigidbody>();
        walker->body->SetVelocity({left ? 4.0f : -4.0f, 0, 0});
    }
    world.Tick(0.02f);
    size_t contacts = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        world.Tick(0.02f);  // one physics step per frame
        contacts += PhysicsWorld::Find(world)->ContactCount();
    }
    const double elapsed =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count();
    const double steps = static_cast<double>(state.iterations());
    state.counters["ns_per_step"] = elapsed / steps;
    state.counters["contacts_per_step"] = static_cast<double>(contacts) / steps;
}
BENCHMARK(BM_PhysicsStep)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantorra::engine

BENCHMARK_MAIN();
