/*
 * Maps points between the world, the viewport and screen pixels, and builds the matching matrices.
 * World points are turned into the camera's axes, divided by depth and the half-angle tangents,
 * then placed in PixelRect; ScreenToWorldPoint runs the same steps backwards, and rays are built
 * on it. CurrentSight caches the part needed for quick visibility tests. Enabled cameras join the
 * scene's RenderWorld, where Main looks them up.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/ChangeStamp.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace vesk {
namespace {

// At 0 degrees the half-angle tangent is 0 and the projections would divide by it; toward 180 it
// grows without bound.
constexpr float kMinFov = 0.01f;
constexpr float kMaxFov = 179.0f;
constexpr float kMinNear = 0.001f;

} // namespace

Camera* Camera::Main(const Scene& scene) {
    const RenderWorld* world = RenderWorld::Find(scene);
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : world->Enabled<Camera>()) {
        if (camera->Name() == "Main Camera") return camera;
        // The search goes on after a fallback is found, since a camera with the main name may come
        // later; that one wins even if it draws to a texture.
        if (!first && !camera->targetTexture) first = camera;
    }
    return first;
}

ScreenSize Camera::TargetSize() const {
    const ScreenSize screen = GetGameObject().GetScene().Services().screen;
    const RenderTexture* target = targetTexture.Get();
    return target ? target->SizeOn(screen) : screen;
}

UiRect Camera::PixelRect() const {
    const ScreenSize screen = TargetSize();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float x0 = std::clamp(viewport.x, 0.0f, 1.0f), y0 = std::clamp(viewport.y, 0.0f, 1.0f);
    // Edges are clamped, not sizes: x = -0.25 with width 0.5 on an 800 pixel screen leaves 0 to
    // 0.25, so 200 pixels. A negative width ends up as an empty rect.
    const float x1 = std::clamp(viewport.x + viewport.z, 0.0f, 1.0f), y1 = std::clamp(viewport.y + viewport.w, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::Aspect() const {
    const UiRect r = PixelRect();
    return r.IsEmpty() ? 1.0f : r.width / r.height;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Camera space of OpenGL looks along -z while the object looks along +z: mirror z.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // The mirror is applied last, in camera space: a point 5 m ahead has z = 5 after the inverse
    // and -5 after the scale.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::mat4 Camera::ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the camera plane has no projection; it is sent far off-screen on its side.
    const float depth = std::abs(local.z) > 1e-12f ? local.z : 1e-12f;
    // With a 90 degree field of view and aspect 2, a local point (2, 0, 2) gives 2 / (2 * 1 * 2) =
    // 0.5, which is 0.75 across the viewport. Behind the camera the negative depth mirrors x and
    // y, so check the returned z before using them.
    const float ndcX = local.x / (depth * tanHalf * Aspect());
    const float ndcY = local.y / (depth * tanHalf);
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

const Camera::Sight& Camera::CurrentSight() const {
    const Transform& t = GetTransform();
    const SightKey key{fieldOfView, viewport, GetGameObject().GetScene().Services().screen, targetTexture.Get()};
    // The stamp covers movement and the key covers the other inputs. The returned reference is to
    // the cache itself, so a later call may change what it shows.
    if (sightTaken_ && t.Stamp() <= sightStamp_ && key == sightKey_) return sight_;
    sightKey_ = key;
    sight_.position = t.Position();
    sight_.toCamera = glm::inverse(t.Rotation());
    // Read after the placement: a later move of the camera or an ancestor stamps it above this.
    sightStamp_ = ChangeStamp::Now();
    sightTaken_ = true;
    sight_.tanHalfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
    sight_.tanHalfWidth = sight_.tanHalfHeight * Aspect();
    return sight_;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const UiRect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const UiRect r = PixelRect();
    // In a rect 800 wide starting at 0, x = 600 gives 0.5. An empty rect has no position to
    // measure, so its centre is used.
    const float ndcX = r.width > 0 ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ndcY = r.height > 0 ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(ndcX * tanHalf * Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const glm::vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    // A second point one metre deeper on the same line of sight gives the direction, whatever the
    // near distance is.
    const glm::vec3 far = ScreenToWorldPoint({screen.x, screen.y, nearClip + 1.0f});
    return {origin, glm::normalize(far - origin)};
}

Camera::~Camera() { LeaveRenderWorld(*this); }

void Camera::OnEnable() { JoinRenderWorld(*this); }

void Camera::OnDisable() { LeaveRenderWorld(*this); }

void Camera::Awake() {
    const std::string where = "Camera on '" + Name() + "': ";
    auto fix = [&where](const char* field, float& value, float lo, float hi, float fallback) {
        if (std::isfinite(value) && value >= lo && value <= hi) return;
        // Finite values go to the nearest limit, while NaN and infinity have no nearest limit and
        // take the fallback.
        const float used = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
        Log::Error(where + field + " " + std::to_string(value) + " is out of range; using " + std::to_string(used));
        value = used;
    };
    fix("fieldOfView (degrees, 0..180)", fieldOfView, kMinFov, kMaxFov, 60.0f);
    fix("nearClip (above 0)", nearClip, kMinNear, 1e9f, 0.3f);
    // Needs nearClip already corrected, as the limit follows from it: 0.3 gives a lowest farClip
    // of 0.3013.
    fix("farClip (above nearClip)", farClip, nearClip * 1.001f + kMinNear, 1e12f, std::max(1000.0f, nearClip * 10.0f));
    for (int i = 0; i < 4; ++i) {
        // Only non-finite numbers are replaced here; finite ones outside 0..1 stay as set and are
        // clamped in PixelRect.
        if (std::isfinite(viewport[i])) continue;
        Log::Error(where + "viewport is not a finite rectangle; using the full screen");
        viewport = {0.0f, 0.0f, 1.0f, 1.0f};
        break;
    }
}

} // namespace vesk
