/*
 * Checks how the main theme moves between playing, paused and stopped, and which calls reach the
 * recording audio service on the way. The theme owns channel 1, and its channel() tells three
 * states apart: empty before any play, 1 once played, 0 after a stop that took effect. The tests
 * compare that value with what the service itself reports as active, since the two can differ when
 * a file does not decode.
 */
#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

class MainThemeTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    theme();
    sound->mainTheme.load();
  }
  bool themeActive() { return audio().isActive(1); }
};

TEST_F(MainThemeTest, PlaysTheStreamLoopedOnChannelOneAtHalfVolumeFadingIn) {
  ASSERT_EQ(count("loadStream", "audio/common/Music.mp3"), 1);
  sound->mainTheme.play();
  auto plays = entries("play");
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].channel, 1);
  EXPECT_EQ(plays[0].loops, -1);
  EXPECT_EQ(plays[0].fadeInMs, 5000);
  EXPECT_DOUBLE_EQ(plays[0].volume, 0.5) << "the volume is set before the play";
  EXPECT_EQ(sound->mainTheme.channel(), 1);
  // Twenty times the 3000 ms length of the test theme, so a play without the loop would have ended
  // long before.
  host->advance(60000);
  EXPECT_TRUE(themeActive()) << "loops forever";
}

// The theme's state table, as the steps that lead to each state, and what reaches the audio service.
TEST_F(MainThemeTest, StateTable) {
  struct Case {
    const char* steps;  // p play, s stop, z pause, r resume
    std::optional<int> channel;
    bool active;
    int pauses, resumes, stops;
  };
  // In "pss" the first stop sets the channel to 0 and is logged; the second finds nothing to stop,
  // so the count stays at 1. In "pz" the channel still counts as active, because a pause keeps it.
  const Case cases[] = {
      {"", std::nullopt, false, 0, 0, 0},
      {"zrs", std::nullopt, false, 0, 0, 0},  // before any play nothing is touched
      {"p", 1, true, 0, 0, 0},
      {"pz", 1, true, 1, 0, 0},
      {"pzr", 1, true, 1, 1, 0},
      {"pzs", 0, false, 1, 0, 1},
      {"ps", 0, false, 0, 0, 1},
      {"pss", 0, false, 0, 0, 1},
      {"pszr", 0, false, 0, 0, 1},  // stopped stays stopped
      {"psp", 1, true, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    // A new module brings the channel back to empty, but the audio service is shared by the cases,
    // so its log is cleared once the load is done.
    sound = std::make_unique<shell::SoundModule>();
    sound->mainTheme.load();
    audio().clearLog();
    for (const char* s = c.steps; *s; ++s) {
      if (*s == 'p') sound->mainTheme.play();
      if (*s == 's') sound->mainTheme.stop();
      if (*s == 'z') sound->mainTheme.pause();
      if (*s == 'r') sound->mainTheme.resume();
    }
    host->advance(20);
    EXPECT_EQ(sound->mainTheme.channel(), c.channel);
    EXPECT_EQ(themeActive(), c.active);
    EXPECT_EQ(count("pause"), c.pauses);
    EXPECT_EQ(count("resume"), c.resumes);
    EXPECT_EQ(count("stop"), c.stops);
    // Ends what this case left playing, so that the next one starts on a silent channel 1; the
    // stop logged here is wiped by the next clearLog.
    sound->mainTheme.stop();
  }
}

TEST_F(MainThemeTest, PlayAgainStartsFromTheBeginningWithTheFade) {
  sound->mainTheme.play();
  host->advance(1000);
  sound->mainTheme.stop();
  host->advance(1000);
  sound->mainTheme.play();
  auto plays = entries("play");
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].fadeInMs, 5000);
  EXPECT_EQ(plays[1].channel, 1);
}

TEST_F(MainThemeTest, AMissingFileLeavesTheThemeSilentButItsChannelMarked) {
  sound = std::make_unique<shell::SoundModule>();
  // Replaces the encoded theme with text that cannot be decoded, before the new module loads it.
  res.put("audio/common/Music.mp3", "not a sound");
  sound->mainTheme.load();
  sound->mainTheme.play();
  EXPECT_EQ(sound->mainTheme.channel(), 1);
  EXPECT_FALSE(themeActive());
  EXPECT_TRUE(host->consoleHas("sound: \"theme\" is not loaded"));
  sound->mainTheme.pause();
  sound->mainTheme.stop();
  EXPECT_EQ(sound->mainTheme.channel(), 1) << "a stop finds nothing active and changes nothing";
}

TEST_F(MainThemeTest, GamePlaysNeverTakeTheThemesChannel) {
  sound->common.load();
  commonClips();
  // This load follows the writing of the tones, so the beep has a clip to play.
  sound->common.load();
  sound->common.beep.play();
  auto plays = entries("play");
  ASSERT_EQ(plays.size(), 1u);
  // The theme is not playing here, yet the beep gets 2: channel 1 is reserved, not merely busy.
  EXPECT_EQ(plays[0].channel, 2);
  EXPECT_EQ(entries("reserve").at(0).channel, 1);
}

}  // namespace
