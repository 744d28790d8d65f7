// 4x4 matrices for transforming points in the plane of the canvas (per-character jitter of
// animated text): translation, rotation about z, scale and their composition.
#pragma once

#include "platform/math.h"

namespace numerate::platform {

// Row-major: m[row][column]; points are columns, so A * B applies B first.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vec3 t);
    // Counter-clockwise on the y-up canvas for positive degrees.
    static Matrix4x4 RotateZ(float degrees);
    static Matrix4x4 Scale(Vec3 s);
    // Scale first, then rotation about z, then translation.
    static Matrix4x4 TRS(Vec3 translation, float zDegrees, Vec3 scale);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // The point transformed by the upper 3x4 part (no projective divide).
    Vec3 MultiplyPoint3x4(Vec3 p) const;

    bool operator==(const Matrix4x4&) const = default;
};

}  // namespace numerate::platform
