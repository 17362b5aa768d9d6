/*
 * Puts the two navigation components into the shared type registry under string names, tying each
 * tunable field to its member pointer and, for numbers, a permitted range.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/data/FieldTraits.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/TypeRegistry.h"

namespace vesk {

void RegisterNavigationTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The surface stands for both types here, so a repeated call changes nothing; registering it
    // elsewhere first would leave the agent unregistered.
    if (r.Find<NavMeshSurface>()) return;
    // Ranges apply to registered access only: code can assign these public members directly, so
    // Build clamps cellSize and maxSlope itself.
    r.Component<NavMeshSurface>("NavMeshSurface")
        .Field("layers", &NavMeshSurface::layers)
        .Field("agentRadius", &NavMeshSurface::agentRadius, Within{0.05, 10})
        .Field("agentHeight", &NavMeshSurface::agentHeight, Within{0.1, 50})
        .Field("maxSlope", &NavMeshSurface::maxSlope, Within{0, 89})
        .Field("stepHeight", &NavMeshSurface::stepHeight, Within{0, 10})
        .Field("cellSize", &NavMeshSurface::cellSize, Within{0.02, 5})
        .Field("buildOnStart", &NavMeshSurface::buildOnStart);
    // Destination and path live in motion_, which is not registered.
    r.Component<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed, Within{0, 1000})
        .Field("angularSpeed", &NavMeshAgent::angularSpeed, Within{0, 100000})
        .Field("acceleration", &NavMeshAgent::acceleration, Within{0, 100000})
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance, Within{0, 1000})
        .Field("radius", &NavMeshAgent::radius, Within{0, 100})
        .Field("height", &NavMeshAgent::height, Within{0, 100})
        .Field("baseOffset", &NavMeshAgent::baseOffset, Within{-100, 100});
}

} // namespace vesk
