#include "views/tracing_strokes.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render_context.h"

namespace views::tracing {

namespace {

pf::Color toColor(Rgb c) {
  return pf::Color{static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255};
}

}  // namespace

namespace {

// How far a segment must reach past a join to close the wedge the turn opens on its outer side: the
// half width times tan(turn / 2), and a quarter unit more so no seam shows. Collinear joins, the most
// of a traced stroke, need next to nothing, so the line costs about the pixels it covers.
double joinReach(pf::Point ua, pf::Point ub, double h) {
  double c = std::clamp(ua.x * ub.x + ua.y * ub.y, -1.0, 1.0);
  double t = c <= -0.999 ? 1e9 : std::sqrt((1 - c) / (1 + c));
  return std::min(h, h * t + 0.25);
}

}  // namespace

// No segment reaches past the stroke's two ends, where the round caps sit. A traced stroke holds a
// point every 2.5 units; points that run on almost straight are drawn as one piece, so a line costs a
// few triangles rather than one pair per point.
void StrokeLine::draw(pf::RenderContext& rc, const pf::Affine& m, double alpha) {
  const std::size_t n = points.size();
  if (n < 2 || width <= 0 || color.a == 0) return;
  constexpr double kStraight = 0.99939;  // cos 2 degrees
  constexpr double kMaxPiece = 30;       // units; keeps a gentle bend within a tenth of a unit
  runs_.clear();
  runs_.push_back(0);
  pf::Point first{0, 0};  // direction of the piece's first segment
  double pieceLength = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    double dx = points[i + 1].x - points[i].x, dy = points[i + 1].y - points[i].y, len = std::hypot(dx, dy);
    if (len < 1e-9) continue;
    pf::Point u{dx / len, dy / len};
    const double dot = u.x * first.x + u.y * first.y;
    const bool collinear = dot > 1 - 1e-9;
    if (pieceLength > 0 && (dot < kStraight || (!collinear && pieceLength + len > kMaxPiece))) {
      runs_.push_back(i);
      pieceLength = 0;
    }
    if (pieceLength == 0) first = u;
    pieceLength += len;
  }
  runs_.push_back(n - 1);

  SDL_Color c = pf::toSdl(color, alpha);
  const double h = width / 2;
  auto direction = [&](std::size_t k) {  // of piece k, or (0, 0) for an empty one
    const pf::Point &a = points[runs_[k]], &b = points[runs_[k + 1]];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    return len < 1e-9 ? pf::Point{0, 0} : pf::Point{dx / len, dy / len};
  };
  const std::size_t pieces = runs_.size() - 1;
  pf::Point previous{0, 0};
  for (std::size_t k = 0; k < pieces; ++k) {
    pf::Point u = direction(k);
    if (u.x == 0 && u.y == 0) continue;
    pf::Point next{0, 0};
    for (std::size_t j = k + 1; j < pieces && next.x == 0 && next.y == 0; ++j) next = direction(j);
    const double back = (previous.x == 0 && previous.y == 0) ? 0 : joinReach(previous, u, h);
    const double on = (next.x == 0 && next.y == 0) ? 0 : joinReach(u, next, h);
    previous = u;
    pf::Point a = points[runs_[k]], b = points[runs_[k + 1]];
    double nx = -u.y * h, ny = u.x * h;
    pf::Point a2{a.x - u.x * back, a.y - u.y * back}, b2{b.x + u.x * on, b.y + u.y * on};
    pf::Point q[4] = {m.apply({a2.x + nx, a2.y + ny}), m.apply({b2.x + nx, b2.y + ny}),
                      m.apply({b2.x - nx, b2.y - ny}), m.apply({a2.x - nx, a2.y - ny})};
    rc.quad(nullptr, blendMode, q, nullptr, c);
  }
}

Vec linePoint(const InkLine& line, double t) { return linePoint(line.beg_x, line.beg_y, line.end_x, line.end_y, t); }

Vec splinePoint(const InkLine& line, double d) { return splinePoint(*line.pts, d); }

