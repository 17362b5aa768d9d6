/*
 * Drives chains of coroutines, each held in a slot. Start fills a slot and runs the chain until it
 * suspends; the awaitables then record in the slot what it waits for and queue its index and
 * generation. RunFramePass and RunFixedPass walk those queues, ask Ready, and pass the chains
 * whose wait is over to Resume, which enters the innermost routine, the slot's leaf. Finish
 * retires a slot and raises its generation, so old handles and queued waits no longer match. Code
 * run from here can start routines and so move slots_, which is why slots are looked up again
 * afterwards.
 */
#include "platform/routine/Scheduler.h"

#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace vesk {

// A nested routine that ends passes control straight to the one awaiting it, within the same
// resume, after making that one the leaf. A root has no parent: the no-op handle returns control
// to Resume, which then sees the chain as done.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        p.scheduler->SetLeaf(p.slot, p.parent);
        return p.parent;
    }
    return std::noop_coroutine();
}

// The child joins its parent's chain by taking over its scheduler and slot, so a wait in the child
// parks the whole chain. Returning its handle starts it at once, with no pass in between.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = h_.promise();
    child.scheduler = parent.promise().scheduler;
    child.slot = parent.promise().slot;
    child.parent = parent;
    child.scheduler->SetLeaf(child.slot, h_);
    return h_;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->Wait(h, Scheduler::WaitKind::GameTime, seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->Wait(h, Scheduler::WaitKind::RealTime, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->Wait(h, Scheduler::WaitKind::Frames, 1);
}
void WaitFrames::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->Wait(h, Scheduler::WaitKind::Frames, frames);
}
void NextFixedStep::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->Wait(h, Scheduler::WaitKind::FixedStep, 0);
}
void WaitUntil::await_suspend(Routine::Handle h) { h.promise().scheduler->WaitCondition(h, std::move(condition)); }

// Unlike Finish, this leaves the owners and their counts untouched.
Scheduler::~Scheduler() {
    for (Slot& s : slots_)
        if (s.alive && s.root) s.root.destroy();
}

RoutineHandle Scheduler::Start(Routine routine, RoutineOwner* owner) {
    if (!routine) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.root = routine.Release();
    s.root.promise().scheduler = this;
    s.root.promise().slot = index;
    s.leaf = s.root;
    s.owner = owner;
    s.ownerRef = Ref<RoutineOwner>(owner);
    s.alive = true;
    s.stopRequested = false;
    s.condition = nullptr;
    ++alive_;
    if (owner) ++owner->routineCount_;
    // Built before Resume, because the routine may start others and leave `s` dangling. If it ends
    // without waiting, Finish has already raised the slot's generation and the caller gets a
    // handle that reads as ended.
    const RoutineHandle handle{index, s.generation};
    Resume(index);
    return handle;
}

// A handle of generation 3 reads false once its slot has moved on to 4, even when another chain
// lives there now.
bool Scheduler::IsRunning(RoutineHandle h) const {
    return h && h.index < slots_.size() && slots_[h.index].alive && slots_[h.index].generation == h.generation &&
           !slots_[h.index].stopRequested;
}

void Scheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    if (slots_[h.index].resuming) {
        // A frame cannot be destroyed while it runs, even when a routine it started is the one
        // asking: finish it when it next suspends.
        slots_[h.index].stopRequested = true;
        return;
    }
    Finish(h.index);
}

// A chain that is executing is only flagged by Stop, so the owner's count can still be above zero
// on return.
void Scheduler::StopOwnedBy(RoutineOwner& owner) {
    if (owner.routineCount_ == 0) return;
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive && slots_[i].owner == &owner) Stop({i, slots_[i].generation});
}

void Scheduler::StopAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive) Stop({i, slots_[i].generation});
}

void Scheduler::SetLeaf(uint32_t slot, std::coroutine_handle<> leaf) { slots_[slot].leaf = leaf; }

// Deadlines are absolute: 3 frames asked for at frame 100 store 103, and 2 seconds at game time
// 12.5 store 14.5. A fixed-step wait stores none, since being in fixedWaiters_ is enough.
void Scheduler::Wait(Routine::Handle leaf, WaitKind kind, double amount) {
    const uint32_t index = leaf.promise().slot;
    Slot& s = slots_[index];
    s.leaf = leaf;
    s.kind = kind;
    switch (kind) {
    case WaitKind::GameTime: s.until = time_.GameTime() + amount; break;
    case WaitKind::RealTime: s.until = time_.RealTime() + amount; break;
    case WaitKind::Frames: s.frame = time_.FrameCount() + static_cast<int64_t>(amount); break;
    default: break;
    }
    (kind == WaitKind::FixedStep ? fixedWaiters_ : frameWaiters_).push_back({index, s.generation});
}

