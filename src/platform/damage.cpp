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

// Past kMaxRects rectangles, one around them all costs less than drawing the scene again for each.
void boundIfMany(std::vector<SDL_Rect>& rects) {
  if (int(rects.size()) <= DamageTracker::kMaxRects) return;
  SDL_Rect all = rects[0];
  for (auto& r : rects) SDL_UnionRect(&all, &r, &all);
  rects = {all};
}

double screenArea(const Display& d) { return double(d.pixelWidth()) * double(d.pixelHeight()); }
}  // namespace

SDL_Rect DamageTracker::pixelBox(const DisplayObject& o, const Affine& m, const Display& d) {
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

namespace {
template <class Fn>
bool walkLeaves(DisplayObject& o, const Affine& m, double a, size_t& idx, size_t from, size_t to, Fn& fn) {
  if (auto* g = dynamic_cast<Group*>(&o)) {
    for (size_t i = 0; i < g->numChildren(); ++i) {
      ObjectPtr c = g->child(i);
      if (drawn(*c) && !walkLeaves(*c, m * c->localTransform(), a * c->alpha, idx, from, to, fn)) return false;
    }
    return true;
  }
  if (idx >= to) return false;
  if (idx >= from) fn(o, m, a);
  ++idx;
  return true;
}
}  // namespace

void forDrawnLeaves(DisplayObject& root, const Affine& m, size_t from, size_t to,
                    const std::function<void(DisplayObject&, const Affine&, double)>& fn) {
  if (from >= to) return;
  size_t idx = 0;
  walkLeaves(root, m, 1.0, idx, from, to, fn);
}

void DamageTracker::collect(DisplayObject& o, const Affine& m, double alpha, double rel, int fade,
                            const Display& d) {
  if (auto* g = dynamic_cast<Group*>(&o)) {
    for (size_t i = 0; i < g->numChildren(); ++i) {
      DisplayObject& c = *g->child(i);
      if (!drawn(c)) continue;
      Affine mc = m * c.localTransform();
      // The outermost translucent group on the way down (or the one that faded last frame) may be
      // fading: what it holds is also taken without its alpha.
      if (fade < 0 && dynamic_cast<Group*>(&c) && (c.alpha < 1 || c.id() == lastFade_)) {
        int f = int(fades_.size());
        fades_.push_back({&c, mc, c.alpha, now_.size(), 0});
        collect(c, mc, alpha * c.alpha, 1, f, d);
        fades_[size_t(f)].end = now_.size();
        continue;
      }
      collect(c, mc, alpha * c.alpha, rel * c.alpha, fade, d);
    }
    return;
  }
  StateHash base;
  o.addDrawnState(base);
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) base.add(v);
  StateHash h = base, r = base;
  h.add(alpha);
  r.add(rel);
  now_.push_back({o.id(), h.value(), fade >= 0 ? r.value() : h.value(), pixelBox(o, m, d), fade});
}

int DamageTracker::onlyFading() const {
  if (!same_ || now_.size() != last_.size()) return -1;
  int fading = -1;
  for (size_t i = 0; i < now_.size(); ++i) {
    const Drawn &a = now_[i], &b = last_[i];
    if (a.id != b.id || !SDL_RectEquals(&a.box, &b.box)) return -1;
    if (a.fade < 0) {
      if (a.state != b.state || b.fade >= 0) return -1;
      continue;
    }
    if (b.fade >= 0 && fades_[size_t(a.fade)].obj->id() != lastFades_[size_t(b.fade)]) return -1;
    if (a.rel != (b.fade >= 0 ? b.rel : b.state)) return -1;  // taken without the group's alpha, it changed
    if (a.state == b.state) continue;
    if (fading >= 0 && fading != a.fade) return -1;
    fading = a.fade;
  }
  return fading;
}

