#pragma once
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace pf {

enum class Effect { None, Fade };

// Scene changes and overlays. Every request is queued and applied between frames, one after another.
//
// changeScene(to) runs: [overlay taken away: its onExit, onDidExit, onDestroy] -> old.onExit ->
// new.onCreate (when it has no view) -> new.onWillEnter -> fade (old out over half the time, new in
// over the other half) -> old.onDidExit -> old.onDestroy (with purgePreviousOnChange) -> new.onEnter.
// A change to the current scene leaves it (onExit, onDidExit, onDestroy) and enters it anew.
//
// openOverlay: overlay.onCreate -> overlay.onWillEnter -> scene.onOverlayOpened -> fade in ->
// overlay.onEnter. closeOverlay: overlay.onExit -> fade out -> overlay.onDidExit -> overlay.onDestroy
// -> scene.onOverlayClosed.
//
// Each entry of a scene and each opening of an overlay has a scope of its own (platform/scope.h), in
// which the scene's handlers and the touches on its view run; it ends right after the scene's onExit,
// so that nothing the scene started runs during its fade out or later (endScope). An overlay's scope
// is not the scene's below it: opening one ends nothing of the scene.
class SceneManager {
 public:
  using Factory = std::function<std::shared_ptr<Scene>()>;
  SceneManager(GroupPtr layer, std::function<void(const std::weak_ptr<DisplayObject>&)> setModal,
               std::function<void(ScopeId)> endScope = closeScope);

  void registerScene(const std::string& name, Factory f);
  bool hasScene(const std::string& name) const { return factories_.count(name) || scenes_.count(name); }
  // Every registered name, sorted.
  std::vector<std::string> sceneNames() const;
  std::shared_ptr<Scene> scene(const std::string& name);  // made on first use

  void changeScene(const std::string& name, Effect effect = Effect::None, double timeMs = 0, std::any params = {});
  void openOverlay(const std::string& name, Effect effect, double timeMs, bool isModal, std::any params = {});
  void closeOverlay(Effect effect = Effect::None, double timeMs = 0);

  std::string currentSceneName() const { return current_ ? current_->name_ : ""; }
  std::string previousSceneName() const { return previous_; }
  std::string overlayName() const { return overlay_ ? overlay_->name_ : ""; }
  std::shared_ptr<Scene> currentScene() const { return current_; }
  std::shared_ptr<Scene> overlayScene() const { return overlay_; }
  bool busy() const { return phase_ != Phase::Idle || !queue_.empty(); }
  // How many times a scene's or an overlay's view left the screen: what only it showed can go.
  uint64_t viewsLeft() const { return viewsLeft_; }
  // The scope of the scene whose view holds the object; the app's for what lies in no scene's view.
  ScopeId scopeOf(const DisplayObject& obj) const;
  bool purgePreviousOnChange = false;

  void update(double nowMs);

 private:
  struct Op {
    enum Kind { Change, Open, Close } kind;
    std::string name;
    Effect effect;
    double time;
    bool modal;
    std::any params;
    // The change count when a scene asked for it while a change away from that scene was already
    // waiting; kNoScene otherwise.
    uint64_t epoch = 0;
  };
  enum class Phase { Idle, ChangeOut, ChangeIn, OverlayIn, OverlayOut };

  void begin(Op& op, double now);
  // Scene changes applied so far. A change or an overlay that a scene asks for while a change away from
  // it is already waiting is dropped once that change is made (a game that went on to its next screen
  // while the child was already going home).
  uint64_t epoch_ = 0;
  static constexpr uint64_t kNoScene = ~uint64_t(0);
  uint64_t askedAt() const;
  void beginChange(Op& op, double now);
  void beginOpen(Op& op, double now);
  void beginClose(Op& op, double now);
  void finishChange();
  void finishOpen();
  void finishClose();
  // A handler of the scene, run in its scope.
  void handle(Scene& s, const char* kind, void (Scene::*handler)());
  // onExit, then the end of the scene's scope.
  void exit(Scene& s);
  void makeView(Scene& s);
  void destroyView(Scene& s);
  void dropOverlayNow();
  void startPhase(Phase p, double now, double time);

  GroupPtr layer_;
  std::function<void(const std::weak_ptr<DisplayObject>&)> setModal_;
  std::function<void(ScopeId)> endScope_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::shared_ptr<Scene>> scenes_;
  std::deque<Op> queue_;
  uint64_t viewsLeft_ = 0;
  std::shared_ptr<Scene> current_, leaving_, overlay_;
  std::string previous_;
  Phase phase_ = Phase::Idle;
  double phaseStart_ = 0, phaseTime_ = 0;
};

}  // namespace pf
