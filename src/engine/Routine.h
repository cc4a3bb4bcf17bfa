// Step-by-step routines as C++20 coroutines. A routine belongs to a component, starts running at
// once until its first wait, and is resumed by the world once per frame after the updates:
//
//   Routine Walk() {
//       co_await NextFrame();          // resumes in the next frame
//       co_await WaitSeconds(2);       // two seconds of game time (time scale 2: one second;
//                                      // time scale 0: never, until the scale changes)
//       co_await WaitRealSeconds(1);   // one second of unscaled time
//       co_await Other();              // runs Other() on the same owner and waits for it
//       co_await someHandle;           // waits for a routine started elsewhere
//   }
//   RoutineHandle handle = component->StartRoutine(Walk());
//
// Stopping a routine, deactivating or destroying its owner ends it: its frame is destroyed (locals
// run their destructors) the next time it is not running. A routine waiting for one that ended,
// finished or stopped, goes on at once.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace vantorra::engine {

class Component;
class World;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to a scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// A started routine: stop it, ask whether it is still running, or co_await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool Running() const;
    explicit operator bool() const { return Running(); }
    const std::shared_ptr<RoutineState>& State() const { return state_; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::shared_ptr<RoutineState> state_;
};

enum class RoutineWait { None, NextFrame, GameSeconds, RealSeconds, OtherRoutine, Condition };

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle coroutine;
    Component* owner = nullptr;
    World* world = nullptr;
    RoutineWait wait = RoutineWait::None;
    double wakeAt = 0;                    // game or real seconds, by `wait`
    long long suspendedFrame = 0;
    std::shared_ptr<RoutineState> awaited;
    std::function<bool()> condition;
    std::vector<std::weak_ptr<RoutineState>> waiters;  // routines awaiting this one
    bool running = false;
    bool finished = false;  // ran to its end, failed, or was stopped
};

struct Routine::promise_type {
    RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // `co_await SomeRoutine()` runs it on the same owner and waits for it.
    struct AwaitHandle {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept;
        void await_suspend(Handle handle) noexcept;
        void await_resume() const noexcept {}
    };
    AwaitHandle await_transform(Routine&& nested);
    AwaitHandle await_transform(const RoutineHandle& handle) { return {handle.State()}; }
    template <class Awaitable>
        requires(!std::is_same_v<std::decay_t<Awaitable>, RoutineHandle> &&
                 !std::is_same_v<std::decay_t<Awaitable>, Routine>)
    Awaitable&& await_transform(Awaitable&& awaitable) {
        return std::forward<Awaitable>(awaitable);
    }
};

struct RoutineWaitAwaiter {
    RoutineWait wait;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the next frame.
inline RoutineWaitAwaiter NextFrame() { return {RoutineWait::NextFrame}; }
// Resumes once this many seconds of game time (scaled) have passed; never before the next frame.
inline RoutineWaitAwaiter WaitSeconds(double seconds) { return {RoutineWait::GameSeconds, seconds}; }
// Resumes once this many seconds of unscaled time have passed; never before the next frame.
inline RoutineWaitAwaiter WaitRealSeconds(double seconds) {
    return {RoutineWait::RealSeconds, seconds};
}
// Resumes in the first frame (from the next one on) in which the condition holds.
inline RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait::Condition, 0, std::move(condition)};
}

}  // namespace vantorra::engine
