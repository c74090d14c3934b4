/*
 * Turns touches on a picture into a shrink and a single call of an action. The start of a touch
 * takes the input focus for that finger, each move asks isOff whether the button is still pressed,
 * and the end acts if it is. ButtonMenu overrides isOff and wentOff to pass a sideways drag to its
 * scroll view. Buttons must be owned by a shared_ptr, as onTouch calls shared_from_this.
 */
#include "shell/push_button.h"

#include <cmath>

#include "platform/engine.h"

namespace shell {

namespace {
constexpr double kPressedScale = 0.9;
}

PushButton::PushButton(const std::string& name, std::shared_ptr<pf::ImageObject> picture, double baseScale,
                       std::function<void()> action)
    : picture_(std::move(picture)), baseScale_(baseScale), action_(std::move(action)) {
  // The parameter hides the member of the same name, hence the this->.
  this->name = name;
  if (picture_) {
    picture_->setPosition(0, 0);
    insert(picture_);
  }
  setReferencePoint(pf::RefPoint::Center);
  setScale(baseScale_);
}

void PushButton::activate() {
  if (removed()) return;
  setTouchListener([this](const pf::TouchEvent& e) { return onTouch(e); });
}

void PushButton::deactivate() {
  clearTouchListener();
  // A finger may still be down; without this the button would stay shrunk and keep the focus with
  // no listener to end it.
  if (focus_) letGo();
}

void PushButton::remove() {
  if (removed()) return;
  deactivate();
  if (picture_) picture_->removeSelf();
  removeSelf();
}

double PushButton::halfWidth() const { return localBounds().width() / 2; }
double PushButton::halfHeight() const { return localBounds().height() / 2; }

bool PushButton::isOff(double dx, double dy) const {
  // The half sizes leave out the group's scale, so shrinking on a press does not move the limit. A
  // picture 180 wide drawn at 0.5 counts as held up to 90 units from its centre.
  return std::abs(dx) > halfWidth() || std::abs(dy) > halfHeight();
}

void PushButton::press(bool on) {
  pressed_ = on;
  setScale(on ? kPressedScale * baseScale_ : baseScale_);
}

bool PushButton::holdsFocus() const {
  // With no engine running this answers false, and letGo then leaves the input alone.
  pf::Engine* engine = pf::Engine::current();
  return engine && engine->input().focusOf(touchId_) == this;
}

void PushButton::letGo() {
  // Only our own focus: the finger may already belong to someone else.
  if (holdsFocus()) pf::input().setFocus(nullptr, touchId_);
  focus_ = false;
  press(false);
}

bool PushButton::onTouch(const pf::TouchEvent& e) {
  if (e.phase == pf::TouchPhase::Began) {
    // One touch at a time; a mark whose focus someone else took over is stale.
    if (focus_ && holdsFocus()) return true;
    touchId_ = e.id;
    focus_ = true;
    pf::input().setFocus(shared_from_this(), e.id);
    press(true);
    return true;
  }
  // Other fingers, and one already let go, are swallowed without effect.
  if (!focus_ || e.id != touchId_) return true;

  if (e.phase == pf::TouchPhase::Moved) {
    pf::Point centre = picture_ ? picture_->localToContent({0, 0}) : localToContent({0, 0});
    if (isOff(e.x - centre.x, e.y - centre.y)) {
      // The plain button keeps the focus here, so a finger that slides back presses it again.
      // ButtonMenu gives the touch up in wentOff.
      press(false);
      wentOff(e);
    } else {
      press(true);
    }
    return true;
  }

  // Read before letGo, which clears pressed_. Ended and cancelled touches both come this way.
  bool act = pressed_;
  letGo();
  if (act && action_) {
    auto action = action_;  // the action may remove this button
    action();
  }
  return true;
}

std::shared_ptr<ButtonBuy> ButtonBuy::create(const std::string& path, double width, double height,
                                             std::function<void()> onRelease, double scale) {
  auto picture = pf::ImageObject::fromFile(path, width, height);
  return std::shared_ptr<ButtonBuy>(new ButtonBuy("ButtonBuy:" + picture->name, picture, scale, std::move(onRelease)));
}

std::shared_ptr<ButtonImage> ButtonImage::create(const SheetPair& sheetPair, const std::string& frameName,
                                                 std::function<void()> onRelease, double scale) {
  return std::shared_ptr<ButtonImage>(
      new ButtonImage("ButtonImage:" + frameName, sheetPair.frame(frameName), scale, std::move(onRelease)));
}

std::shared_ptr<ButtonMenu> ButtonMenu::create(const SheetPair& sheetPair, const std::string& frameName,
                                               std::function<void(const std::string&)> onRelease,
                                               const std::shared_ptr<pf::ScrollView>& scrollView, double scale) {
  std::function<void()> action;
  // Callback and frame name are captured by value because the action outlives this call. An empty
  // callback leaves the action empty, and onTouch then skips it.
  if (onRelease) action = [onRelease = std::move(onRelease), frameName] { onRelease(frameName); };
  auto button = std::shared_ptr<ButtonMenu>(new ButtonMenu("ButtonMenu:" + frameName, sheetPair.frame(frameName), scale,
                                                           std::move(action)));
  button->scrollView_ = scrollView;
  return button;
}

// Across, the limit is fixed whatever the picture's width: a drift of 15 is still a tap, one of 21
// starts a scroll.
bool ButtonMenu::isOff(double dx, double dy) const { return std::abs(dx) > kSlack || std::abs(dy) > halfHeight(); }

void ButtonMenu::wentOff(const pf::TouchEvent& e) {
  // Comes first so that the button has forgotten the finger before the view takes it; lifting it
  // later runs no action. If the view is gone, the touch is simply dropped.
  letGo();
  if (auto view = scrollView_.lock(); view && !view->removed()) view->takeFocus(e);
}

}  // namespace shell
