/*
 * Implements the tree of drawn objects: placement, grouping, touch, drawing and the hashing of
 * drawn state. Each object's transform leads from its own coordinates to its parent's, so content
 * coordinates and effective alpha are found by walking up the parent links, while drawing and hit
 * testing walk down through the groups. A group holds its children by shared pointer and a child
 * points back with a plain pointer; insertAt and detach keep the two in step. Removal is final:
 * insertAt refuses an object once it is marked removed.
 */
#include "platform/display_object.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/engine.h"
#include "platform/fault_guard.h"
#include "platform/render_context.h"

namespace pf {

namespace {
void refFractions(RefPoint rp, double& fx, double& fy) {
  switch (rp) {
    case RefPoint::Center: fx = 0.5; fy = 0.5; break;
    case RefPoint::TopLeft: fx = 0; fy = 0; break;
    case RefPoint::TopCenter: fx = 0.5; fy = 0; break;
    case RefPoint::TopRight: fx = 1; fy = 0; break;
    case RefPoint::CenterLeft: fx = 0; fy = 0.5; break;
    case RefPoint::CenterRight: fx = 1; fy = 0.5; break;
    case RefPoint::BottomLeft: fx = 0; fy = 1; break;
    case RefPoint::BottomCenter: fx = 0.5; fy = 1; break;
    case RefPoint::BottomRight: fx = 1; fy = 1; break;
  }
}
}  // namespace

// Negative zero equals zero but has other bits, so both are hashed as 0.0.
void StateHash::add(double v) { add(std::bit_cast<uint64_t>(v == 0 ? 0.0 : v)); }

// The length goes in first because the last word is padded with zero bytes, which alone would not
// show where the text ends. Ten characters add 10, then one full word, then a word with two bytes
// used.
void StateHash::add(const std::string& s) {
  add(uint64_t(s.size()));
  for (size_t i = 0; i < s.size(); i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, s.data() + i, std::min<size_t>(8, s.size() - i));
    add(w);
  }
}

DisplayObject::~DisplayObject() = default;

void DisplayObject::addDrawnState(StateHash& h) const {
  // The address is hashed, not the text, so hashes compare only within one run of the program.
  h.add(reinterpret_cast<uintptr_t>(typeName()));
  for (double v : {x, y, xScale, yScale, rotation, alpha, refFx_, refFy_}) h.add(v);
  h.add(uint64_t(blendMode));
}

double DisplayObject::getProp(Prop p) const {
  switch (p) {
    case Prop::X: return x;
    case Prop::Y: return y;
    case Prop::XScale: return xScale;
    case Prop::YScale: return yScale;
    case Prop::Rotation: return rotation;
    case Prop::Alpha: return alpha;
    default: return 0;
  }
}

void DisplayObject::setProp(Prop p, double v) {
  switch (p) {
    case Prop::X: x = v; break;
    case Prop::Y: y = v; break;
    case Prop::XScale: xScale = v; break;
    case Prop::YScale: yScale = v; break;
    case Prop::Rotation: rotation = v; break;
    case Prop::Alpha: alpha = std::clamp(v, 0.0, 1.0); break;
    default: break;
  }
}

Point DisplayObject::referenceOffset() const {
  Bounds b = localBounds();
  if (b.empty) return {0, 0};
  return {b.xMin + refFx_ * b.width(), b.yMin + refFy_ * b.height()};
}

// Changes the reference point without moving the object on screen. For an unrotated, unscaled 100
// by 50 object centred at (200, 100), going from Center to TopLeft shifts the reference by (-50,
// -25), so x and y become 150 and 75.
void DisplayObject::setReferencePoint(RefPoint rp) {
  if (removed_) return;
  Affine before = localTransform();
  // Must be read before refFractions overwrites the fractions it depends on.
  Point oldRef = referenceOffset();
  refFractions(rp, refFx_, refFy_);
  Point newRef = referenceOffset();
  Point moved = before.applyVector({newRef.x - oldRef.x, newRef.y - oldRef.y});
  x += moved.x;
  y += moved.y;
}

// Applied from right to left: the reference point goes to the origin, then scale, rotation and the
// move to x, y. So x, y is where the reference point lands in the parent.
Affine DisplayObject::localTransform() const {
  Point r = referenceOffset();
  return Affine::translate(x, y) * Affine::rotateDegrees(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(-r.x, -r.y);
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

// The upright box around the four transformed corners; a 10 by 10 square turned by 45 degrees
// gives a box about 14.1 wide.
Bounds DisplayObject::contentBounds() const {
  Bounds local = localBounds();
  Bounds out;
  if (local.empty) return out;
  Affine m = contentTransform();
  out.add(m.apply({local.xMin, local.yMin}));
  out.add(m.apply({local.xMax, local.yMin}));
  out.add(m.apply({local.xMin, local.yMax}));
  out.add(m.apply({local.xMax, local.yMax}));
  return out;
}

Point DisplayObject::localToContent(Point p) const { return contentTransform().apply(p); }
Point DisplayObject::contentToLocal(Point p) const { return contentTransform().inverse().apply(p); }

double DisplayObject::effectiveAlpha() const {
  double a = 1;
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (!o->isVisible || o->removed_) return 0;
    a *= o->alpha;
  }
  return a;
}

bool DisplayObject::onStage() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  Engine* e = Engine::current();
  return e && o == e->stage().get();
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  auto keep = shared_from_this();  // the parent may hold the last reference
  if (parent_) parent_->detach(this);
  markRemoved();
}

