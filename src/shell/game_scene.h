#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display_object.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/timers.h"
#include "platform/transitions.h"
#include "shell/game_progress.h"
#include "shell/push_button.h"
#include "shell/scene_mid_game.h"

namespace shell {

// What every game scene shares: its progress record, the home button, the back-key slot, several-finger
// touch, the banner, the overlay handlers, the timers it keeps pending and the objects it fades in and
// out. A game overrides the handlers it needs and calls these where its rules agree.
//
// Defaults:
//   onWillEnter      asks for the banner
//   onEnter          several-finger touch on (when the game uses it), home button on, back key -> goHome
//   onExit           several-finger touch off, home button off, back key cleared, screen and frame
//                    listeners removed; leaving from here to the next entry
//   onDidExit        cancels every pending timer, every transition of animate and appear, and every fade
//                    of disappear (removing the objects)
//   onDestroy        removes the home button
//   onOverlayOpened  several-finger touch off, home button off and hidden
//   onOverlayClosed  several-finger touch on (when the game uses it), home button on; the banner again
//                    when the game asks for it then
class GameScene : public pf::Scene {
 public:
  explicit GameScene(GameKey key) : key_(key) {}
  // A level that plays for whichever game opens it (the tiles level): it has no record of its own.
  GameScene() = default;

  std::optional<GameKey> gameKey() const { return key_; }
  // The game's record: `lvl` says where it resumes, `completed` how much is done.
  GameProgress& record() const;

  void onWillEnter() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;
  void onOverlayOpened() override;
  void onOverlayClosed() override;

  // Timers and fades still running (tests check that leaving stops them).
  size_t pendingTimerCount() const;
  size_t fadingCount() const;

 protected:
  // The home button's picture, drawn at width x height and shown at the scale: every game shows it
  // 26.75 x 33.75, and a finger pressing it stays on it within the picture's own size.
  struct HomeButtonSize {
    double width, height, scale;
  };
  static constexpr HomeButtonSize kHomeAtHalf{53.5, 67.5, 0.5}, kHomeAtQuarter{107, 135, 0.25};
  // The home button: "gfx/main_menu/home.png", centred at (x, y) on top of the view; its action is goHome.
  void makeHomeButton(double x, double y, HomeButtonSize size);
  const std::shared_ptr<ButtonBuy>& homeButton() const { return homeButton_; }

  // A timer kept in pendingTimers and owned by the view: cancelled in onDidExit, and with the view. Like
  // every timer the scene starts, it can no longer fire once the scene starts leaving.
  pf::TimerHandle later(double ms, std::function<void()> fn, int iterations = 1);
  void cancelTimer(pf::TimerHandle h);
  void cancelPendingTimers();

  // A transition kept by the scene: onDidExit cancels it.
  pf::TransitionHandle animate(const pf::ObjectPtr& obj, const pf::Props& target, pf::TweenOptions opt);
  // Cancels the transition and sets the handle to 0; a handle of 0 does nothing.
  void stopAnimation(pf::TransitionHandle& h);
  // Shows the object and fades it in to the alpha over appearMs after the delay (animate). The handle
  // is for an object that stops its own fade (a tile taken up).
  pf::TransitionHandle appear(const pf::ObjectPtr& obj, double delayMs, double alpha = 1);
  // Fades the object out over disappearMs after the delay, then removes it (removeFaded); onDidExit
  // cancels the fade and removes the object at once.
  void disappear(const pf::ObjectPtr& obj, double delayMs = 0);
  void cancelFading();
  // How the game removes an object it faded out: a piece that takes its burst along says so here.
  virtual void removeFaded(const pf::ObjectPtr& obj) { obj->removeSelf(); }

  // A screen-wide touch listener the scene keeps; onExit removes every one still there.
  pf::ListenerId listenToScreen(pf::TouchListener fn);
  // Removes the listener and sets the id to 0; an id of 0 does nothing.
  void stopListening(pf::ListenerId& id);
  // A listener called at every frame, which the scene keeps; onExit removes every one still there.
  pf::ListenerId onEachFrame(pf::FrameListener fn);

  void setMultitouch(bool on);

  // The mid-game overlay with the game's actions, unless the scene is on its way out: a checkpoint timer
  // that fires during the fade of leaving would open it over the next screen, with actions on this one.
  void openMidGame(OverlayParams params);
  bool leaving() const { return leaving_; }

  // The tracing game follows one finger only.
  bool usesMultitouch = true;
  // Games that ask for the banner again when an overlay closes.
  bool bannerOnOverlayClosed = false;
  // The fade of disappear: shorter in the games of tiles, letters, numbers and colours.
  double disappearMs = 500;
  double appearMs = 200;

 private:
  struct Fading {
    pf::ObjectPtr obj;
    pf::TransitionHandle fade = 0;
  };
  std::optional<GameKey> key_;
  bool leaving_ = false;
  std::shared_ptr<ButtonBuy> homeButton_;
  std::vector<pf::TimerHandle> pendingTimers_;
  std::vector<pf::TransitionHandle> animations_;
  std::vector<pf::ListenerId> screenListeners_;
  std::vector<pf::ListenerId> frameListeners_;
  std::vector<Fading> fadingObjects_;
};

}  // namespace shell
