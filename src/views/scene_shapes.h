#pragma once
// The shapes game: three shapes taught, then a block of them mixed.
//
//   Sequence ........... stepsOf: its steps in "data/levelSequences.json", their sets, prompts, naming
//   Entry .............. onEnter: where a visit begins
//   startStep .......... intro steps, pictures built from their templates
//   onPieceFilled ...... the picture complete at T: T+1500 name, T+3300 praise, T+4000 clear, T+5000 next
//   Checkpoints ........ continue, replay the block, replay the mix block
//   showShapeIntro ..... the glowing shape that a touch anywhere dismisses
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pieces/shape_piece.h"
#include "platform/image.h"
#include "platform/listener_list.h"
#include "shell/game_scene.h"
#include "shell/sheet_pair.h"
#include "views/picture_config.h"

namespace views {

class SceneShapes : public shell::GameScene {
 public:
  static constexpr const char* kName = "views.SceneShapes";
  static constexpr const char* kSequenceName = "SceneShapes";

  // One step of the sequence at its place (`lvl`; checkpoints have none): an intro of a shape
  // ("intro_circle"), or a picture of the templates.
  struct Step {
    std::string name;  // the picture, or the intro's shape
    bool intro = false;
    std::string set;     // the group's set loaded while it runs: the block's shape, or "mix"
    std::string prompt;  // pictures: the slot played as the picture is built
    std::string naming;  // pictures: the slot that names it 1500 ms after completion, by its place in the block
    int blockStart = 1;  // the place of its block's first step
    bool endsBlock = false;  // a checkpoint follows it
    int replayFrom = 1;  // when it ends a block: where the checkpoint's replay starts
  };
  // The steps by place, read from the game's sequence.
  static std::vector<Step> stepsOf(const std::vector<std::string>& sequence);

  static constexpr double kGlideMs = 1000, kOutlineFadeMs = 500;
  static constexpr double kNameAtMs = 1500, kPraiseAtMs = 3300, kClearAtMs = 4000, kNextAtMs = 5000;
  static constexpr double kIntroFadeAfterMs = 500, kIntroFadeMs = 500, kIntroVoiceAtMs = 1000;
  static constexpr double kPulseHalfMs = 500, kIntroGoesAfterMs = 500, kIntroNextAfterMs = 1000;

  SceneShapes() : GameScene(shell::GameKey::shapes) {
    bannerOnOverlayClosed = true;
    appearMs = kOutlineFadeMs;
    static_assert(kIntroFadeMs == kOutlineFadeMs, "the intro and the outline fade in alike");
  }

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;
  void onOverlayClosed() override;

  int position() const { return position_; }
  int stepCount() const { return static_cast<int>(steps_.size()); }
  const std::vector<std::shared_ptr<pieces::Shape>>& pieces() const { return pieces_; }
  const std::shared_ptr<pf::ImageObject>& picture() const { return picture_; }
  const std::shared_ptr<pf::ImageObject>& introShape() const { return introShape_; }
  bool introUp() const { return introListener_ != 0; }

 private:
  bool isIntro(int position) const;
  void setPosition(int p);
  void loadSet(const std::string& set);
  void startStep();
  void buildPicture(PictureTemplate& t);
  void onPieceFilled();
  void completePicture();
  void clearPicture();
  void openCheckpoint(int replayFrom, bool atEnd);
  void replay(int from);
  void showShapeIntro(const std::string& kind);
  void pulseIntro();
  bool onIntroTouch(const pf::TouchEvent& e);
  void removeIntro();
  void removePicture();

  std::vector<Step> steps_;
  int position_ = 1;
  std::shared_ptr<PictureTemplates> templates_;
  PictureTemplate* current_ = nullptr;
  bool complete_ = false;

  std::shared_ptr<pf::ImageObject> background_;
  pf::GroupPtr board_;
  shell::SheetPair sheet_;
  std::shared_ptr<pf::ImageObject> picture_;
  pf::TransitionHandle outlineFade_ = 0;
  std::vector<std::shared_ptr<pieces::Shape>> pieces_;
  std::vector<pf::GroupPtr> slotMarks_;
  std::shared_ptr<pf::ImageObject> introGlow_, introShape_;
  pf::ListenerId introListener_ = 0;
};


}  // namespace views
