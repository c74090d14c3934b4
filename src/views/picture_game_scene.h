#pragma once
// The scene form of the animals, music, vehicles, sports and shapes2 games.
//
//   Member table ........ PictureMember: what sets the five games apart
//   Entry ............... onEnter: where the game resumes
//   startStep ........... past the end, checkpoint, tiles, intro, picture
//   buildPicture ........ outline, pieces rising from their slots
//   onPieceFilled ....... the picture complete at T, then the member's completion flow
//   touch-to-hear ....... T, T+500, T+600, T+2600, first touch, onHeard, onNextPressed
//   auto-advance ........ T, T+500, T+1000, T+4000, T+5000
//   overlay actions ..... replay the block, continue, replay from the start
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pieces/shape_piece.h"
#include "platform/image.h"
#include "platform/text.h"
#include "shell/game_scene.h"
#include "shell/sheet_pair.h"
#include "shell/sound/sound_module.h"
#include "shell/sparkles.h"
#include "views/picture_config.h"

namespace views {

struct PictureMember {
  shell::GameKey key;
  std::string sceneName;       // "views.SceneAnimals"
  std::string configName;      // "SceneAnimalsConfig"
  std::string sequenceName;    // "SceneAnimals"
  std::string folder;          // under "gfx/"
  std::string baseBackground;  // 683 x 384
  std::string defaultBg;       // the `bg` name that means no background of the picture's own
  std::string bgSuffix;        // appended to `bg` to make the file of the folder
  bool touchToHear = true;     // else the next step follows by itself
  bool kindScale = true;       // the pieces get their kind's scale
  bool prompts = true;         // loadPrompts on entry, disposePrompts on exit
  bool burstOnTouch = true;    // a star burst on the first touch of the finished picture
  int resumePastEnd = 27;      // where a game left past its end resumes from the menu
};

PictureMember animalsMember();
PictureMember musicMember();
PictureMember vehiclesMember();
PictureMember sportsMember();
PictureMember shapes2Member();

class PictureGameScene : public shell::GameScene {
 public:
  explicit PictureGameScene(PictureMember member);

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;
  void onOverlayOpened() override;

  const PictureMember& member() const { return member_; }
  int step() const { return i_; }
  int stepCount() const { return n_; }
  const std::vector<std::shared_ptr<pieces::Shape2>>& pieces() const { return pieces_; }
  const std::shared_ptr<pf::ImageObject>& picture() const { return picture_; }

  static constexpr double kPulseHalfMs = 500, kPictureFadeMs = 500;
  // The caption is lettered as the app's other words for the child are.
  static constexpr const char* kCaptionFont = "Biko";
  static constexpr double kCaptionAtMs = 500, kNameAtMs = 600, kEncourageAfterMs = 2000;
  static constexpr double kAutoCaptionAtMs = 500, kAutoCaptionStaysMs = 3500, kAutoNameAtMs = 1000,
                          kAutoClearAtMs = 4000, kAutoNextAtMs = 5000;
  static constexpr double kNextStepAfterMs = 1000;
  static constexpr double kPromptAtMs = 500;
  static constexpr int kTouchBurstStars = 40;
  static constexpr double kTouchBurstStarScale = 0.14, kTouchBurstMs = 1400;

 protected:
  // Hooks of the members whose extras live elsewhere.
  // A step "intro_" + shape: the form goes straight on to the next step; shapes2 shows the shape's card.
  virtual void showShapeIntro(const std::string& shape);
  // The prompt at a picture's start + 500 ms; shapes2 asks for the picture's shape here.
  virtual void playPicturePrompt(const PictureConfig& entry);
  // Voice lines of a picture step beyond p (and p + "P" in the touch-to-hear games).
  virtual void loadPictureVoices(const std::string& p, const PictureConfig& entry) {}
  // The first touch on the finished picture, just before its sound starts: the star burst, or the
  // music game's notes.
  virtual void onPictureTouched();
  // A later touch that replays the picture's sound, and the end of that replay.
  virtual void onPictureReplayed() {}
  virtual void onReplayEnded() {}
  // The picture's sound has ended the first time (before the next button shows).
  virtual void onHeardExtras() {}
  // The next button was pressed (before the picture is cleared).
  virtual void onNextExtras() {}
  // Leaving: stop listening for what the member added, then remove it.
  virtual void onExitExtras() {}
  virtual void onDidExitExtras() {}

  void startStep();
  void setStep(int i);
  void onHeard();
  void onNextPressed();

  shell::PictureSounds& group() const;
  shell::PromptedPictureSounds* promptedGroup() const;
  shell::TouchPictureSounds* touchGroup() const;
  const PictureConfig* entry() const { return entry_; }
  const pf::GroupPtr& board() const { return board_; }
  const std::string& stepName(int i) const { return sequence_[size_t(i - 1)]; }
  // Still the same picture and the same visit: callbacks of sounds and timers check it.
  unsigned flow() const { return flow_; }

 private:
  void loadData();
  void openCheckpoint(bool atEnd);
  void replayBlock();
  void continueAfterCheckpoint();
  void replayFromStart();
  void buildPicture(const std::string& p, PictureConfig& e);
  void setPictureBackground(const PictureConfig& e);
  void removePictureBackground();
  void onPieceFilled();
  void completePicture();
  void touchToHear();
  void autoAdvance();
  void pulse();
  void stopPulse();
  void answerTouches(bool first);
  void replayPictureSound();
  void raiseCompleted();
  void clearPicture();
  void showNextButton(bool on);
  void removeView();

  PictureMember member_;
  LevelSequence sequence_;
  int n_ = 0;
  int i_ = 1;
  std::shared_ptr<LevelConfiguration> config_;

  std::shared_ptr<pf::ImageObject> background_, pictureBackground_;
  pf::GroupPtr board_;
  std::shared_ptr<shell::ButtonBuy> next_;
  shell::SheetPair sheet_;
  std::string p_;
  const PictureConfig* entry_ = nullptr;
  double s_ = 1;
  std::shared_ptr<pf::ImageObject> picture_;
  std::vector<std::shared_ptr<pieces::Shape2>> pieces_;
  std::vector<pf::GroupPtr> targetMarks_;
  std::shared_ptr<pf::TextObject> caption_;
  std::shared_ptr<shell::Sparkles> pictureBurst_;
  pf::TransitionHandle pulse_ = 0;
  bool complete_ = false;
  bool replaying_ = false;
  unsigned flow_ = 0;
};

}  // namespace views
