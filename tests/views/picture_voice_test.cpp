#include <gtest/gtest.h>

#include <set>

#include "views/picture_play.h"

namespace picturetest {
namespace {

// Everything a picture game plays but its voice lines: the theme and the shared effects.
const std::set<std::string> kNotVoice = {"audio/common/Music.mp3", "audio/common/PuzzlePositive.mp3",
                                         "audio/common/PuzzleDone.mp3", "audio/common/Puzzle_Match.mp3",
                                         "audio/common/TracingPositive.mp3"};

class PictureVoiceTest : public PictureGameTest, public ::testing::WithParamInterface<Game> {
 protected:
  // Each voice line played or asked for since start-up, with its time.
  std::vector<std::string> voiceLines() {
    std::vector<std::string> out;
    for (const auto& e : audioLog())
      if ((e.op == "play" || e.op == "refused") && !kNotVoice.count(e.path))
        out.push_back(std::to_string(int(e.timeMs)) + " ms " + e.path);
    return out;
  }
};

// Through the game's first block (every picture built, heard where the game asks for it, and next),
// its tiles level, the checkpoint's next and the step after it: with the voice switch off, none of the
// prompts, names, encouragements, pictures' own sounds or tiles' names plays; the effects still do.
TEST_P(PictureVoiceTest, WithTheVoiceOffNoVoiceLinePlaysFromBuildToNext) {
  for (bool voice : {true, false}) {
    SCOPED_TRACE(voice ? "voice on" : "voice off");
    writeUserData({{"dataVersion", "2.0"}, {"isLector", voice}, {"isSound", true}, {"isMusic", true}, {"isAds", false}});
    start();
    ASSERT_NO_FATAL_FAILURE(apptest::playShort(*this, GetParam().key));
    ASSERT_NO_FATAL_FAILURE(apptest::play::pressNext(*this));
    advance(3000);
    const std::vector<std::string> lines = voiceLines();
    if (voice) {
      EXPECT_FALSE(lines.empty()) << "the voice on speaks";
    } else {
      EXPECT_EQ(lines, std::vector<std::string>{});
    }
    bool effects = false;
    for (const auto& e : audioLog()) effects = effects || (e.op == "play" && e.path == "audio/common/PuzzlePositive.mp3");
    EXPECT_TRUE(effects) << "the pieces' click is an effect";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, PictureVoiceTest, ::testing::ValuesIn(games()),
                         [](const auto& info) { return info.param.key; });

}  // namespace
}  // namespace picturetest
