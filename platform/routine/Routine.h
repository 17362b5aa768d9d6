#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/routine/RoutineFramePool.h"

namespace vesk {

class Scheduler;

/// Identifies a started routine or task; stays valid (and harmless) after it ends.
struct RoutineHandle {
    /// The scheduler slot the routine ran in.
    uint32_t index = 0;
    /// The slot's generation when the routine started; 0: never started.
    uint32_t generation = 0;
    /// True for a handle of a routine that was started, whether or not it has ended since.
    explicit operator bool() const { return generation != 0; }
    /// Same slot and generation: the same start.
    bool operator==(const RoutineHandle&) const = default;
};

/// A C++20 coroutine run by a scheduler: write `Routine F() { co_await WaitSeconds{1}; }`
/// and start it with Component::StartCoroutine or RunTask. A routine can `co_await` another
/// routine, which then runs as its nested step. What a routine throws ends it: a nested one
/// rethrows it in the routine awaiting it, an outermost one is logged with its owner's type and
/// object name.
class Routine {
public:
    struct promise_type;
    /// The coroutine frame of a routine.
    using Handle = std::coroutine_handle<promise_type>;

    /// At a routine's end: hands control back to the routine that awaited it, if any.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    /// The compiler's hook into a routine: it starts suspended (the scheduler runs it) and keeps
    /// what it throws for its awaiter or the scheduler.
    struct promise_type {
        /// The scheduler running the chain this frame belongs to; null until started.
        Scheduler* scheduler = nullptr;
        /// Scheduler slot of the chain this frame runs in.
        uint32_t slot = 0;
        /// The routine awaiting this one, if nested; empty for the outermost one.
        std::coroutine_handle<> parent;
        /// What the body threw; empty when it ended normally.
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        // Frames come from the pool, so starting a routine usually allocates nothing.
        static void* operator new(std::size_t bytes) { return RoutineFramePool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { RoutineFramePool::Release(frame, bytes); }
    };

    /// An empty routine; starting it does nothing and gives an empty handle.
    Routine() = default;
    /// Owns the frame `h`.
    explicit Routine(Handle h) : h_(h) {}
    /// Takes over `o`'s frame; `o` is left empty.
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    /// Destroys the frame held, then takes over `o`'s.
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    /// Not copyable: one owner per frame.
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// Destroys a frame never handed to the scheduler (a routine made but not started).
    ~Routine() {
        if (h_) h_.destroy();
    }

    /// Holds a frame that was not handed on.
    explicit operator bool() const { return static_cast<bool>(h_); }
    /// Hands the frame to the caller (the scheduler), which then destroys it; leaves this empty.
    [[nodiscard]] Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    /// An empty or finished routine is not waited for.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    /// Runs this routine at once, in the awaiting routine's chain, up to its first wait.
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    /// Rethrows what the awaited routine threw, if anything.
    void await_resume() const {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    Handle h_;
};

/// Waits `seconds` of scaled game time (a time scale of 0 holds it); resumes in the first
/// routine pass (after Update) that reaches it, so 0 resumes in this frame's pass if it is to come.
struct WaitSeconds {
    /// Game seconds to wait; 0 or less waits for the next routine pass only.
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, unaffected by the time scale; resumes in a routine pass like
/// WaitSeconds.
struct WaitRealSeconds {
    /// Real seconds to wait.
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the routine pass `frames` frames later (1 = the next frame).
struct WaitFrames {
    /// Frames to wait; 0 or less goes straight on without suspending.
    int frames;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the next fixed step, after FixedUpdate and before the physics step; a frame
/// without fixed steps (time scale 0) holds it.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first frame's routine pass in which `condition` holds; goes straight on when it
/// already holds. A condition that throws in a pass is logged and stops the routine. Await a named
/// WaitUntil (`WaitUntil wait{f}; co_await wait;`) when `f` does not fit std::function's small
/// buffer: g++ 12 destroys a prvalue awaiter of a co_await twice, which frees a heap-held condition
/// twice.
struct WaitUntil {
    /// Checked once at the wait, then in every routine pass; must not be empty.
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

} // namespace vesk
