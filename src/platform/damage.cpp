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

void DamageTracker::collect(const DisplayObject& o, const Affine& m, double alpha, const Display& d,
                            std::vector<Drawn>& out) {
  if (auto* g = dynamic_cast<const Group*>(&o)) {
    for (auto& c : g->children())
      if (drawn(*c)) collect(*c, m * c->localTransform(), alpha * c->alpha, d, out);
    return;
  }
  StateHash h;
  o.addDrawnState(h);
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty, alpha}) h.add(v);
  out.push_back({&o, h.value(), pixelBox(o, m, d)});
}

DrawPlan DamageTracker::plan(Group& stage, const Display& d, bool forceFull) {
  DrawPlan p;
  // What holds all that is drawn: the alphas above it dim the screen as a whole.
  const Chain rootChain = followOnlyChildren(&stage, stage.localTransform(), stage.alpha);
  DisplayObject* root = rootChain.end;
  const Affine& m = rootChain.m;
  p.root = root;
  p.rootTransform = m;
  p.dim = drawn(stage) ? rootChain.alpha : 0;

  now_.clear();
  const DisplayObject* top = nullptr;
  StateHash under, topState;
  if (auto* g = dynamic_cast<Group*>(root)) {
    size_t topIndex = g->numChildren();
    for (size_t i = g->numChildren(); i-- > 0;)
      if (drawsSomething(*g->child(i))) {
        topIndex = i;
        break;
      }
    for (size_t i = 0; i < g->numChildren(); ++i) {
      const auto& c = g->child(i);
      size_t from = now_.size();
      if (i == topIndex) {
        // The top is taken without the alphas of the chain that holds all of it: that is its fade.
        const Chain t = followOnlyChildren(c.get(), m * c->localTransform(), c->alpha);
        DisplayObject* node = t.end;
        const Affine& mt = t.m;
        p.layerRoot = node;
        p.layerTransform = mt;
        p.topAlpha = t.alpha;
        if (auto* tg = dynamic_cast<Group*>(node)) {
          for (auto& cc : tg->children())
            if (drawn(*cc)) collect(*cc, mt * cc->localTransform(), cc->alpha, d, now_);
        } else {
          collect(*node, mt, 1, d, now_);
        }
      } else if (drawn(*c)) {
        collect(*c, m * c->localTransform(), c->alpha, d, now_);
      }
      if (i >= topIndex)
        for (size_t k = from; k < now_.size(); ++k) now_[k].top = true;
    }
    if (topIndex > 0 && topIndex < g->numChildren()) {
      top = g->child(topIndex).get();
      p.topIndex = topIndex;
    }
    for (const Drawn& n : now_) {
      StateHash& into = n.top ? topState : under;
      into.add(uint64_t(reinterpret_cast<uintptr_t>(n.obj)));
      into.add(n.state);
      into.add(uint64_t(uint32_t(n.box.x)) << 32 | uint32_t(n.box.y));
      into.add(uint64_t(uint32_t(n.box.w)) << 32 | uint32_t(n.box.h));
    }
  } else {
    collect(*root, m, 1, d, now_);
  }
  p.underState = under.value();
  const bool sameTop = known_ && top && root == lastRoot_ && top == lastTop_ && p.layerRoot == lastLayerRoot_ &&
                       !forceFull;
  const bool faded = p.topAlpha != lastTopAlpha_;
  const bool fadeOnly = sameTop && faded && p.underState == lastUnder_ && topState.value() == lastTopState_;

  // A fade with other changes, or what follows a fade drawn as a layer while the top is still
  // translucent, is drawn whole: the layer blends the top as one, drawing blends each of its objects.
  bool full = forceFull || !known_ || root != lastRoot_ || (faded && !fadeOnly) ||
              (lastLayer_ && !fadeOnly && p.topAlpha < 1);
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
      if (o.state == n.state && SDL_RectEquals(&o.box, &n.box)) {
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
    if (!full) {
      long changed = 0;
      for (auto& r : p.rects) changed += area(r);
      full = double(changed) > kFullShare * double(d.pixelWidth()) * double(d.pixelHeight());
    }
    if (!full && int(p.rects.size()) > kMaxRects) {
      SDL_Rect all = p.rects[0];
      for (auto& r : p.rects) all = unite(all, r);
      p.rects = {all};
    }
  }
  p.full = full;
  if (full) p.rects.clear();

  // Only the top changed, and not for the first time: draw it over a backdrop of what lies under it.
  bool onlyTop = known_ && top && root == lastRoot_ && top == lastTop_ && p.underState == lastUnder_ &&
                 !forceFull && (p.full || !p.rects.empty());
  stable_ = onlyTop ? stable_ + 1 : 0;
  if (onlyTop && backdropValid_ && backdropRoot_ == root && backdropState_ == p.underState) {
    p.backdrop = DrawPlan::Backdrop::Use;
  } else if (onlyTop && stable_ >= kStableFrames) {
    p.backdrop = DrawPlan::Backdrop::Make;
    backdropValid_ = false;
    backdropRoot_ = root;
  }

  if (fadeOnly) {
    p.full = true;
    p.rects.clear();
    bool backdropOk = backdropValid_ && backdropRoot_ == root && backdropState_ == p.underState;
    p.backdrop = backdropOk ? DrawPlan::Backdrop::Use : DrawPlan::Backdrop::Make;
    if (!backdropOk) {
      backdropValid_ = false;
      backdropRoot_ = root;
    }
    StateHash ls;
    ls.add(p.underState);
    ls.add(topState.value());
    ls.add(uint64_t(reinterpret_cast<uintptr_t>(p.layerRoot)));
    p.layerState = ls.value();
    p.layer = backdropOk && layerValid_ && layerState_ == p.layerState ? DrawPlan::Layer::Use : DrawPlan::Layer::Make;
    if (p.layer == DrawPlan::Layer::Make) layerValid_ = false;
  }

  std::swap(last_, now_);
  lastRoot_ = root;
  lastTop_ = top;
  lastUnder_ = p.underState;
  lastLayerRoot_ = p.layerRoot;
  lastTopState_ = topState.value();
  lastTopAlpha_ = p.topAlpha;
  lastLayer_ = p.layer != DrawPlan::Layer::None;
  known_ = true;
  return p;
}

}  // namespace pf
