/*
 * Fills the shared type registry with the rendering enums, records, asset and components, tying
 * each field's name to a member pointer. It is one guarded pass: if Camera is already there,
 * nothing is registered again. Types used as fields come ahead of the components that hold them,
 * so CameraClearFlags and RenderTexture precede Camera, and Material precedes MeshRenderer and
 * ParticleSystem. A few integer fields also carry a range; the others are bound without one here.
 */
#include "platform/render/RenderTypes.h"

#include "platform/data/FieldTraits.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshGenerator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SpriteRenderer.h"

namespace vesk {

void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // Camera stands for the whole set, so registering it elsewhere beforehand would make this call
    // skip every type below.
    if (r.Find<Camera>()) return;
    r.Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor}});
    // 0 is a real setting within the range: SizeOn replaces it with the screen's side, so 0 by 512
    // on a 1920 by 1080 screen gives 1920 by 512.
    r.Asset<RenderTexture>("RenderTexture")
        .Field("width", &RenderTexture::width, Within{0, RenderTexture::kMaxSize})
        .Field("height", &RenderTexture::height, Within{0, RenderTexture::kMaxSize});
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("viewport", &Camera::viewport)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetTexture", &Camera::targetTexture)
        .Field("depthTextureMode", &Camera::depthTextureMode);
    // A shape added to MeshShape has no name in the registry until it gets a pair here.
    r.Enum<MeshShape>("MeshShape", {{"Box", MeshShape::Box},
                                    {"Plane", MeshShape::Plane},
                                    {"Sphere", MeshShape::Sphere},
                                    {"Cylinder", MeshShape::Cylinder},
                                    {"Capsule", MeshShape::Capsule},
                                    {"Track", MeshShape::Track},
                                    {"Cone", MeshShape::Cone},
                                    {"Custom", MeshShape::Custom}});
    r.Record<Material>("Material")
        .Field("color", &Material::color)
        .PathField("texture", "texture", &Material::texture)
        .Field("tiling", &Material::tiling)
        .Field("unlit", &Material::unlit);
    // segments starts at 3, the fewest sides that enclose an area; size, radius and height get no
    // range here.
    r.Component<MeshRenderer>("MeshRenderer")
        .Field("shape", &MeshRenderer::shape)
        .Field("size", &MeshRenderer::size)
        .Field("radius", &MeshRenderer::radius)
        .Field("height", &MeshRenderer::height)
        .Field("segments", &MeshRenderer::segments, Within{3, MeshGenerator::kMaxSegments})
        .Field("profile", &MeshRenderer::profile)
        .Field("profileStep", &MeshRenderer::profileStep)
        .Field("trackWidth", &MeshRenderer::trackWidth)
        .Field("trackThickness", &MeshRenderer::trackThickness)
        .Field("material", &MeshRenderer::material);
    r.Component<SpriteRenderer>("SpriteRenderer")
        .PathField("sprite", "texture", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
    r.Component<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
    // No fixed range could state the fog limits, as fogEnd must lie above whatever fogStart is;
    // RenderEnvironment::Awake checks the pair.
    r.Component<RenderEnvironment>("RenderEnvironment")
        .Field("ambientColor", &RenderEnvironment::ambientColor)
        .Field("fog", &RenderEnvironment::fog)
        .Field("fogColor", &RenderEnvironment::fogColor)
        .Field("fogStart", &RenderEnvironment::fogStart)
        .Field("fogEnd", &RenderEnvironment::fogEnd)
        .Field("sky", &RenderEnvironment::sky)
        .Field("skyTop", &RenderEnvironment::skyTop)
        .Field("skyHorizon", &RenderEnvironment::skyHorizon)
        .Field("skyBottom", &RenderEnvironment::skyBottom);
    // Element type of ParticleSystem::bursts, registered ahead of the component that holds the
    // list.
    r.Record<ParticleBurst>("ParticleBurst").Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
    // Only settings are bound; the live particles, cycle clock and random state are private and
    // stay out of the registry. Limits such as maxParticles being 1 or more are not part of this
    // table.
    r.Component<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorRange", &ParticleSystem::startColorRange)
        .Field("material", &ParticleSystem::material)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("inheritVelocity", &ParticleSystem::inheritVelocity)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("velocityStretch", &ParticleSystem::velocityStretch)
        .Field("randomSeed", &ParticleSystem::randomSeed);
}

} // namespace vesk
