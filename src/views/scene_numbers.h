#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "pieces/matching_tile.h"
#include "pieces/number.h"
#include "pieces/number_sheet_pair.h"
#include "pieces/tile_shadow.h"
#include "pieces/tree.h"
#include "shell/game_scene.h"
#include "shell/scene_mid_game.h"
#include "shell/sheet_pair.h"
#include "views/numbers_sequence.h"

namespace views {

// The numbers game: each number is presented, joined with its apples on a tile and counted off a tree;
// a review of three numbers closes each block, and random reviews follow, each with its checkpoint
// (numbers_sequence.h). The game's place is the lvl of its record.
class SceneNumbers : public shell::GameScene {
 public:
  static constexpr const char* kName = "views.SceneNumbers";

  SceneNumbers();

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;
  void onOverlayClosed() override;

  // The current place.
  int current() const { return current_; }
  const numbers::Sequence& sequence() const { return sequence_; }

  enum class Match { Numerals, Apples };

 private:
  // The steps, in the order the game walks them.
  void startNumber(int n);
  void makePresentation();
  void presentationDone();
  void pairJoined();
  void treeDone();
  void startReview();
  void startRandomReview();
  // review: the three numbers of a review; a random review draws its own.
  void startMatch(Match kind, std::optional<std::array<int, 3>> review);
  void matchPairJoined(Match kind, std::optional<std::array<int, 3>> review);
  void checkpoint();
  void begin(numbers::Start start);

  void raiseCompleted(int n);
  void storePlace();
  // Fades every tile and shadow now on the screen out after the delay and then removes it; without a
  // delay, removes them at once.
  void clearTiles(std::optional<double> afterMs = std::nullopt);
  std::pair<pieces::TileShadowPtr, pieces::TileShadowPtr> makeShadows();

  struct Sheets {
    pieces::NumberSheetPair number;
    shell::SheetPair puzzle;
  };
  std::unique_ptr<Sheets> sheets_;
  std::shared_ptr<pf::ImageObject> background_;

  numbers::Sequence sequence_;
  int current_ = 1;
  int pairsLeft_ = 0;
  pieces::NumberPtr presentation_;
  pieces::TreePtr tree_;
  std::vector<pieces::MatchingTilePtr> tiles_;
  std::vector<pieces::TileShadowPtr> shadows_;
  shell::OverlayParams checkpointParams_;
};

}  // namespace views
