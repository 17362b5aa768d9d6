#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/Lookup.h"
#include "platform/scene/Component.h"

namespace vesk {

/// Component base with the same eight lookups as SmartScript, but `canBeNull` defaults to false
/// and results are cached per looked-up class, one cache per kind of lookup, for the component's
/// life. A cached result is returned as it was stored, also when it was empty; a cached component
/// that has since been destroyed reads as nullptr (and drops out of cached arrays).
///
/// `NoAlloc()` (bypass the caches) and `CanBeNull()` (allow a missing result) apply to the next
/// lookup only: every lookup resets them, also one that raises.
///
/// The plural forms never raise: an empty array is a valid result, and their `canBeNull` is
/// accepted only for symmetry. The array they return belongs to this component: a cached one stays
/// until the component goes; an uncached one is replaced by the next uncached lookup of the same
/// kind and class.
class SmartScriptAlloc : public Component {
public:
    /// On this component's own object. Missing and not allowed: raises "Component was not found!".
    template <class T> T* Get(bool canBeNull = false) {
        return CachedSingle<T>(_getCache, canBeNull, [this] { return lookup::Get<T>(GetGameObject()); });
    }
    /// On the object and its ancestors.
    template <class T> T* ParentGet(bool canBeNull = false) {
        return CachedSingle<T>(_parentGetCache, canBeNull,
                               [this] { return lookup::ParentGet<T>(GetGameObject()); });
    }
    /// On the object and its descendants.
    template <class T> T* ChildrenGet(bool canBeNull = false) {
        return CachedSingle<T>(_childrenGetCache, canBeNull,
                               [this] { return lookup::ChildrenGet<T>(GetGameObject()); });
    }
    /// On every active object of this component's scene.
    template <class T> T* Find(bool canBeNull = false) {
        return CachedSingle<T>(_findCache, canBeNull, [this] { return lookup::Find<T>(GetGameObject().GetScene()); });
    }

    /// Every T on this component's own object.
    template <class T> const std::vector<T*>& Gets([[maybe_unused]] bool canBeNull = false) {
        return CachedMany<T>(_getsCache, [this] { return lookup::Gets<T>(GetGameObject()); });
    }
    /// Every T on the object and its ancestors.
    template <class T> const std::vector<T*>& ParentGets([[maybe_unused]] bool canBeNull = false) {
        return CachedMany<T>(_parentGetsCache, [this] { return lookup::ParentGets<T>(GetGameObject()); });
    }
    /// Every T on the object and its descendants.
    template <class T> const std::vector<T*>& ChildrenGets([[maybe_unused]] bool canBeNull = false) {
        return CachedMany<T>(_childrenGetsCache, [this] { return lookup::ChildrenGets<T>(GetGameObject()); });
    }
    /// Every T on the active objects of this component's scene.
    template <class T> const std::vector<T*>& Finds([[maybe_unused]] bool canBeNull = false) {
        return CachedMany<T>(_findsCache, [this] { return lookup::Finds<T>(GetGameObject().GetScene()); });
    }

    /// Whether the next lookup uses the caches: CoreSettings.allocationEnabled (true when the asset
    /// is missing) and not NoAlloc().
    bool IsAllocationEnabled() const;
    /// The next lookup bypasses the caches (neither reads nor stores). Returns this component.
    SmartScriptAlloc& NoAlloc();
    /// The next lookup may return nothing without raising. Returns this component.
    SmartScriptAlloc& CanBeNull();
    /// Back to the defaults: caching on, a missing result raises.
    void ResetParameters();

private:
    struct SingleEntry {
        Ref<Object> alive;     // empty for a cached "not found"
        void* typed = nullptr; // the result as the looked-up class
    };
    using SingleCache = std::unordered_map<std::type_index, SingleEntry>;

    struct ManyEntryBase {
        virtual ~ManyEntryBase() = default;
    };
    template <class T>
    struct ManyEntry final : ManyEntryBase {
        bool cached = false;
        std::vector<T*> items; // the stored result, live entries only
        std::vector<Ref<Object>> alive;
        std::vector<T*> uncached; // the last result of a lookup that bypassed the cache

        // Drops destroyed components in place, so that no dangling pointer is handed out.
        void Prune() {
            size_t kept = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                if (!alive[i]) continue;
                if (kept != i) {
                    items[kept] = items[i];
                    alive[kept] = std::move(alive[i]);
                }
                ++kept;
            }
            items.resize(kept);
            alive.resize(kept);
        }
    };
    using ManyCache = std::unordered_map<std::type_index, std::unique_ptr<ManyEntryBase>>;

    template <class T, class Lookup>
    T* CachedSingle(SingleCache& cache, bool canBeNull, Lookup&& run) {
        const bool caching = IsAllocationEnabled();
        if (caching) {
            if (auto it = cache.find(typeid(T)); it != cache.end()) {
                ResetParameters();
                return it->second.alive ? static_cast<T*>(it->second.typed) : nullptr;
            }
        }
        T* found = run();
        if (!found && !canBeNull && !_canBeNull) {
            ResetParameters();
            throw Error("Component was not found!");
        }
        if (caching) cache[typeid(T)] = SingleEntry{Ref<Object>(lookup::AsObject(found)), found};
        ResetParameters();
        return found;
    }

    template <class T, class Lookup>
    const std::vector<T*>& CachedMany(ManyCache& cache, Lookup&& run) {
        const bool caching = IsAllocationEnabled();
        ResetParameters();
        std::unique_ptr<ManyEntryBase>& slot = cache[typeid(T)];
        if (!slot) slot = std::make_unique<ManyEntry<T>>();
        auto& entry = static_cast<ManyEntry<T>&>(*slot);
        if (caching && entry.cached) {
            entry.Prune();
            return entry.items;
        }
        std::vector<T*> found = run();
        if (!caching) {
            entry.uncached = std::move(found);
            return entry.uncached;
        }
        entry.items = std::move(found);
        entry.alive.clear();
        entry.alive.reserve(entry.items.size());
        for (T* item : entry.items) entry.alive.emplace_back(lookup::AsObject(item));
        entry.cached = true;
        return entry.items;
    }

    SingleCache _getCache;
    ManyCache _getsCache;
    SingleCache _parentGetCache;
    ManyCache _parentGetsCache;
    SingleCache _childrenGetCache;
    ManyCache _childrenGetsCache;
    SingleCache _findCache;
    ManyCache _findsCache;
    bool _canBeNull = false;
    bool _isAlloc = true;
};

} // namespace vesk
