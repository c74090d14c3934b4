#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pieces/matching_tile.h"
#include "pieces/puzzle.h"
#include "pieces/puzzle2.h"
#include "pieces/puzzle_numbers.h"
#include "pieces/tile_shadow.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/services/scratch_folder.h"
#include "shell/app_state.h"
#include "shell/sheet_pair.h"
#include "shell/sound/sound_module.h"

namespace tiletest {

// The tile sheet's description as the generator writes it.
inline constexpr const char* kTileSheetJson =
    R"({"sheet":{"frames":[{"x":239,"y":2,"width":235,"height":205},{"x":2,"y":2,"width":235,"height":205},)"
    R"({"x":206,"y":209,"width":202,"height":205},{"x":2,"y":209,"width":202,"height":205}],)"
    R"("sheetContentWidth":512,"sheetContentHeight":512},)"
    R"("frameIndex":{"puzzle_left":1,"puzzle_left_shadow":2,"puzzle_right":3,"puzzle_right_shadow":4}})";

// A headless host on the virtual clock, with the recording audio backend over a folder holding the tile
// sheet's description and tones for the common clips, the app's sound module and a view at the content
// origin. Sound and voice are on.
class TileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::app().reset();
    shell::app().isSound = shell::app().isLector = true;
    pf::random().seed(11);
    res.put("gfx/puzzleSheet.json", kTileSheetJson);
    for (const char* key : {"beep", "tryAgain", "notThisOne"}) res.putTone(path(key), 300);
    for (const char* key : {"fanfare", "tracingPositive", "puzzleMatch"}) res.putTone(path(key), 10);
    for (int i = 1; i <= 9; ++i) res.putTone(path("praise" + std::to_string(i)), 10);
    pf::ScreenSetup s;
    s.contentWidth = 480;
    s.contentHeight = 320;
    s.resources = res.path();
    host = std::make_unique<pf::HeadlessHost>(s);
    pf::HostConfig config;
    config.resourceDir = res.path();
    host->attachServices(pf::makeRecordingServices(config));
    shell::loadSoundModule().common.load();
    sheet = shell::SheetPair::load("gfx.puzzleSheet");
    ASSERT_TRUE(sheet);
    view = pf::Group::create("view");
    host->engine().stage()->insert(view);
    host->engine().input().setMultitouch(true);
    audio().clearLog();
  }
  void TearDown() override {
    tiles.clear();
    view.reset();
    host.reset();
    shell::unloadSoundModule();
    shell::app().reset();
  }

  pf::RecordingAudioService& audio() { return dynamic_cast<pf::RecordingAudioService&>(*host->services().audio); }
  static std::string path(const std::string& key) { return *shell::soundPaths().single(key); }
  int plays(const std::string& clip) {
    int n = 0;
    for (const auto& e : audio().log())
      if (e.op == "play" && e.path == clip) ++n;
    return n;
  }
  // Times at which the clip started, on the virtual clock.
  std::vector<double> playTimes(const std::string& clip) {
    std::vector<double> out;
    for (const auto& e : audio().log())
      if (e.op == "play" && e.path == clip) out.push_back(e.timeMs);
    return out;
  }
  int wrongAnswers() { return plays(path("tryAgain")) + plays(path("notThisOne")); }
  int beeps() { return plays(path("beep")); }

  // The scene's part: two shadows below every tile.
  std::pair<pieces::TileShadowPtr, pieces::TileShadowPtr> shadows() {
    auto l = pieces::TileShadow::create(sheet, "puzzle_left_shadow");
    auto r = pieces::TileShadow::create(sheet, "puzzle_right_shadow");
    view->insertAt(0, r);
    view->insertAt(0, l);
    return {l, r};
  }
  template <class T>
  std::shared_ptr<T> place(std::shared_ptr<T> tile) {
    view->insert(tile);
    tiles.push_back(tile);
    return tile;
  }

  // What every tile is made with: homes with fresh shadows, the join counter, the tile sheet.
  pieces::TileOptions tileAt(pf::Point l, pf::Point r, double scale, pieces::TilePairs pairs = nullptr) {
    auto [ls, rs] = shadows();
    return {.left = {l, ls}, .right = {r, rs}, .onJoined = counter(), .scale = scale, .tileSheet = sheet,
            .tilePairs = std::move(pairs)};
  }
  // A picture tile; its halves start crossed.
  std::shared_ptr<pieces::Puzzle> puzzle(pf::Point l, pf::Point r, double scale, pieces::TilePairs pairs = nullptr,
                                         std::optional<pieces::TileVoice> voice = std::nullopt) {
    return place(pieces::Puzzle::create({.tile = tileAt(l, r, scale, std::move(pairs)),
                                         .leftPicture = pieces::TilePicture{"gfx/left.png", 120, 90},
                                         .rightPicture = {"gfx/right.png", 110, 100},
                                         .voice = voice}));
  }
  // activate and activateTrans at once, and the whole intro.
  void start(const pieces::MatchingTilePtr& tile, bool settle = true) {
    tile->activate();
    tile->activateTrans();
    if (settle) host->advance(1000);
  }
  // A tile whose halves rest at their homes and listen.
  std::shared_ptr<pieces::Puzzle> restingPuzzle(pf::Point l, pf::Point r, double scale,
                                                pieces::TilePairs pairs = nullptr) {
    auto tile = puzzle(l, r, scale, std::move(pairs));
    start(tile);
    return tile;
  }

  // Ends every tile and takes the shadows away, as a scene does when it leaves.
  void clearView() {
    for (auto& t : tiles) t->remove();
    tiles.clear();
    auto left = view->children();
    for (auto& c : left) c->removeSelf();
  }

  std::function<void()> counter() {
    return [this] { ++joins; };
  }

  void down(int id, pf::Point at) { host->touch(id, pf::TouchPhase::Began, at.x, at.y); }
  void move(int id, pf::Point at) { host->touch(id, pf::TouchPhase::Moved, at.x, at.y); }
  void up(int id, pf::Point at) { host->touch(id, pf::TouchPhase::Ended, at.x, at.y); }
  // Grabs the half at its exact centre (so that it then stands exactly where the finger is), holds it
  // until it has grown, moves it to the point and lets go there.
  void dropAt(const pieces::TileHalfPtr& half, pf::Point at, double holdMs = 100, int id = 1) {
    down(id, half->position());
    host->advance(holdMs);
    move(id, at);
    up(id, at);
  }

  ScratchFolder res;
  std::unique_ptr<pf::HeadlessHost> host;
  shell::SheetPair sheet;
  pf::GroupPtr view;
  std::vector<pieces::MatchingTilePtr> tiles;
  int joins = 0;
};

inline pieces::TilePairs makePairs(std::vector<std::pair<pf::Point, pf::Point>> places) {
  auto pairs = std::make_shared<std::vector<pieces::TilePair>>();
  for (auto [l, r] : places) pairs->push_back({l, r, true});
  return pairs;
}

}  // namespace tiletest
