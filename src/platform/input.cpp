#include "platform/input.h"

#include <algorithm>

namespace pf {

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

namespace {
// Collects, front to back, every object under the point; a group follows the children that made it hit.
// Returns true when the walk reached the modal layer and must stop.
bool collect(const ObjectPtr& obj, const Affine& parentToContent, Point p, const DisplayObject* modal,
             std::vector<ObjectPtr>& out, bool& hit) {
  hit = false;
  // A modal layer blocks what lies below it even while it is faded out or hidden.
  if (!obj->isVisible || obj->alpha <= 0 || obj->removed()) return obj.get() == modal;
  Affine m = parentToContent * obj->localTransform();
  if (auto g = std::dynamic_pointer_cast<Group>(obj)) {
    auto kids = g->children();  // snapshot: listeners run later, but keep the walk simple and safe
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      bool childHit = false;
      if (collect(*it, m, p, modal, out, childHit)) return true;
      hit = hit || childHit;
    }
  } else if (m.invertible()) {
    hit = obj->hitTest(m.inverse().apply(p));
  }
  if (hit) out.push_back(obj);
  return obj.get() == modal;
}
}  // namespace

void Input::touch(int id, TouchPhase phase, double x, double y) {
  if (phase == TouchPhase::Began) {
    if (fingers_.count(id)) return;  // a began without an end: ignore the repeat
    if (!multitouch_) {
      if (followed_ != 0) return;
      followed_ = id;
    }
    fingers_[id] = Finger{x, y, x, y};
  } else {
    auto f = fingers_.find(id);
    if (f == fingers_.end()) return;
    if (!multitouch_ && followed_ != id) {
      if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) fingers_.erase(f);
      return;
    }
    f->second.x = x;
    f->second.y = y;
  }
  const Finger& f = fingers_[id];
  TouchEvent e{id, phase, x, y, f.xStart, f.yStart, nullptr};
  bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  if (ending) {
    fingers_.erase(id);
    if (followed_ == id) followed_ = 0;
  }
  dispatch(e);
  if (ending) focus_.erase(id);
}

void Input::dispatch(TouchEvent& e) {
  if (auto it = focus_.find(e.id); it != focus_.end()) {
    auto obj = it->second.lock();
    if (obj && !obj->removed()) {
      // A finger held on a screen that is leaving stays its, and goes nowhere else.
      deliver(*obj, e);
      return;
    }
    focus_.erase(it);
  }
  auto modal = modal_.lock();
  if (modal && (modal->removed() || !modal->onStage())) modal.reset();
  std::vector<ObjectPtr> hits;
  if (GroupPtr stage = stage_()) {
    bool hit = false;
    collect(stage, Affine{}, {e.x, e.y}, modal.get(), hits, hit);
  }
  std::stable_partition(hits.begin(), hits.end(), [](const ObjectPtr& o) { return o->takesTouchFirst; });
  for (auto& o : hits) {
    if (o->removed() || !o->hasTouchListener()) continue;
    if (deliver(*o, e)) return;
    // The listener may have taken the focus without consuming; from then on the focus decides.
    if (focus_.count(e.id)) return;
  }
  if (modal) return;
  e.target = nullptr;
  screen_.dispatch(e);
}

bool Input::deliver(DisplayObject& obj, TouchEvent& e) {
  const ScopeId scope = scopeOf_ ? scopeOf_(obj) : kAppScope;
  if (!scopeLive(scope)) return false;
  InScope in(scope);
  e.target = &obj;
  return obj.deliverTouch(e);
}

void Input::setFocus(const ObjectPtr& obj, int touchId) {
  if (!obj) {
    focus_.erase(touchId);
    return;
  }
  if (obj->removed()) return;
  focus_[touchId] = obj;
}

DisplayObject* Input::focusOf(int touchId) const {
  auto it = focus_.find(touchId);
  if (it == focus_.end()) return nullptr;
  auto o = it->second.lock();
  return o && !o->removed() ? o.get() : nullptr;
}

void Input::objectRemoved(const DisplayObject* obj) {
  for (auto it = focus_.begin(); it != focus_.end();) {
    auto o = it->second.lock();
    if (!o || o.get() == obj) it = focus_.erase(it);
    else ++it;
  }
}

void Input::setMultitouch(bool on) {
  multitouch_ = on;
  if (!on && followed_ == 0 && !fingers_.empty()) followed_ = fingers_.begin()->first;
}

void Input::dropScope(ScopeId scope) {
  screen_.dropScope(scope);
  keys_.dropScope(scope);
}

ListenerId Input::addScreenListener(TouchListener l) { return screen_.add(std::move(l)); }
void Input::removeScreenListener(ListenerId id) { screen_.remove(id); }
ListenerId Input::addKeyListener(KeyListener l) { return keys_.add(std::move(l)); }
void Input::removeKeyListener(ListenerId id) { keys_.remove(id); }
bool Input::key(const KeyEvent& e) { return keys_.dispatch(e); }

void Input::cancelAllTouches() {
  auto fingers = fingers_;
  for (auto& [id, f] : fingers) touch(id, TouchPhase::Cancelled, f.x, f.y);
}

}  // namespace pf
