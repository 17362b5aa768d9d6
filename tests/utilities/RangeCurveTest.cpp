/*
 * Checks how RangeCurve turns a value into a result: its place between the smaller and larger end
 * of range selects a point on the curve, and the reading is multiplied by factor. Outside the
 * range the nearer end's result holds. The last test fills the same fields from JSON through the
 * type registry.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/data/FieldTraits.h"
#include "platform/data/ReadContext.h"
#include "tests/support/LayerTypes.h"
#include "utilities/RangeCurve.h"

namespace vesk {
namespace {

// Curve 0 -> 1 over times 0..1 on the span 10..20, doubled.
RangeCurve Doubling(glm::vec2 range = {20, 10}) {
    RangeCurve rc;
    rc.factor = 2.0f;
    rc.curve = AnimationCurve::Linear(0, 0, 1, 1);
    rc.range = range;
    return rc;
}

TEST(RangeCurve, EndsMayComeInEitherOrder) {
    const RangeCurve rc = Doubling({20, 10});
    EXPECT_EQ(rc.Min(), 10.0f);
    EXPECT_EQ(rc.Max(), 20.0f);
}

TEST(RangeCurve, ComputeIsScaledAndContinuousAcrossTheRange) {
    const RangeCurve rc = Doubling();
    // For 12.5 the place is (12.5 - 10) / 10 = 0.25, which the curve keeps and the factor doubles
    // to 0.5.
    const std::pair<float, float> table[] = {{-100, 0}, {10, 0}, {12.5f, 0.5f}, {15, 1}, {20, 2}, {20.001f, 2}, {1e9f, 2}};
    for (const auto& [value, expected] : table) EXPECT_NEAR(rc.Compute(value), expected, 1e-5f) << value;
}

TEST(RangeCurve, DegenerateInputsGiveDefinedResults) {
    // A range without width acts as a step: up to and including 5 the curve's start is read, above
    // it the end.
    RangeCurve flat = Doubling({5, 5});
    EXPECT_EQ(flat.Compute(4), 0.0f);
    EXPECT_EQ(flat.Compute(5), 0.0f);
    EXPECT_EQ(flat.Compute(6), 2.0f);
    EXPECT_TRUE(std::isnan(Doubling().Compute(std::numeric_limits<float>::quiet_NaN())));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(std::isnan(Doubling({-inf, inf}).Compute(0)));
    EXPECT_EQ(RangeCurve{}.Compute(0.5f), 0.0f); // a curve without keys reads 0
}

TEST(RangeCurve, ReadsFromItsRegisteredFields) {
    test::RegisterTypesThroughUtilities();
    const RecordType* type = TypeRegistry::Get().Find<RangeCurve>();
    // Stops the test here, because type is dereferenced below.
    ASSERT_NE(type, nullptr);
    RangeCurve rc;
    ReadContext ctx("RangeCurve.json", nullptr);
    ReadRecord(*type, nlohmann::json::parse(R"({"factor": 3, "curve": [[0, 1], [1, 5]], "range": [4, 2]})"), &rc, ctx);
    EXPECT_EQ(rc.factor, 3.0f);
    EXPECT_EQ(rc.range, glm::vec2(4, 2));
    // 0 lies below the range and reads the first key, 1 times 3; 9 lies above and reads the last,
    // 5 times 3.
    EXPECT_EQ(rc.Compute(0), 3.0f);
    EXPECT_EQ(rc.Compute(9), 15.0f);
}

} // namespace
} // namespace vesk
