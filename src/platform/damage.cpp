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

// The only child a group draws, or null.
DisplayObject* onlyDrawnChild(const Group& g) {
  DisplayObject* only = nullptr;
  for (auto& c : g.children()) {
    if (!drawsSomething(*c)) continue;
    if (only) return nullptr;
    only = c.get();
  }
  return only;
}

// Down the chain of groups that each draw one child only, which therefore holds all they draw: the
// object at its end, its transform and the alphas of the chain multiplied.
struct Chain {
  DisplayObject* end;
  Affine m;
  double alpha;
};
Chain followOnlyChildren(DisplayObject* from, Affine m, double alpha) {
  while (auto* g = dynamic_cast<Group*>(from)) {
    DisplayObject* only = onlyDrawnChild(*g);
    if (!only) break;
    from = only;
    m = m * only->localTransform();
    alpha *= only->alpha;
  }
  return {from, m, alpha};
}

long area(const SDL_Rect& r) { return long(r.w) * long(r.h); }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

double totalArea(const std::vector<SDL_Rect>& rects) {
  double a = 0;
  for (auto& r : rects) a += double(area(r));
  return a;
}

// Past kMaxRects rectangles, one around them all costs less than drawing the scene again for each.
void boundIfMany(std::vector<SDL_Rect>& rects) {
  if (int(rects.size()) <= DamageTracker::kMaxRects) return;
  SDL_Rect all = rects[0];
  for (auto& r : rects) all = unite(all, r);
  rects = {all};
}

// Adds a rectangle, merging those that overlap so that no pixel is drawn twice.
void addRect(std::vector<SDL_Rect>& rects, SDL_Rect r) {
  if (r.w <= 0 || r.h <= 0) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      if (SDL_HasIntersection(&rects[i], &r)) {
        r = unite(rects[i], r);
        rects.erase(rects.begin() + long(i));
        merged = true;
        break;
      }
    }
  }
  rects.push_back(r);
}

// A part drawn roughly, with room for the picture drawn there as it stands, within the screen.
SDL_Rect padded(const SDL_Rect& r, const Display& d) {
  const int k = DamageTracker::kPad;
  SDL_Rect grown{r.x - k, r.y - k, r.w + 2 * k, r.h + 2 * k}, screen{0, 0, d.pixelWidth(), d.pixelHeight()}, out{0, 0, 0, 0};
  SDL_IntersectRect(&grown, &screen, &out);
  return out;
}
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

bool sameDrawn(const SDL_Rect& a, const SDL_Rect& b) { return SDL_RectEquals(&a, &b); }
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
      if (fade < 0 && dynamic_cast<Group*>(&c) && (c.alpha < 1 || &c == lastFade_)) {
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
  now_.push_back({&o, h.value(), fade >= 0 ? r.value() : h.value(), pixelBox(o, m, d), fade});
}

