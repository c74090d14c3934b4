/*
 * Display objects for plain geometry: a rectangle, an ellipse and a polyline, held by shared
 * pointers from their create() functions. Their fields are public and read afresh at each draw, so
 * direct writes show without any notice to the object. Writes through setProp() also clamp sizes
 * at zero, which direct writes and create() do not.
 */
#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/display_object.h"

namespace pf {

// A rectangle centred on its own origin, as its bounds and corners show.
class RectObject : public DisplayObject {
 public:
  static std::shared_ptr<RectObject> create(double width, double height, Color fill = {});
  double width = 0, height = 0;
  Color fill;
  // Opaque black by default, yet unseen until strokeWidth rises above 0.
  Color stroke{0, 0, 0, 255};
  double strokeWidth = 0;

  double getProp(Prop p) const override;
  void setProp(Prop p, double v) override;
  // Leaves the stroke out; drawnBounds() adds its outer half.
  Bounds localBounds() const override { return {-width / 2, -height / 2, width / 2, height / 2, false}; }
  Bounds drawnBounds() const override;
  void draw(RenderContext& rc, const Affine& m, double alpha) override;
  const char* typeName() const override { return "rect"; }
  void addDrawnState(StateHash& h) const override;
};

// An ellipse whose width and height are its diameters.
class CircleObject : public DisplayObject {
 public:
  // Takes a radius but stores diameters: 10 gives a width and height of 20.
  static std::shared_ptr<CircleObject> create(double radius, Color fill = {});
  double width = 0, height = 0;
  Color fill;
  Color stroke{0, 0, 0, 255};
  double strokeWidth = 0;

  double getProp(Prop p) const override;
  void setProp(Prop p, double v) override;
  Bounds localBounds() const override { return {-width / 2, -height / 2, width / 2, height / 2, false}; }
  Bounds drawnBounds() const override;
  bool hitTest(Point p) const override;
  void draw(RenderContext& rc, const Affine& m, double alpha) override;
  const char* typeName() const override { return "circle"; }
  void addDrawnState(StateHash& h) const override;
};

// A polyline that grows point by point; its position is the origin of its points.
class LineObject : public DisplayObject {
 public:
  static std::shared_ptr<LineObject> create(Point from, Point to, Color color = {}, double width = 1);
  void append(Point p) { points.push_back(p); }
  std::vector<Point> points;
  Color color;
  // The thickness, in the same units as the points; at 0 or below nothing is drawn.
  double width = 1;

  double getProp(Prop p) const override;
  void setProp(Prop p, double v) override;
  Bounds localBounds() const override;
  Bounds drawnBounds() const override;
  void draw(RenderContext& rc, const Affine& m, double alpha) override;
  const char* typeName() const override { return "line"; }
  void addDrawnState(StateHash& h) const override;

 protected:
  Point referenceOffset() const override { return {0, 0}; }
};

// Multiplies the colour's alpha by `alpha`; text objects use it for their tint as well.
SDL_Color toSdl(Color c, double alpha);

}  // namespace pf
