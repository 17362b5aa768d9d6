#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Object.h"

namespace vesk {

class Component;
class Time;

/// Runs routines and tasks: each started chain (a routine and the routines it awaits) has one
/// slot; waits are kept in two lists, resumed by the frame pass and the fixed-step pass.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    /// The scheduler of the running engine (routines reach it from their awaitables).
    static Scheduler& Current();

    /// Starts a chain owned by `owner` (nullptr for a task) and runs it to its first wait.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    /// Stops every routine `owner` owns (its object was switched off or destroyed).
    void StopOwnedBy(Component& owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    /// Routines and tasks alive now.
    int Count() const { return alive_; }

    /// Resumes the chains whose frame, game-time, real-time or condition waits are over.
    void RunFramePass();
    /// Resumes the chains waiting for a fixed step.
    void RunFixedPass();

    // Used by the awaitables.
    enum class WaitKind { GameTime, RealTime, Frames, FixedStep, Condition };
    void Wait(Routine::Handle leaf, WaitKind kind, double amount);
    void WaitCondition(Routine::Handle leaf, std::function<bool()> condition);
    void SetLeaf(uint32_t slot, std::coroutine_handle<> leaf);

private:
    friend class Engine;

    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        Component* owner = nullptr;
        Ref<Component> ownerRef;
        uint32_t generation = 1;
        bool alive = false;
        bool stopRequested = false;
        WaitKind kind = WaitKind::GameTime;
        double until = 0;
        int64_t frame = 0;
        std::function<bool()> condition;
    };
    struct Waiter {
        uint32_t slot;
        uint32_t generation;
    };

    bool Ready(const Slot& s) const;
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void RunPass(std::vector<Waiter>& list);

    const Time& time_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Waiter> frameWaiters_;
    std::vector<Waiter> fixedWaiters_;
    int64_t running_ = -1;
    int alive_ = 0;
};

} // namespace vesk