// The boxes of what changed, appeared or went, merged where they overlap; the whole screen when what
// stays moved in the drawing order, or when most of it changed.
void DamageTracker::damage(DrawPlan& p, const Display& d) {
  // What follows a fade blended as a layer while the group is still translucent is drawn whole: the
  // layer blends the group as one, drawing blends each of its objects.
  p.full = !same_ || (lastLayer_ && lastFadeAlpha_ < 1);
  index_.clear();
  for (size_t i = 0; i < last_.size() && !p.full; ++i) index_[last_[i].id] = i;
  std::vector<char> matched(last_.size(), 0);
  long lastKept = -1;
  for (size_t k = 0; k < now_.size() && !p.full; ++k) {
    const Drawn& n = now_[k];
    auto it = index_.find(n.id);
    if (it == index_.end()) {
      addRect(p.rects, n.box);
      continue;
    }
    const Drawn& o = last_[it->second];
    matched[it->second] = 1;
    if (o.state != n.state || !SDL_RectEquals(&o.box, &n.box)) {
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
  boundIfMany(p.rects);
}

// A group doing nothing but fade is drawn once at full alpha into the layer, over the backdrop of what
// lies under it, and the layer is blended with its alpha.
void DamageTracker::planLayer(DrawPlan& p, int fading, uint64_t root) {
  const Fade& f = fades_[size_t(fading)];
  p.full = true;
  p.split = f.begin;
  p.underState = prefix_[f.begin];
  const bool backdropOk = backdropValid_ && backdropRoot_ == root && backdropSplit_ == f.begin &&
                          backdropState_ == p.underState;
  p.backdrop = backdropOk ? DrawPlan::Backdrop::Use : DrawPlan::Backdrop::Make;
  if (!backdropOk) backdropValid_ = false, backdropRoot_ = root;
  StateHash ls;
  ls.add(p.underState);
  ls.add(f.obj->id());
  for (size_t i = f.begin; i < f.end; ++i) ls.add(now_[i].rel);
  p.layerState = ls.value();
  const bool layerOk = backdropOk && layerValid_ && layerState_ == p.layerState;
  p.layer = layerOk ? DrawPlan::Layer::Use : DrawPlan::Layer::Make;
  if (!layerOk) layerValid_ = false;
  p.layerRoot = f.obj;
  p.layerTransform = f.m;
  p.topAlpha = f.alpha;
  p.layerEnd = f.end;
  stable_ = 0;
}

// Only objects late in the drawing order changing, frame after frame: those before them are kept in a
// backdrop, made once the run has drawn the screen again a few times over. A change earlier drops it.
void DamageTracker::planBackdrop(DrawPlan& p, size_t first, const Display& d, uint64_t root) {
  bool late = same_ && first > 0 && (p.full || !p.rects.empty());
  const bool here = backdropValid_ && backdropRoot_ == root && backdropSplit_ <= std::min(first, now_.size()) &&
                    prefix_[backdropSplit_] == backdropState_;
  if (backdropValid_ && !here) backdropValid_ = late = false;
  const double screen = screenArea(d), drawnNow = p.full ? screen : totalArea(p.rects);
  runSplit_ = late && stable_ > 0 ? std::min(runSplit_, first) : first;
  runDrawn_ = late && stable_ > 0 ? runDrawn_ + drawnNow : drawnNow;
  stable_ = late ? stable_ + 1 : 0;
  // Every change lying later than the backdrop reaches for a while (it was made while something
  // earlier still moved): it is made again, holding more.
  const bool deeper = late && backdropValid_ && first > backdropSplit_;
  deeper_ = deeper && deeperFrames_ > 0 ? std::min(deeper_, first) : first;
  deeperFrames_ = deeper ? deeperFrames_ + 1 : 0;
  const bool remake = deeperFrames_ >= kDeeperFrames;
  if (late && backdropValid_ && !remake) {
    p.backdrop = DrawPlan::Backdrop::Use;
    p.split = backdropSplit_;
    p.underState = backdropState_;
    return;
  }
  if (!late || stable_ < kStableFrames || (!remake && runDrawn_ < kMakeShare * screen)) return;
  p.backdrop = DrawPlan::Backdrop::Make;
  p.split = remake ? deeper_ : runSplit_;
  p.underState = prefix_[p.split];
  backdropRoot_ = root;
  backdropValid_ = false;
  deeperFrames_ = 0;
  // The objects before the split are as they were last frame, and the canvas holds that frame: outside
  // where the later objects were drawn, it already shows them alone (not after a frame blended as a
  // layer, whose canvas shows the fading group as one picture).
  for (size_t i = p.split; i < last_.size(); ++i) addRect(p.backdropRedraw, last_[i].box);
  if (!lastLayer_ && totalArea(p.backdropRedraw) <= kFullShare * screen) {
    p.backdropStart = DrawPlan::BackdropStart::FromCanvas;
    boundIfMany(p.backdropRedraw);
  } else {
    p.backdropRedraw.clear();
  }
}

DrawPlan DamageTracker::plan(Group& stage, const Display& d, bool forceFull) {
  DrawPlan p;
  // What holds all that is drawn: the alphas above it dim the screen as a whole.
  p.rootTransform = stage.localTransform();
  p.dim = stage.alpha;
  p.root = followOnlyChildren(&stage, p.rootTransform, p.dim);
  if (!drawn(stage)) p.dim = 0;
  const uint64_t root = p.root->id();
  now_.clear();
  fades_.clear();
  collect(*p.root, p.rootTransform, 1, 1, -1, d);
  prefix_.assign(1, StateHash().value());
  StateHash h;
  for (const Drawn& n : now_) {
    h.add(n.id);
    h.add(n.state);
    h.add(uint64_t(uint32_t(n.box.x)) << 32 | uint32_t(n.box.y));
    h.add(uint64_t(uint32_t(n.box.w)) << 32 | uint32_t(n.box.h));
    prefix_.push_back(h.value());
  }
  same_ = known_ && root == lastRoot_ && !forceFull;
  // The first object in the drawing order that is not as it was.
  size_t first = 0;
  while (same_ && first < now_.size() && first < last_.size() && now_[first].id == last_[first].id &&
         now_[first].state == last_[first].state && SDL_RectEquals(&now_[first].box, &last_[first].box))
    ++first;
  const int fading = onlyFading();
  if (fading >= 0) {
    planLayer(p, fading, root);
  } else {
    damage(p, d);
    planBackdrop(p, first, d, root);
  }
  std::swap(last_, now_);
  lastFades_.clear();
  for (const Fade& f : fades_) lastFades_.push_back(f.obj->id());
  lastRoot_ = root;
  lastFade_ = fading >= 0 ? fades_[size_t(fading)].obj->id() : 0;
  lastFadeAlpha_ = fading >= 0 ? fades_[size_t(fading)].alpha : 1;
  lastLayer_ = p.layer != DrawPlan::Layer::None;
  known_ = true;
  return p;
}

}  // namespace pf
