/*
 * Shows one screen of tiles at a time and rebuilds it when the next button is tapped or all its
 * pairs are joined. onCreate makes what stays (sheets, backdrop, caption, buttons) and onEnter
 * builds the first level. Each build() first empties the level through clearLevel(), then works
 * out the places, makes shadows and tiles, and schedules their fade and activation. A tile reports
 * its join through onJoined, which counts left_ down to the restart. Pending calls are kept in
 * timers_, so that clearLevel() can cancel them before a rebuild or after the scene has been left.
 */
#include "pieces/tile_test_scene.h"

#include <algorithm>
#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pieces/apple_layouts.h"
#include "pieces/puzzle.h"
#include "pieces/puzzle2.h"
#include "pieces/puzzle_numbers.h"
#include "pieces/tile_rows.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/shapes.h"
#include "platform/text.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/push_button.h"
#include "shell/sheet_pair.h"
#include "shell/sound/sound_module.h"

namespace pieces {

namespace {

constexpr double kShowDelayMs = 500;
constexpr double kFadeMs = 200;
constexpr double kRestartMs = 1500;

const char* memberName(TileMember m) {
  switch (m) {
    case TileMember::Puzzle:
      return "Puzzle";
    case TileMember::Puzzle2:
      return "Puzzle2";
    case TileMember::PuzzleNumbers:
      return "PuzzleNumbers";
  }
  return "?";
}

class TileTestScene : public pf::Scene {
 public:
  void onCreate() override {
    // The pointer form of any_cast gives null for absent params or another type, and config_ then
    // keeps its defaults.
    if (auto* p = std::any_cast<TileTestParams>(&params())) config_ = *p;
    tileSheet_ = shell::SheetPair::load("gfx.puzzleSheet");
    testSheet_ = shell::SheetPair::load("gfx.tile_test.tileTestSheet");
    shell::loadSoundModule().common.load();
    auto& d = pf::display();
    double w = d.contentWidth(), h = d.contentHeight();

    auto backdrop = pf::RectObject::create(d.visibleWidth(), d.visibleHeight(), pf::Color{250, 244, 228, 255});
    backdrop->setPosition(w / 2, h / 2);
    view()->insert(backdrop);

    // Inserted after the backdrop and before the caption and buttons: rebuilding fills this group
    // only, so the tiles keep their layer between them.
    level_ = pf::Group::create("tileTestLevel");
    view()->insert(level_);

    caption_ = pf::TextObject::create("", "ComicSansMS-Bold", 16);
    caption_->setColor({45, 42, 74, 255});
    caption_->setPosition(w / 2, 14);
    view()->insert(caption_);

    next_ = pf::Group::create("tileTestNext");
    auto face = pf::RectObject::create(64, 22, pf::Color{255, 170, 40, 255});
    face->stroke = pf::Color{120, 60, 0, 255};
    face->strokeWidth = 2;
    next_->insert(face);
    auto label = pf::TextObject::create("next", "ComicSansMS-Bold", 14);
    label->setColor({255, 255, 255, 255});
    next_->insert(label);
    // In the corner, clear of the rows of halves.
    next_->setPosition(w - 36, 13);
    view()->insert(next_);

    home_ = shell::ButtonBuy::create("gfx/main_menu/home.png", 107, 135, shell::goHome);
    home_->name = "homeButton";
    home_->setPosition(w - 30, h - 30);
    view()->insert(home_);
  }

  void onEnter() override {
    pf::input().setMultitouch(true);
    home_->activate();
    shell::app().backButtonCallback = shell::goHome;
    // Every phase is consumed, but only the lift moves on, so one tap is one step.
    next_->setTouchListener([this](const pf::TouchEvent& e) {
      if (e.phase == pf::TouchPhase::Ended) advanceConfig();
      return true;
    });
    build();
  }

  void onExit() override {
    pf::input().setMultitouch(false);
    home_->deactivate();
    shell::app().backButtonCallback = nullptr;
    next_->clearTouchListener();
  }

  // The level goes only here, not in onExit, so the tiles stay on view while the scene is leaving.
  // The voices are released after the tiles that use them.
  void onDidExit() override {
    clearLevel();
    // The voices that the tiles loaded, whichever members were shown.
    shell::SoundModule& sound = shell::loadSoundModule();
    sound.colors.dispose();
    sound.letters.dispose();
    sound.numbers.dispose();
    sound.shapes2.dispose();
  }

