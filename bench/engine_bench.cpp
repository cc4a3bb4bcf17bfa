// Frame-loop costs: one Update over many behaviours, and resuming many one-frame routines.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/World.h"

namespace vantorra::engine {
namespace {

// Runs one frame per iteration and reports the mean real cost per item in nanoseconds.
void TickAndReport(benchmark::State& state, World& world, int items, const char* counter) {
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) world.Tick(0.016f);
    const double elapsed = std::chrono::duration<double, std::nano>(
                               std::chrono::steady_clock::now() - begin)
                               .count();
    state.counters[counter] = elapsed / (static_cast<double>(state.iterations()) * items);
}

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BM_BehaviourUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    for (int i = 0; i < count; ++i) world.CreateObject("o")->AddComponent<Spinner>();
    world.Tick(0.016f);  // everything has started
    TickAndReport(state, world, count, "ns_per_behaviour");
}
BENCHMARK(BM_BehaviourUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Host : Component {};

Routine EveryFrame() {
    for (;;) co_await NextFrame();
}

void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    for (int i = 0; i < count; ++i) host->StartRoutine(EveryFrame());
    world.Tick(0.016f);
    TickAndReport(state, world, count, "ns_per_resume");
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantorra::engine

BENCHMARK_MAIN();
