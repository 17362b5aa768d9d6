#include "ride/RideTypes.h"

#include "core/SmartScript.h"
#include "interface/InterfaceTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "ride/InputController.h"
#include "ride/PhysicalWheel.h"
#include "ride/ProceduralTrack.h"

namespace vesk {

void RegisterRideTypes() {
    RegisterInterfaceTypes();
    static bool done = false;
    if (done) return;
    done = true;
    // Each ride component registers here, with its editor-set fields.
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<ProceduralTrack>("ProceduralTrack")
        .Base<SmartScript>()
        .Field("_profile", &ProceduralTrack::_profile)
        .Field("_step", &ProceduralTrack::_step)
        .Field("_width", &ProceduralTrack::_width)
        .Field("_thickness", &ProceduralTrack::_thickness)
        .Field("_length", &ProceduralTrack::_length)
        .Field("_descent", &ProceduralTrack::_descent)
        .Field("_hillHeight", &ProceduralTrack::_hillHeight)
        .Field("_hillLength", &ProceduralTrack::_hillLength)
        .Field("_flatStart", &ProceduralTrack::_flatStart)
        .Field("_color", &ProceduralTrack::_color);
    r.Component<InputController>("InputController").Base<SmartScript>();
    r.Component<PhysicalWheel>("PhysicalWheel")
        .Base<SmartScript>()
        .Field("_groundMask", &PhysicalWheel::_groundMask)
        .Field("_targetBody", &PhysicalWheel::_targetBody)
        .Field("_wheelObject", &PhysicalWheel::_wheelObject)
        .Field("_springStiffness", &PhysicalWheel::_springStiffness)
        .Field("_damperStiffness", &PhysicalWheel::_damperStiffness)
        .Field("_restLength", &PhysicalWheel::_restLength)
        .Field("_isPlayer", &PhysicalWheel::_isPlayer);
}

} // namespace vesk
