// 4x4 matrices.
#include "engine/matrix.h"

#include <cmath>
#include <numbers>

namespace numerate::platform {

// Builds and combines matrices that start as the identity, so each builder writes only the cells
// it changes. Translation sits in the last column, which MultiplyPoint3x4 adds to the point as if
// its fourth coordinate were 1.
Matrix4x4 Matrix4x4::Translate(Vec3 t) {
    Matrix4x4 r;
    r.m[0][3] = t.x;
    r.m[1][3] = t.y;
    r.m[2][3] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::RotateZ(float degrees) {
    // The angle and its sine and cosine are worked out in double and rounded to float once.
    const double rad = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float c = static_cast<float>(std::cos(rad));
    const float s = static_cast<float>(std::sin(rad));
    Matrix4x4 r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vec3 s) {
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vec3 translation, float zDegrees, Vec3 scale) {
    // Written out: the rotation's columns scaled, the translation in the last column.
    Matrix4x4 r = RotateZ(zDegrees);
    // Scaling columns equals multiplying by a scale matrix on the right. With translation (10, 0,
    // 0), 90 degrees and scale 2, the point (1, 0, 0) becomes (2, 0, 0), turns to (0, 2, 0) and
    // ends at about (10, 2, 0).
    for (int row = 0; row < 3; ++row) {
        r.m[row][0] *= scale.x;
        r.m[row][1] *= scale.y;
        r.m[row][2] *= scale.z;
    }
    r.m[0][3] = translation.x;
    r.m[1][3] = translation.y;
    r.m[2][3] = translation.z;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // Sums go into a separate matrix, so either operand may be the same object.
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[i][k] * o.m[k][j];
            r.m[i][j] = sum;
        }
    }
    return r;
}

Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

}  // namespace numerate::platform
