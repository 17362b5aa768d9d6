/*
 * Checks a shadow disc that is laid each frame on the ground below its object, smaller and fainter
 * the higher the object is, and hidden when no ground is in reach. Each test places a caster over
 * a slab, runs frames and reads the disc's transform, colour and enabled state. The disc's own
 * colour supplies the full opacity, so it must be set before the first frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "ride/BlobShadow.h"
#include "tests/ride/RideFixture.h"
#include "tests/ride/RiderRig.h"

namespace vesk {
namespace {

constexpr float kAlpha = 0.5f;
constexpr float kMaxHeight = 10.0f;
constexpr float kFarScale = 0.4f;

// A shadow caster facing +x (as the riders do) with its disc on a child object.
class BlobShadowTest : public test::RideFixture {
protected:
    BlobShadowTest() : RideFixture("shadow") {}

    BlobShadow& Caster(const glm::vec3& position) {
        GameObject& o = scene().CreateObject("Rider");
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles({0, 90, 0});
        GameObject& disc = scene().CreateObject("Shadow", &o.GetTransform());
        MeshRenderer& renderer = *disc.AddComponent<MeshRenderer>();
        renderer.shape = MeshShape::Cylinder;
        // The disc is longest along its z axis, so its forward vector tells which way the long
        // side points.
        renderer.size = {1.0f, 0.01f, 3.0f};
        renderer.material.color = Color{0, 0, 0, kAlpha};
        BlobShadow& shadow = *o.AddComponent<BlobShadow>();
        shadow._disc = &renderer;
        shadow._groundMask = LayerMask::Of(test::kRigGroundLayer);
        shadow._maxHeight = kMaxHeight;
        shadow._farScale = kFarScale;
        return shadow;
    }
    // Call this only while the disc exists: the reference reads null after the disc is destroyed.
    static MeshRenderer& Disc(BlobShadow& s) { return *s._disc.Get(); }
};

TEST_F(BlobShadowTest, LiesOnTheGroundUnderItsObjectTurnedToTheSlopeAndTheHeading) {
    test::AddGroundSlab(scene(), -50, 50, 20);
    BlobShadow& shadow = Caster({3, 6, 0});
    Frames(1);
    const Transform& disc = Disc(shadow).GetTransform();
    // The slab's up vector tilted by 20 degrees: the ground rises along +x, so its normal leans
    // towards -x.
    const glm::vec3 normal(-std::sin(glm::radians(20.0f)), std::cos(glm::radians(20.0f)), 0);
    // The slab's top passes through the origin, rising along +x.
    const glm::vec3 ground(3, 3 * std::tan(glm::radians(20.0f)), 0);
    // The lift goes along the normal, not straight up, which keeps the disc's distance to the
    // slope the same at any angle. The height is still measured vertically: 6 - 1.09 = 4.91 at x =
    // 3.
    EXPECT_NEAR(glm::length(disc.Position() - (ground + normal * shadow._lift)), 0.0f, 1e-3f);
    EXPECT_NEAR(shadow.Height(), 6 - ground.y, 1e-3f);
    EXPECT_NEAR(glm::dot(disc.Up(), normal), 1.0f, 1e-4f) << "flat on the slope";
    EXPECT_GT(disc.Forward().x, 0.9f) << "long axis along the heading, laid onto the slope";

    shadow.GetTransform().SetPosition({-4, 6, 2});
    Frames(1);
    EXPECT_NEAR(disc.Position().x, -4.0f - shadow._lift * std::sin(glm::radians(20.0f)), 1e-3f);
    EXPECT_NEAR(disc.Position().z, 2.0f, 1e-3f);
}

TEST_F(BlobShadowTest, ShrinksAndFadesAsItsObjectRises) {
    test::AddGroundSlab(scene(), -50, 50);
    BlobShadow& shadow = Caster({0, 0, 0});
    struct Case {
        float height, share; // share of the way to kMaxHeight
    };
    // At height 4 the share is 0.4, so the scale is 1 - 0.6 * 0.4 = 0.76 and the opacity 0.5 * 0.6
    // = 0.3. The last case comes down again from 9.5, which fails if shrinking or fading builds on
    // the previous frame instead of the original values.
    for (const Case c : {Case{0.5f, 0.05f}, Case{4.0f, 0.4f}, Case{9.5f, 0.95f}, Case{2.0f, 0.2f}}) {
        SCOPED_TRACE(c.height);
        shadow.GetTransform().SetPosition({0, c.height, 0});
        Frames(1);
        ASSERT_TRUE(Disc(shadow).Enabled());
        const float scale = 1.0f + (kFarScale - 1.0f) * c.share;
        EXPECT_NEAR(Disc(shadow).GetTransform().LocalScale().x, scale, 1e-4f);
        EXPECT_NEAR(Disc(shadow).GetTransform().LocalScale().z, scale, 1e-4f);
        EXPECT_NEAR(Disc(shadow).material.color.a, kAlpha * (1.0f - c.share), 1e-4f);
    }
}

TEST_F(BlobShadowTest, NoGroundWithinReachHidesTheDiscUntilGroundIsBelowAgain) {
    test::AddGroundSlab(scene(), -50, 50);
    GameObject& other = scene().CreateObject("Scenery");
    other.SetLayer(3);
    other.GetTransform().SetPosition({100, -0.5f, 0});
    // The top of this box is at y = 0, level with the slab, so only its layer can keep the shadow
    // from landing on it.
    other.AddComponent<BoxCollider>()->SetSize({20, 1, 10});
    BlobShadow& shadow = Caster({0, 2, 0});
    Frames(1);
    ASSERT_TRUE(Disc(shadow).Enabled());
    struct Case {
        const char* where;
        glm::vec3 at;
    };
    // Each place is followed by a return to height 2, so every case starts with a visible disc and
    // also checks recovery. A negative height stands for no ground found; x = 70 lies in the gap
    // between the slab's end at 50 and the scenery's start at 90.
    for (const Case c : {Case{"above its reach", {0, kMaxHeight + 1, 0}}, Case{"beyond the track", {70, 2, 0}},
                         Case{"over ground of another layer", {100, 2, 0}}}) {
        SCOPED_TRACE(c.where);
        shadow.GetTransform().SetPosition(c.at);
        Frames(1);
        EXPECT_FALSE(Disc(shadow).Enabled());
        EXPECT_LT(shadow.Height(), 0.0f);
        shadow.GetTransform().SetPosition({0, 2, 0});
        Frames(1);
        EXPECT_TRUE(Disc(shadow).Enabled());
        EXPECT_NEAR(Disc(shadow).material.color.a, kAlpha * (1.0f - 2 / kMaxHeight), 1e-4f) << "opacity read once, not compounded";
    }
}

TEST_F(BlobShadowTest, AMissingOrMisplacedDiscIsReportedAndNothingBreaks) {
    test::AddGroundSlab(scene(), -50, 50);
    scene().CreateObject("Bare").AddComponent<BlobShadow>();
    GameObject& self = scene().CreateObject("Self");
    MeshRenderer& own = *self.AddComponent<MeshRenderer>();
    BlobShadow& onItself = *self.AddComponent<BlobShadow>();
    // Placing the disc moves its object, so a renderer on the caster itself would drag the caster
    // down to the ground.
    onItself._disc = &own;
    onItself._groundMask = LayerMask::Of(test::kRigGroundLayer);
    self.GetTransform().SetPosition({0, 3, 0});
    Frames(2);
    EXPECT_TRUE(log.Contains("BlobShadow on 'Bare': _disc is not set; no shadow is drawn"));
    EXPECT_TRUE(log.Contains("BlobShadow on 'Self': _disc must sit on an object of its own"));
    EXPECT_EQ(self.GetTransform().Position(), glm::vec3(0, 3, 0)) << "the object itself is never moved onto the ground";

    // A disc destroyed while the caster lives only stops the shadow.
    BlobShadow& shadow = Caster({0, 2, 0});
    // One frame with the disc alive comes first, so the loss hits a shadow that is already
    // working.
    Frames(1);
    scene().Destroy(Disc(shadow).GetGameObject());
    Frames(2);
    EXPECT_EQ(shadow._disc.Get(), nullptr);
}

} // namespace
} // namespace vesk
