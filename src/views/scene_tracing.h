#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/input.h"
#include "platform/listener_list.h"
#include "platform/scene.h"
#include "platform/shapes.h"
#include "platform/timers.h"
#include "platform/transitions.h"
#include "shell/game_scene.h"
#include "shell/push_button.h"
#include "shell/sheet_pair.h"
#include "shell/sparkles.h"
#include "views/tracing_levels.h"
#include "views/tracing_strokes.h"

namespace views {

// The tracing game: fifteen levels in which the child drags a pointer along each stroke with one
// finger; the finished picture is revealed and zooms out; checkpoints after levels 4, 7 and 10.
class SceneTracing : public shell::GameScene {
 public:
  static constexpr const char* kName = "views.SceneTracing";
  static constexpr int kLevelCount = 15;

  SceneTracing();

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;
  void onOverlayClosed() override;

  void startLevel(const std::string& name);
  void nextStroke();
  bool onTraceTouch(const pf::TouchEvent& e);
  void onTraceFrame();
  void finishLevel();
  void clearLevel();

  struct Pointer {
    std::shared_ptr<pf::Group> group;
    std::shared_ptr<pf::ImageObject> sh, bg, arrow;
    pf::TransitionHandle trans = 0, arrowTrans = 0;
  };
  struct LevelState {
    tracing::TracingLevel* desc = nullptr;
    std::shared_ptr<pf::ImageObject> clip_bg, fit_bg;
    Pointer pointer;
    std::vector<std::shared_ptr<tracing::InkLine>> lines;
    std::optional<int> cur_line;
    int next_line = 0;
    double progress = 0;
  };

  // What scripts and tests read of the running game.
  const LevelState& levelState() const { return levelState_; }
  int levelIndex() const { return levelIndex_; }
  bool holding() const { return holding_; }
  double canvasScale() const { return canvasScale_; }
  const std::map<std::string, pf::TimerHandle>& pendingTimers() const { return pendingTimers_; }
  const std::map<std::string, pf::TransitionHandle>& pendingAnimations() const { return pendingAnimations_; }

 private:
  void loadLevels();
  void buildPointer();
  void startBreathing();
  void breathe(bool shrink);
  void stopPointerAnimations();
  void levelEnd();
  void openOverlay(bool withNext);
  void startAt(int index);
  // A scene timer under its key, owned by the view.
  void keep(const std::string& key, double ms, std::function<void()> fn);
  pf::Point pointerPosition() const;

  double canvasScale_ = 1, strokeRadius_ = 16;
  tracing::LevelTable levels_;
  bool levelsLoaded_ = false;
  std::shared_ptr<pf::RectObject> touchRect_;
  std::shared_ptr<pf::ImageObject> background_;
  shell::SheetPair pointerSheet_;
  std::shared_ptr<shell::Sparkles> sparkles_;
  int levelIndex_ = 1;
  LevelState levelState_;
  bool holding_ = false;
  std::map<std::string, pf::TimerHandle> pendingTimers_;
  std::map<std::string, pf::TransitionHandle> pendingAnimations_;
  std::optional<std::string> voiceItem_;
  pf::ListenerId frameListener_ = 0;
  bool listening_ = false;
};

}  // namespace views
