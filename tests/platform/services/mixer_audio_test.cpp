/*
 * Runs the audio service on the real SDL_mixer with generated tones. Sounds end on the mixer's
 * thread, but their notices must come only from update, so a typical test plays, waits for the
 * channel to fall idle or stops it, checks that nothing was heard yet, and then updates and
 * counts. The service numbers channels from 1 and SDL_mixer from 0, so channel 7 here is mixer
 * channel 6; channel 1 is where the stream plays, as the mixer's music.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/headless/sound_length.h"
#include "platform/log.h"
#include "platform/sdl/mixer_audio_service.h"
#include "scratch_folder.h"

using namespace pf;

namespace {

// The real mixer on SDL's dummy driver, which mixes on its own thread in real time.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    res.putTone("audio/blip.wav", 40);
    res.putTone("audio/long.wav", 3000);
    // Half the usual rate and one channel, so loading has to convert it and the length must
    // survive that.
    res.putTone("audio/half.wav", 500, 22050, 1);
    audio = std::make_unique<MixerAudioService>(res.path());
    ASSERT_TRUE(audio->isOpen());
  }
  // Ends the service while the folder with its sounds still exists.
  void TearDown() override { audio.reset(); }

  // Waits for the mixer thread, not for a time: the bound only keeps a broken mixer from hanging the run.
  bool waitUntilIdle(int channel) {
    // At least 5 seconds in all, against clips of 40 ms or less that the tests wait for.
    for (int i = 0; i < 5000 && audio->isActive(channel); ++i) SDL_Delay(1);
    return !audio->isActive(channel);
  }
  // The callback keeps references to the caller's variables, so they must live until the last
  // update. The tests start completed at the opposite of what they expect, so a notice that never
  // came cannot pass.
  PlayOptions counting(int& n, bool& completed) {
    PlayOptions o;
    o.onComplete = [&](const AudioDone& d) {
      ++n;
      completed = d.completed;
    };
    return o;
  }

  ScratchFolder res;
  std::unique_ptr<MixerAudioService> audio;
};

TEST_F(MixerAudioTest, DurationOfGeneratedClips) {
  EXPECT_NEAR(audio->durationMs(audio->loadClip("audio/half.wav")), 500, 3) << "resampled from 22050 Hz mono";
  EXPECT_NEAR(audio->durationMs(audio->loadClip("audio/long.wav")), 3000, 1);
  EXPECT_NEAR(audio->durationMs(audio->loadStream("audio/long.wav")), 3000, 1);
}

TEST_F(MixerAudioTest, NoticeFromTheMixerThreadComesOnlyFromUpdate) {
  // Keeps channel 1 out of the free choice, so a play that names no channel gets 2.
  audio->reserveChannels(1);
  int n = 0;
  bool completed = false;
  int ch = audio->play(audio->loadClip("audio/blip.wav"), counting(n, completed));
  ASSERT_EQ(ch, 2);
  ASSERT_TRUE(waitUntilIdle(ch));
  EXPECT_EQ(n, 0) << "the mixer's thread must only queue the end";
  audio->update(0);
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(completed);
  // A second update finds the queue emptied and must not repeat the notice.
  audio->update(16);
  EXPECT_EQ(n, 1);
}

TEST_F(MixerAudioTest, StopGivesOneNoticeThoughTheHookRunsInsideTheHalt) {
  int n = 0;
  bool completed = true;
  PlayOptions o = counting(n, completed);
  // Looping without end, so only the stop can finish it.
  o.loops = -1;
  o.channel = 7;
  ASSERT_EQ(audio->play(audio->loadClip("audio/blip.wav"), o), 7);
  audio->stop(7);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(audio->isActive(7));
  EXPECT_EQ(Mix_Playing(6), 0);
  audio->update(0);
  audio->update(16);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(completed);
}

TEST_F(MixerAudioTest, EveryPlayEndsOnceWhileTheMixerRacesUs) {
  // Plays replaced on one channel while the mixer thread ends others: each hook entry must pair with
  // its own play, never with the one that took the channel after it.
  res.putTone("audio/tick.wav", 5);
  auto tick = audio->loadClip("audio/tick.wav");
  int notices = 0, naturalEnds = 0, plays = 0, waited = 0;
  PlayOptions o;
  o.channel = 3;
  o.onComplete = [&](const AudioDone& d) {
    ++notices;
    // Adds 1 for a play that ran to its end and 0 for one that was replaced.
    naturalEnds += d.completed;
  };
  for (int i = 0; i < 120; ++i) {
    ASSERT_EQ(audio->play(tick, o), 3);
    ++plays;
    // Every fourth play, 30 of the 120, is left to end by itself; the others may be cut off by the
    // next play.
    if (i % 4 == 0) waited += waitUntilIdle(3);
    // Updating only now and then lets the ends of several plays pile up in the queue.
    if (i % 7 == 0) audio->update(i);
  }
  // The last play, number 119, was not waited for in the loop, so its end is collected here.
  ASSERT_TRUE(waitUntilIdle(3));
  audio->update(1000);
  EXPECT_EQ(notices, plays);
  // Not an equality: a 5 ms clip may also run out before the next play replaces it.
  EXPECT_GE(naturalEnds, waited);
  EXPECT_GT(naturalEnds, 0);
}

TEST_F(MixerAudioTest, StreamPausesAndResumesOnChannelOne) {
  auto theme = audio->loadStream("audio/long.wav");
  int n = 0;
  bool completed = true;
  PlayOptions o = counting(n, completed);
  o.loops = -1;
  o.fadeInMs = 500;
  ASSERT_EQ(audio->play(theme, o), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  audio->pause(1);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  // A paused stream still holds its channel.
  EXPECT_TRUE(audio->isActive(1));
  audio->resume(1);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_TRUE(audio->isActive(1));
  // Stopping from the paused state must end the play as well, with its one notice.
  audio->pause(1);
  audio->stop(1);
  EXPECT_FALSE(audio->isActive(1));
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  audio->update(0);
  EXPECT_EQ(n, 1);
  EXPECT_FALSE(completed);
  ASSERT_EQ(audio->play(theme), 1) << "the theme plays again from its start";
}

TEST_F(MixerAudioTest, FreeWhilePlayingHaltsFirst) {
  // Three seconds long, so both plays are still sounding when the clip is freed.
  auto clip = audio->loadClip("audio/long.wav");
  int n = 0;
  bool completed = true;
  int a = audio->play(clip, counting(n, completed));
  int b = audio->play(clip, counting(n, completed));
  // 0 is what a refused play returns, so both plays must have been given a channel.
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  audio->free(clip);
  EXPECT_EQ(Mix_Playing(a - 1), 0);
  EXPECT_EQ(Mix_Playing(b - 1), 0);
  // The handle is still held here, but a freed clip is refused.
  EXPECT_EQ(audio->play(clip), 0);
  audio->update(0);
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(completed);
}

TEST(MixerAudioSilentTest, NoDeviceRefusesEveryPlayWithOneLine) {
  // A headless host earlier in the run keeps a device open for measuring its clips, which the mixer
  // would share whatever driver it is told to take.
  closeDecodingMixer();
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "something else in the run holds the audio device";
  ScratchFolder res;
  res.putTone("audio/blip.wav", 40);
  std::vector<std::string> console;
  setLogSink([&](const std::string& l) { console.push_back(l); });
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // A copy, because the pointer from getenv may not survive the setenv below.
  std::string saved = old ? old : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // Lives in an inner block, so it is gone before the driver name and the log sink are put back.
    MixerAudioService audio(res.path());
    EXPECT_FALSE(audio.isOpen());
    auto clip = audio.loadClip("audio/blip.wav");
    EXPECT_NE(clip, nullptr) << "the app keeps its clips";
    EXPECT_EQ(audio.play(clip), 0);
    EXPECT_FALSE(audio.isActive(1));
  }
  if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else ::unsetenv("SDL_AUDIODRIVER");
  setLogSink(nullptr);
  // One line for the whole run: the load and the refused play add none to that of the failed open.
  EXPECT_EQ(console.size(), 1u);
}

}  // namespace
