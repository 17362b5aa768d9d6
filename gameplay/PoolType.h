#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/data/Asset.h"

namespace vesk {

class PoolMember;

/// One kind of pooled object: its template, how many are made up front and how long a handed-out
/// one stays out. Types are compared by identity (the asset), as the keys of PoolHub's pools.
class PoolType : public Asset {
public:
    /// Most members a file may give a pool (here or ObjectPool::_size): each is a copy of the
    /// template made up front, so one number would otherwise fill the memory.
    static constexpr int kMaxSize = 10000;
    /// Name of the pool object PoolHub creates for this type.
    std::string poolName;
    /// The template copied for each member; a pool of a type without one stays empty (reported once).
    Ref<PoolMember> prefab;
    /// Members made when the pool is filled; 0 or above, at most kMaxSize in a file.
    int size = 0;
    /// Whole seconds of game time a handed-out member stays out before it returns by itself; above 0.
    int lifetime = 0;
};

} // namespace vesk
