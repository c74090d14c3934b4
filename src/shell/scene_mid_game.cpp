#include "shell/scene_mid_game.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/play_area.h"
#include "shell/settings.h"

namespace shell {

namespace {
bool adEdition() { return settings().AppType == "ADS"; }

constexpr double kLogoWidth = 512, kLogoHeight = 256;
// The logo's art fills these rows of its picture; the rest is stars and air.
constexpr double kLogoArtTop = 40, kLogoArtBottom = 216;
// What the logo's art keeps clear above a button that stands in its way.
constexpr double kLogoGap = 4;
// The next button's largest scale while it pulses.
constexpr double kNextPeakScale = 0.75;
constexpr double kNextWidth = 132, kNextHeight = 138;

pf::Bounds pictureBox(const ButtonBuy& b) {
  return b.picture() ? b.picture()->contentBounds() : b.contentBounds();
}
}  // namespace

void SceneMidGame::onCreate() {
  auto& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();
  dim_ = pf::RectObject::create(d.visibleWidth(), d.visibleHeight(), pf::Color{0, 0, 0, 255});
  dim_->name = "dim";
  dim_->alpha = 0.3;
  dim_->setPosition(w / 2, h / 2);
  view()->insert(dim_);

  logo_ = pf::ImageObject::fromFile("gfx/main_menu/logo.png", kLogoWidth, kLogoHeight);
  logo_->setPosition(w / 2 + 14, h / 2 - 50);
  view()->insert(logo_);

  // In both editions: raised higher for the remove-ads button below it, the pulsing button ran into
  // the logo's lettering, and the remove-ads button never fitted below it anyway.
  next_ = ButtonBuy::create("gfx/main_menu/next.png", kNextWidth, kNextHeight, [this] { next(); });
  next_->setPosition(w / 2, h / 2 + 80);
  view()->insert(next_);

  replay_ = ButtonBuy::create("gfx/main_menu/replay.png", 109, 136, [this] { replay(); });
  replay_->setPosition(100, h - 50);
  view()->insert(replay_);

  home_ = ButtonBuy::create("gfx/main_menu/home.png", 107, 135, [] { goHome(); });
  home_->setPosition(w - 100, h - 50);
  view()->insert(home_);

  if (adEdition()) {
    removeAds_ = ButtonBuy::create("gfx/buy/" + app().l10n.lang + "_remove_ads_btn.png", 164, 164, [] {
      pf::services().native->openUrl(settings().FullAppUrl);
    });
    removeAds_->setPosition(w / 2, h / 2 + 120);
    view()->insert(removeAds_);
  }
}

void SceneMidGame::onWillEnter() {
  params_ = {};
  if (auto* p = std::any_cast<OverlayParams>(&params())) params_ = *p;
  else if (params().has_value()) pf::log("SceneMidGame: params are not OverlayParams");
  bool active = static_cast<bool>(params_.nextFunc);
  next_->fields["active"] = active;
  next_->isVisible = active;
  if (active && app().AdsController) app().AdsController->showInterstitial();
  if (removeAds_) placeRemoveAds();
}

void SceneMidGame::placeRemoveAds() {
  // Where it was laid out, under the next button, it covered next's lower part and ran off the bottom
  // of short screens: it moves the least distance to a free place on the screen, below the banner
  // while one shows.
  const pf::Display& d = pf::display();
  pf::Bounds area = screenBox();
  if (app().AdsController && app().AdsController->isBannerVisible)
    area.yMin = std::max(area.yMin, AdsController::kBannerHeight);
  std::vector<pf::Bounds> taken{pictureBox(*replay_), pictureBox(*home_)};
  if (next_->isVisible)
    taken.push_back(boxAround({next_->x, next_->y}, kNextWidth * kNextPeakScale, kNextHeight * kNextPeakScale));
  pf::Bounds ads = pictureBox(*removeAds_);
  pf::Point at =
      nearestFreePlace({d.contentWidth() / 2, d.contentHeight() / 2 + 120}, ads.width(), ads.height(), area, taken);
  removeAds_->setPosition(at.x, at.y);
  fitLogoAbove(pictureBox(*removeAds_));
}

void SceneMidGame::fitLogoAbove(const pf::Bounds& button) {
  // Where the button had to go up beside next, the logo shrinks about the top of its art until the
  // art ends above the button.
  const double cx = logo_->x, cy = pf::display().contentHeight() / 2 - 50;
  const double artTop = cy + kLogoArtTop - kLogoHeight / 2, artBottom = cy + kLogoArtBottom - kLogoHeight / 2;
  const double halfWidth = kLogoWidth / 2;
  bool under = button.xMax > cx - halfWidth && button.xMin < cx + halfWidth;
  double room = button.yMin - kLogoGap - artTop;
  double scale = under && button.yMin - kLogoGap < artBottom ? std::max(0.0, room) / (artBottom - artTop) : 1;
  logo_->setScale(scale);
  logo_->y = artTop - (kLogoArtTop - kLogoHeight / 2) * scale;
}

void SceneMidGame::onEnter() {
  for (auto& b : buttons()) b->activate();
  const bool* active = next_->field<bool>("active");
  if (!active || !*active) next_->deactivate();
  else pulse();
}

void SceneMidGame::pulse() {
  pulse_ = pf::transitions().to(next_, pf::Props().scale(0.75),
                                {.time = 500,
                                 .easing = pf::Easing::OutQuad,
                                 .repeat = pf::kForever,
                                 .yoyo = true,
                                 .repeatFrom = pf::Props().scale(0.65)});
}

void SceneMidGame::onExit() {
  pf::transitions().cancel(pulse_);
  pulse_ = 0;
  for (auto& b : buttons()) b->deactivate();
}

void SceneMidGame::onDestroy() {
  for (auto& b : buttons()) b->remove();
  if (logo_) logo_->removeSelf();
  if (dim_) dim_->removeSelf();
  next_ = replay_ = home_ = removeAds_ = nullptr;
  logo_.reset();
  dim_.reset();
}

std::vector<std::shared_ptr<PushButton>> SceneMidGame::buttons() const {
  std::vector<std::shared_ptr<PushButton>> out;
  for (auto& b : {next_, replay_, home_, removeAds_})
    if (b) out.push_back(b);
  return out;
}

void SceneMidGame::next() {
  // The overlay's view goes with the close; keep what the action needs.
  OverlayParams p = params_;
  pf::scenes().closeOverlay();
  if (!p.nextFunc) return;
  if (adEdition() && app().AdsController) {
    app().AdsController->showInterstitial();
    // Nothing cancels this: the banner comes back wherever the child is by then.
    pf::InScope appWide(pf::kAppScope);
    pf::timers().performWithDelay(kBannerAfterNextMs, [] {
      if (app().AdsController) app().AdsController->showBanner();
    });
  }
  runForGame(p.nextFunc);
}

void SceneMidGame::replay() {
  OverlayParams p = params_;
  pf::scenes().closeOverlay();
  runForGame(p.resetFunc);
}

void SceneMidGame::runForGame(const std::function<void()>& action) {
  if (!action) return;
  // The game's own code: what it starts is the game's, and outlives this overlay.
  auto game = pf::scenes().currentScene();
  pf::InScope in(game ? game->scope() : pf::kAppScope);
  action();
}

void registerMidGameScene() {
  pf::scenes().registerScene(SceneMidGame::kName, [] { return std::make_shared<SceneMidGame>(); });
}

}  // namespace shell