void DisplayObject::markRemoved() {
  // Set before the callbacks below, so that a removeSelf() on this object from one of them returns
  // at once.
  removed_ = true;
  touch_ = nullptr;
  if (Engine* e = Engine::current()) e->objectRemoved(this);
  onRemoved();
  if (auto* g = dynamic_cast<Group*>(this)) {
    // Descendants are marked too but stay in their group's list.
    for (auto& c : g->children_) c->markRemoved();
  }
}

void DisplayObject::toFront() {
  if (removed_ || !parent_) return;
  auto self = shared_from_this();
  Group* p = parent_;
  // Once detached, the object may be held by self alone.
  p->detach(this);
  p->insert(self);
}

void DisplayObject::toBack() {
  if (removed_ || !parent_) return;
  auto self = shared_from_this();
  Group* p = parent_;
  p->detach(this);
  p->insertAt(0, self);
}

void DisplayObject::setTouchListener(TouchListener l) {
  if (removed_) return;
  touch_ = std::move(l);
}

bool DisplayObject::deliverTouch(const TouchEvent& e) {
  if (removed_ || !touch_) return false;
  auto keep = shared_from_this();
  auto listener = touch_;  // the listener may replace or clear itself
  return guard("touch listener", [&] { return listener(e); });
}

std::shared_ptr<Group> Group::create(const std::string& name) {
  auto g = std::shared_ptr<Group>(new Group());
  g->name = name;
  return g;
}

void Group::insert(const ObjectPtr& child) { insertAt(children_.size(), child); }

void Group::insertAt(size_t index, const ObjectPtr& child) {
  if (removed() || !child || child->removed() || child.get() == this) return;
  for (const DisplayObject* p = this; p; p = p->parent_)
    if (p == child.get()) return;  // would make a cycle
  // The reference passed in may lie in the old parent's list, which detach changes, so only this
  // copy is used afterwards.
  auto keep = child;
  if (child->parent_) child->parent_->detach(child.get());
  // Clamped after the detach, since a move within one group shortens the list: with three
  // children, insert() of the first asks for 3 and gets 2.
  index = std::min(index, children_.size());
  // The object held by onTop_ stays above the others: a child aimed past it takes its index and
  // pushes it up by one.
  if (auto top = onTop_.lock(); top && top != keep && top->parent_ == this)
    index = std::min(index, size_t(indexOf(top.get())));
  children_.insert(children_.begin() + static_cast<long>(index), keep);
  keep->parent_ = this;
}

int Group::indexOf(const DisplayObject* o) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == o) return static_cast<int>(i);
  return -1;
}

void Group::detach(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return;
  child->parent_ = nullptr;
  children_.erase(children_.begin() + i);
}

// Hidden children do not count, but fully transparent ones do, unlike in draw() and hitTest().
Bounds Group::localBounds() const {
  Bounds b;
  for (auto& c : children_) {
    if (!c->isVisible) continue;
    Bounds cb = c->localBounds();
    if (cb.empty) continue;
    Affine m = c->localTransform();
    b.add(m.apply({cb.xMin, cb.yMin}));
    b.add(m.apply({cb.xMax, cb.yMin}));
    b.add(m.apply({cb.xMin, cb.yMax}));
    b.add(m.apply({cb.xMax, cb.yMax}));
  }
  return b;
}

// Stores a point in the group's own units, not fractions: with bounds from 0 to 100, Center stores
// 50, and inserting or detaching children later leaves that as it is.
void Group::setReferencePoint(RefPoint rp) {
  if (removed()) return;
  double fx, fy;
  refFractions(rp, fx, fy);
  Bounds b = localBounds();
  Point newRef = b.empty ? Point{0, 0} : Point{b.xMin + fx * b.width(), b.yMin + fy * b.height()};
  Affine before = localTransform();
  Point moved = before.applyVector({newRef.x - refX_, newRef.y - refY_});
  refX_ = newRef.x;
  refY_ = newRef.y;
  x += moved.x;
  y += moved.y;
}

bool Group::hitTest(Point local) const {
  // Backwards through the drawing order, so the topmost child is asked first.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    const auto& c = *it;
    if (!c->isVisible || c->alpha <= 0) continue;
    if (c->hitTest(c->localTransform().inverse().apply(local))) return true;
  }
  return false;
}

void Group::draw(RenderContext& rc, const Affine& toContent, double a) {
  // Children may be removed by nothing during drawing, but copy the list so drawing never races edits.
  for (size_t i = 0; i < children_.size(); ++i) {
    // This copy keeps the child alive through its own draw.
    auto c = children_[i];
    if (!c->isVisible || c->alpha <= 0) continue;
    double ca = a * c->alpha;
    c->draw(rc, toContent * c->localTransform(), ca);
  }
}

void Group::keepResources(RenderContext& rc) {
  for (auto& c : children_)
    if (c->isVisible && c->alpha > 0) c->keepResources(rc);
}

void Group::addDrawnState(StateHash& h) const {
  DisplayObject::addDrawnState(h);
  // A group's setReferencePoint leaves the base class's fractions alone, so its point is added
  // here.
  h.add(refX_);
  h.add(refY_);
  // What draw() skips does not count, so hiding an object that was fully transparent changes nothing.
  for (auto& c : children_) {
    if (!c->isVisible || c->alpha <= 0) continue;
    c->addDrawnState(h);
  }
  h.add(uint64_t(0x9e3779b97f4a7c15ULL));  // ends the group, so that nesting counts
}

// Depth first, the root itself included; among equal names the first met in drawing order wins.
ObjectPtr findByName(const ObjectPtr& root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  if (auto g = std::dynamic_pointer_cast<Group>(root)) {
    for (auto& c : g->children()) {
      if (auto f = findByName(c, name)) return f;
    }
  }
  return nullptr;
}

}  // namespace pf
