/*
 * Draws rectangles, ellipses and polylines as coloured quads and triangles without textures. Each
 * shape works out its corners around its own origin, sends them through the matrix given to draw()
 * and passes them to the render context with a colour from toSdl(). Property writes clamp sizes at
 * zero, so the drawing code can take zero as nothing to draw. What drawnBounds() and
 * addDrawnState() report has to follow what draw() paints and reads, so a change to one usually
 * means a change to the others.
 */
#include "platform/shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/render_context.h"

namespace pf {

// The colour's own alpha times the object's: 200 at 0.5 gives 100. The clamp keeps an alpha factor
// above 1 or below 0 from wrapping round in the byte.
SDL_Color toSdl(Color c, double alpha) {
  double a = std::clamp(c.a * alpha, 0.0, 255.0);
  return SDL_Color{c.r, c.g, c.b, static_cast<uint8_t>(std::lround(a))};
}

namespace {
// A colour at full alpha covers what lies below whether blended or not; the software renderer fills
// without blending many times faster (a full-screen background is most of some frames).
BlendMode fillMode(BlendMode m, SDL_Color c) { return m == BlendMode::Normal && c.a == 255 ? BlendMode::Opaque : m; }
}  // namespace

namespace {
// The qualified call at the end skips virtual dispatch; a plain o.getProp(p) would land in the
// shape's override, which calls this again without end.
double sizeProp(Prop p, double w, double h, double sw, const DisplayObject& o) {
  if (p == Prop::Width) return w;
  if (p == Prop::Height) return h;
  if (p == Prop::StrokeWidth) return sw;
  return o.DisplayObject::getProp(p);
}

// The stroke straddles the edge, half inside and half outside. The top and bottom bands take the
// corners and the side bands fit between them, so a translucent stroke is not blended twice there.
// For 100 x 50 with a stroke of 4, the top band runs from (-52, -27) to (52, -23) and the left one
// from (-52, -23) to (-48, 23).
void strokeBox(RenderContext& rc, const Affine& m, double w, double h, double sw, SDL_Color c) {
  if (sw <= 0) return;
  double hw = w / 2, hh = h / 2, s = sw / 2;
  auto band = [&](double x0, double y0, double x1, double y1) {
    Point q[4] = {m.apply({x0, y0}), m.apply({x1, y0}), m.apply({x1, y1}), m.apply({x0, y1})};
    rc.quad(nullptr, fillMode(BlendMode::Normal, c), q, nullptr, c);
  };
  band(-hw - s, -hh - s, hw + s, -hh + s);
  band(-hw - s, hh - s, hw + s, hh + s);
  band(-hw - s, -hh + s, -hw + s, hh - s);
  band(hw - s, -hh + s, hw + s, hh - s);
}
}  // namespace

std::shared_ptr<RectObject> RectObject::create(double w, double h, Color fill) {
  auto r = std::shared_ptr<RectObject>(new RectObject());
  r->width = w;
  r->height = h;
  r->fill = fill;
  r->name = "rect";
  return r;
}

double RectObject::getProp(Prop p) const { return sizeProp(p, width, height, strokeWidth, *this); }

void RectObject::setProp(Prop p, double v) {
  if (p == Prop::Width) width = std::max(0.0, v);
  else if (p == Prop::Height) height = std::max(0.0, v);
  else if (p == Prop::StrokeWidth) strokeWidth = std::max(0.0, v);
  else DisplayObject::setProp(p, v);
}

void RectObject::draw(RenderContext& rc, const Affine& m, double alpha) {
  double hw = width / 2, hh = height / 2;
  Point q[4] = {m.apply({-hw, -hh}), m.apply({hw, -hh}), m.apply({hw, hh}), m.apply({-hw, hh})};
  // The fill goes first, so that the inner half of the stroke lies over its edge.
  if (fill.a > 0) {
    SDL_Color c = toSdl(fill, alpha);
    rc.quad(nullptr, fillMode(blendMode, c), q, nullptr, c);
  }
  if (strokeWidth > 0 && stroke.a > 0) strokeBox(rc, m, width, height, strokeWidth, toSdl(stroke, alpha));
}

Bounds RectObject::drawnBounds() const {
  double s = strokeWidth > 0 ? strokeWidth / 2 : 0;
  return {-width / 2 - s, -height / 2 - s, width / 2 + s, height / 2 + s, false};
}

// Takes in the fields that draw() reads beyond the base's. A new field that changes the picture
// belongs here too, or changing it would leave the hash as it was.
void RectObject::addDrawnState(StateHash& h) const {
  DisplayObject::addDrawnState(h);
  for (double v : {width, height, strokeWidth}) h.add(v);
  h.add(fill);
  h.add(stroke);
}

std::shared_ptr<CircleObject> CircleObject::create(double radius, Color fill) {
  auto c = std::shared_ptr<CircleObject>(new CircleObject());
  c->width = c->height = radius * 2;
  c->fill = fill;
  c->name = "circle";
  return c;
}

double CircleObject::getProp(Prop p) const { return sizeProp(p, width, height, strokeWidth, *this); }

void CircleObject::setProp(Prop p, double v) {
  if (p == Prop::Width) width = std::max(0.0, v);
  else if (p == Prop::Height) height = std::max(0.0, v);
  else if (p == Prop::StrokeWidth) strokeWidth = std::max(0.0, v);
  else DisplayObject::setProp(p, v);
}

// Scales the point so that the ellipse becomes the unit circle; the size check keeps the divisions
// from zero. At 100 x 50, (30, 15) gives 0.36 + 0.36 and hits, (40, 20) gives 0.64 + 0.64 and
// misses. The stroke's outer half does not count.
bool CircleObject::hitTest(Point p) const {
  if (width <= 0 || height <= 0) return false;
  double nx = p.x / (width / 2), ny = p.y / (height / 2);
  return nx * nx + ny * ny <= 1.0;
}

void CircleObject::draw(RenderContext& rc, const Affine& m, double alpha) {
  constexpr int kSegments = 40;
  // Builds a closed band of 40 segments, with outer points at even indices and inner ones at odd.
  // `inner` is the hole's share of the outer radii; at 0 the inner points all fall on the centre,
  // which fills the ellipse.
  auto ring = [&](double rx, double ry, double inner, SDL_Color c) {
    SDL_Vertex v[kSegments * 2];
    int idx[kSegments * 6];
    for (int i = 0; i < kSegments; ++i) {
      double t = 2 * M_PI * i / kSegments;
      Point o = m.apply({std::cos(t) * rx, std::sin(t) * ry});
      Point in = m.apply({std::cos(t) * rx * inner, std::sin(t) * ry * inner});
      v[2 * i] = {{static_cast<float>(o.x), static_cast<float>(o.y)}, c, {0, 0}};
      v[2 * i + 1] = {{static_cast<float>(in.x), static_cast<float>(in.y)}, c, {0, 0}};
      // Wraps round so that the last segment, 39, joins point 0.
      int j = (i + 1) % kSegments;
      int* k = idx + i * 6;
      k[0] = 2 * i; k[1] = 2 * j; k[2] = 2 * i + 1;
      k[3] = 2 * i + 1; k[4] = 2 * j; k[5] = 2 * j + 1;
    }
    rc.triangles(nullptr, fillMode(blendMode, c), v, kSegments * 2, idx, kSegments * 6);
  };
  double rx = width / 2, ry = height / 2;
  if (fill.a > 0 && rx > 0 && ry > 0) ring(rx, ry, 0, toSdl(fill, alpha));
  if (strokeWidth > 0 && stroke.a > 0) {
    // The stroke is measured on the larger radius and the smaller one scales along. Radii 50 and
    // 25 with a stroke of 10 give outer 55, inner 45 / 55 and k 1.1: the band runs from 45 to 55
    // across but only from 22.5 to 27.5 down.
    double outer = std::max(rx, ry) + strokeWidth / 2;
    double inner = std::max(0.0, std::max(rx, ry) - strokeWidth / 2) / outer;
    double k = outer / std::max(1e-9, std::max(rx, ry));
    ring(rx * k, ry * k, inner, toSdl(stroke, alpha));
  }
}

Bounds CircleObject::drawnBounds() const {
  double rx = width / 2, ry = height / 2;
  if (strokeWidth > 0) {
    // As draw() widens the ring: both radii by the larger one's share of the stroke.
    double big = std::max(1e-9, std::max(rx, ry));
    double k = (std::max(rx, ry) + strokeWidth / 2) / big;
    rx = std::max(rx, rx * k);
    ry = std::max(ry, ry * k);
  }
  return {-rx, -ry, rx, ry, false};
}

void CircleObject::addDrawnState(StateHash& h) const {
  DisplayObject::addDrawnState(h);
  for (double v : {width, height, strokeWidth}) h.add(v);
  h.add(fill);
  h.add(stroke);
}

std::shared_ptr<LineObject> LineObject::create(Point from, Point to, Color color, double width) {
  auto l = std::shared_ptr<LineObject>(new LineObject());
  l->points = {from, to};
  l->color = color;
  l->width = width;
  l->name = "line";
  return l;
}

// Both properties mean the line's thickness, not the extent of its points.
double LineObject::getProp(Prop p) const {
  if (p == Prop::StrokeWidth || p == Prop::Width) return width;
  return DisplayObject::getProp(p);
}

void LineObject::setProp(Prop p, double v) {
  if (p == Prop::StrokeWidth || p == Prop::Width) width = std::max(0.0, v);
  else DisplayObject::setProp(p, v);
}

void LineObject::addDrawnState(StateHash& h) const {
  DisplayObject::addDrawnState(h);
  h.add(width);
  h.add(color);
  h.add(uint64_t(points.size()));
  for (const Point& p : points) {
    h.add(p.x);
    h.add(p.y);
  }
}

// Pads each point by half the width, less than drawnBounds() does, so this box may leave out the
// tips of slanting ends. Without points it stays a default Bounds.
Bounds LineObject::localBounds() const {
  Bounds b;
  double h = width / 2;
  for (auto& p : points) {
    b.add(Point{p.x - h, p.y - h});
    b.add(Point{p.x + h, p.y + h});
  }
  return b;
}

// Each segment is drawn as a band widened by half the width at both ends, so a corner lies up to half a
// width times the square root of two from its point.
Bounds LineObject::drawnBounds() const {
  Bounds b;
  for (auto& p : points) {
    b.add(Point{p.x - width, p.y - width});
    b.add(Point{p.x + width, p.y + width});
  }
  return b;
}

void LineObject::draw(RenderContext& rc, const Affine& m, double alpha) {
  if (points.size() < 2 || width <= 0 || color.a == 0) return;
  SDL_Color c = toSdl(color, alpha);
  double h = width / 2;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Point a = points[i], b = points[i + 1];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // Repeated points have no direction, and dividing by their length would give no usable
    // numbers.
    if (len < 1e-9) continue;
    // Extend each segment by half the width so consecutive segments overlap at the joins.
    double ux = dx / len, uy = dy / len, nx = -uy * h, ny = ux * h;
    // From (0, 0) to (10, 0) at width 4, h is 2: the ends move to x = -2 and 12, and the normal
    // (0, 2) puts the band's sides at y = 2 and -2.
    Point a2{a.x - ux * h, a.y - uy * h}, b2{b.x + ux * h, b.y + uy * h};
    Point q[4] = {m.apply({a2.x + nx, a2.y + ny}), m.apply({b2.x + nx, b2.y + ny}),
                  m.apply({b2.x - nx, b2.y - ny}), m.apply({a2.x - nx, a2.y - ny})};
    rc.quad(nullptr, fillMode(blendMode, c), q, nullptr, c);
  }
}

}  // namespace pf