  void onDestroy() override {
    if (home_) home_->remove();
    home_.reset();
    level_.reset();
    caption_.reset();
    next_.reset();
    tileSheet_ = {};
    testSheet_ = {};
  }

 private:
  // Counts 1 to 3 run within a member before the next member starts: Puzzle with 3 tiles is
  // followed by Puzzle2 with 1, and PuzzleNumbers with 3 by Puzzle with 1.
  void advanceConfig() {
    if (++config_.tiles > 3) {
      config_.tiles = 1;
      config_.member = config_.member == TileMember::Puzzle    ? TileMember::Puzzle2
                       : config_.member == TileMember::Puzzle2 ? TileMember::PuzzleNumbers
                                                               : TileMember::Puzzle;
    }
    build();
  }

  void clearLevel() {
    // Timers go first: a pending restart would otherwise call build() again on a level already
    // replaced or left, and its callback holds a plain this.
    for (auto t : timers_) pf::timers().cancel(t);
    timers_.clear();
    for (auto& tile : tiles_) {
      pf::transitions().cancel(tile->transition);
      tile->remove();
    }
    tiles_.clear();
    for (auto& s : shadows_) {
      pf::transitions().cancel(s->transition);
      s->removeSelf();
    }
    shadows_.clear();
    // What is left is the bursts of the pairs joined.
    auto rest = level_ ? level_->children() : std::vector<pf::ObjectPtr>{};
    for (auto& o : rest) o->removeSelf();
  }

  void build() {
    clearLevel();
    // The count indexes the tables below and in makeTile(), so params outside 1..3 are clamped. It
    // is written back so that next carries on from what is shown: 7 becomes 3, and the next tap
    // moves to another member.
    int n = std::clamp(config_.tiles, 1, 3);
    config_.tiles = n;
    left_ = n;
    caption_->setText(std::string(memberName(config_.member)) + ": " + std::to_string(n) +
                      (n == 1 ? " tile" : " tiles"));

    auto& d = pf::display();
    double w = d.contentWidth(), h = d.contentHeight();
    static constexpr double kScales[] = {0.85, 17.0 / 30, 0.34};
    double scale = kScales[n - 1];
    TilePairs pairs;
    std::vector<TilePair> places;
    // A single tile needs no rows: its halves stand at a quarter and three quarters of the width,
    // at mid height, and pairs stays empty.
    if (n == 1) {
      places.push_back({{w * 0.25, h / 2}, {w * 0.75, h / 2}, true});
    } else {
      // The tiles level of the picture games keeps its halves a little further in and higher up.
      bool picture = config_.member == TileMember::Puzzle2;
      pairs = layTileRows(
          {.count = n, .width = w, .height = h, .inset = picture ? 100.0 : 90, .lift = picture ? 54.0 : 50});
      // The scene reads its own copy of the places, while each tile is handed pairs itself.
      places = *pairs;
    }

    for (int i = 0; i < n; ++i) {
      auto ls = TileShadow::create(tileSheet_, "puzzle_left_shadow");
      auto rs = TileShadow::create(tileSheet_, "puzzle_right_shadow");
      for (auto& s : {ls, rs}) {
        s->alpha = 0;
        // The number of shadows so far is the index just above the last of them and below the
        // first tile. With three tiles the shadows end at 0 to 5 and the tiles at 6 to 8, so no
        // shadow covers a neighbour's tile. The push_back must follow the insert.
        level_->insertAt(shadows_.size(), s);
        shadows_.push_back(s);
      }
      auto tile = makeTile(i, {.left = {places[size_t(i)].l, ls},
                               .right = {places[size_t(i)].r, rs},
                               .scale = scale,
                               .tilePairs = pairs});
      tile->name = "tile" + std::to_string(i + 1);
      tile->alpha = 0;
      level_->insert(tile);
      tiles_.push_back(tile);
    }

    pf::TweenOptions fade;
    fade.time = kFadeMs;
    fade.delay = kShowDelayMs;
    for (auto& tile : tiles_) {
      // Kept on the tile so that clearLevel() can cancel a fade still waiting or running.
      tile->transition = pf::transitions().to(tile, pf::Props().alpha(1), fade);
      // Weak, so that a waiting timer does not keep a tile alive.
      std::weak_ptr<MatchingTile> weak = tile;
      // Due at 500 ms, as the fade begins, not when it ends at 700 ms.
      timers_.push_back(pf::timers().performWithDelay(kShowDelayMs, [weak] {
        if (auto t = weak.lock()) t->activate();
      }));
      timers_.push_back(pf::timers().performWithDelay(kShowDelayMs, [weak] {
        if (auto t = weak.lock()) t->activateTrans();
      }));
    }
    // The same delay and time as the tiles, so that halves and shadows appear together.
    for (auto& s : shadows_) s->transition = pf::transitions().to(s, pf::Props().alpha(1), fade);
  }

