// Value types for points, sizes, rectangles, colours and 2D affine transforms (design points).
#pragma once

#include <cstdint>

namespace zen {

/// A point or offset in design points (y up) unless the user says otherwise.
struct Vec2 {
    /// Coordinates in design points.
    float x = 0, y = 0;
    /// The origin.
    Vec2() = default;
    /// A point from its coordinates.
    Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}
    /// Componentwise arithmetic.
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    /// Exact comparison (no tolerance).
    bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    bool operator!=(Vec2 o) const { return !(*this == o); }
    /// Euclidean length.
    float length() const;
    /// Euclidean distance to another point.
    float distance(Vec2 o) const { return (*this - o).length(); }
};

/// A width and height, in design points unless the user says pixels.
struct Size {
    /// Extent; negative values are not expected.
    float width = 0, height = 0;
    /// Zero size.
    Size() = default;
    /// A size from its width and height.
    Size(float w, float h) : width(w), height(h) {}
    /// Exact comparison (no tolerance).
    bool operator==(Size o) const { return width == o.width && height == o.height; }
    bool operator!=(Size o) const { return !(*this == o); }
};

/// An axis-aligned rectangle: origin at the bottom-left corner, y up.
struct Rect {
    /// Bottom-left corner.
    Vec2 origin;
    /// Width and height from the origin.
    Size size;
    /// Empty rectangle at the origin.
    Rect() = default;
    /// A rectangle from its bottom-left corner and size.
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    /// Edges and centre coordinates.
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    /// Edges included.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    /// Whether the rectangles overlap; touching edges count.
    bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

/// An opaque colour, 0..255 per channel; white by default.
struct Color3 {
    /// Red, green and blue.
    uint8_t r = 255, g = 255, b = 255;
    /// White.
    Color3() = default;
    /// A colour from its channels.
    Color3(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    /// Exact comparison of the three channels.
    bool operator==(Color3 o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(Color3 o) const { return !(*this == o); }
};

/// A colour with alpha, 0..255 per channel; opaque white by default.
struct Color4 {
    /// Red, green, blue and alpha (255 is opaque).
    uint8_t r = 255, g = 255, b = 255, a = 255;
    /// Opaque white.
    Color4() = default;
    /// A colour from its channels.
    Color4(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
};

/// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    /// Matrix and translation; identity by default.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    /// The transform that changes nothing.
    static Affine identity() { return Affine(); }
    /// this applied after `inner` (inner first, then this).
    Affine concat(const Affine& inner) const;
    /// The inverse transform; a singular one maps every point far away so no hit test succeeds.
    Affine inverted() const;
    /// Transforms a point.
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

}  // namespace zen
