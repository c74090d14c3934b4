/*
 * Plain value types for 2D positions, colours, boxes and transforms. Transforms act on column
 * vectors, so a chain of them reads from right to left.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pf {

struct Point {
  double x = 0, y = 0;
};

// Channels 0..255, as the app gives colours.
struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  // While this is true the edges mean nothing; without it the first point added would be joined
  // with (0, 0).
  bool empty = true;
  void add(Point p) {
    if (empty) {
      xMin = xMax = p.x;
      yMin = yMax = p.y;
      empty = false;
      return;
    }
    xMin = std::min(xMin, p.x);
    yMin = std::min(yMin, p.y);
    xMax = std::max(xMax, p.x);
    yMax = std::max(yMax, p.y);
  }
  void add(const Bounds& b) {
    if (b.empty) return;
    add(Point{b.xMin, b.yMin});
    add(Point{b.xMax, b.yMax});
  }
  double width() const { return empty ? 0 : xMax - xMin; }
  double height() const { return empty ? 0 : yMax - yMin; }
  bool contains(Point p) const { return !empty && p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

// 2x3 affine transform: [a c tx; b d ty].
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point applyVector(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // Applies o first, then this: translate(10, 0) * scale(2, 2) takes (3, 0) to (16, 0), the other
  // order to (26, 0).
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  bool invertible() const { return std::abs(a * d - b * c) > 1e-12; }
  Affine inverse() const {
    double det = a * d - b * c;
    // A matrix that cannot be inverted gives all zeros, which sends every point to (0, 0); ask
    // invertible() first where that matters.
    if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  // A positive angle turns the x axis towards the y axis: 90 takes (1, 0) to (0, 1).
  static Affine rotateDegrees(double deg) {
    double r = deg * M_PI / 180.0;
    double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace pf
