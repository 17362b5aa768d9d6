/*
 * Keeps a scene's objects in creation order and drives their lifecycle: activation, first Start,
 * per-frame hooks, destruction and copying. Activation works in two steps, first settling the
 * flags of a whole tree, then syncing its components through handles, because hooks may create or
 * destroy things meanwhile. Per-frame passes walk one bit set per hook, kept in step with the
 * component slots by SyncRunning, FreeUpdateSlot and Compact. Freed slots stay null so that
 * indices hold during a pass, and Compact renumbers them later. Copies are built and placed while
 * activation is suspended, so they wake complete.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <bit>

#include "platform/log/Log.h"
#include "platform/scene/Guarded.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/time/Time.h"

namespace vesk {
namespace {
// What a scene made without the engine's services reaches: nothing.
const SceneServices kNoServices;

// Without a time service the clock stands at 0, so an undelayed destroy is due at 0 and any later
// flush time covers it.
double Now(const SceneServices& services) { return services.time ? services.time->GameTime() : 0.0; }
} // namespace

Scene::Scene(std::string name, std::string path, bool running, const SceneServices* services)
    : name_(std::move(name)), path_(std::move(path)), running_(running),
      services_(services ? services : &kNoServices) {
    // Counts up before use, so the first scene gets 1 and a cache may use 0 for "no scene yet".
    static std::uint64_t lastSerial = 0;
    serial_ = ++lastSerial;
}

// Objects go newest first, while every member of the scene still exists, because the destructor
// body runs before the members are destroyed.
Scene::~Scene() {
    // Free without hooks: a running scene is unloaded through DestroyAll first.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& o = *owned;
    // The index before the push is the object's own slot. FreeTree relies on it to find the owning
    // pointer, and Compact rewrites it when slots move.
    o.sceneSlot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
    if (parent) {
        if (&parent->GetGameObject().GetScene() != this) throw Error("parent belongs to another scene");
        o.transform_->parent_ = parent;
        parent->children_.push_back(o.transform_);
    }
    o.transform_->MarkTreeChanged();
    // Only parentless objects need listing, since ResumeActivation walks down from each of them
    // and reaches the children that way.
    if (suspended_ > 0) {
        if (!parent) suspendedRoots_.push_back(&o);
    } else {
        PropagateActivation(o);
    }
    return o;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o && !o->transform_->parent_ && !o->destroying_) out.push_back(o.get());
    return out;
}

// Skips inactive and dying objects. If a matching root lacks the rest of the path, or the object
// found there is inactive, the scan goes on to the next root with that name.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (const auto& o : objects_) {
        if (!o || !o->ActiveInHierarchy() || o->destroying_) continue;
        if (!isPath) {
            if (o->Name() == nameOrPath) return o.get();
            continue;
        }
        if (o->transform_->parent_) continue;
        // For "A/B/C" the slash is at 1: the root must be named "A", and its transform then looks
        // up "B/C". A leading slash would require a root with an empty name.
        const auto slash = nameOrPath.find('/');
        if (o->Name() != nameOrPath.substr(0, slash)) continue;
        if (Transform* t = o->transform_->Find(nameOrPath.substr(slash + 1)))
            if (t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
    }
    return nullptr;
}

void Scene::RegisterComponent(Component& c) {
    c.GetTransform().MarkTreeChanged();
    // Transforms get no update slot, which is why code that frees slots tests updateSlot_ for a
    // negative value first.
    if (dynamic_cast<Transform*>(&c)) return;
    c.updateSlot_ = static_cast<int>(updatables_.size());
    updatables_.push_back(&c);
    // Rounds up to whole 64-bit words: 64 components need one word, 65 need two. Existing bits are
    // kept and a new word starts at zero, so a new component runs in no pass until SyncRunning
    // sets its bits.
    for (auto& bits : runBits_) bits.resize((updatables_.size() + 63) / 64, 0);
}

void Scene::SyncRunning(const Component& c) {
    const int slot = c.updateSlot_;
    // The slot must still point back at this component; once FreeUpdateSlot has nulled it, a late
    // flag change must not set its bits again.
    if (slot < 0 || updatables_[slot] != &c) return;
    // Slot 70, for example, is bit 6 (70 & 63) of word 1 (70 >> 6).
    const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
    const bool running = c.on_ && c.started_;
    for (int pass = 0; pass < kFramePassCount; ++pass) {
        std::uint64_t& word = runBits_[pass][slot >> 6];
        if (running && (c.frameHooks_ & FrameHookBit(static_cast<FramePass>(pass)))) word |= bit;
        else word &= ~bit;
    }
}

// Clearing the bits together with the pointer is what lets EachUpdatable dereference a slot
// without a null test.
void Scene::FreeUpdateSlot(int slot) {
    updatables_[slot] = nullptr;
    for (auto& bits : runBits_) bits[slot >> 6] &= ~(std::uint64_t{1} << (slot & 63));
}

// The queue holds handles, so a component destroyed before its Start reads as null there. Queuing
// one twice does no harm, as started_ stops the second call.
void Scene::QueueStart(Component& c) { pendingStarts_.emplace_back(&c); }

void Scene::ResumeActivation() {
    VESK_ASSERT(suspended_ > 0);
    if (--suspended_ > 0) return;
    std::vector<GameObject*> roots;
    // Taken out before any hook runs: a hook that instantiates something suspends and resumes
    // again, and so fills and empties this same list.
    roots.swap(suspendedRoots_);
    // Every root counts as active before any hook runs, so that a component of an early root
    // finds the services of a later one (as in a scene file that lists them after it).
    for (GameObject* r : roots) RefreshFlags(*r);
    SyncTrees(roots);
}

// Works top down, because each object reads its parent's flag, which must already be up to date.
// No hook is called here; the caller follows with SyncTrees.
void Scene::RefreshFlags(GameObject& o) {
    const Transform* parent = o.transform_->parent_;
    const bool active = running_ && o.activeSelf_ && !o.destroying_ && (parent ? parent->GetGameObject().activeInHierarchy_ : true);
    if (active != o.activeInHierarchy_) o.transform_->MarkTreeChanged();
    o.activeInHierarchy_ = active;
    for (Transform* c : o.transform_->children_) RefreshFlags(c->GetGameObject());
}

void Scene::CollectComponents(GameObject& o, std::vector<Ref<Component>>& out) {
    for (auto& c : o.components_)
        if (!dynamic_cast<Transform*>(c.get())) out.emplace_back(c.get());
    for (Transform* c : o.transform_->children_) CollectComponents(c->GetGameObject(), out);
}

void Scene::PropagateActivation(GameObject& root) {
    if (suspended_ > 0) return;
    RefreshFlags(root);
    GameObject* roots[] = {&root};
    SyncTrees(roots);
}

void Scene::SyncTrees(std::span<GameObject* const> roots) {
    // Hooks may switch objects, create or destroy them: work from handles, one buffer per depth.
    if (scratchDepth_ == static_cast<int>(scratch_.size())) scratch_.emplace_back();
    // A hook that propagates again takes the next buffer, so it cannot clear the list being walked
    // here. References into a deque survive emplace_back at its end.
    std::vector<Ref<Component>>& buffer = scratch_[scratchDepth_++];
    buffer.clear();
    // All roots are collected before the first hook, so the raw root pointers are no longer needed
    // once hooks can free objects. Components added by those hooks are not in this list.
    for (GameObject* root : roots) CollectComponents(*root, buffer);
    for (size_t i = 0; i < buffer.size(); ++i)
        if (Component* c = buffer[i].Get()) c->SyncActivation();
    buffer.clear();
    --scratchDepth_;
}

void Scene::RunPendingStarts() {
    // Components switched on by a Start get theirs in the same pass.
    while (!pendingStarts_.empty()) {
        // After the swap, components queued by a Start land in the other vector, so the loop's
        // iterators stay valid, and the outer loop picks them up.
        startBuffer_.swap(pendingStarts_);
        for (auto& r : startBuffer_) {
            Component* c = r.Get();
            // A component that is off at this moment is dropped from the queue without being
            // started, so it has to be queued again when it turns on.
            if (!c || c->started_ || !c->on_) continue;
            // Set before the call, so a Start that throws is not repeated, and the component still
            // takes part in the update passes.
            c->started_ = true;
            SyncRunning(*c);
            CallGuarded(*c, "Start", [c] { c->Start(); });
        }
        startBuffer_.clear();
    }
}

template <class F>
void Scene::EachUpdatable(FramePass pass, F&& f) {
    // Slots in order, only those whose bit for the pass is set; the word is read again after every
    // hook, so what a hook switches counts for the slots still ahead. Components added during the
    // pass (slots past the first count) wait for the next one.
    const std::vector<std::uint64_t>& runBits = runBits_[static_cast<int>(pass)];
    const size_t count = updatables_.size();
    for (size_t word = 0; (word << 6) < count && word < runBits.size(); ++word) {
        std::uint64_t bits = runBits[word];
        while (bits) {
            const int bit = std::countr_zero(bits);
            const size_t slot = (word << 6) + static_cast<size_t>(bit);
            // Bits are visited in rising order, so the first slot at or past the count ends the
            // pass. Such a slot can share the last word with older ones.
            if (slot >= count) break;
            f(*updatables_[slot]);
            // A hook can cause a compaction that shrinks the bit sets; the word index may then lie
            // past the end.
            if (word >= runBits.size()) return;
            // Keeps only the bits above the one just run: after bit 5, bits 6 to 63 remain. The
            // shift is split in two because after bit 63 a single shift by 64 would be undefined;
            // this way the mask becomes 0.
            bits = runBits[word] & (~std::uint64_t{0} << bit << 1);
        }
    }
}

void Scene::RunFixedUpdate() {
    EachUpdatable(FramePass::FixedUpdate, [](Component& c) { CallGuarded(c, "FixedUpdate", [&c] { c.FixedUpdate(); }); });
}
void Scene::RunUpdate() {
    EachUpdatable(FramePass::Update, [](Component& c) { CallGuarded(c, "Update", [&c] { c.Update(); }); });
}
void Scene::RunLateUpdate() {
    EachUpdatable(FramePass::LateUpdate, [](Component& c) { CallGuarded(c, "LateUpdate", [&c] { c.LateUpdate(); }); });
}
void Scene::RunApplicationQuit() {
    EachUpdatable(FramePass::ApplicationQuit,
                  [](Component& c) { CallGuarded(c, "OnApplicationQuit", [&c] { c.OnApplicationQuit(); }); });
}

void Scene::Destroy(Object& target, float delaySeconds) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        // Handed over before anything is recorded, so the due time is measured on the clock of the
        // scene that owns the target.
        if (go->scene_ != this) return go->scene_->Destroy(target, delaySeconds);
        if (delaySeconds <= 0) go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(c)) throw Error("Destroying the transform component is not permitted. Destroy the game object instead.");
        if (c->gameObject_->scene_ != this) return c->gameObject_->scene_->Destroy(target, delaySeconds);
        if (delaySeconds <= 0) c->destroyPending_ = true;
    } else {
        throw Error("only scene objects and components can be destroyed");
    }
    // A negative delay counts as zero. At game time 10 a delay of 2.5 gives 12.5. Repeated
    // requests add separate entries; once the target is gone, the handles of the others read as
    // empty.
    destroys_.push_back({Ref<Object>(&target), Now(*services_) + std::max(0.0f, delaySeconds)});
}

void Scene::DestroyImmediate(Object& target) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) {
        go->scene_->DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(&target)) {
        if (dynamic_cast<Transform*>(c)) throw Error("Destroying the transform component is not permitted. Destroy the game object instead.");
        c->gameObject_->scene_->DestroyComponentNow(*c);
    } else {
        throw Error("only scene objects and components can be destroyed");
    }
}

// Must run before PropagateActivation, since RefreshFlags turns this mark into "inactive". It also
// makes a nested DestroyNow on any object of the tree return at once.
void Scene::MarkDestroying(GameObject& o) {
    o.destroying_ = true;
    for (Transform* c : o.transform_->children_) MarkDestroying(c->GetGameObject());
}

void Scene::DestroyNow(GameObject& o) {
    if (o.destroying_) return;
    // The reference alone cannot tell whether a hook freed the object, so this handle is tested
    // after each round of hooks.
    Ref<GameObject> self(&o);
    MarkDestroying(o);
    // Switch-off first (parent first), then the destroy hooks of every component that woke.
    PropagateActivation(o);
    if (!self) return;
    if (scratchDepth_ == static_cast<int>(scratch_.size())) scratch_.emplace_back();
    std::vector<Ref<Component>>& buffer = scratch_[scratchDepth_++];
    buffer.clear();
    CollectComponents(o, buffer);
    for (auto& r : buffer)
        if (Component* c = r.Get(); c && c->awoken_ && !c->destroyed_) {
            // Set before the hook, so an OnDestroy that destroys its own component returns early
            // from DestroyComponentNow instead of running twice.
            c->destroyed_ = true;
            c->GetTransform().MarkTreeChanged();
            CallGuarded(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    buffer.clear();
    --scratchDepth_;
    if (!self) return;
    // The parent's child list must let go of this transform before the tree is freed, or it would
    // keep a dangling pointer.
    o.transform_->DetachFromParent();
    FreeTree(o);
}

void Scene::FreeTree(GameObject& o) {
    // Children first, so that no freed object is reached through a parent.
    while (!o.transform_->children_.empty()) {
        Transform* child = o.transform_->children_.back();
        o.transform_->children_.pop_back();
        child->parent_ = nullptr;
        FreeTree(child->GetGameObject());
    }
    for (auto& c : o.components_) {
        c->destroyed_ = true;
        // The update list holds raw pointers, so the slots are emptied while the components still
        // exist.
        if (c->updateSlot_ >= 0) FreeUpdateSlot(c->updateSlot_);
    }
    o.transform_->MarkTreeChanged();
    const int slot = o.sceneSlot_;
    needsCompaction_ = true;
    // This frees the object, so nothing may use it afterwards. The slot is nulled, not erased, to
    // keep the sceneSlot_ of later objects right until Compact.
    objects_[slot].reset();
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    Ref<Component> self(&c);
    // Kept separately because the component no longer exists when the last line needs its object.
    GameObject& o = *c.gameObject_;
    // Read before the switch-off, so a component that had not woken by then gets no OnDestroy.
    const bool wasAwake = c.awoken_;
    c.enabled_ = false;
    c.SyncActivation();
    if (!self) return;
    if (services_->routines && c.OwnsRoutines()) c.StopAllCoroutines();
    c.destroyed_ = true;
    o.transform_->MarkTreeChanged();
    if (wasAwake) CallGuarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
    if (!self) return;
    if (c.updateSlot_ >= 0) FreeUpdateSlot(c.updateSlot_);
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&c](auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
    o.transform_->MarkTreeChanged();
}

void Scene::FlushDestroys(double gameTime) {
    // Hooks run here may destroy more: the loop takes those too (skipping what is already gone).
    for (size_t i = 0; i < destroys_.size(); ++i) {
        // Only valid until a hook runs: a Destroy called from one appends to the vector and may
        // move its storage. The target is therefore copied out, and the entry is not touched after
        // it is cleared.
        PendingDestroy& d = destroys_[i];
        // The small tolerance absorbs rounding from adding the delay to the clock, so a destroy is
        // not put off by a frame for it.
        if (d.due > gameTime + 1e-9) continue;
        Ref<Object> target = d.target;
        d.target = nullptr;
        if (Object* t = target.Get()) {
            if (auto* go = dynamic_cast<GameObject*>(t)) DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(t)) DestroyComponentNow(*c);
        }
    }
    // Also drops entries whose target was freed some other way, such as by DestroyImmediate; those
    // still waiting for their time stay.
    std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.target; });
    Compact();
}

void Scene::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    std::erase_if(objects_, [](const auto& o) { return !o; });
    // With slots A, null, B, the object B moves from 2 to 1. Erasing during a pass would shift
    // components under its index, so this belongs outside the passes.
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = static_cast<int>(i);
    std::erase(updatables_, nullptr);
    for (auto& bits : runBits_) bits.assign((updatables_.size() + 63) / 64, 0);
    for (size_t i = 0; i < updatables_.size(); ++i) {
        // The new number must be stored first, because SyncRunning uses it to find the component's
        // slot and rebuild the bits that were just zeroed.
        updatables_[i]->updateSlot_ = static_cast<int>(i);
        SyncRunning(*updatables_[i]);
    }
}

void Scene::DestroyAll() {
    for (GameObject* root : RootObjects()) {
        Ref<GameObject> r(root);
        if (r) DestroyNow(*root);
    }
    // Whatever was still queued is dropped, so the flush that follows has no entries to process
    // and only compacts the lists.
    destroys_.clear();
    FlushDestroys(Now(*services_));
}

void Scene::Discard(GameObject& root) {
    // Every object of the tree leaves the list of roots waiting for activation, not only its
    // root: a prefab instance is made as a root and then placed under a child, and it is freed
    // with the tree.
    std::erase_if(suspendedRoots_, [&root](const GameObject* listed) {
        for (const Transform* t = listed->transform_; t; t = t->parent_)
            if (t == root.transform_) return true;
        return false;
    });
    // The waiting list is filtered before this point because its test climbs parent links, which
    // FreeTree cuts, and because ResumeActivation would otherwise follow pointers to freed
    // objects.
    root.transform_->DetachFromParent();
    FreeTree(root);
    // A running scene may be inside a pass that walks its lists by index (a load that failed in an
    // Update): the freed slots stay null until the frame's end, and the destroys due then wait for
    // it too. The template scene has no frame; it is compacted now.
    if (!running_) Compact();
}

// Copies parent first and records each old and new pair in the table. References still point at
// the originals when it returns; CopyAndPlace remaps them once the whole tree exists. Activation
// must be suspended by the caller.
GameObject& Scene::CopyTree(const GameObject& src, Transform* parent, RemapTable& table,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& dst = CreateObject(src.name_, parent);
    dst.layer_ = src.layer_;
    // CreateObject makes an active object, so without the suspension the copy of an inactive
    // original would wake before this line.
    dst.activeSelf_ = src.activeSelf_;
    table[&src] = &dst;
    Transform& st = *src.transform_;
    Transform& dt = *dst.transform_;
    dt.localPosition_ = st.localPosition_;
    dt.localRotation_ = st.localRotation_;
    dt.localScale_ = st.localScale_;
    dt.MarkDirty();
    table[&st] = &dt;
    for (const auto& c : src.components_) {
        // The new object already has a transform from its creation, and its values were copied
        // above, so only the other live components are made here.
        if (dynamic_cast<const Transform*>(c.get()) || c->destroyed_) continue;
        if (!c->type_ || !c->type_->createComponent)
            throw Error("cannot copy '" + src.name_ + "': component " + c->TypeLabel() + " is not registered");
        auto copy = c->type_->createComponent();
        copy->type_ = c->type_;
        copy->gameObject_ = &dst;
        copy->enabled_ = c->enabled_;
        copy->frameHooks_ = c->type_->frameHooks;
        c->type_->CopyFields(c->type_->self(const_cast<Component*>(c.get())), c->type_->self(copy.get()));
        table[c.get()] = copy.get();
        pairs.emplace_back(c.get(), copy.get());
        Component* raw = copy.get();
        dst.components_.push_back(std::move(copy));
        // Comes after the component has its object and hook mask, as registration goes through its
        // transform and SyncRunning later reads the mask.
        RegisterComponent(*raw);
    }
    for (Transform* child : st.children_) CopyTree(child->GetGameObject(), &dt, table, pairs);
    return dst;
}

GameObject& Scene::CopyAndPlace(const GameObject& original, const std::function<void(Transform&)>& place) {
    RemapTable table;
    std::vector<std::pair<const Component*, Component*>> pairs;
    SuspendActivation();
    // The copy's root is the first object the copy creates: a copy that fails half-way (an
    // unregistered component deep in the tree) is discarded whole, before it could wake.
    const size_t first = objects_.size();
    GameObject* root = nullptr;
    try {
        root = &CopyTree(original, nullptr, table, pairs);
        // Done in a second step because a component on the root may refer to a child that was
        // copied after it.
        for (auto& [from, to] : pairs) to->type_->RemapFields(to->type_->self(to), table);
        place(*root->transform_);
    } catch (...) {
        if (objects_.size() > first && objects_[first]) Discard(*objects_[first]);
        // Needed on failure too: the suspension count must return to its former value, or objects
        // created later would not wake.
        ResumeActivation();
        throw;
    }
    ResumeActivation();
    return *root;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    return CopyAndPlace(original, [parent](Transform& t) {
        if (parent) t.SetParent(parent, false);
    });
}

GameObject& Scene::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    return CopyAndPlace(original, [&](Transform& t) {
        // Position and rotation are set while the copy has no parent, so they are world values;
        // only then is it attached.
        t.SetPosition(position);
        t.SetRotation(rotation);
        if (parent) t.SetParent(parent, true);
    });
}

// Only finds the owning scene. A Transform passes the component test here and is refused by the
// member function.
void Destroy(Object& target, float delaySeconds) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) go->GetScene().Destroy(target, delaySeconds);
    else if (auto* c = dynamic_cast<Component*>(&target)) c->GetGameObject().GetScene().Destroy(target, delaySeconds);
    else throw Error("only scene objects and components can be destroyed");
}

void DestroyImmediate(Object& target) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) go->GetScene().DestroyImmediate(target);
    else if (auto* c = dynamic_cast<Component*>(&target)) c->GetGameObject().GetScene().DestroyImmediate(target);
    else throw Error("only scene objects and components can be destroyed");
}

} // namespace vesk
