/*
 * Runs a level of three tiles, each made from one item of the chosen set. Entering picks the set
 * and builds shadows and tiles, which appear and become active after a common delay. Each join
 * reports back to the scene; the last one raises the stored level, plays the praise and schedules
 * the return. Leaving saves and disposes of the voices, and once the scene is off the tiles,
 * shadows and bursts are removed, while the background and home button stay until the scene is
 * destroyed.
 */
#include "pieces/puzzle_scene.h"

#include <any>

#include "pieces/tile_rows.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "shell/app_state.h"
#include "shell/play_area.h"
#include "shell/sound/sound_module.h"

namespace pieces {

namespace {
// The voice group the tiles of a category speak through.
shell::PictureSounds* voiceGroup(const std::string& category) {
  return shell::loadSoundModule().groupForCategory(category);
}
}  // namespace

PuzzleScene::PuzzleScene() {
  appearMs = kFadeMs;
  disappearMs = kFadeMs;
}

void PuzzleScene::onCreate() {
  // onDestroy leaves sets_ alone, so creating the same scene object again skips the load.
  if (!sets_) sets_ = PuzzleSets::load();
  auto& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();
  sheet_ = shell::SheetPair::load("gfx.puzzleSheet");
  background_ = pf::ImageObject::fromFile("gfx/puzzleBG.jpg", 1366, 768);
  background_->name = "background";
  // The whole screen, margins included.
  background_->xScale = d.visibleWidth() / 1366;
  background_->yScale = d.visibleHeight() / 768;
  background_->setPosition(w / 2, h / 2);
  view()->insert(background_);
  makeHomeButton(w - 30, h - 30, kHomeAtHalf);
}

void PuzzleScene::onEnter() {
  GameScene::onEnter();
  chooseSet();
  buildLevel();
}

void PuzzleScene::chooseSet() {
  set_ = nullptr;
  // The pointer form of any_cast gives null instead of throwing when the params hold another type.
  const auto* p = std::any_cast<PuzzleParams>(&params());
  std::string key = p ? p->set : "";
  if (sets_) set_ = sets_->choose(key);
  if (!set_) pf::log("tiles level: no set \"" + key + "\"");
  category_ = set_ ? set_->category : "";
}

void PuzzleScene::buildLevel() {
  tiles_.clear();
  shadows_.clear();
  // Without a set the level stays empty, with just the background and the home button.
  if (!set_) return;
  left_ = 3;
  auto& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();

  // Shadows go into the view before any tile. They are stored left then right for each tile, so
  // tile i takes entries 2 * i and 2 * i + 1: the second tile gets 2 and 3.
  for (int i = 0; i < 3; ++i) {
    for (const char* frame : {"puzzle_left_shadow", "puzzle_right_shadow"}) {
      auto shadow = TileShadow::create(sheet_, frame);
      shadow->name = std::string(frame) + " " + std::to_string(i + 1);
      shadow->alpha = 0;
      view()->insert(shadow);
      shadows_.push_back(shadow);
    }
  }

  TilePairs pairs = layTileRows({.width = w, .height = h, .inset = 100, .lift = 54});

  const PuzzleItem* items[] = {&set_->a, &set_->b, &set_->c};
  for (size_t i = 0; i < 3; ++i) {
    const PuzzleItem& item = *items[i];
    auto tile = Puzzle2::create({.tile = {.left = {(*pairs)[i].l, shadows_[2 * i]},
                                          .right = {(*pairs)[i].r, shadows_[2 * i + 1]},
                                          .onJoined = [this] { onJoined(); },
                                          .scale = kTileScale,
                                          .tileSheet = sheet_,
                                          .tilePairs = pairs,
                                          .area = shell::playAreaBeside(homeButton().get())},
                                 .leftItem = item,
                                 .rightItem = item,
                                 .voice = TileVoice::ofItem(category_, item.name)});
    tile->name = "tile " + std::to_string(i + 1) + " " + item.name;
    tile->leftHalf()->name = "tileLeft " + item.name;
    tile->rightHalf()->name = "tileRight " + item.name;
    tile->alpha = 0;
    view()->insert(tile);
    tiles_.push_back(tile);
  }
  for (auto& tile : tiles_) {
    tile->transition = appear(tile, kShowAfterMs);
    std::weak_ptr<Puzzle2> weak = tile;
    // Weak pointers let a pending start do nothing once the scene has dropped its tiles.
    later(kShowAfterMs, [weak] {
      if (auto t = weak.lock()) t->activate();
    });
    later(kShowAfterMs, [weak] {
      if (auto t = weak.lock()) t->activateTrans();
    });
  }
  later(kShowAfterMs, [] { shell::loadSoundModule().common.puzzleMatch.play(); });
  for (auto& shadow : shadows_) shadow->transition = appear(shadow, kShowAfterMs);
}

void PuzzleScene::onJoined() {
  // Called once per joined tile; left_ goes from 3 to 0, and only the third join passes.
  if (--left_ > 0) return;
  for (auto& shadow : shadows_) disappear(shadow, kShadowsGoAfterMs);
  // From here onDidExit no longer finds these shadows in the list; any still in the view fall to
  // its last loop.
  shadows_.clear();
  shell::GameProgress& matter = *set_->matter;
  // A level that is missing or not a number counts as 1, so 2 is stored; a stored 4 becomes 5.
  int lvl = matter.lvl && matter.lvl->is_number() ? static_cast<int>(matter.lvl->get<double>()) : 1;
  matter.lvl = lvl + 1;
  shell::loadSoundModule().common.praise.play();
  // A copy of the name, so the delayed return does not depend on set_ still pointing at this set.
  std::string back = set_->returnScene;
  later(kReturnAfterMs, [this, back] {
    if (!leaving()) pf::scenes().changeScene(back, pf::Effect::None, 0);
  });
  // Saved at once, not at the return, so the new level is kept even if the child leaves first.
  shell::app().saveUserData();
}

void PuzzleScene::onExit() {
  GameScene::onExit();
  shell::app().saveUserData();
  if (auto* g = voiceGroup(category_)) g->dispose();
}

void PuzzleScene::onDidExit() {
  GameScene::onDidExit();
  for (auto& tile : tiles_) {
    // The fade belongs to the scene and the tile never touches it, so it is cancelled here.
    pf::transitions().cancel(tile->transition);
    tile->remove();
  }
  for (auto& shadow : shadows_) {
    pf::transitions().cancel(shadow->transition);
    shadow->removeSelf();
  }
  shadows_.clear();
  // The bursts of the joined tiles sit in the view beside them.
  auto rest = view() ? view()->children() : std::vector<pf::ObjectPtr>{};
  // rest is a copy of the child list, so objects can leave the view while the loop runs.
  for (auto& o : rest)
    if (o != background_ && o != homeButton()) o->removeSelf();
}

void PuzzleScene::onDestroy() {
  if (background_) background_->removeSelf();
  background_.reset();
  sheet_ = {};
  shadows_.clear();
  tiles_.clear();
  GameScene::onDestroy();
}

void registerPuzzleScene() {
  pf::scenes().registerScene(PuzzleScene::kName, [] { return std::make_shared<PuzzleScene>(); });
}

}  // namespace pieces
