/*
 * Checks the functions that read a level sequence: what kind a step is, where a checkpoint's
 * replay starts, and how places map to steps. Steps and places both count from 1, while the
 * vectors behind them count from 0. The first test runs on the packaged sequences and the others
 * on short made-up ones.
 */
#include "views/picture_steps.h"

#include <gtest/gtest.h>

#include "assets/resource_tree.h"
#include "views/picture_config.h"

namespace {

using views::StepKind;

// A failed parse or an unknown scene gives an empty list, which the size check in the caller turns
// into a test failure before anything is indexed.
std::vector<std::string> sequenceOf(const std::string& scene) {
  auto all = views::parseLevelSequences(assets_test::readJson(assets_test::resources() / "data/levelSequences.json"));
  return all && all->count(scene) ? all->at(scene) : std::vector<std::string>{};
}

TEST(PictureSteps, ReplayStartsAfterTheCheckpointBeforeTheBlock) {
  REQUIRE_RESOURCES();
  struct Case {
    const char* scene;
    int checkpoint, start;
  };
  const Case cases[] = {{"SceneAnimals", 5, 1},   {"SceneAnimals", 10, 6},  {"SceneSports", 15, 11},
                        {"SceneMusic", 20, 16},   {"SceneVehicles", 25, 21}, {"SceneAnimals", 29, 26},
                        {"SceneShapes2", 14, 1},  {"SceneShapes2", 28, 15}, {"SceneShapes2", 32, 29},
                        {"SceneShapes2", 36, 33}, {"SceneShapes2", 40, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.checkpoint));
    auto seq = sequenceOf(c.scene);
    ASSERT_GE(int(seq.size()), c.checkpoint);
    EXPECT_EQ(views::stepKind(seq[size_t(c.checkpoint - 1)]), StepKind::Checkpoint);
    EXPECT_EQ(views::replayStart(seq, c.checkpoint), c.start);
  }
}

// A checkpoint says where its replay starts: its block, the block before it, or the first step. The
// games that store a place count only the steps that are not checkpoints.
TEST(PictureSteps, CheckpointsReplayWhatTheySayAndPlacesSkipThem) {
  // Counted from 1, the checkpoints are steps 3, 5, 7 and 9. Step 7 replays its own block, which
  // starts after step 5, at 6. Step 9 closes the block "e" but goes back one more, to "d", also at
  // 6. Step 5 goes to 1 although its block starts at 4.
  const std::vector<std::string> seq{"a", "b", "pause", "c", "pause_fromStart", "d", "pause", "e", "pause_previousBlock"};
  struct Case {
    int checkpoint, start;
  };
  for (Case c : {Case{3, 1}, Case{5, 1}, Case{7, 6}, Case{9, 6}}) {
    SCOPED_TRACE(c.checkpoint);
    EXPECT_EQ(views::replayStart(seq, c.checkpoint), c.start);
  }
  EXPECT_EQ(views::placeCount(seq), 5);
  const int steps[] = {1, 2, 4, 6, 8};
  for (int place = 1; place <= 5; ++place) {
    EXPECT_EQ(views::stepOfPlace(seq, place), steps[place - 1]) << place;
    EXPECT_EQ(views::placeOf(seq, steps[place - 1]), place) << place;
  }
  // 0 stands for "no such step", which is free because steps start at 1.
  EXPECT_EQ(views::stepOfPlace(seq, 0), 0);
  EXPECT_EQ(views::stepOfPlace(seq, 6), 0);
  EXPECT_EQ(views::placeNames(seq), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(views::checkpointReplay("pause_fromStart"), views::Replay::FromStart);
  EXPECT_FALSE(views::checkpointReplay("pause_later"));
}

TEST(PictureSteps, StepNamesSayWhatTheStepIs) {
  struct Case {
    const char* step;
    StepKind kind;
  };
  // The underscore belongs to the prefix: "puzzle" begins with "puz" and is still a picture.
  for (Case c : {Case{"pause", StepKind::Checkpoint}, Case{"puz_animalF", StepKind::Tiles},
                 Case{"intro_Oval", StepKind::Intro}, Case{"house_old", StepKind::Picture},
                 Case{"puzzle", StepKind::Picture}}) {
    SCOPED_TRACE(c.step);
    EXPECT_EQ(views::stepKind(c.step), c.kind);
  }
  EXPECT_EQ(views::tilesSet("puz_animal1"), "animal1");
  EXPECT_EQ(views::tilesSet("puz_shapesF"), "shapesF");
}

}  // namespace
