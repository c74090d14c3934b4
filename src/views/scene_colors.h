#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pieces/matching_tile.h"
#include "pieces/tile_shadow.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/transitions.h"
#include "shell/game_scene.h"
#include "shell/sheet_pair.h"
#include "shell/sparkles.h"
#include "views/color_pictures.h"
#include "views/colors_levels.h"

namespace views {

// The colours game: a single-colour level shows a pulsing splash, then at the first touch three objects
// of the colour, then one tile of splash and object; after every three colours a level of three pairs,
// and three random levels to end (its sequence, colors_levels.h).
class SceneColors : public shell::GameScene {
 public:
  static constexpr const char* kName = "views.SceneColors";  // gameSceneName("colors")

  SceneColors();

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;

  const std::string& currentLevel() const { return currentLevel_; }
  const ColorLevels& levels() const { return levels_; }

 private:
  // A picture of the introduction and the animation it runs, so that it can be cancelled.
  struct Shown {
    std::shared_ptr<pf::ImageObject> img;
    pf::TransitionHandle anim = 0;
  };

  void buildLevel(const std::string& name);
  void buildSingleColor(const std::string& colour);
  void startIntro();
  bool onSplashTouched();
  void buildTriple(const std::string& kind);
  void onPairJoined();
  void startLevel(const std::string& name);

  void pulse(Shown& s, bool up);
  void cancelPulse(Shown& s);
  std::optional<pieces::TilePicture> tilePicture(const std::string& colour, int number, ColorShowing where) const;
  std::shared_ptr<pf::ImageObject> makePicture(const std::string& colour, int number, ColorShowing where) const;
  pieces::TileShadowPtr makeShadow(bool left);
  void removeLevelObjects();

  ColorPictures pictures_;
  ColorLevels levels_;
  shell::SheetPair tileSheet_;
  std::shared_ptr<pf::ImageObject> background_;

  std::string currentLevel_;
  int tilesLeft_ = 0;
  std::string introColour_;
  bool introBuilt_ = false;
  std::array<Shown, 5> introPictures_;
  std::array<std::shared_ptr<shell::Sparkles>, 3> introBursts_;
  std::vector<pieces::MatchingTilePtr> tiles_;
  std::vector<pieces::TileShadowPtr> tileShadows_;
  pf::ListenerId splashListener_ = 0;
};

}  // namespace views
