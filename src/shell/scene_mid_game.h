#pragma once
#include <functional>
#include <memory>

#include "platform/scene.h"
#include "platform/shapes.h"
#include "platform/transitions.h"
#include "shell/push_button.h"

namespace shell {

// What a game hands the mid-game overlay: its replay action and, but at the end of the game, its
// continue action.
struct OverlayParams {
  std::function<void()> resetFunc;
  std::function<void()> nextFunc;
};

// The overlay at each checkpoint and at the end of a game: next, replay, home and, in the ad-supported
// edition, remove-ads, over a dimmed game. Not modal: touches that miss its buttons reach the game.
class SceneMidGame : public pf::Scene {
 public:
  static constexpr const char* kName = "SceneMidGame";
  static constexpr double kBannerAfterNextMs = 12000;

  void onCreate() override;
  void onWillEnter() override;
  void onEnter() override;
  void onExit() override;
  void onDestroy() override;

 private:
  void placeRemoveAds();
  void fitLogoAbove(const pf::Bounds& button);
  void pulse();
  void next();
  void replay();
  // Runs an action of the game below in the game's scope.
  static void runForGame(const std::function<void()>& action);
  std::vector<std::shared_ptr<PushButton>> buttons() const;

  OverlayParams params_;
  std::shared_ptr<pf::RectObject> dim_;
  std::shared_ptr<pf::ImageObject> logo_;
  std::shared_ptr<ButtonBuy> next_, replay_, home_, removeAds_;
  pf::TransitionHandle pulse_ = 0;
};

void registerMidGameScene();

}  // namespace shell
