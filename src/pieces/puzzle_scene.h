#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pieces/puzzle2.h"
#include "pieces/puzzle_sets.h"
#include "pieces/tile_shadow.h"
#include "platform/image.h"
#include "shell/game_scene.h"
#include "shell/sheet_pair.h"

namespace pieces {

// What a picture game hands the tiles level: the step's set key ("animal1", "animalF").
struct PuzzleParams {
  std::string set;
};

// The matching-tiles level of the picture games: three Puzzle2 tiles of one set, joined left to right
// half; the third join advances the game's step, and 4000 ms later the level goes back to the game.
//
// Timeline of a visit, from onEnter:
//   0          shadows and tiles built, invisible and inert
//   1000       tiles and shadows fade in over 200 ms; the tiles listen and run their intro; the match sound
//   each join  the tile's snap, burst and beep, then onJoined
//   J          third join: praise; the step advanced and saved
//   J + 3000   the shadows fade out over 200 ms and go
//   J + 4000   back to the game
class PuzzleScene : public shell::GameScene {
 public:
  static constexpr const char* kName = "PuzzleScene";
  static constexpr double kShowAfterMs = 1000, kFadeMs = 200;
  static constexpr double kShadowsGoAfterMs = 3000, kReturnAfterMs = 4000;
  static constexpr double kTileScale = 0.34;

  PuzzleScene();

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;

  // The sets and pools outlive the view: a pool's order carries over from one visit to the next.
  PuzzleSets* sets() { return sets_ ? &*sets_ : nullptr; }
  const PuzzleSet* currentSet() const { return set_; }
  const std::vector<std::shared_ptr<Puzzle2>>& tiles() const { return tiles_; }
  int pairsLeft() const { return left_; }

 private:
  void chooseSet();
  void buildLevel();
  void onJoined();

  std::optional<PuzzleSets> sets_;
  const PuzzleSet* set_ = nullptr;
  std::string category_;

  shell::SheetPair sheet_;
  std::shared_ptr<pf::ImageObject> background_;
  std::vector<TileShadowPtr> shadows_;
  std::vector<std::shared_ptr<Puzzle2>> tiles_;
  int left_ = 0;
};

void registerPuzzleScene();

}  // namespace pieces
