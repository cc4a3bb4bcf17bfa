// The routine scheduler: starting, resuming after waits, stopping, and waking waiters.
#include "engine/Routine.h"

#include <exception>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace vantorra::engine {

// Drives coroutines through a shared RoutineState per routine, listed in the world's routines_.
// StartRoutine takes the coroutine over and resumes it at once; a co_await on one of the waits
// here records in the state what it waits for, and RunRoutines checks frame, time and condition
// waits once per tick. A wait for another routine is not polled: FinishRoutine wakes those
// waiters. The running and finished flags decide when a frame may be destroyed, since it has to be
// suspended at that moment.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was never started is simply dropped.
    if (handle_) handle_.destroy();
}

bool RoutineHandle::Running() const { return state_ != nullptr && !state_->finished; }

// Swallowing the exception lets the coroutine go on to its final suspend, so ResumeRoutine sees
// done() and finishes it like a normal end, waking its waiters.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Log::Error(std::string("A routine failed and was stopped: ") + error.what());
    } catch (...) {
        Log::Error("A routine failed with an unknown exception and was stopped");
    }
}

// The nested routine has already run to its first wait when this returns. If it ended by then, or
// could not start and the handle is empty, await_ready answers true and the caller continues
// without suspending.
Routine::promise_type::AwaitHandle Routine::promise_type::await_transform(Routine&& nested) {
    RoutineHandle handle = state->world->StartRoutine(*state->owner, std::move(nested));
    return {handle.State()};
}

bool Routine::promise_type::AwaitHandle::await_ready() const noexcept {
    return target == nullptr || target->finished;
}

void Routine::promise_type::AwaitHandle::await_suspend(Handle handle) noexcept {
    RoutineState* self = handle.promise().state;
    self->wait = RoutineWait::OtherRoutine;
    self->awaited = target;
    // Weak, so that waiter and target do not keep each other alive: the waiter already holds the
    // target through awaited.
    target->waiters.push_back(self->weak_from_this());
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle handle) noexcept {
    RoutineState* self = handle.promise().state;
    const FrameTime& time = self->world->Time();
    self->wait = wait;
    self->suspendedFrame = time.frameCount;
    self->condition = std::move(condition);
    if (wait == RoutineWait::GameSeconds) self->wakeAt = time.time + seconds;
    if (wait == RoutineWait::RealSeconds) self->wakeAt = time.unscaledTime + seconds;
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (owner.IsDestroyed() || owner.Owner() == nullptr || !owner.Owner()->ActiveInHierarchy()) {
        Log::Warning("A routine could not be started because \"" +
                     (owner.Owner() != nullptr ? owner.Owner()->Path() : std::string("?")) +
                     "\" is inactive; activate the object first");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->coroutine = routine.Release();
    state->owner = &owner;
    state->world = this;
    // The awaiters find their state through this raw pointer, so it must be set before the first
    // resume.
    state->coroutine.promise().state = state.get();
    routines_.push_back(state);
    ++owner.liveRoutines_;
    ResumeRoutine(state);
    return RoutineHandle(state);
}

// Clears the old wait first, because the awaiter reached during resume() writes the next one.
// While running is true, a stop from inside the routine merely sets finished, and the frame is
// destroyed here after it has suspended.
void World::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    state->wait = RoutineWait::None;
    state->awaited.reset();
    state->condition = nullptr;
    state->running = true;
    state->coroutine.resume();
    state->running = false;
    if (state->finished || state->coroutine.done()) FinishRoutine(state);
}

void World::FinishRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state->coroutine) return;
    state->finished = true;
    // Emptied before destroy(), so a local's destructor that leads back here meets the guard above
    // and the frame is not destroyed twice.
    auto coroutine = std::exchange(state->coroutine, {});
    --state->owner->liveRoutines_;
    coroutine.destroy();
    state->condition = nullptr;
    state->awaited.reset();
    const auto waiters = std::move(state->waiters);
    state->waiters.clear();
    for (const auto& weak : waiters) {
        auto waiter = weak.lock();
        if (waiter && !waiter->finished && !waiter->running &&
            waiter->wait == RoutineWait::OtherRoutine && waiter->awaited == state) {
            ResumeRoutine(waiter);
        }
    }
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    state->finished = true;
    // A routine that stops itself is destroyed once it next waits (see ResumeRoutine).
    if (!state->running) FinishRoutine(state);
}

void World::StopRoutinesOf(const Component& owner) {
    if (owner.liveRoutines_ <= 0) return;
    std::vector<std::shared_ptr<RoutineState>> owned;
    for (const auto& state : routines_) {
        if (state->owner == &owner && !state->finished) owned.push_back(state);
    }
    // All are marked before the first is destroyed: otherwise finishing a nested routine would
    // resume its waiter of the same owner, which is about to be stopped too.
    for (const auto& state : owned) state->finished = true;
    for (const auto& state : owned) {
        if (!state->running) FinishRoutine(state);
    }
}

size_t World::RunningRoutineCount() const {
    size_t count = 0;
    for (const auto& state : routines_) count += state->finished ? 0 : 1;
    return count;
}

void World::RunRoutines() {
    const long long frame = time_.frameCount;
    // Routines started while this runs have already run to their first wait.
    const size_t count = routines_.size();
    bool anyFinished = false;
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<RoutineState>& state = routines_[i];
        if (state->finished || state->running) {
            anyFinished = anyFinished || state->finished;
            continue;
        }
        bool ready = false;
        switch (state->wait) {
            // A routine that suspended during the updates of frame 7 is not ready in that frame's
            // pass, but in the one of frame 8.
            case RoutineWait::NextFrame: ready = state->suspendedFrame < frame; break;
            case RoutineWait::GameSeconds:
                // The 1e-9 absorbs rounding in the summed clock: 11.9999999995 counts as having
                // reached 12.
                ready = state->suspendedFrame < frame && time_.time + 1e-9 >= state->wakeAt;
                break;
            case RoutineWait::RealSeconds:
                ready = state->suspendedFrame < frame && time_.unscaledTime + 1e-9 >= state->wakeAt;
                break;
            case RoutineWait::Condition:
                ready = state->suspendedFrame < frame && (!state->condition || state->condition());
                break;
            case RoutineWait::OtherRoutine:
            case RoutineWait::None: break;
        }
        if (ready) {
            // Copy: resuming may start routines, which can grow (and move) the list.
            const auto keep = state;
            ResumeRoutine(keep);
        }
        // Read again by index, since resuming may have moved the list and left the reference above
        // behind.
        anyFinished = anyFinished || routines_[i]->finished;
    }
    if (anyFinished) {
        std::erase_if(routines_, [](const auto& state) { return state->finished; });
    }
}

}  // namespace vantorra::engine
