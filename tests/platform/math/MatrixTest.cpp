// Matrix4x4: column-major layout, transforms of points and directions, inverse and projections.
#include "platform/math/Matrix4x4.h"

#include <gtest/gtest.h>

using platform::Matrix4x4;
using platform::Quaternion;
using platform::Vector3;
using platform::Vector4;

namespace {
// Checks Matrix4x4 by sending known points and directions through its matrices and comparing with
// results worked out by hand. Vectors are compared per component within a tolerance, since
// rotations and projections round; exact comparison is kept for stored elements and for the zero
// matrix.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

TEST(Matrix, StorageIsColumnMajorForTheGpu) {
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    // Element (row, column) sits at m[column * 4 + row], so (0, 3) is m[12].
    EXPECT_EQ(t(0, 3), 1); // row 0, column 3
    EXPECT_EQ(t.GetColumn(3).y, 2);
}

TEST(Matrix, TrsScalesThenRotatesThenMoves) {
    Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and moves to (12, 0, 0).
    ExpectNear(m.MultiplyPoint3x4(Vector3::forward), {12, 0, 0});
    ExpectNear(m.MultiplyPoint(Vector3::forward), {12, 0, 0});
    ExpectNear(m.MultiplyVector(Vector3::forward), {2, 0, 0}); // directions ignore the translation
}

TEST(Matrix, InverseUndoesTheTransform) {
    Matrix4x4 ms[] = {
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 20, 30), {1, 2, 0.5f}),
        Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000),
        Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 50),
    };
    for (const Matrix4x4& m : ms) {
        Matrix4x4 product = m * m.inverse();
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(product.m[i], Matrix4x4::identity.m[i], 1e-4f) << i;
    }
    // Flattening y makes the determinant 0; inverse() answers with the zero matrix instead of
    // dividing by it.
    Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(singular.inverse(), Matrix4x4::zero);
    EXPECT_NEAR(Matrix4x4::Scale({2, 3, 4}).determinant(), 24, 1e-5f);
}

TEST(Matrix, PerspectiveMapsNearAndFarToTheClipRange) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 100);
    // The view space looks down -Z.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1, 1e-5f);
    // The result is 1 only after the division by w, which is 100 here.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1, 1e-4f);
    ExpectNear(p.MultiplyPoint({1, 1, -1}), {1, 1, -1}); // the edge of a 90 degree view
    Matrix4x4 o = Matrix4x4::Ortho(0, 1920, 0, 1080, -1, 1);
    // 1920 maps to 2 * 1920 / 1920 - 1 = 1.
    ExpectNear(o.MultiplyPoint({1920, 1080, 0}), {1, 1, 0});
    ExpectNear(o.MultiplyPoint({0, 0, 0}), {-1, -1, 0});
}

TEST(Matrix, LookAtPlacesAnObjectFacingTheTarget) {
    // The object's own +Z turns to the target, unlike a view matrix, which looks down -Z.
    Matrix4x4 m = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0});
    ExpectNear(m.MultiplyVector(Vector3::forward), Vector3::right);
    ExpectNear(m.MultiplyVector(Vector3::up), Vector3::up);
}
