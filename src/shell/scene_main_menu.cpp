#include "shell/scene_main_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/services.h"
#include "shell/parental_popup.h"
#include "shell/scene_parent_zone.h"
#include "shell/scene_more_apps.h"
#include "shell/app_state.h"
#include "shell/game_scene_names.h"
#include "shell/settings.h"

namespace shell {

namespace {
constexpr double kBandHeight = 160;
constexpr double kShelfHeight = 62;
constexpr double kButtonWidth = 97, kButtonHeight = 134;
// The shelf picture's plank begins a little below its top edge; the buttons' feet rest this far down.
constexpr double kPlankDepth = 12;

void askToQuit() {
  pf::services().native->requestQuit();
}
}  // namespace

double SceneMainMenu::step(double visibleWidth) { return std::floor((visibleWidth - 40) / 5); }

double SceneMainMenu::buttonScale(double visibleWidth) { return std::min(1.0, step(visibleWidth) / kButtonWidth); }

double SceneMainMenu::buttonX(size_t i, double visibleWidth) {
  // Where the step is narrower than a button, the buttons are drawn narrower so that each keeps its
  // own part of the shelf; the row starts far enough in for the first one to stand wholly on the screen.
  double inset = std::max(0.0, kButtonWidth * buttonScale(visibleWidth) / 2 - 40);
  return inset + 40 + double(i) * step(visibleWidth);
}

double SceneMainMenu::scrollingWidth(double visibleWidth) {
  return buttonX(kShelfOrder.size() - 1, visibleWidth) + 50;
}

void SceneMainMenu::onCreate() {
  sheet_ = SheetPair::load("gfx.main_menu.mainMenuSheet");
  buildShelf();
  buildTopButtons();
  if (logo_) logo_->toFront();
}

void SceneMainMenu::buildShelf() {
  const pf::Display& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();
  double visibleWidth = d.visibleWidth(), visibleHeight = d.visibleHeight();

  shelf_ = sheet_.frame("shelf");
  double shelfHeight = shelf_ ? shelf_->height : kShelfHeight;
  double shelfY = h - d.screenOriginY() - shelfHeight / 2;
  if (shelf_) {
    shelf_->setPosition(w / 2, shelfY);
    // On screens wider than the plank it is drawn longer, so that the buttons never pass its ends.
    shelf_->xScale = std::max(1.0, visibleWidth / shelf_->width);
    view()->insert(shelf_);
  }

  logo_ = sheet_.frame("logo");
  if (logo_) {
    logo_->setPosition(w / 2 + 14, h / 2 - 70);
    view()->insert(logo_);
  }

  // The band spans the screen from its left edge to its right one, whatever its margins.
  double bandTop = d.screenOriginY() + visibleHeight - kBandHeight;
  scrollView_ = pf::ScrollView::create(d.screenOriginX(), bandTop, visibleWidth, kBandHeight);
  view()->insert(scrollView_);
  // The buttons sit at y = half the visible height - 10 in the content's coordinates; the content's
  // origin is lifted so that this row stands on the shelf's plank whatever the screen's height.
  double scale = buttonScale(visibleWidth);
  double rowY = visibleHeight / 2 - 10;
  double standingY = shelfY - shelfHeight / 2 + kPlankDepth - kButtonHeight * scale / 2;
  scrollView_->content()->y = standingY - bandTop - rowY;

  gameButtons_.clear();
  std::weak_ptr<pf::ScrollView> weakView = scrollView_;
  for (size_t i = 0; i < kShelfOrder.size(); ++i) {
    auto button = ButtonMenu::create(
        sheet_, std::string(keyName(kShelfOrder[i])),
        [](const std::string& key) { pf::scenes().changeScene(gameSceneName(key), pf::Effect::Fade, 200); },
        scrollView_, scale);
    button->setPosition(buttonX(i, visibleWidth), rowY);
    gameButtons_.push_back(button);
  }
  for (auto& b : gameButtons_) scrollView_->insert(b);
  scrollView_->setScrollWidth(gameButtons_.back()->x + 50);
}

void SceneMainMenu::buildTopButtons() {
  const pf::Display& d = pf::display();
  parentZoneButton_ = ButtonImage::create(sheet_, "b_parent_settings", [this] { openParentZone(); });
  parentZoneButton_->setPosition(45 + d.screenOriginX(), 26 + d.screenOriginY());
  view()->insert(parentZoneButton_);

  moreAppsButton_.reset();
  if (!settings().ParentalPopupCheck) {
    moreAppsButton_ = ButtonImage::create(
        sheet_, "b_more_apps", [] { pf::scenes().changeScene(SceneMoreApps::kName, pf::Effect::Fade, 200); });
    moreAppsButton_->setPosition(d.contentWidth() - 40 - d.screenOriginX(), 26 + d.screenOriginY());
    view()->insert(moreAppsButton_);
  }
}

void SceneMainMenu::openParentZone() {
  pending_ = SceneParentZone::kName;
  if (settings().ParentalPopupCheck) {
    pf::scenes().openOverlay(ParentalPopup::kName, pf::Effect::Fade, 250, true);
    return;
  }
  std::string destination = std::move(pending_);
  pending_.clear();
  pf::scenes().changeScene(destination, pf::Effect::Fade, 200);
}

void SceneMainMenu::onEnter() {
  if (parentZoneButton_) parentZoneButton_->activate();
  if (moreAppsButton_) moreAppsButton_->activate();
  for (auto& b : gameButtons_) b->activate();
  app().backButtonCallback = askToQuit;
  if (app().AdsController) app().AdsController->hideBanner();
}

void SceneMainMenu::onExit() {
  if (parentZoneButton_) parentZoneButton_->deactivate();
  if (moreAppsButton_) moreAppsButton_->deactivate();
  for (auto& b : gameButtons_) b->deactivate();
  app().backButtonCallback = nullptr;
  // Once the menu is left the gate's answer belongs to no one.
  pending_.clear();
}

void SceneMainMenu::onDestroy() {
  if (logo_) logo_->removeSelf();
  if (shelf_) shelf_->removeSelf();
  if (parentZoneButton_) parentZoneButton_->remove();
  if (moreAppsButton_) moreAppsButton_->remove();
  for (auto& b : gameButtons_) b->remove();
  if (scrollView_) scrollView_->removeSelf();
  logo_.reset();
  shelf_.reset();
  parentZoneButton_.reset();
  moreAppsButton_.reset();
  gameButtons_.clear();
  scrollView_.reset();
  sheet_ = {};
}

void SceneMainMenu::onOverlayClosed() {
  if (pending_.empty() || !app().adult) return;
  app().adult = false;
  std::string destination = std::move(pending_);
  pending_.clear();
  pf::scenes().changeScene(destination, pf::Effect::Fade, 200);
}

}  // namespace shell