  // Adds what all members share to the options, then creates the tile of the current member. The
  // index i must be below config_.tiles, which build() ensures.
  MatchingTilePtr makeTile(int i, TileOptions tile) {
    tile.onJoined = [this] {
      // build() sets left_ to the number of tiles, so with three tiles the first two joins return
      // here and the third goes on.
      if (--left_ > 0) return;
      caption_->setText("All joined!");
      // Kept in timers_ so that a tap on next, or leaving, within the 1500 ms drops this restart.
      timers_.push_back(pf::timers().performWithDelay(kRestartMs, [this] { build(); }));
    };
    tile.tileSheet = tileSheet_;
    switch (config_.member) {
      case TileMember::Puzzle: {
        struct Look {
          std::optional<TilePicture> left;
          const char* frame;
          TilePicture right;
          TileVoice voice;
        };
        // One look per tile index: a screen of one tile shows the first only. The second has no
        // left picture and takes a frame of the test sheet instead.
        const Look looks[] = {
            {TilePicture{"gfx/tile_test/sun.png", 120, 120},
             nullptr,
             {"gfx/tile_test/flower.png", 80, 120},
             TileVoice::ofColor("yellow", {1, 2})},
            {std::nullopt, "a", {"gfx/tile_test/ball.png", 110, 110}, TileVoice::ofLetter("a", {1, 3})},
            {TilePicture{"gfx/tile_test/house.png", 120, 120},
             nullptr,
             {"gfx/tile_test/cloud.png", 150, 75},
             TileVoice::ofColor("red", {2, 3})},
        };
        const Look& look = looks[i];
        std::optional<FrameRef> frame;
        // Without a frame name, a loaded sheet or a matching entry, frame stays empty and the tile
        // is created without one.
        if (look.frame && testSheet_)
          if (auto index = testSheet_.info->getFrameIndex(look.frame)) frame = FrameRef{testSheet_.img, *index};
        return Puzzle::create({.tile = tile,
                               .leftPicture = look.left,
                               .leftFrame = frame,
                               .rightPicture = look.right,
                               .voice = look.voice});
      }
      case TileMember::Puzzle2: {
        const PuzzleItem items[] = {{"gfx/tile_test/sun.png", "sun"},
                                    {"gfx/tile_test/flower.png", "flower"},
                                    {"gfx/tile_test/house.png", "house"}};
        return Puzzle2::create({.tile = tile,
                                .leftItem = items[i],
                                .rightItem = items[i],
                                .voice = TileVoice::ofItem("shapes", items[i].name)});
      }
      case TileMember::PuzzleNumbers: {
        // The row is the number of tiles and the column the tile: the second of two tiles gets 5,
        // the third of three gets 9. The zeros only fill the rows, as i stays below the number of
        // tiles.
        static constexpr std::array<std::array<int, 3>, 3> kCounts{{{3, 0, 0}, {2, 5, 0}, {4, 7, 9}}};
        int count = kCounts[size_t(config_.tiles - 1)][size_t(i)];
        // One tile of three shows apples on both halves, as the numbers game's apple match does.
        bool numeral = !(config_.tiles == 3 && i == 2);
        return PuzzleNumbers::create({.tile = tile,
                                      .showNumeral = numeral,
                                      .count = count,
                                      .numerals = testSheet_,
                                      .speak = config_.tiles > 1});
      }
    }
    return nullptr;
  }

  TileTestParams config_;
  shell::SheetPair tileSheet_, testSheet_;
  pf::GroupPtr level_, next_;
  std::shared_ptr<pf::TextObject> caption_;
  std::shared_ptr<shell::ButtonBuy> home_;
  std::vector<MatchingTilePtr> tiles_;
  std::vector<TileShadowPtr> shadows_;
  // Activations and the restart of the current level; handles of timers that have fired stay until
  // clearLevel().
  std::vector<pf::TimerHandle> timers_;
  // Pairs still to be joined on this screen.
  int left_ = 0;
};

}  // namespace

void registerTileTestScene() {
  pf::scenes().registerScene(kTileTestScene, [] { return std::make_shared<TileTestScene>(); });
}

}  // namespace pieces
