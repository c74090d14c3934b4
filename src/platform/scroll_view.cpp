#include "platform/scroll_view.h"

#include <algorithm>

#include "platform/engine.h"

namespace pf {

std::shared_ptr<ScrollView> ScrollView::create(double left, double top, double width, double height,
                                               double scrollWidth) {
  auto v = std::shared_ptr<ScrollView>(new ScrollView());
  v->name = "scrollView";
  v->x = left;
  v->y = top;
  v->width_ = std::max(0.0, width);
  v->height_ = std::max(0.0, height);
  v->scrollWidth_ = std::max(0.0, scrollWidth);
  v->area_ = RectObject::create(v->width_, v->height_, Color{0, 0, 0, 0});
  v->area_->name = "scrollArea";
  v->area_->setPosition(v->width_ / 2, v->height_ / 2);
  v->content_ = Group::create("scrollContent");
  v->Group::insert(v->area_);
  v->Group::insert(v->content_);
  // The listener lives in the view itself and only runs while the view is alive.
  ScrollView* self = v.get();
  v->setTouchListener([self](const TouchEvent& e) { return self->onTouch(e); });
  return v;
}

ScrollView::~ScrollView() { stopGlide(); }

void ScrollView::insert(const ObjectPtr& obj) {
  if (removed()) return;
  content_->insert(obj);
}

void ScrollView::setScrollWidth(double w) {
  if (removed()) return;
  scrollWidth_ = std::max(0.0, w);
  moveTo(offset_);
}

double ScrollView::minOffset() const { return std::min(0.0, width_ - scrollWidth_); }

void ScrollView::moveTo(double offset) {
  offset_ = std::clamp(offset, minOffset(), 0.0);
  content_->x = offset_;
}

void ScrollView::scrollToLeft() {
  if (removed()) return;
  stopGlide();
  moveTo(0);
  // A finger still on the view goes on from here without a jump.
  anchorOffset_ = offset_;
  if (!samples_.empty()) anchorX_ = samples_.back().x;
}

void ScrollView::takeFocus(const TouchEvent& e) {
  if (removed()) return;
  if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) return;
  input().setFocus(shared_from_this(), e.id);
  follow(e.id, e.x);
}

void ScrollView::follow(int id, double x) {
  stopGlide();
  finger_ = id;
  anchorX_ = x;
  anchorOffset_ = offset_;
  samples_.clear();
  samples_.push_back({engine().now(), x});
}

bool ScrollView::onTouch(const TouchEvent& e) {
  if (e.phase == TouchPhase::Began) {
    // A second finger while one scrolls changes nothing, but does not reach what lies below either.
    // A finger whose touch was taken from the view no longer counts as scrolling it.
    if (finger_ == 0 || input().focusOf(finger_) != this) {
      input().setFocus(shared_from_this(), e.id);
      follow(e.id, e.x);
    }
    return true;
  }
  if (e.id != finger_) return true;
  double now = engine().now();
  if (e.phase == TouchPhase::Moved) {
    moveTo(anchorOffset_ + (e.x - anchorX_));
    samples_.push_back({now, e.x});
    while (samples_.size() > 2 && now - samples_.front().t > kSpeedWindowMs) samples_.pop_front();
    return true;
  }
  samples_.push_back({now, e.x});
  double speed = e.phase == TouchPhase::Ended ? releaseSpeed() : 0;
  finger_ = 0;
  samples_.clear();
  input().setFocus(nullptr, e.id);
  startGlide(speed);
  return true;
}

double ScrollView::releaseSpeed() const {
  const Sample& last = samples_.back();
  // The oldest move within the window; a finger that rested before lifting gives no glide.
  const Sample* first = nullptr;
  for (const Sample& s : samples_)
    if (last.t - s.t <= kSpeedWindowMs) {
      first = &s;
      break;
    }
  if (!first || last.t - first->t <= 0) return 0;
  double v = (last.x - first->x) / (last.t - first->t);
  return std::clamp(v, -kMaxGlideSpeed, kMaxGlideSpeed);
}

void ScrollView::startGlide(double speed) {
  stopGlide();
  if (std::abs(speed) < kMinGlideSpeed) return;
  if ((speed > 0 && offset_ >= 0) || (speed < 0 && offset_ <= minOffset())) return;
  Engine* e = Engine::current();
  if (!e) return;
  glideEngine_ = e;
  glideStart_ = e->now();
  glideFrom_ = offset_;
  glideSpeed_ = speed;
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  glideListener_ = e->addEnterFrame([this, weak](double nowMs) {
    auto keep = weak.lock();
    if (!keep || removed()) return;
    glideFrame(nowMs);
  });
}

void ScrollView::glideFrame(double nowMs) {
  // The speed falls evenly to zero over the glide's time.
  double t = std::min(nowMs - glideStart_, kGlideMs);
  double target = glideFrom_ + glideSpeed_ * (t - t * t / (2 * kGlideMs));
  moveTo(target);
  if (t >= kGlideMs || offset_ != target) stopGlide();
}

void ScrollView::stopGlide() {
  if (glideListener_ == 0) return;
  if (Engine::current() == glideEngine_ && glideEngine_) glideEngine_->removeEnterFrame(glideListener_);
  glideListener_ = 0;
  glideEngine_ = nullptr;
}

void ScrollView::onRemoved() {
  stopGlide();
  finger_ = 0;
  samples_.clear();
}

}  // namespace pf
