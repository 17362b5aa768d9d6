#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineOwner.h"

namespace vesk {

class Time;

/// Runs routines and tasks: each started chain (a routine and the routines it awaits) has one
/// slot; waits are kept in two lists, resumed by the frame pass and the fixed-step pass.
class Scheduler {
public:
    /// Measures waits on `time`, which must outlive the scheduler.
    explicit Scheduler(const Time& time) : time_(time) {}
    /// Destroys the frames of the routines still alive, without resuming them.
    ~Scheduler();

    /// Starts a chain owned by `owner` (nullptr for a task) and runs it to its first wait; an empty
    /// routine gives an empty handle. The owner's state is not checked here (StartCoroutine does).
    RoutineHandle Start(Routine routine, RoutineOwner* owner);
    /// Stops a chain and destroys its frames; the chain running now stops at its next wait. An
    /// empty or ended handle does nothing.
    void Stop(RoutineHandle handle);
    /// Stops every routine `owner` owns (its object was switched off or destroyed).
    void StopOwnedBy(RoutineOwner& owner);
    /// Stops every routine and task.
    void StopAll();
    /// True from Start until the chain ends or a stop is asked for.
    bool IsRunning(RoutineHandle handle) const;
    /// Routines and tasks alive now.
    int Count() const { return alive_; }

    /// Resumes the chains whose frame, game-time, real-time or condition waits are over; waits
    /// begun during the pass wait for the next one.
    void RunFramePass();
    /// Resumes the chains waiting for a fixed step.
    void RunFixedPass();

    // Used by the awaitables.
    /// What a parked chain waits for: game or real seconds, a frame number, the next fixed step,
    /// or a condition checked in each frame pass.
    enum class WaitKind { GameTime, RealTime, Frames, FixedStep, Condition };
    /// Parks the chain of `leaf` until its wait is over; `amount` is seconds, or frames for Frames.
    void Wait(Routine::Handle leaf, WaitKind kind, double amount);
    /// Parks the chain of `leaf` until `condition` holds in a frame pass.
    void WaitCondition(Routine::Handle leaf, std::function<bool()> condition);
    /// Makes `leaf` the innermost routine of the chain in `slot`, the one its next resume enters.
    void SetLeaf(uint32_t slot, std::coroutine_handle<> leaf);

private:
    friend class Engine;

    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        RoutineOwner* owner = nullptr;
        Ref<RoutineOwner> ownerRef;
        uint32_t generation = 1;
        bool alive = false;
        bool stopRequested = false;
        // The routine is executing (somewhere up the call stack): its frame must not be freed
        // until it suspends. Routines resumed inside it set their own flag.
        bool resuming = false;
        WaitKind kind = WaitKind::GameTime;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> condition;
    };
    struct Waiter {
        uint32_t slot;
        uint32_t generation;
    };

    // Whether the wait of slot `index` is over. A condition may start routines (the slot list may
    // grow), so the slot is looked up again after it.
    bool Ready(uint32_t index);
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void RunPass(std::vector<Waiter>& list);

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Waiter> frameWaiters_;
    std::vector<Waiter> fixedWaiters_;
    int alive_ = 0;
};

} // namespace vesk
