#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pieces/letter_puzzle.h"
#include "pieces/matching_tile.h"
#include "pieces/tile_shadow.h"
#include "platform/image.h"
#include "shell/game_scene.h"
#include "shell/scene_mid_game.h"
#include "shell/sheet_pair.h"
#include "views/letters_table.h"

namespace views {

// The letters game: each letter is broken and rebuilt, then joined to its picture on a tile; every
// block of letters ends in a review of its tiles and a checkpoint, and three random reviews close the
// game (its sequence, letters_table.h). Its place is the position of the current step among the
// steps that are not checkpoints, in `lvl`.
class SceneLetters : public shell::GameScene {
 public:
  static constexpr const char* kName = "views.SceneLetters";

  SceneLetters();

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;
  void onOverlayClosed() override;

  // What tests read of a running game.
  const std::string& currentStep() const { return currentStep_; }
  std::vector<std::string> loadedLetterSheets() const;
  const std::vector<pf::ObjectPtr>& levelObjects() const { return levelObjects_; }
  const std::vector<pieces::TileShadowPtr>& tileShadows() const { return tileShadows_; }
  int pairsLeft() const { return pairsLeft_; }
  const LettersTable& table() const { return table_; }
  int placeCount() const { return static_cast<int>(table_.levelSequence.size()); }

 private:
  enum class Kind { Letter, Review, Random };
  // A letter of the table; a review names its letters; anything else draws three at random.
  Kind kindOf(const std::string& step) const;
  std::string stepAt(int position) const;
  int positionOf(const std::string& step) const { return table_.positionOf(step); }

  void loadLetterSheet(const std::string& letter);
  void dropLetterSheets();
  void loadLetterWindow();
  void buildStep();
  void activateLetter();
  void onLetterAssembled();
  std::vector<std::string> randomLetters() const;
  void buildReview(const std::vector<std::string>& letters);
  void onPairJoined();
  void buildReviewOf(const std::string& step);
  // The overlay of the checkpoint at step `checkpoint` of the sequence, after the step `finished`.
  void openCheckpoint(const std::string& finished, int checkpoint);
  void startLetterLater(bool slideWindow);

  pieces::TileShadowPtr makeShadow(const std::string& frame);
  // Removes the object as its kind is removed: a tile or a letter puzzle takes its star burst along.
  void removeObject(const pf::ObjectPtr& obj);
  void removeFaded(const pf::ObjectPtr& obj) override { removeObject(obj); }
  void removeLevelObjects();
  void removeShadows();

  LettersTable table_;
  std::string currentStep_;
  std::map<std::string, std::function<void()>> letterBuilders_;
  std::map<std::string, shell::SheetPair> letterSheets_;
  std::vector<pf::ObjectPtr> levelObjects_;
  std::vector<pieces::TileShadowPtr> tileShadows_;
  int pairsLeft_ = 0;
  std::shared_ptr<pf::ImageObject> background_;
};

}  // namespace views
