#pragma once

#include <vector>

#include "core/SmartScript.h"
#include "platform/math/Color.h"

namespace vesk {

/// The ground of a ride: a solid ribbon along +x built from a height profile, drawn and given a
/// static mesh collider on its object's layer. The profile is either set in the scene or
/// generated: a steady descent with rolling hills whose crests throw a fast rider into the air.
class ProceduralTrack : public SmartScript {
public:
    /// Longest generated track, metres: five times the longest level (3.8 km).
    static constexpr float kMaxLength = 20000.0f;
    /// Finest and coarsest sample spacing, metres. With kMaxLength they bound a generated track to
    /// 80,001 samples, whose mesh and collider take about a hundred megabytes and half a second.
    static constexpr float kMinStep = 0.25f;
    static constexpr float kMaxStep = 100.0f;

    /// Heights in metres at x = 0, _step, 2 * _step, ... (object space); empty: generated.
    std::vector<float> _profile;
    /// Metres between profile samples, kMinStep..kMaxStep in a file (above 0 when set in code).
    float _step = 2.0f;
    /// Metres across z, centred; the lanes span z in [-11, 11], so 30 leaves margins.
    float _width = 30.0f;
    /// Depth of the solid under the surface, metres.
    float _thickness = 4.0f;
    /// Generated profile: length in metres along +x, 0..kMaxLength in a file.
    float _length = 600.0f;
    /// Generated profile: metres of descent per metre along x.
    float _descent = 0.18f;
    /// Generated profile: height of the hills above the descent, metres.
    float _hillHeight = 5.0f;
    /// Generated profile: metres from one crest to the next.
    float _hillLength = 70.0f;
    /// Generated profile: metres of flat run-in before the first hill.
    float _flatStart = 40.0f;
    /// Surface colour.
    Color _color{0.85f, 0.72f, 0.55f, 1.0f};

    /// Builds the profile, the drawn ribbon and its collider when the object wakes.
    void Awake() override;

    /// Surface height in world metres at world x (clamped to the track's ends).
    float HeightAt(float x) const;
    /// Rise over run of the surface at world x (negative downhill).
    float SlopeAt(float x) const;
    /// World x of the track's start and end.
    float StartX() const;
    float EndX() const;
    const std::vector<float>& Heights() const { return heights_; }

    /// The generated profile for the current settings.
    std::vector<float> GenerateProfile() const;

private:
    void Build();

    std::vector<float> heights_;
};

} // namespace vesk
