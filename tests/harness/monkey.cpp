/*
 * Turns a seeded random stream into touches, keys, typed text and waits, and drives the host's
 * frames as it goes. Each step picks one kind of action; a gesture only puts a finger down and
 * records its course, and runFrames then moves and lifts the fingers as virtual time passes, so
 * several can overlap. Every random choice draws from the one generator, so adding, dropping or
 * reordering a draw changes all that follows for a given seed. Each event raises its counter
 * before onEvent is called.
 */
#include "monkey.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/text_input.h"

namespace harness {

Monkey::Monkey(pf::HeadlessHost& host, uint64_t seed) : host_(host), rng_(seed) {}

void Monkey::step() {
  double r = uniform(0, 1);
  // The later bands shift with the back key's share. At 0.06 the back key has 0.72 to 0.78, waits
  // go up to 0.81, typing to 0.86, sometimes to 0.87, and the rest run one frame. With no text
  // field active, typing's band falls to sometimes, if that is set.
  const double back = 0.72 + backKeyShare;
  if (r < 0.42) {
    if (fingers_.size() < 3) startGesture();
    else runFrames(1 + int(uniform(0, 8)));
  } else if (r < 0.72) {
    runFrames(1 + int(uniform(0, 8)));
  } else if (r < back) {
    pressBackKey();
  } else if (r < back + 0.03) {
    wait();
  } else if (r < back + 0.08 && pf::textInput().active()) {
    type();
  } else if (r < back + 0.09 && sometimes) {
    sometimes(rng_);
  } else {
    runFrames(1);
  }
}

void Monkey::runFrames(int n) {
  for (int i = 0; i < n; ++i) {
    // The host goes first so that its clock has moved on when the fingers are placed by it;
    // afterFrame then sees the frame with its touches sent.
    host_.frames(1);
    progressFingers();
    if (afterFrame) afterFrame();
  }
}

void Monkey::counted() {
  if (onEvent) onEvent();
}

void Monkey::touch(int id, pf::TouchPhase phase, pf::Point p) {
  host_.touch(id, phase, p.x, p.y);
  ++counts_.touches;
  counted();
}

pf::Point Monkey::clampToScreen(pf::Point p) const {
  const pf::Display& d = host_.engine().display();
  double x0 = d.screenOriginX(), y0 = d.screenOriginY();
  // The small step back keeps the point inside the right and bottom edges.
  return {std::clamp(p.x, x0, x0 + d.visibleWidth() - 0.01), std::clamp(p.y, y0, y0 + d.visibleHeight() - 0.01)};
}

pf::Point Monkey::anywhere() {
  const pf::Display& d = host_.engine().display();
  return {d.screenOriginX() + uniform(0, d.visibleWidth()), d.screenOriginY() + uniform(0, d.visibleHeight())};
}

std::vector<pf::Bounds> Monkey::onScreen(bool scrollViewsOnly, bool spare) const {
  const pf::Display& d = host_.engine().display();
  double left = d.screenOriginX(), top = d.screenOriginY();
  double right = left + d.visibleWidth(), bottom = top + d.visibleHeight();
  std::vector<pf::Bounds> out;
  std::function<void(const pf::ObjectPtr&)> walk = [&](const pf::ObjectPtr& o) {
    // A hidden object ends the walk here, so its children are left out too.
    if (!o->isVisible || o->alpha <= 0) return;
    bool wanted = scrollViewsOnly ? std::string_view(o->typeName()) == "scrollView"
                                  : o->hasTouchListener() && !(spare && spared && spared(*o));
    if (wanted) {
      // Only what shows: a button scrolled out of sight is not aimed at.
      pf::Bounds b = o->contentBounds();
      // Any overlap with the screen is enough, so the bounds may reach past its edge; callers
      // clamp the point they pick.
      if (!b.empty && b.xMax > left && b.xMin < right && b.yMax > top && b.yMin < bottom) out.push_back(b);
    }
    if (auto* g = dynamic_cast<pf::Group*>(o.get()))
      for (const pf::ObjectPtr& child : g->children()) walk(child);
  };
  walk(host_.engine().stage());
  return out;
}

pf::Point Monkey::pickPoint() {
  if (chance(0.28)) return anywhere();
  std::vector<pf::Bounds> listening = onScreen(false, chance(0.9));
  if (listening.empty()) return anywhere();
  const pf::Bounds& b = listening[size_t(uniform(0, double(listening.size())))];
  // Small fingers miss: a third of the touches land just beside what they aimed at.
  double margin = chance(0.35) ? 24 : 0;
  return clampToScreen({uniform(b.xMin - margin, b.xMax + margin), uniform(b.yMin - margin, b.yMax + margin)});
}

void Monkey::startGesture() {
  int id = 1;
  while (fingers_.count(id)) ++id;
  // Most gestures go at what the screen offers to play; the rest are chance.
  if (aim && chance(0.75))
    if (std::optional<Aim> a = aim(rng_)) {
      // An aim with an empty path means there is nothing to touch just now, so some frames pass
      // instead.
      if (a->path.empty()) runFrames(1 + int(uniform(0, 8)));
      else startAimed(id, *a);
      return;
    }
  Finger f;
  double r = uniform(0, 1);
  f.kind = r < 0.55 ? Gesture::Tap : r < 0.85 ? Gesture::Drag : Gesture::LongPress;
  f.from = pickPoint();
  f.to = f.from;
  // A shelf that scrolls draws swipes, mostly towards what it hides.
  std::vector<pf::Bounds> shelves = f.kind == Gesture::Drag && chance(0.7) ? onScreen(true) : std::vector<pf::Bounds>{};
  bool swipe = !shelves.empty();
  double swipeDirection = chance(0.5) ? -1 : 1;
  if (swipe) {
    const pf::Bounds& b = shelves[size_t(uniform(0, double(shelves.size())))];
    f.from = clampToScreen({uniform(b.xMin, b.xMax), uniform(b.yMin, b.yMax)});
    const pf::Display& d = host_.engine().display();
    bool hidesRight = b.xMax > d.screenOriginX() + d.visibleWidth();
    // Three swipes in four go left when the shelf runs past the right edge, and three in four go
    // right when it does not.
    swipeDirection = chance(0.75) == hidesRight ? -1 : 1;
  }
  f.startMs = host_.now();
  f.cancel = chance(0.04);
  switch (f.kind) {
    case Gesture::Tap: f.durationMs = uniform(20, 180); break;
    case Gesture::LongPress: f.durationMs = uniform(600, 2500); break;
    case Gesture::Drag:
      f.durationMs = uniform(80, 900);
      // Zero forces the sideways branch for a swipe at a shelf; other drags draw among the three.
      r = swipe ? 0 : uniform(0, 1);
      if (r < 0.45) {
        // A swipe sideways, as at a shelf that scrolls.
        double dx = uniform(120, 450) * swipeDirection;
        f.to = clampToScreen({f.from.x + dx, f.from.y + uniform(-30, 30)});
      } else if (r < 0.7) {
        f.to = clampToScreen({f.from.x + uniform(-120, 120), f.from.y + uniform(-120, 120)});
      } else {
        f.to = pickPoint();
      }
      break;
  }
  fingers_[id] = f;
  touch(id, pf::TouchPhase::Began, f.from);
}

void Monkey::startAimed(int id, const Aim& a) {
  Finger f;
  f.kind = a.path.size() == 1 ? Gesture::Tap : Gesture::Drag;
  f.from = clampToScreen(a.path.front());
  f.to = clampToScreen(a.path.back());
  // Only the points between the ends are kept: a path of four gives two, a path of one or two
  // gives none.
  for (size_t i = 1; i + 1 < a.path.size(); ++i) f.via.push_back(clampToScreen(a.path[i]));
  f.startMs = host_.now();
  // progressFingers divides by the duration, so it must not be zero.
  f.durationMs = std::max(1.0, a.durationMs);
  f.holdMs = a.holdMs;
  f.cancel = false;
  fingers_[id] = f;
  ++aimed_[a.what];
  touch(id, pf::TouchPhase::Began, f.from);
}

// Returns only once the finger is lifted. Other fingers already down move on in the same frames.
void Monkey::perform(const Aim& a) {
  if (a.path.empty()) return;
  int id = 1;
  while (fingers_.count(id)) ++id;
  startAimed(id, a);
  while (fingers_.count(id)) runFrames(1);
}

// The point at share t of the course by length, not by number of points, so the speed is even.
// With legs of 30 and 10 and t at 0.9, 36 is to be covered: the first leg takes 30 and the point
// lies 0.6 along the second.
pf::Point Monkey::along(const Finger& f, double t) const {
  if (f.via.empty()) return {f.from.x + (f.to.x - f.from.x) * t, f.from.y + (f.to.y - f.from.y) * t};
  std::vector<pf::Point> course{f.from};
  course.insert(course.end(), f.via.begin(), f.via.end());
  course.push_back(f.to);
  double total = 0;
  for (size_t i = 1; i < course.size(); ++i) total += std::hypot(course[i].x - course[i - 1].x, course[i].y - course[i - 1].y);
  double left = t * total;
  for (size_t i = 1; i < course.size(); ++i) {
    double seg = std::hypot(course[i].x - course[i - 1].x, course[i].y - course[i - 1].y);
    if (left <= seg && seg > 0) {
      double k = left / seg;
      return {course[i - 1].x + (course[i].x - course[i - 1].x) * k, course[i - 1].y + (course[i].y - course[i - 1].y) * k};
    }
    left -= seg;
  }
  // Reached when the course has no length or rounding leaves a little over.
  return f.to;
}

void Monkey::progressFingers() {
  std::vector<int> ended;
  for (auto& [id, f] : fingers_) {
    double elapsed = host_.now() - f.startMs;
    // The share stays at 1 during holdMs, so a held drag keeps sending moves at its end point.
    double t = std::min(1.0, elapsed / f.durationMs);
    if (f.kind == Gesture::Drag) {
      touch(id, pf::TouchPhase::Moved, along(f, t));
    } else if (f.kind == Gesture::LongPress && chance(0.1)) {
      // A held finger is never quite still.
      touch(id, pf::TouchPhase::Moved, clampToScreen({f.from.x + uniform(-3, 3), f.from.y + uniform(-3, 3)}));
    }
    if (elapsed >= f.durationMs + f.holdMs) ended.push_back(id);
  }
  // Lifting waits until the loop above is done, as erasing from the map there would invalidate its
  // iterator. The finger is copied and erased before its last touch goes out, so fingersDown no
  // longer counts it when onEvent runs.
  for (int id : ended) {
    Finger f = fingers_[id];
    fingers_.erase(id);
    touch(id, f.cancel ? pf::TouchPhase::Cancelled : pf::TouchPhase::Ended, f.to);
  }
}

void Monkey::liftAll() {
  std::vector<int> ids;
  for (auto& [id, f] : fingers_) ids.push_back(id);
  for (int id : ids) {
    pf::Point at = fingers_[id].to;
    fingers_.erase(id);
    touch(id, pf::TouchPhase::Ended, at);
  }
}

void Monkey::pressBackKey() {
  double r = uniform(0, 1);
  if (r < 0.7) {
    host_.key("back", "down");
    ++counts_.keys;
    counted();
    runFrames(int(uniform(0, 4)));
    host_.key("back", "up");
  } else {
    // A press or a release whose other half went elsewhere.
    host_.key("back", r < 0.85 ? "down" : "up");
  }
  // Counts the release of a full press, or the lone half; a full press makes two events in all.
  ++counts_.keys;
  counted();
}

void Monkey::type() {
  double r = uniform(0, 1);
  // The same draw picks the range: below 0.5 a number from 0 to 9, from there to 0.7 one from 0 to
  // 100.
  if (r < 0.7) pf::textInput().typeText(std::to_string(int(uniform(0, r < 0.5 ? 10 : 101))));
  else if (r < 0.85) pf::textInput().pressKey("enter");
  else pf::textInput().pressKey("backspace");
  ++counts_.texts;
  counted();
}

void Monkey::wait() {
  // The time is cut down to whole frames. Fingers still down go on moving and lifting meanwhile,
  // and their touches count apart from the wait.
  runFrames(int(uniform(100, 4000) / pf::Engine::kFrameMs));
  ++counts_.waits;
  counted();
}

}  // namespace harness
