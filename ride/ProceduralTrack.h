#pragma once

#include <optional>
#include <vector>

#include "core/SmartScript.h"
#include "platform/math/Color.h"
#include "ride/TrackGround.h"
#include "ride/TrackTheme.h"

namespace vesk {

/// The ground of a ride: a solid ribbon along +x built from a height profile, drawn and given a
/// static mesh collider on its object's layer. The profile is either set in the scene or
/// generated: a steady descent with rolling hills whose crests throw a fast rider into the air.
/// With a theme it is drawn as a road (bands, kerbs, lane marks) through a landscape of ground and
/// scenery, and the theme sets the scene's sky, fog and light; the collider stays the same.
class MeshRenderer;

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
    /// Surface colour without a theme.
    Color _color{0.85f, 0.72f, 0.55f, 1.0f};
    /// The look of the level; may be missing (a plain ribbon in _color). A theme that cannot be
    /// loaded is reported once and the ribbon is drawn plain.
    TrackThemeLink _theme;
    /// Name of the child that holds the road, ground and scenery a theme builds.
    static constexpr const char* kDressingName = "Dressing";

    /// Builds the profile, the drawn ribbon and its collider when the object wakes, and with a
    /// theme the road, ground and scenery.
    void Awake() override;
    /// With a theme, sets the scene's sky, fog and sun: by now every object of the scene is awake,
    /// whichever was built first.
    void Start() override;

    /// Surface height in world metres at world x (clamped to the track's ends).
    float HeightAt(float x) const;
    /// Rise over run of the surface at world x (negative downhill).
    float SlopeAt(float x) const;
    /// Height in world metres of what stands at world (x, z): the surface across the road's width,
    /// the theme's ground beside it; beside a plain ribbon there is nothing (the lowest float).
    float TopAt(float x, float z) const;
    /// World x of the track's start and end.
    float StartX() const;
    float EndX() const;
    const std::vector<float>& Heights() const { return heights_; }

    /// The generated profile for the current settings.
    std::vector<float> GenerateProfile() const;

private:
    void Build();
    TrackTheme* LoadTheme() const;
    void Dress(const TrackTheme& theme, MeshRenderer& ribbon);
    void ApplyLook(const TrackTheme& theme);

    std::vector<float> heights_;
    std::optional<TrackGround> ground_; // the themed ground; missing on a plain ribbon
    Ref<TrackTheme> theme_; // the theme in use; missing without one
};

} // namespace vesk
