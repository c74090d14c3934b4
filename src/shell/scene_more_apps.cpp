/*
 * Lays out a full-screen page with a marketing picture at the top, a row of store buttons near the
 * bottom and a home button, and sends taps to web links. onCreate derives the layout from fit(),
 * whose scale is kept because the picture's touch test needs it again. Touches work only between
 * onEnter and onExit, which switch the buttons, the back-button callback and the picture's
 * listener on and off together. A tap on the picture opens its link on release, unless the finger
 * has slid off or is over a button.
 */
#include "shell/scene_more_apps.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/play_area.h"
#include "shell/settings.h"

namespace shell {

namespace {
constexpr double kPictureWidth = 683, kPictureHeight = 384;

void openLink(const std::string& link) {
  pf::services().native->openUrl(link);
}
}  // namespace

// Fits the picture whole inside the content, or to the full height when under 40 units would be
// left. At 480 x 320 the scale is 480 / 683 = 0.703 and about 50 units stay free. At 520 x 320
// only 28 would, so the scale becomes 320 / 384 = 0.833 and the picture, 569 wide, runs about 25
// past each side.
SceneMoreApps::Fit SceneMoreApps::fit(double w, double h) {
  double s = std::min(w / kPictureWidth, h / kPictureHeight);
  double spare = h - kPictureHeight * s;
  // A thin strip under the picture would only look like a mistake: fill the height instead.
  if (spare < 40) return {h / kPictureHeight, 0};
  return {s, spare};
}

void SceneMoreApps::onCreate() {
  const pf::Display& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();

  // 50 units past every edge of the content area, and on screens wider or taller than that, past the
  // screen's own edges.
  pf::Bounds cover = screenBox();
  cover.add(pf::Point{-50, -50});
  cover.add(pf::Point{w + 50, h + 50});
  background_ = pf::RectObject::create(cover.width(), cover.height(), pf::Color{137, 204, 232, 255});
  background_->name = "moreAppsBackground";
  // The box need not be centred on the content, so its own middle is used.
  background_->setPosition((cover.xMin + cover.xMax) / 2, (cover.yMin + cover.yMax) / 2);
  view()->insert(background_);

  Fit f = fit(w, h);
  scale_ = f.scale;
  picture_ = pf::ImageObject::fromFile("gfx/more_apps/MirvaleXMarketing.png", kPictureWidth, kPictureHeight);
  picture_->name = "moreAppsPicture";
  picture_->setScale(scale_);
  // Half the scaled height puts the top edge at y = 0, leaving all the spare height below.
  picture_->setPosition(w / 2, kPictureHeight * scale_ / 2);
  view()->insert(picture_);

  sheet_ = SheetPair::load("gfx.more_apps.moreAppsSheet");
  double buttonsY = h - 20;
  // At 480 x 360 about 90 units are spare, so the buttons rise 18, from 340 to 322, and the
  // caption fits at about 291.
  if (f.spareHeight > 40) buttonsY -= 0.2 * f.spareHeight;
  const StoreLinks& links = settings().moreApps;
  storeButtons_.clear();
  addStoreButton(0, "GooglePlay", links.google, buttonsY);
  addStoreButton(1, "AmazonAppStore", links.amazon, buttonsY);
  addStoreButton(2, "AppleStore", links.apple, buttonsY);
  addStoreButton(3, "WindowsPhoneStore", links.winphone, buttonsY);
  addStoreButton(4, "Windows8Store", links.win8, buttonsY);

  caption_.reset();
  if (f.spareHeight > 70) {
    caption_ = pf::TextObject::create("Click a button below to get Tamberlo apps on any device!", "SegoeUI-Bold", 15);
    caption_->name = "moreAppsCaption";
    caption_->setColor(pf::Color{0, 0, 0, 255});
    caption_->setPosition(w / 2, (kPictureHeight * scale_ + buttonsY - 10) / 2);
    view()->insert(caption_);
  }

  homeButton_ = ButtonImage::create(sheet_, "homeButton", goHome, 0.6);
  homeButton_->setPosition(50, 50);
  view()->insert(homeButton_);
}

// Buttons must be added from left to right, since each is checked only against the last one
// stored.
void SceneMoreApps::addStoreButton(size_t n, const std::string& frame, const std::string& link, double y) {
  double w = pf::display().contentWidth();
  auto button = ButtonImage::create(sheet_, frame, [link] { openLink(link); });
  button->fields["addr"] = link;
  // The centres run from 60 to w - 60: at width 480 they are 60, 150, 240, 330 and 420.
  pf::Point at{60 + double(n) * (w - 120) / 4, y};
  // Where the screen is too narrow for their spacing, each moves the least distance off the one before.
  if (button->picture() && !storeButtons_.empty() && storeButtons_.back()->picture()) {
    pf::Bounds own = button->picture()->localBounds();
    at = nearestFreePlace(at, own.width(), own.height(), screenBox(),
                          {storeButtons_.back()->picture()->contentBounds()});
  }
  button->setPosition(at.x, at.y);
  view()->insert(button);
  storeButtons_.push_back(button);
}

void SceneMoreApps::onEnter() {
  for (auto& b : storeButtons_) b->activate();
  homeButton_->activate();
  app().backButtonCallback = goHome;
  pictureTouch_ = 0;
  overPicture_ = false;
  picture_->setTouchListener([this](const pf::TouchEvent& e) { return onPictureTouch(e); });
}

void SceneMoreApps::onExit() {
  for (auto& b : storeButtons_) b->deactivate();
  homeButton_->deactivate();
  app().backButtonCallback = nullptr;
  picture_->clearTouchListener();
  // Focus is released only if the picture still holds it, so another object's focus is left alone.
  if (pictureTouch_ != 0 && pf::input().focusOf(pictureTouch_) == picture_.get()) pf::input().setFocus(nullptr, pictureTouch_);
  pictureTouch_ = 0;
  overPicture_ = false;
}

bool SceneMoreApps::onPictureTouch(const pf::TouchEvent& e) {
  if (e.phase == pf::TouchPhase::Began) {
    pictureTouch_ = e.id;
    overPicture_ = true;
    // With the focus, the picture keeps getting this touch after the finger leaves it, so sliding
    // off can be noticed.
    pf::input().setFocus(picture_, e.id);
    return true;
  }
  // Only the touch that began on the picture counts.
  if (e.id != pictureTouch_) return true;
  if (e.phase == pf::TouchPhase::Moved) {
    pf::Point c = picture_->localToContent({0, 0});
    // Recomputed on every move, so a finger that slides off and comes back counts again.
    overPicture_ = std::abs(e.x - c.x) <= kPictureWidth * scale_ / 2 && std::abs(e.y - c.y) <= kPictureHeight * scale_ / 2;
    return true;
  }
  pf::input().setFocus(nullptr, e.id);
  bool open = overPicture_ && !overAButton(e.x, e.y);
  pictureTouch_ = 0;
  overPicture_ = false;
  if (open) openLink(settings().moreApps.google);
  return true;
}

bool SceneMoreApps::overAButton(double x, double y) const {
  auto over = [&](const std::shared_ptr<ButtonImage>& b) {
    const auto& frame = b ? b->picture() : nullptr;
    if (!frame) return false;
    // The frame's own size, whatever the button's scale.
    pf::Point c = frame->localToContent({0, 0});
    return std::abs(x - c.x) < frame->width / 2 && std::abs(y - c.y) < frame->height / 2;
  };
  return over(homeButton_) || std::any_of(storeButtons_.begin(), storeButtons_.end(), over);
}

// onEnter and onExit use the picture and the home button unchecked, so neither may run after this
// until onCreate has built them again.
void SceneMoreApps::onDestroy() {
  if (background_) background_->removeSelf();
  if (picture_) picture_->removeSelf();
  for (auto& b : storeButtons_) b->remove();
  if (homeButton_) homeButton_->remove();
  if (caption_) caption_->removeSelf();
  background_.reset();
  picture_.reset();
  storeButtons_.clear();
  homeButton_.reset();
  caption_.reset();
  sheet_ = {};
}

}  // namespace shell
