// Matrix4x4: a 4x4 float matrix, stored column-major (m[column * 4 + row]) so that `m` can be handed to
// glUniformMatrix4fv without transposing. Points are columns: p' = M * p.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {

struct Matrix4x4 {
    float m[16] = {0}; ///< column-major: m[column * 4 + row]

    static const Matrix4x4 zero, identity;

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    void SetColumn(int i, const Vector4& v);
    void SetRow(int i, const Vector4& v);

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(const Vector4& v) const;
    bool operator==(const Matrix4x4& o) const;

    /// The general inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    /// The translation part (last column).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    /// Full projective transform of a point (divides by w).
    Vector3 MultiplyPoint(const Vector3& p) const;
    /// Affine transform of a point (ignores the projective row; faster).
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    /// Transform of a direction (no translation).
    Vector3 MultiplyVector(const Vector3& v) const;

    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    /// Translation * Rotation * Scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& translation, const Quaternion& rotation, const Vector3& scale);
    /// An OpenGL perspective projection (clip z in [-w, w]) of a view space where the camera looks down -Z.
    /// fovY in degrees, aspect = width / height, 0 < zNear < zFar. For a camera Transform (looking down +Z)
    /// the view matrix is Scale(1, 1, -1) * camera.worldToLocalMatrix().
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
    /// An OpenGL orthographic projection of the box [left, right] x [bottom, top] x [-zNear, -zFar].
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// The matrix of an object standing at `from` whose +Z looks at `to` with +Y towards `up`
    /// (an object-to-world matrix, not a view matrix).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up = Vector3::up);
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

} // namespace platform
