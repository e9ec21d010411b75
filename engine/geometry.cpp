// Vector length and affine transform composition and inversion.
#include "engine/geometry.h"

#include <cfloat>
#include <cmath>

namespace zen {

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

Affine Affine::concat(const Affine& inner) const {
    Affine r;
    r.a = a * inner.a + c * inner.b;
    r.b = b * inner.a + d * inner.b;
    r.c = a * inner.c + c * inner.d;
    r.d = b * inner.c + d * inner.d;
    r.tx = a * inner.tx + c * inner.ty + tx;
    r.ty = b * inner.tx + d * inner.ty + ty;
    return r;
}

Affine Affine::inverted() const {
    float det = a * d - b * c;
    if (det == 0) {
        // A collapsed transform (scale 0) has no inverse: send every point far away so no hit test
        // inside the collapsed node succeeds.
        Affine far;
        far.a = far.b = far.c = far.d = 0;
        far.tx = far.ty = -FLT_MAX;
        return far;
    }
    Affine r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

}  // namespace zen