DrawPlan DamageTracker::plan(Group& stage, const Display& d, bool forceFull, const std::vector<SDL_Rect>& again) {
  DrawPlan p;
  // What holds all that is drawn: the alphas above it dim the screen as a whole.
  const Chain rootChain = followOnlyChildren(&stage, stage.localTransform(), stage.alpha);
  DisplayObject* root = rootChain.end;
  p.root = root;
  p.rootTransform = rootChain.m;
  p.dim = drawn(stage) ? rootChain.alpha : 0;

  now_.clear();
  fades_.clear();
  collect(*root, rootChain.m, 1, 1, -1, d);
  prefix_.assign(1, StateHash().value());
  {
    StateHash h;
    for (const Drawn& n : now_) {
      h.add(uint64_t(reinterpret_cast<uintptr_t>(n.obj)));
      h.add(n.state);
      h.add(uint64_t(uint32_t(n.box.x)) << 32 | uint32_t(n.box.y));
      h.add(uint64_t(uint32_t(n.box.w)) << 32 | uint32_t(n.box.h));
      prefix_.push_back(h.value());
    }
  }

  const bool sameRoot = known_ && root == lastRoot_ && !forceFull;
  // The first object in the drawing order that is not as it was.
  size_t first = 0;
  if (sameRoot)
    while (first < now_.size() && first < last_.size() && now_[first].obj == last_[first].obj &&
           now_[first].state == last_[first].state && sameDrawn(now_[first].box, last_[first].box))
      ++first;

  // One group doing nothing but fade: everything else as it was, what it holds as it was but for the
  // group's alpha.
  int fading = -1;
  bool fadeOnly = sameRoot && now_.size() == last_.size();
  for (size_t i = 0; fadeOnly && i < now_.size(); ++i) {
    const Drawn &a = now_[i], &b = last_[i];
    if (a.obj != b.obj || !sameDrawn(a.box, b.box)) {
      fadeOnly = false;
    } else if (a.fade < 0) {
      fadeOnly = a.state == b.state && b.fade < 0;
    } else if (b.fade >= 0 && fades_[size_t(a.fade)].obj != lastFades_[size_t(b.fade)].obj) {
      fadeOnly = false;
    } else if (a.rel != (b.fade >= 0 ? b.rel : b.state)) {
      fadeOnly = false;  // taken without the group's alpha, it changed
    } else if (a.state != b.state) {
      if (fading < 0) fading = a.fade;
      fadeOnly = fading == a.fade;
    }
  }
  fadeOnly = fadeOnly && fading >= 0;

  // What follows a fade drawn as a layer while the group is still translucent is drawn whole: the
  // layer blends the group as one, drawing blends each of its objects.
  bool full = !sameRoot || (lastLayer_ && !fadeOnly && lastFadeAlpha_ < 1);
  if (!full) {
    index_.clear();
    for (size_t i = 0; i < last_.size(); ++i) index_[last_[i].obj] = i;
    std::vector<char> matched(last_.size(), 0);
    long lastKept = -1;
    for (const Drawn& n : now_) {
      auto it = index_.find(n.obj);
      if (it == index_.end()) {
        addRect(p.rects, n.box);
        continue;
      }
      const Drawn& o = last_[it->second];
      matched[it->second] = 1;
      if (o.state == n.state && sameDrawn(o.box, n.box)) {
        // What stays the same must stay in the same order, or what lies over what changed.
        if (long(it->second) < lastKept) {
          full = true;
          break;
        }
        lastKept = long(it->second);
        continue;
      }
      addRect(p.rects, o.box);
      addRect(p.rects, n.box);
    }
    for (size_t i = 0; i < last_.size() && !full; ++i)
      if (!matched[i]) addRect(p.rects, last_[i].box);
    for (const SDL_Rect& r : again) addRect(p.rects, padded(r, d));
    full = full || totalArea(p.rects) > kFullShare * double(d.pixelWidth()) * double(d.pixelHeight());
    if (!full) boundIfMany(p.rects);
  }
  p.full = full;
  if (full) p.rects.clear();

  const bool backdropHere = backdropValid_ && backdropRoot_ == root && backdropSplit_ <= now_.size() &&
                            prefix_[backdropSplit_] == backdropState_;
  if (fadeOnly) {
    const Fade& f = fades_[size_t(fading)];
    p.full = true;
    p.rects.clear();
    p.split = f.begin;
    p.underState = prefix_[f.begin];
    bool backdropOk = backdropHere && backdropSplit_ == f.begin;
    p.backdrop = backdropOk ? DrawPlan::Backdrop::Use : DrawPlan::Backdrop::Make;
    if (!backdropOk) {
      backdropValid_ = false;
      backdropRoot_ = root;
    }
    StateHash ls;
    ls.add(p.underState);
    ls.add(uint64_t(reinterpret_cast<uintptr_t>(f.obj)));
    for (size_t i = f.begin; i < f.end; ++i) ls.add(now_[i].rel);
    p.layerState = ls.value();
    p.layer = backdropOk && layerValid_ && layerState_ == p.layerState ? DrawPlan::Layer::Use : DrawPlan::Layer::Make;
    if (p.layer == DrawPlan::Layer::Make) layerValid_ = false;
    p.layerRoot = f.obj;
    p.layerTransform = f.m;
    p.topAlpha = f.alpha;
    p.layerEnd = f.end;
    stable_ = 0;
    building_ = false;
  } else {
    // Only objects late in the drawing order changed, and not for the first time: draw them over a
    // backdrop of those before them. Something earlier changing drops the backdrop.
    bool late = sameRoot && first > 0 && (p.full || !p.rects.empty());
    if (backdropValid_ && !(backdropHere && backdropSplit_ <= first)) {
      backdropValid_ = false;
      late = false;
      // One that did not last long did not pay for itself (what changes lies at several depths): the
      // next waits for a longer run.
      if (backdropUses_ < kLasting) backOff();
      else makeShare_ = kMakeShare;
    }
    // So does a change under one still being drawn in bands, which is dropped.
    if (building_ && !(late && root == backdropRoot_ && first >= buildSplit_ && buildSplit_ <= now_.size() &&
                       prefix_[buildSplit_] == buildState_)) {
      building_ = false;
      late = false;
      backOff();
    }
    // Making a backdrop costs drawing what it holds whole: it is made once the run has drawn the
    // screen again a few times over, so that a small change (a pointer, a short drag) does not pay for
    // it.
    const double screen = double(d.pixelWidth()) * double(d.pixelHeight());
    const double drawnNow = p.full ? screen : totalArea(p.rects);
    if (late) {
      runSplit_ = stable_ > 0 ? std::min(runSplit_, first) : first;
      runDrawn_ = stable_ > 0 ? runDrawn_ + drawnNow : drawnNow;
      ++stable_;
    } else {
      stable_ = 0;
    }
    // When every change has lain later than the backdrop reaches for a while (it was made while
    // something earlier still moved), it is made again, holding more.
    bool remake = false;
    if (late && backdropValid_) {
      if (first > backdropSplit_) {
        deeper_ = deeperFrames_ == 0 ? first : std::min(deeper_, first);
        deeperDrawn_ = deeperFrames_ == 0 ? drawnNow : deeperDrawn_ + drawnNow;
        ++deeperFrames_;
      } else {
        deeperFrames_ = 0;
      }
      remake = deeperFrames_ >= kDeeperFrames && deeperDrawn_ >= makeShare_ * screen;
      if (remake) runSplit_ = deeper_;
    }
    auto band = [&](int k) {
      int w = d.pixelWidth(), h = d.pixelHeight();
      int y0 = h * k / buildBands_, y1 = h * (k + 1) / buildBands_;
      return SDL_Rect{0, y0, w, y1 - y0};
    };
    // A backdrop being drawn in bands goes on while what it holds stays as it was.
    if (building_) {
      p.backdrop = DrawPlan::Backdrop::Make;
      p.split = buildSplit_;
      p.underState = buildState_;
      p.backdropStart = DrawPlan::BackdropStart::Keep;
      p.backdropRedraw = {band(buildBand_)};
      p.backdropDone = ++buildBand_ == buildBands_;
      building_ = !p.backdropDone;
    } else if (late && backdropValid_ && !remake) {
      if (++backdropUses_ == kLasting) makeShare_ = kMakeShare;
      p.backdrop = DrawPlan::Backdrop::Use;
      p.split = backdropSplit_;
      p.underState = backdropState_;
    } else if (late && stable_ >= kStableFrames && (remake || runDrawn_ >= makeShare_ * screen)) {
      p.backdrop = DrawPlan::Backdrop::Make;
      p.split = runSplit_;
      p.underState = prefix_[runSplit_];
      backdropRoot_ = root;
      backdropValid_ = false;
      backdropUses_ = 0;
      deeperFrames_ = 0;
      // The objects before the split are as they were last frame, and the canvas holds that frame:
      // outside where the later objects were drawn, it already shows them alone.
      // (Not after a frame blended as a layer, whose canvas shows the fading group as one picture.)
      for (size_t i = p.split; i < last_.size(); ++i) addRect(p.backdropRedraw, last_[i].box);
      for (const SDL_Rect& r : again) addRect(p.backdropRedraw, padded(r, d));
      const int bands = int(std::clamp(std::lround(screen / kBandPixels), 1L, 8L));
      if (!lastLayer_ && totalArea(p.backdropRedraw) <= kFullShare * screen) {
        p.backdropStart = DrawPlan::BackdropStart::FromCanvas;
        boundIfMany(p.backdropRedraw);
      } else if (bands > 1) {
        building_ = true;
        buildSplit_ = p.split;
        buildState_ = p.underState;
        buildBands_ = bands;
        buildBand_ = 1;
        p.backdropStart = DrawPlan::BackdropStart::Keep;
        p.backdropDone = false;
        p.backdropRedraw = {band(0)};
      } else {
        p.backdropRedraw.clear();
      }
    }
  }

  std::swap(last_, now_);
  std::swap(lastFades_, fades_);
  lastRoot_ = root;
  lastFade_ = fadeOnly ? lastFades_[size_t(fading)].obj : nullptr;
  lastFadeAlpha_ = fadeOnly ? lastFades_[size_t(fading)].alpha : 1;
  lastLayer_ = p.layer != DrawPlan::Layer::None;
  known_ = true;
  return p;
}

}  // namespace pf
