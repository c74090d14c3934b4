/*
 * Drives the common clips of a SoundModule against the recording audio service and reads the
 * outcome back from that service's log. The set-up writes the tones first and loads them second,
 * so a test begins with fifteen loads already logged. Time is the host's virtual clock: the
 * half-second guard on wrong answers is stepped through with advance, never waited for.
 */
#include <cmath>
#include <set>

#include "platform/engine.h"
#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

class CommonSoundsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // At 1000 ms a clip outlasts the 600 ms gap of the overlap test, so the first line is still
    // sounding when the second starts.
    commonClips(1000);
    sound->common.load();
  }
  // Adds up both lines, so a test holds whichever of the two is spoken.
  int wrongLines() { return count("play", path("tryAgain")) + count("play", path("notThisOne")); }
};

TEST_F(CommonSoundsTest, LoadsItsFifteenClipsOnce) {
  // A second load after the one in SetUp must add nothing: 15 is the six named clips plus praise1
  // to praise9.
  sound->common.load();
  EXPECT_EQ(count("load"), 15);
  EXPECT_EQ(count("load", path("tracingPositive")), 1);
  EXPECT_EQ(count("load", path("praise9")), 1);
}

TEST_F(CommonSoundsTest, EachPlayIsGatedByItsSwitchAtTheMomentOfTheCall) {
  auto& c = sound->common;
  // The bool picks the switch: true for a spoken line under isLector, false for an effect under
  // isSound.
  const std::pair<const shell::CommonSounds::Member*, std::pair<bool, std::string>> members[] = {
      {&c.beep, {false, path("beep")}},           {&c.fanfare, {false, path("fanfare")}},
      {&c.puzzleMatch, {false, path("puzzleMatch")}}, {&c.tryAgain, {true, path("tryAgain")}},
      {&c.notThisOne, {true, path("notThisOne")}},
  };
  for (const auto& [member, what] : members) {
    const auto& [voice, clip] = what;
    SCOPED_TRACE(clip);
    // The other switch is set the opposite way, so a clip gated by the wrong one would play here
    // and fail the zero count.
    shell::app().isSound = voice;
    shell::app().isLector = !voice;
    member->play();
    EXPECT_EQ(count("play", clip), 0) << "its switch is off";
    shell::app().isSound = !voice;
    shell::app().isLector = voice;
    member->play();
    EXPECT_EQ(count("play", clip), 1) << "switched on, the next play speaks";
  }
}

TEST_F(CommonSoundsTest, PraiseSpeaksOnlyTheFirstSixLines) {
  std::set<std::string> heard;
  // praise7 to praise9 are loaded too, so the set comparison fails if one of them is heard as well
  // as if one of the six never is. The fixture's fixed seed keeps the run repeatable.
  for (int i = 0; i < 120; ++i) {
    sound->common.praise.play();
    host->advance(1000);
  }
  for (const auto& p : paths("play")) heard.insert(p);
  std::set<std::string> six;
  for (int i = 1; i <= 6; ++i) six.insert(path("praise" + std::to_string(i)));
  EXPECT_EQ(heard, six);
  shell::app().isLector = false;
  int before = count("play");
  sound->common.praise.play();
  EXPECT_EQ(count("play"), before);
}

TEST_F(CommonSoundsTest, AWrongAnswerWithinHalfASecondOfASpokenOneIsSilent) {
  struct Case {
    double gapMs;
    int lines;
  };
  for (Case c : {Case{300, 1}, {499, 1}, {600, 2}, {2000, 2}}) {
    SCOPED_TRACE(c.gapMs);
    // The guard of the previous case is down, and the case starts on a frame, as a touch would.
    host->advance(2000 - std::fmod(host->now(), 1000));
    // Without this the lines of the earlier cases would be added to this case's count.
    audio().clearLog();
    sound->common.wrongAnswer();
    host->advance(c.gapMs);
    sound->common.wrongAnswer();
    EXPECT_EQ(wrongLines(), c.lines);
  }
}

TEST_F(CommonSoundsTest, TwoWrongAnswersSpokenMayOverlap) {
  sound->common.wrongAnswer();
  host->advance(600);
  sound->common.wrongAnswer();
  EXPECT_EQ(playingButTheme().size(), 2u) << "a line is never cut short by a later one";
}

TEST_F(CommonSoundsTest, WithTheVoiceOffTheGuardIsNotArmed) {
  shell::app().isLector = false;
  sound->common.wrongAnswer();
  EXPECT_FALSE(sound->common.wrongAnswerPlayed());
  shell::app().isLector = true;
  sound->common.wrongAnswer();
  EXPECT_EQ(wrongLines(), 1) << "speaks at once";
  EXPECT_TRUE(sound->common.wrongAnswerPlayed());
  host->advance(500);
  EXPECT_FALSE(sound->common.wrongAnswerPlayed());
}

TEST_F(CommonSoundsTest, AGuardWhoseTimerWasCancelledDoesNotSilenceWrongAnswersForGood) {
  sound->common.wrongAnswer();
  // Takes away the guard's timer before it fires, so the guard must also lapse by the clock: 1000
  // ms later the second answer is heard.
  host->engine().timers().cancelAll();
  host->advance(1000);
  sound->common.wrongAnswer();
  EXPECT_EQ(wrongLines(), 2);
}

TEST_F(CommonSoundsTest, PlaysCanBeHandedToAnyCallbackAsTheyStand) {
  pf::timers().performWithDelay(100, sound->common.beep.play);
  std::function<void(int, const std::string&)> withArguments = sound->common.fanfare.play;
  withArguments(3, "ignored");
  pf::timers().performWithDelay(200, sound->common.wrongAnswer);
  // Passes both delays, 100 and 200 ms; the fanfare was called directly, with arguments it has to
  // ignore.
  host->advance(250);
  EXPECT_EQ(count("play", path("beep")), 1);
  EXPECT_EQ(count("play", path("fanfare")), 1);
  EXPECT_EQ(wrongLines(), 1);
}

}  // namespace
