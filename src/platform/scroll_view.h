#pragma once
#include <deque>
#include <memory>

#include "platform/display_object.h"
#include "platform/input.h"
#include "platform/shapes.h"

namespace pf {

class Engine;

// A display group that scrolls its content across, with the finger and a short glide on release.
// Its position is its top-left corner, which is also the origin of the content's coordinates. It draws
// nothing of its own and does not clip. A touch that begins on a part of it that no content consumes
// scrolls it; content that consumes touches (buttons) can hand a touch over with takeFocus.
class ScrollView : public Group {
 public:
  static std::shared_ptr<ScrollView> create(double left, double top, double width, double height,
                                            double scrollWidth = 0);
  ~ScrollView() override;

  // Puts the object into the scrolled content (Group::insert would put it beside the content).
  void insert(const ObjectPtr& obj);
  const GroupPtr& content() const { return content_; }

  // The width of the content; the view scrolls only when it is wider than the view.
  void setScrollWidth(double w);
  double scrollWidth() const { return scrollWidth_; }
  double viewWidth() const { return width_; }
  double viewHeight() const { return height_; }

  // The content's x: 0 at the left end, down to -(scrollWidth - width) at the right end.
  double scrollX() const { return offset_; }
  void scrollToLeft();
  bool gliding() const { return glideListener_ != 0; }

  // Takes over a touch in progress that began on something else: from this event on the finger is
  // this view's, and the content moves by the finger's movement from here.
  void takeFocus(const TouchEvent& e);

  const char* typeName() const override { return "scrollView"; }

  // Tuning of the glide: how long it lasts and the speeds, in content units per ms, that bound it.
  static constexpr double kGlideMs = 400;
  static constexpr double kMinGlideSpeed = 0.05;
  static constexpr double kMaxGlideSpeed = 4;
  // Finger moves older than this at release do not count towards the glide's speed.
  static constexpr double kSpeedWindowMs = 100;

 protected:
  ScrollView() = default;
  void onRemoved() override;

 private:
  bool onTouch(const TouchEvent& e);
  void follow(int id, double x);
  void moveTo(double offset);
  double minOffset() const;
  void startGlide(double speed);
  void glideFrame(double nowMs);
  void stopGlide();
  double releaseSpeed() const;

  GroupPtr content_;
  std::shared_ptr<RectObject> area_;  // invisible: makes the empty parts of the view touchable
  double width_ = 0, height_ = 0, scrollWidth_ = 0;
  double offset_ = 0;

  int finger_ = 0;  // the finger that scrolls the view; 0 when none
  double anchorX_ = 0, anchorOffset_ = 0;
  struct Sample {
    double t, x;
  };
  std::deque<Sample> samples_;

  ListenerId glideListener_ = 0;
  Engine* glideEngine_ = nullptr;
  double glideStart_ = 0, glideFrom_ = 0, glideSpeed_ = 0;
};

}  // namespace pf
