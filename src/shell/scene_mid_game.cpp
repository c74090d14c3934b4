#include "shell/scene_mid_game.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/settings.h"

namespace shell {

namespace {
bool adEdition() { return settings().AppType == "ADS"; }
}  // namespace

void SceneMidGame::onCreate() {
  auto& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();
  dim_ = pf::RectObject::create(d.visibleWidth(), d.visibleHeight(), pf::Color{0, 0, 0, 255});
  dim_->name = "dim";
  dim_->alpha = 0.3;
  dim_->setPosition(w / 2, h / 2);
  view()->insert(dim_);

  logo_ = pf::ImageObject::fromFile("gfx/main_menu/logo.png", 512, 256);
  logo_->setPosition(w / 2 + 14, h / 2 - 50);
  view()->insert(logo_);

  next_ = ButtonBuy::create("gfx/main_menu/next.png", 132, 138, [this] { next(); });
  next_->setPosition(w / 2, h / 2 + (adEdition() ? 50 : 80));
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
}

void SceneMidGame::onEnter() {
  for (auto& b : buttons()) b->activate();
  const bool* active = next_->field<bool>("active");
  if (!active || !*active) next_->deactivate();
  else pulse();
}

void SceneMidGame::pulse() {
  pulse_ = pf::transitions().to(next_, pf::Props().scale(0.75), {.time = 500, .easing = pf::Easing::OutQuad, .onComplete = [this] {
    pulse_ = pf::transitions().to(next_, pf::Props().scale(0.65), {.time = 500, .easing = pf::Easing::InQuad, .onComplete = [this] { pulse(); }});
  }});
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
