// 4x4 matrices: translate-rotate-scale order, products, rotations and the identity.
#include "engine/matrix.h"

#include <gtest/gtest.h>

using namespace numerate::platform;

namespace {
// Checks 4x4 matrices by the points they move, comparing each coordinate within 1e-5 because
// rotation brings in rounding. Cases without rotation are compared exactly, since their small
// whole numbers have exact float values.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    Matrix4x4 m = Matrix4x4::TRS({10, 20, 0}, 90, {2, 3, 1});
    ExpectNear(m.MultiplyPoint3x4({1, 0, 0}), {10, 22, 0});  // (2, 0) -> (0, 2) -> +t
    ExpectNear(m.MultiplyPoint3x4({0, 1, 0}), {7, 20, 0});   // (0, 3) -> (-3, 0) -> +t
    // Rotation is about z and the z scale is 1, so 5 survives and x and y show the translation
    // alone.
    ExpectNear(m.MultiplyPoint3x4({0, 0, 5}), {10, 20, 5});
}

TEST(Matrix4x4, TrsEqualsProductOfItsParts) {
    const Vec3 t{0.25f, -0.125f, 0}, s{1, 1, 1};
    const float degrees = -4.5f;
    Matrix4x4 trs = Matrix4x4::TRS(t, degrees, s);
    // The rightmost factor acts on the point first: scale, rotate, translate.
    Matrix4x4 product = Matrix4x4::Translate(t) * Matrix4x4::RotateZ(degrees) * Matrix4x4::Scale(s);
    for (Vec3 p : {Vec3{-12, 7, 0}, Vec3{3, 3, 0}, Vec3{0, 0, 0}}) {
        ExpectNear(trs.MultiplyPoint3x4(p), product.MultiplyPoint3x4(p));
    }
}

TEST(Matrix4x4, RotationKeepsDistanceAndTurnsCounterClockwise) {
    Matrix4x4 r = Matrix4x4::RotateZ(30);
    Vec3 p = r.MultiplyPoint3x4({4, 0, 0});
    // The squared length stays 4 * 4 = 16; a positive y then fixes the direction of the turn.
    EXPECT_NEAR(p.x * p.x + p.y * p.y, 16.0f, 1e-4f);
    EXPECT_GT(p.y, 0.0f);
    ExpectNear(Matrix4x4::RotateZ(180).MultiplyPoint3x4({1, 2, 0}), {-1, -2, 0});
}

TEST(Matrix4x4, IdentityAndTranslation) {
    EXPECT_EQ(Matrix4x4::Identity().MultiplyPoint3x4({1, 2, 3}), (Vec3{1, 2, 3}));
    EXPECT_EQ(Matrix4x4::Translate({1, -1, 0}).MultiplyPoint3x4({1, 2, 3}), (Vec3{2, 1, 3}));
    EXPECT_EQ(Matrix4x4::Identity() * Matrix4x4::Scale({2, 2, 2}), Matrix4x4::Scale({2, 2, 2}));
}
}  // namespace
