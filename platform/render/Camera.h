#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Object.h"
#include "platform/math/Color.h"
#include "platform/math/LayerMask.h"
#include "platform/math/UiRect.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneServices.h"

namespace vesk {

class RenderTexture;
class Scene;

/// What a camera's drawing starts from: the scene's sky gradient when it has one (else the
/// background colour), or the background colour alone, alpha included.
enum class CameraClearFlags { Skybox, SolidColor };

/// A perspective camera looking along its object's +z with +y up. Screen points are in pixels of
/// the screen of its scene (`Scene::Services().screen`) with the origin at the bottom-left corner (y up),
/// the same space as the interface's rectangles.
class Camera : public Component {
public:
    /// Vertical field of view in degrees, in (0, 180).
    float fieldOfView = 60.0f;
    /// Distance to the near clipping plane in metres, above 0.
    float nearClip = 0.3f;
    /// Distance to the far clipping plane in metres, above nearClip.
    float farClip = 1000.0f;
    /// The area of the screen drawn into, normalized: (x, y, width, height), each in [0, 1].
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    /// Clears the viewport before drawing; the sky gradient is drawn over it when the scene has one.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Cameras draw in ascending depth; a later camera draws over an earlier one.
    float depth = 0.0f;
    /// What the viewport is cleared to before drawing.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    /// The layers of the objects it draws (mesh renderers, sprites and particles).
    LayerMask cullingMask = LayerMask::Everything();
    /// Draws into this texture instead of the screen, and only in frames where an interface image
    /// shows it; may be missing (draws to the screen). The viewport is then a part of the texture.
    Ref<RenderTexture> targetTexture;
    /// Keeps the depth of what it drew as a texture the display can sample, not only a buffer
    /// that is thrown away; set by `DepthTexture`.
    bool depthTextureMode = false;

    /// The main camera of `scene`: the first active Camera on an object named "Main Camera",
    /// otherwise the first active Camera drawing to the screen; nullptr when there is none.
    static Camera* Main(const Scene& scene);

    /// The viewport in pixels (bottom-left origin) of what it draws into: the screen, or the
    /// target texture's size when it has one.
    UiRect PixelRect() const;
    /// The size in pixels of what it draws into.
    ScreenSize TargetSize() const;
    /// Width over height of the pixel rect; 1 when it is empty.
    float Aspect() const;
    /// World to camera space (camera looks along its -z there, as OpenGL expects).
    glm::mat4 ViewMatrix() const;
    /// Camera space to clip space (OpenGL depth range -1..1) for the pixel rect's aspect.
    glm::mat4 ProjectionMatrix() const;
    /// ProjectionMatrix() * ViewMatrix().
    glm::mat4 ViewProjectionMatrix() const;

    /// Screen pixel position (x, y, bottom-left origin) of a world point, with z the distance in
    /// metres in front of the camera along its forward axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point at screen pixel (x, y) and `z` metres in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// The ray from the near plane through screen pixel (x, y) (z ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    /// Normalized viewport position (0..1 across the pixel rect) of a world point, z as above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

    /// What a quick test of whether a point may be seen needs of the camera.
    struct Sight {
        glm::vec3 position{0.0f};                       ///< world position of the camera
        glm::quat toCamera{1.0f, 0.0f, 0.0f, 0.0f};     ///< world to camera turn: x right, y up, z forward
        float tanHalfHeight = 0.0f;                     ///< tangent of half the vertical field of view
        float tanHalfWidth = 0.0f;                      ///< tangent of half the horizontal field of view
    };
    /// The camera's sight now; worked out again only when the camera moved or turned, or its field
    /// of view, viewport, target or screen changed, so many objects can ask it every frame.
    const Sight& CurrentSight() const;

    ~Camera() override;
    /// Reports editor values out of range once and brings them in range.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // What `sight_` was worked out from, besides the camera's placement: that is known unchanged
    // while its transform's change stamp is at most `sightStamp_`.
    struct SightKey {
        float fieldOfView = -1.0f;
        glm::vec4 viewport{-1.0f};
        ScreenSize screen;
        const RenderTexture* target = nullptr;
        bool operator==(const SightKey&) const = default;
    };
    mutable SightKey sightKey_;
    mutable std::uint64_t sightStamp_ = 0;
    mutable bool sightTaken_ = false;
    mutable Sight sight_;
};

} // namespace vesk
