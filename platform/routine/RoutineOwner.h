#pragma once

#include <string>

#include "platform/base/Object.h"

namespace vesk {

class Scheduler;

/// What routines can belong to (a component): the scheduler counts the routines it owns, stops
/// them together, and names the owner when one of them fails.
class RoutineOwner : public Object {
public:
    /// How a failing routine's error names its owner ("Player on 'Bike'").
    virtual std::string RoutineOwnerLabel() const = 0;

protected:
    RoutineOwner() = default;
    ~RoutineOwner() override = default;
    /// Whether a routine this owner started is still alive.
    bool OwnsRoutines() const { return routineCount_ > 0; }

private:
    friend class Scheduler;
    int routineCount_ = 0; // routines owned, so switch-off skips the scan when there are none
};

} // namespace vesk
