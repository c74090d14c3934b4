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

// The tracing game: levels in which the child drags a pointer along each stroke with one finger; the
// finished picture is revealed and zooms out. Its levels and checkpoints are its sequence in
// "data/levelSequences.json"; `lvl` stores the place of the current level among them.
class SceneTracing : public shell::GameScene {
 public:
  static constexpr const char* kName = "views.SceneTracing";
  static constexpr const char* kSequenceName = "SceneTracing";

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
  int levelCount() const;
  bool holding() const { return holding_; }
  double canvasScale() const { return canvasScale_; }

 private:
  void loadLevels();
  void buildPointer();
  void startBreathing();
  void breathe(bool shrink);
  void stopPointerAnimations();
  void placePointer();
  void showStroke();
  void revealPicture();
  void levelEnd();
  // The overlay of the checkpoint at step `checkpoint` of the sequence.
  void openOverlay(int checkpoint);
  void startAt(int index);
  pf::Point pointerPosition() const;

  double canvasScale_ = 1, strokeRadius_ = 16;
  tracing::LevelTable levels_;
  std::vector<std::string> sequence_;
  bool levelsLoaded_ = false;
  std::shared_ptr<pf::RectObject> touchRect_;
  std::shared_ptr<pf::ImageObject> background_;
  shell::SheetPair pointerSheet_;
  std::shared_ptr<shell::Sparkles> sparkles_;
  int levelIndex_ = 1;
  LevelState levelState_;
  bool holding_ = false;
  std::optional<std::string> voiceItem_;
  bool listening_ = false;
};

}  // namespace views