void Scheduler::WaitCondition(Routine::Handle leaf, std::function<bool()> condition) {
    const uint32_t index = leaf.promise().slot;
    Slot& s = slots_[index];
    s.leaf = leaf;
    s.kind = WaitKind::Condition;
    s.condition = std::move(condition);
    frameWaiters_.push_back({index, s.generation});
}

bool Scheduler::Ready(uint32_t index) {
    const Slot& s = slots_[index];
    switch (s.kind) {
    case WaitKind::GameTime: return time_.GameTime() >= s.until;
    case WaitKind::RealTime: return time_.RealTime() >= s.until;
    case WaitKind::Frames: return time_.FrameCount() >= s.frame;
    case WaitKind::FixedStep: return true;
    case WaitKind::Condition: {
        if (!s.condition) return false;
        // The condition is called from a local copy of its own: it may start routines, which
        // can move the slot list (and the slot's function with it) while it runs.
        const uint32_t generation = s.generation;
        std::function<bool()> condition = std::move(slots_[index].condition);
        const bool ready = condition();
        Slot& after = slots_[index];
        // Put back only for the same chain: the condition may have stopped it, and the slot may
        // already hold another.
        if (after.alive && after.generation == generation && !ready) after.condition = std::move(condition);
        return ready;
    }
    }
    return false;
}

void Scheduler::RunFramePass() { RunPass(frameWaiters_); }
void Scheduler::RunFixedPass() { RunPass(fixedWaiters_); }

void Scheduler::RunPass(std::vector<Waiter>& list) {
    // Waits added while the pass runs wait for the next pass; the order of the rest is kept.
    const size_t count = list.size();
    // Unfinished waits are moved down over the finished ones. With A, B, C queued and only B
    // ready, B may queue a new wait B2 while it runs; the list becomes A, C, C, B2, and erasing
    // from index 2 up to 3 leaves A, C, B2.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        const Waiter w = list[i];
        // The chain was stopped after it queued this wait, so the entry is dropped.
        if (!slots_[w.slot].alive || slots_[w.slot].generation != w.generation) continue;
        bool ready;
        try {
            ready = Ready(w.slot);
        } catch (const std::exception& e) {
            Log::Error(std::string("routine wait condition failed: ") + e.what());
            Finish(w.slot);
            continue;
        }
        if (ready) {
            Resume(w.slot);
        } else {
            list[kept++] = w;
        }
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
}

void Scheduler::Resume(uint32_t index) {
    std::coroutine_handle<> leaf = slots_[index].leaf;
    // Cleared before the leaf runs, since the leaf may store its next condition here.
    slots_[index].condition = nullptr;
    slots_[index].resuming = true;
    leaf.resume();
    // The slot list may have grown while the routine ran: index again.
    Slot& s = slots_[index];
    s.resuming = false;
    if (!s.alive) return;
    if (s.root.done() && s.root.promise().error) {
        std::string where = "task";
        if (RoutineOwner* owner = s.ownerRef.Get()) where = "routine of " + owner->RoutineOwnerLabel();
        try {
            std::rethrow_exception(s.root.promise().error);
        } catch (const std::exception& e) {
            Log::Error(where + " failed: " + e.what());
        } catch (...) {
            Log::Error(where + " failed");
        }
    }
    // A stop asked for while the chain ran is carried out here, now that it has suspended.
    if (s.root.done() || s.stopRequested) Finish(index);
}

void Scheduler::Finish(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.alive) return;
    s.alive = false;
    ++s.generation;
    // A generation of 4294967295 wraps to 0, which is skipped.
    if (s.generation == 0) s.generation = 1;
    // The handle is copied out and the slot fully retired before the frame is destroyed, because
    // destructors of the routine's locals run then and may call back into the scheduler.
    Routine::Handle root = s.root;
    s.root = {};
    s.leaf = {};
    s.condition = nullptr;
    if (RoutineOwner* owner = s.ownerRef.Get()) --owner->routineCount_;
    s.owner = nullptr;
    s.ownerRef = nullptr;
    --alive_;
    free_.push_back(index);
    // Destroying the root frame destroys the nested routines it awaits with it.
    root.destroy();
}

} // namespace vesk
