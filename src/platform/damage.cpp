#include "platform/damage.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"

namespace pf {

namespace {
bool drawn(const DisplayObject& o) { return o.isVisible && o.alpha > 0; }

// An empty group (the scene layer before any scene) draws nothing and holds nothing of the screen.
bool drawsSomething(const DisplayObject& o) {
  if (!drawn(o)) return false;
  auto* g = dynamic_cast<const Group*>(&o);
  if (!g) return true;
  for (auto& c : g->children())
    if (drawsSomething(*c)) return true;
  return false;
}

// Down the chain of groups that each draw one child only, which therefore holds all they draw: the
// object at its end, with its transform and the alphas of the chain multiplied.
DisplayObject* followOnlyChildren(DisplayObject* from, Affine& m, double& alpha) {
  while (auto* g = dynamic_cast<Group*>(from)) {
    DisplayObject* only = nullptr;
    for (auto& c : g->children())
      if (drawsSomething(*c)) {
        if (only) return from;
        only = c.get();
      }
    if (!only) break;
    from = only;
    m = m * only->localTransform();
    alpha *= only->alpha;
  }
  return from;
}

double totalArea(const std::vector<SDL_Rect>& rects) {
  double a = 0;
  for (auto& r : rects) a += double(r.w) * double(r.h);
  return a;
}

// Adds a rectangle, merging those that overlap so that no pixel is drawn twice.
void addRect(std::vector<SDL_Rect>& rects, SDL_Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  for (size_t i = 0; i < rects.size();) {
    if (SDL_HasIntersection(&rects[i], &r)) {
      SDL_UnionRect(&rects[i], &r, &r);
      rects.erase(rects.begin() + long(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects.push_back(r);
}

double screenArea(const Display& d) { return double(d.pixelWidth()) * double(d.pixelHeight()); }

// Pixels around an object's box, for rounding and the edges of scaled pictures.
constexpr int kPad = 2;

// Screen pixels an object drawn with m covers, padded, clipped to the screen; w == 0 when none.
SDL_Rect pixelBox(const DisplayObject& o, const Affine& m, const Display& d) {
  Bounds b = o.drawnBounds();
  if (b.empty) return {0, 0, 0, 0};
  double s = d.contentScale(), ox = d.screenOriginX(), oy = d.screenOriginY();
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (Point p : {Point{b.xMin, b.yMin}, Point{b.xMax, b.yMin}, Point{b.xMin, b.yMax}, Point{b.xMax, b.yMax}}) {
    Point q = m.apply(p);
    double px = (q.x - ox) * s, py = (q.y - oy) * s;
    x0 = std::min(x0, px);
    y0 = std::min(y0, py);
    x1 = std::max(x1, px);
    y1 = std::max(y1, py);
  }
  if (!(x0 <= x1 && y0 <= y1)) return {0, 0, 0, 0};  // not a number: a degenerate transform
  double w = d.pixelWidth(), h = d.pixelHeight();
  x0 = std::clamp(std::floor(x0) - kPad, 0.0, w);
  y0 = std::clamp(std::floor(y0) - kPad, 0.0, h);
  x1 = std::clamp(std::ceil(x1) + kPad, 0.0, w);
  y1 = std::clamp(std::ceil(y1) + kPad, 0.0, h);
  return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}
}  // namespace

void DamageTracker::collect(DisplayObject& o, const Affine& m, double alpha, double rel, uint64_t group) {
  if (auto* g = dynamic_cast<Group*>(&o)) {
    for (size_t i = 0; i < g->numChildren(); ++i) {
      DisplayObject& c = *g->child(i);
      if (!drawn(c)) continue;
      Affine mc = m * c.localTransform();
      // The outermost translucent group on the way down (or the one that faded last frame) may be
      // fading: what it holds is also taken without its alpha.
      if (!group && dynamic_cast<Group*>(&c) && (c.alpha < 1 || c.id() == lastFade_)) {
        fades_.push_back({&c, mc, c.alpha, now_.size(), 0});
        collect(c, mc, alpha * c.alpha, 1, c.id());
        fades_.back().end = now_.size();
        continue;
      }
      collect(c, mc, alpha * c.alpha, rel * c.alpha, group);
    }
    return;
  }
  StateHash base;
  o.addDrawnState(base);
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) base.add(v);
  StateHash h = base, r = base;
  h.add(alpha);
  r.add(rel);
  now_.push_back({&o, m, alpha, o.id(), h.value(), group ? r.value() : h.value(), group, {}});
}

uint64_t DamageTracker::onlyFading() const {
  if (!same_ || now_.size() != last_.size()) return 0;
  uint64_t fading = 0;
  for (size_t i = 0; i < now_.size(); ++i) {
    const DrawnLeaf &a = now_[i], &b = last_[i];
    // Taken without its group's alpha, nothing may change; outside a fading group, rel is the state.
    if (a.id != b.id || a.rel != b.rel || !SDL_RectEquals(&a.box, &b.box)) return 0;
    if (b.group && b.group != a.group) return 0;
    if (a.state == b.state) continue;
    if (fading && fading != a.group) return 0;
    fading = a.group;
  }
  return fading;
}

// The boxes of what changed, appeared or went, merged where they overlap; the whole screen when what
// stays moved in the drawing order, or when most of it changed.
void DamageTracker::damage(DrawPlan& p, const Display& d) {
  // What follows a fade blended as a layer while the group is still translucent is drawn whole: the
  // layer blends the group as one, drawing blends each of its objects.
  p.full = !same_ || lastFadeAlpha_ < 1;
  index_.clear();
  for (size_t i = 0; i < last_.size() && !p.full; ++i) index_[last_[i].id] = i;
  std::vector<char> matched(last_.size(), 0);
  long lastKept = -1;
  for (size_t k = 0; k < now_.size() && !p.full; ++k) {
    const DrawnLeaf& n = now_[k];
    auto it = index_.find(n.id);
    if (it == index_.end()) {
      addRect(p.rects, n.box);
      continue;
    }
    const DrawnLeaf& o = last_[it->second];
    matched[it->second] = 1;
    if (!n.sameAs(o)) {
      addRect(p.rects, o.box);
      addRect(p.rects, n.box);
    } else if (long(it->second) < lastKept) {
      p.full = true;  // what stays the same must stay in the same order, or what lies over what changed
    } else {
      lastKept = long(it->second);
    }
  }
  for (size_t i = 0; i < last_.size() && !p.full; ++i)
    if (!matched[i]) addRect(p.rects, last_[i].box);
  p.full = p.full || totalArea(p.rects) > kFullShare * screenArea(d);
  if (p.full) p.rects.clear();
  // Past kMaxRects rectangles, one around them all costs less than drawing the scene again for each.
  if (int(p.rects.size()) <= kMaxRects) return;
  SDL_Rect all = p.rects[0];
  for (auto& r : p.rects) SDL_UnionRect(&all, &r, &all);
  p.rects = {all};
}

// A group doing nothing but fade is drawn once at full alpha into the layer, over the backdrop of what
// lies under it, and the layer is blended with its alpha.
void DamageTracker::planLayer(DrawPlan& p, uint64_t fading) {
  const Fade& f = *std::find_if(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.obj->id() == fading; });
  p.full = true;
  p.split = f.begin;
  const bool backdropOk = backdrop_ == f.begin;
  p.backdrop = backdropOk ? DrawPlan::Backdrop::Use : DrawPlan::Backdrop::Make;
  if (!backdropOk) backdropLost();
  StateHash ls;
  ls.add(fading);
  for (size_t i = f.begin; i < f.end; ++i) ls.add(now_[i].rel);
  p.layerState = ls.value();
  const bool layerOk = backdropOk && layer_ == p.layerState;
  p.layer = layerOk ? DrawPlan::Layer::Use : DrawPlan::Layer::Make;
  if (!layerOk) layer_.reset();
  p.layerRoot = f.obj;
  p.layerTransform = f.m;
  p.topAlpha = f.alpha;
  p.layerEnd = f.end;
  late_.frames = 0;
}

// Only objects late in the drawing order changing, frame after frame: those before them are kept in a
// backdrop, made once the run has drawn the screen again a few times over.
void DamageTracker::planBackdrop(DrawPlan& p, size_t first, bool dropped, const Display& d) {
  const bool late = same_ && first > 0 && !dropped && (p.full || !p.rects.empty());
  const double screen = screenArea(d);
  late_.step(late, first, p.full ? screen : totalArea(p.rects));
  // Every change lying later than the backdrop reaches for a while (it was made while something
  // earlier still moved, which has stopped): it is made again, holding more.
  deeper_.step(late && backdrop_ && first > *backdrop_, first, 0);
  const bool remake = deeper_.frames >= kDeeperFrames;
  if (late && backdrop_ && !remake) {
    p.backdrop = DrawPlan::Backdrop::Use;
    p.split = *backdrop_;
    return;
  }
  if (!late || late_.frames < kStableFrames || (!remake && late_.drawn < kMakeShare * screen)) return;
  p.backdrop = DrawPlan::Backdrop::Make;
  p.split = remake ? deeper_.from : late_.from;
  backdropLost();
  deeper_.frames = 0;
}

DrawPlan DamageTracker::plan(Group& stage, const Display& d, bool forceFull) {
  DrawPlan p;
  // What holds all that is drawn: the alphas above it dim the screen as a whole.
  Affine m = stage.localTransform();
  p.dim = stage.alpha;
  p.root = followOnlyChildren(&stage, m, p.dim);
  if (!drawn(stage)) p.dim = 0;
  now_.clear();
  fades_.clear();
  collect(*p.root, m, 1, 1, 0);
  for (DrawnLeaf& l : now_) l.box = pixelBox(*l.obj, l.m, d);
  same_ = p.root->id() == lastRoot_ && !forceFull;
  // The first object in the drawing order not as it was: the backdrop holds nothing from there on.
  size_t first = 0;
  while (same_ && first < now_.size() && first < last_.size() && now_[first].sameAs(last_[first])) ++first;
  const bool dropped = backdrop_ && (!same_ || *backdrop_ > first);
  if (dropped) backdropLost();
  const uint64_t fading = onlyFading();
  if (fading) {
    planLayer(p, fading);
  } else {
    damage(p, d);
    planBackdrop(p, first, dropped, d);
  }
  p.leaves = now_;
  std::swap(last_, now_);
  lastRoot_ = p.root->id();
  lastFade_ = fading;
  lastFadeAlpha_ = p.topAlpha;
  return p;
}

}  // namespace pf
