#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pieces/shape_piece.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/random.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/sheet_pair.h"
#include "shell/sound/sound_module.h"
#include "support/temp_folder.h"

namespace shapetest {

// A small picture sheet: the piece's own frame (40 x 40), two slot frames of other sizes and a piece of
// another kind.
inline constexpr const char* kSheetJson =
    R"({"sheet":{"frames":[{"x":0,"y":0,"width":40,"height":40},{"x":40,"y":0,"width":60,"height":30},)"
    R"({"x":100,"y":0,"width":20,"height":50},{"x":120,"y":0,"width":30,"height":30}],)"
    R"("sheetContentWidth":256,"sheetContentHeight":64},)"
    R"("frameIndex":{"circle_shape":1,"circle_left":2,"circle_right":3,"oval_shape":4}})";

// A headless host on the virtual clock (480 x 320), the recording audio backend with tones for the
// wrong-answer voice, the test sheet, and a board group whose origin lies at (10, 20) of the content.
class ShapeTest : public ::testing::Test {
 protected:
  static constexpr pf::Point kBoardOrigin{10, 20};

  void SetUp() override {
    shell::app().reset();
    shell::app().isSound = shell::app().isLector = true;
    pf::random().seed(7);
    res.put("gfx/test/pictureSheet.json", kSheetJson);
    for (const char* key : {"beep", "tryAgain", "notThisOne"}) res.putTone(*shell::soundPaths().single(key), 300);
    pf::ScreenSetup s;
    s.contentWidth = 480;
    s.contentHeight = 320;
    s.resources = res.path();
    host = std::make_unique<pf::HeadlessHost>(s);
    pf::HostConfig config;
    config.resourceDir = res.path();
    host->attachServices(pf::makeRecordingServices(config));
    shell::loadSoundModule().common.load();
    sheet = shell::SheetPair::load("gfx.test.pictureSheet");
    ASSERT_TRUE(sheet);
    board = pf::Group::create("board");
    board->setPosition(kBoardOrigin.x, kBoardOrigin.y);
    host->engine().stage()->insert(board);
    host->engine().input().setMultitouch(true);
    audio().clearLog();
  }
  void TearDown() override {
    for (auto& p : pieces) p->remove();
    pieces.clear();
    board.reset();
    host.reset();
    shell::unloadSoundModule();
    shell::app().reset();
  }

  pf::RecordingAudioService& audio() { return dynamic_cast<pf::RecordingAudioService&>(*host->services().audio); }
  int wrongAnswers() {
    int n = 0;
    for (const auto& e : audio().log())
      if (e.op == "play" && (e.path == *shell::soundPaths().single("tryAgain") ||
                             e.path == *shell::soundPaths().single("notThisOne")))
        ++n;
    return n;
  }

  static pieces::TargetList listOf(std::vector<pieces::ShapeTarget>& records) {
    pieces::TargetList out;
    for (auto& r : records) out.push_back(&r);
    return out;
  }

  // A Shape2 of "circle_shape" placed on the slot it rises from, as the scene does; not yet entered.
  std::shared_ptr<pieces::Shape2> makePiece(std::vector<pieces::ShapeTarget>& own, pf::Point start,
                                            std::optional<pieces::TargetList> other = std::nullopt,
                                            double pictureScale = 1, pieces::ScaleXY kindScale = {},
                                            size_t risesFrom = 0) {
    auto piece = pieces::Shape2::create({.piece = {.sheet = sheet,
                                                   .frame = "circle_shape",
                                                   .targets = listOf(own),
                                                   .onFilled = [this] { ++fills; },
                                                   .start = start,
                                                   .otherTargets = std::move(other)},
                                         .pictureScale = pictureScale,
                                         .kindScale = kindScale});
    board->insert(piece);
    piece->setPosition(own[risesFrom].x, own[risesFrom].y);
    pieces.push_back(piece);
    return piece;
  }
  // The same piece, entered and resting at its start place.
  std::shared_ptr<pieces::Shape2> restingPiece(std::vector<pieces::ShapeTarget>& own, pf::Point start,
                                               std::optional<pieces::TargetList> other = std::nullopt,
                                               double pictureScale = 1, pieces::ScaleXY kindScale = {}) {
    auto piece = makePiece(own, start, std::move(other), pictureScale, kindScale);
    piece->enterBoard();
    host->advance(1000);
    return piece;
  }

  // Board points to content points.
  static pf::Point content(pf::Point board) { return {board.x + kBoardOrigin.x, board.y + kBoardOrigin.y}; }
  void down(int id, pf::Point b) { host->touch(id, pf::TouchPhase::Began, content(b).x, content(b).y); }
  void move(int id, pf::Point b) { host->touch(id, pf::TouchPhase::Moved, content(b).x, content(b).y); }
  void up(int id, pf::Point b) { host->touch(id, pf::TouchPhase::Ended, content(b).x, content(b).y); }
  // Grabs the piece at its centre, holds it, moves it to the board point and lets go there.
  void dropAt(const pieces::ShapePiecePtr& piece, pf::Point at, int id = 1) {
    down(id, {piece->x, piece->y});
    host->advance(100);
    move(id, at);
    up(id, at);
  }

  testsupport::TempFolder res;
  std::unique_ptr<pf::HeadlessHost> host;
  shell::SheetPair sheet;
  pf::GroupPtr board;
  std::vector<pieces::ShapePiecePtr> pieces;
  int fills = 0;
};

}  // namespace shapetest
