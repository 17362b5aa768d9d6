#include "utilities/UtilitiesTypes.h"

#include "core/CoreTypes.h"
#include "core/SmartScript.h"
#include "platform/data/TypeRegistry.h"
#include "utilities/AndroidHelper.h"
#include "utilities/FPSBooster.h"
#include "utilities/FpsCounter.h"
#include "utilities/RangeCurve.h"

namespace vesk {

void RegisterUtilitiesTypes() {
    RegisterCoreTypes();
    TypeRegistry& r = TypeRegistry::Get();
    if (r.Find<FpsCounter>()) return;
    r.Component<FpsCounter>("FpsCounter")
        .Base<SmartScript>()
        .Field("updateRate", &FpsCounter::updateRate)
        .Field("fps", &FpsCounter::fps)
        .Field("frameCount", &FpsCounter::frameCount)
        .Field("dt", &FpsCounter::dt);
    r.Component<FPSBooster>("FPSBooster").Field("_desiredFPS", &FPSBooster::_desiredFPS);
    r.Component<AndroidHelper>("AndroidHelper");
    r.Record<RangeCurve>("RangeCurve")
        .Field("factor", &RangeCurve::factor)
        .Field("curve", &RangeCurve::curve)
        .Field("range", &RangeCurve::range);
}

} // namespace vesk