double followFraction(const InkLine& line, double progress, double x, double y, double d2) {
  double best = d2, k = 0;
  // Twelve samples 2.5 to 30 content units ahead; between equally close ones the nearer wins.
  for (int j = 1; j <= 12; ++j) {
    const double f = j / 20.0;
    Vec q = line.point(progress + line.step * f);
    const double dq = (x - q.x) * (x - q.x) + (y - q.y) * (y - q.y);
    if (dq < best) {
      best = dq;
      k = f;
    }
  }
  // The cap adds the fraction itself to progress, not fraction x step.
  if (k > 0 && progress + k > 1) k = 1 - progress + 0.05;
  return k;
}

std::shared_ptr<pf::CircleObject> makeCap(const InkLine& line, pf::Color colour, Vec at, const std::string& name) {
  auto cap = pf::CircleObject::create(line.radius, colour);
  cap->name = name;
  cap->setPosition(at.x, at.y);
  return cap;
}

std::vector<std::shared_ptr<InkLine>> buildStrokes(TracingLevel& level, pf::Group& group, double w, double h,
                                                   double scale, double strokeRadius) {
  std::vector<std::shared_ptr<InkLine>> lines;
  int number = 0;
  for (TracingStroke& s : level.lines) {
    ++number;
    auto ink = std::make_shared<InkLine>();
    ink->name = "ink_" + std::to_string(number);
    ink->radius = strokeRadius;
    ink->getcolor = toColor(s.color);
    double guideWidth = 2 * strokeRadius;
    if (s.type == TracingStroke::Type::Straight) {
      Vec b = designToContent({s.beg_x, s.beg_y}, w, h, scale);
      Vec e = designToContent({s.end_x, s.end_y}, w, h, scale);
      ink->beg_x = b.x, ink->beg_y = b.y, ink->end_x = e.x, ink->end_y = e.y;
      ink->func = &linePoint;
      ink->step = 50 / std::hypot(e.x - b.x, e.y - b.y);
      guideWidth = 1.99 * strokeRadius;
    } else {
      completeSpline(s, w, h, scale);
      ink->pts = &s.pts;
      ink->func = &splinePoint;
      ink->step = 50 / s.len;
    }
    Vec from = ink->point(0), to = ink->point(0.0001);
    ink->points = {{from.x, from.y}, {to.x, to.y}};
    ink->color = ink->getcolor;
    ink->width = 2 * strokeRadius;
    ink->isVisible = false;

    auto guide = std::make_shared<GuideLine>();
    guide->name = "guide_" + std::to_string(number);
    guide->points = ink->points;
    guide->color = toColor(s.bg_color);
    guide->width = guideWidth;
    ink->bg = guide;

    group.insert(guide);
    group.insert(ink);
    lines.push_back(ink);
  }
  return lines;
}

void startGuides(const std::vector<std::shared_ptr<InkLine>>& lines, pf::Group& group) {
  std::weak_ptr<pf::Group> groupRef = std::static_pointer_cast<pf::Group>(group.shared_from_this());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int i = static_cast<int>(k) + 1;
    std::weak_ptr<InkLine> lineRef = lines[k];
    // The line owns its guide's timers: they end when the level's strokes are removed.
    pf::timers().performWithDelay(200 + 800.0 * i, [lineRef, groupRef, i] {
      auto line = lineRef.lock();
      auto owner = groupRef.lock();
      if (!line || !owner || line->removed()) return;
      GuideLine& guide = *line->bg;
      guide.cur = 0;
      Vec start = line->point(0);
      guide.c_b = makeCap(*line, guide.color, start, "guideCap_b_" + std::to_string(i));
      guide.c_e = makeCap(*line, guide.color, start, "guideCap_e_" + std::to_string(i));
      owner->insert(guide.c_b);
      owner->insert(guide.c_e);
      const int n = std::max(1, guideSteps(line->step));
      const double increment = 1.0 / n;
      auto firings = std::make_shared<int>(0);
      pf::timers().performWithDelay(
          guidePeriodMs(n),
          [lineRef, firings, n, increment] {
            auto line = lineRef.lock();
            if (!line || line->removed()) return;
            GuideLine& guide = *line->bg;
            // Counted rather than summed, so that the last firing lands on the end exactly.
            const int k = ++*firings;
            guide.cur = k >= n + 4 ? 1 : (k <= 5 ? k * increment / 5 : (k - 4) * increment);
            Vec p = line->point(guide.cur);
            guide.append({p.x, p.y});
            if (guide.c_e) guide.c_e->setPosition(p.x, p.y);
          },
          n + 4, line);
    }, 1, lines[k]);
  }
}

}  // namespace views::tracing
