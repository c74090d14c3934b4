#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/shapes.h"
#include "platform/timers.h"
#include "platform/transitions.h"
#include "views/tracing_levels.h"

namespace views::tracing {

// A stroke's line: its two ends stop at the points, where the round caps sit.
class StrokeLine : public pf::LineObject {
 public:
  void draw(pf::RenderContext& rc, const pf::Affine& m, double alpha) override;

 private:
  std::vector<std::size_t> runs_;  // where each drawn piece starts, kept to spare an allocation a frame
};

// The guide that grows along a stroke before it may be traced.
class GuideLine : public StrokeLine {
 public:
  double cur = 0;  // the share of the stroke it covers
  std::shared_ptr<pf::CircleObject> c_b, c_e;
};

// A stroke's ink: hidden until its stroke is the current one, then grown behind the pointer.
class InkLine : public StrokeLine {
 public:
  using PointFunction = Vec (*)(const InkLine&, double);
  std::shared_ptr<GuideLine> bg;
  PointFunction func = nullptr;
  double step = 0;  // the parameter of 50 content units along the stroke
  pf::Color getcolor;
  double radius = 0;
  double beg_x = 0, beg_y = 0, end_x = 0, end_y = 0;  // straight strokes, content units
  const std::vector<SplinePoint>* pts = nullptr;      // spline strokes: the completed points
  std::shared_ptr<pf::CircleObject> c_b, c_e;
  pf::TransitionHandle trans = 0;

  Vec point(double t) const { return func(*this, t); }
};

Vec linePoint(const InkLine& line, double t);
Vec splinePoint(const InkLine& line, double d);

// How far a held pointer at `progress` moves for a finger at (x, y), d2 being the squared distance from
// the finger to the pointer: the sample fraction (0.05 .. 0.6 of a step) of the point ahead that is
// closest and strictly closer than the pointer, or 0. Near the end the fraction is capped at
// 1 - progress + 0.05, so that the pointer slows down as it arrives.
double followFraction(const InkLine& line, double progress, double x, double y, double d2);

// A cap of a stroke: a disc of the stroke's radius.
std::shared_ptr<pf::CircleObject> makeCap(const InkLine& line, pf::Color colour, Vec at, const std::string& name);

// The ink and guide lines of every stroke, guide just below its ink, stroke after stroke, on top of the
// group; spline records are completed on first use (content area w x h at canvas scale `scale`).
std::vector<std::shared_ptr<InkLine>> buildStrokes(TracingLevel& level, pf::Group& group, double w, double h,
                                                   double scale, double strokeRadius);

// Starts each guide: its caps 200 + 800 i ms from now, then n + 4 growth steps. The line owns the
// timers: they end when the level's strokes are removed.
void startGuides(const std::vector<std::shared_ptr<InkLine>>& lines, pf::Group& group);

}  // namespace views::tracing
