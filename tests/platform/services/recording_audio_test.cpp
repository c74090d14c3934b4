/*
 * Drives RecordingAudioService with a clock that the tests move by hand, so the end of a tone of
 * known length falls at a time worked out beforehand. Plays go in through play(), and their
 * notices come out of update(), which the tests reach through advance(); a stop or a free leaves
 * its notice waiting until then. Results are read from two sides: the notices gathered by the
 * callbacks and the service's own log of operations. Channel 1 is reserved in each test, so the
 * first clip played without naming a channel gets 2.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <limits>

#include "platform/headless/recording_audio_service.h"
#include "platform/log.h"
#include "scratch_folder.h"

using namespace pf;

namespace {

struct Notice {
  double at;
  int channel;
  bool completed;
};

class RecordingAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    res.putTone("audio/short.wav", 250);
    res.putTone("audio/long.wav", 1000);
    res.put("audio/broken.mp3", "not a sound at all");
    // The sink holds this, so TearDown() has to take it away before the fixture goes; a line
    // logged later would write into a destroyed console.
    setLogSink([this](const std::string& l) { console.push_back(l); });
    audio.reserveChannels(1);
  }
  void TearDown() override { setLogSink(nullptr); }

  // now moves before update() runs, so callbacks fired inside it record the new time.
  void advance(double ms) {
    now += ms;
    audio.update(now);
  }
  PlayOptions noting(PlayOptions o = {}) {
    o.onComplete = [this](const AudioDone& d) { notices.push_back({now, d.channel, d.completed}); };
    return o;
  }
  std::vector<AudioLogEntry> entries(const std::string& op) const {
    std::vector<AudioLogEntry> out;
    std::copy_if(audio.log().begin(), audio.log().end(), std::back_inserter(out),
                 [&](const AudioLogEntry& e) { return e.op == op; });
    return out;
  }

  // Must stand before audio, which is built from its path; members are destroyed in reverse order,
  // so the folder also outlives the service.
  ScratchFolder res;
  RecordingAudioService audio{res.path()};
  double now = 0;
  std::vector<Notice> notices;
  std::vector<std::string> console;
};

TEST_F(RecordingAudioTest, ClipsLastAsLongAsTheirFiles) {
  EXPECT_DOUBLE_EQ(audio.durationMs(audio.loadClip("audio/short.wav")), 250);
  EXPECT_DOUBLE_EQ(audio.durationMs(audio.loadClip("audio/long.wav")), 1000);
  EXPECT_NEAR(audio.durationMs(audio.loadStream("audio/long.wav")), 1000, 1);
}

TEST_F(RecordingAudioTest, NaturalEndGivesOneNoticeAtTheEnd) {
  auto clip = audio.loadClip("audio/short.wav");
  advance(100);
  int ch = audio.play(clip, noting());
  EXPECT_EQ(ch, 2);
  // The play began at 100 and lasts 250, so it ends at 350: this reaches 349, one short, and the
  // next step lands on the end.
  advance(249);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(audio.isActive(ch));
  advance(1);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].at, 350);
  EXPECT_EQ(notices[0].channel, ch);
  EXPECT_TRUE(notices[0].completed);
  EXPECT_FALSE(audio.isActive(ch));
  advance(5000);
  EXPECT_EQ(notices.size(), 1u);
  auto ends = entries("end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].timeMs, 350);
  EXPECT_EQ(ends[0].path, "audio/short.wav");
}

TEST_F(RecordingAudioTest, StopGivesOneNoticeAfterTheCall) {
  auto clip = audio.loadClip("audio/long.wav");
  int ch = audio.play(clip, noting());
  advance(300);
  audio.stop(ch);
  EXPECT_TRUE(notices.empty()) << "delivered inside stop()";
  EXPECT_FALSE(audio.isActive(ch));
  advance(16);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_FALSE(notices[0].completed);
  audio.stop(ch);
  advance(2000);
  EXPECT_EQ(notices.size(), 1u) << "a stopped play must not end again";
  EXPECT_TRUE(entries("end").empty());
}

TEST_F(RecordingAudioTest, LoopsPlayTheClipAgain) {
  // loops counts the repeats after the first pass, so a play lasts (loops + 1) * 250: with 3 it is
  // 4 * 250 = 1000.
  struct Case {
    int loops;
    double endsAt;
  } cases[] = {{0, 250}, {1, 500}, {3, 1000}};
  auto clip = audio.loadClip("audio/short.wav");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops);
    notices.clear();
    double start = now;
    PlayOptions o;
    o.loops = c.loops;
    int ch = audio.play(clip, noting(o));
    advance(c.endsAt - 1);
    EXPECT_TRUE(audio.isActive(ch));
    advance(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].at - start, c.endsAt);
  }
  PlayOptions forever;
  forever.loops = -1;
  int ch = audio.play(clip, noting(forever));
  // The last case left its notice here; without this the check for none below would fail.
  notices.clear();
  advance(60000);
  EXPECT_TRUE(audio.isActive(ch));
  EXPECT_TRUE(notices.empty());
}

TEST_F(RecordingAudioTest, ReservedChannelOnlyWhenNamed) {
  auto clip = audio.loadClip("audio/short.wav");
  std::vector<int> got;
  // Fills channels 2 up to kChannels, leaving just the reserved one, so the next clip that names
  // no channel is refused with 0.
  for (int i = 0; i < AudioService::kChannels - 1; ++i) got.push_back(audio.play(clip));
  for (int i = 0; i < int(got.size()); ++i) EXPECT_EQ(got[i], i + 2);
  EXPECT_EQ(audio.play(clip, noting()), 0) << "channel 1 is reserved";
  EXPECT_EQ(entries("refused").size(), 1u);
  EXPECT_EQ(audio.play(audio.loadStream("audio/long.wav")), 1);
  advance(1000);
  EXPECT_TRUE(notices.empty()) << "a refused play has no notice";
}

TEST_F(RecordingAudioTest, TestCanRefuseTheNextPlay) {
  auto clip = audio.loadClip("audio/short.wav");
  audio.refuseNextPlay();
  EXPECT_EQ(audio.play(clip, noting()), 0);
  // The refusal is used up by one play and takes no channel, so this one gets 2, the first
  // unreserved.
  EXPECT_EQ(audio.play(clip, noting()), 2);
  advance(250);
  EXPECT_EQ(notices.size(), 1u);
  auto refused = entries("refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].path, "audio/short.wav");
}

TEST_F(RecordingAudioTest, FreeWhilePlayingStopsEveryChannelOfTheClip) {
  auto clip = audio.loadClip("audio/long.wav");
  auto other = audio.loadClip("audio/short.wav");
  int a = audio.play(clip, noting());
  int b = audio.play(clip, noting());
  int c = audio.play(other, noting());
  advance(100);
  audio.free(clip);
  EXPECT_FALSE(audio.isActive(a));
  EXPECT_FALSE(audio.isActive(b));
  EXPECT_TRUE(audio.isActive(c));
  EXPECT_TRUE(notices.empty());
  audio.free(clip);
  advance(16);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_FALSE(notices[0].completed);
  EXPECT_FALSE(notices[1].completed);
  EXPECT_TRUE(clip->isFreed());
  EXPECT_EQ(audio.durationMs(clip), 0);
  EXPECT_EQ(audio.play(clip), 0);
  EXPECT_EQ(entries("free").size(), 1u);
  advance(2000);
  EXPECT_EQ(notices.size(), 3u) << "only the other clip ends on its own";
}

TEST_F(RecordingAudioTest, PauseFreezesThePlay) {
  auto clip = audio.loadClip("audio/long.wav");
  int ch = audio.play(clip, noting());
  advance(400);
  audio.pause(ch);
  advance(5000);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(audio.isActive(ch)) << "a paused channel is active";
  audio.resume(ch);
  advance(599);
  EXPECT_TRUE(notices.empty());
  advance(1);
  ASSERT_EQ(notices.size(), 1u);
  // 400 played, 5000 paused, then 600 more: 1000 of sound, ending at 6000 on the clock.
  EXPECT_EQ(entries("end").at(0).timeMs, 6000);
}

TEST_F(RecordingAudioTest, PlayOnABusyChannelStopsWhatPlayedThere) {
  auto a = audio.loadClip("audio/long.wav");
  auto b = audio.loadClip("audio/short.wav");
  PlayOptions on5;
  on5.channel = 5;
  EXPECT_EQ(audio.play(a, noting(on5)), 5);
  advance(100);
  EXPECT_EQ(audio.play(b, noting(on5)), 5);
  EXPECT_EQ(audio.playing(5), "audio/short.wav");
  // The second clip began at 100, so this update at 350 is both its end and the first one since
  // the cut; the notice of the cut play comes first.
  advance(250);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_FALSE(notices[0].completed);
  EXPECT_EQ(notices[0].at, 350) << "the cut play is noticed at the next update, not at the call";
  EXPECT_TRUE(notices[1].completed);
}

TEST_F(RecordingAudioTest, NoticeMayStartTheNextClip) {
  auto clip = audio.loadClip("audio/short.wav");
  int plays = 0;
  // A named std::function, since the lambda has to hand itself on to the next play. It is captured
  // by reference and must live until the last notice, which the loop below reaches.
  std::function<void(const AudioDone&)> again = [&](const AudioDone&) {
    if (++plays < 3) {
      PlayOptions o;
      o.onComplete = again;
      audio.play(clip, o);
    }
  };
  PlayOptions o;
  o.onComplete = again;
  audio.play(clip, o);
  // Steps of 10 land on each end exactly, so a clip started from the notice at 250 ends at 500,
  // and the third at 750.
  for (int i = 0; i < 100; ++i) advance(10);
  EXPECT_EQ(plays, 3);
  auto ends = entries("end");
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].timeMs, 250);
  EXPECT_EQ(ends[1].timeMs, 500);
  EXPECT_EQ(ends[2].timeMs, 750);
}

TEST_F(RecordingAudioTest, LogHoldsWhatTheAppAskedFor) {
  auto theme = audio.loadStream("audio/long.wav");
  audio.setVolume(1, 0.5);
  PlayOptions o;
  o.channel = 1;
  o.loops = -1;
  o.fadeInMs = 5000;
  advance(40);
  ASSERT_EQ(audio.play(theme, o), 1);
  auto play = entries("play").at(0);
  EXPECT_EQ(play.timeMs, 40);
  EXPECT_EQ(play.path, "audio/long.wav");
  EXPECT_EQ(play.channel, 1);
  EXPECT_EQ(play.loops, -1);
  EXPECT_EQ(play.fadeInMs, 5000);
  EXPECT_EQ(play.volume, 0.5);
  EXPECT_EQ(audio.volume(1), 0.5);
  PlayOptions elsewhere;
  elsewhere.channel = 3;
  EXPECT_EQ(audio.play(theme, elsewhere), 0) << "a stream plays on channel 1 only";
}

TEST_F(RecordingAudioTest, UnreadableFilesGiveNoClip) {
  // A file that is absent, one that is no sound and a path that climbs out of the resource folder
  // are treated alike: null, and one line on the console.
  for (const char* path : {"audio/missing.wav", "audio/broken.mp3", "../audio/short.wav"}) {
    SCOPED_TRACE(path);
    console.clear();
    EXPECT_EQ(audio.loadClip(path), nullptr);
    EXPECT_EQ(console.size(), 1u);
  }
  EXPECT_EQ(audio.play(nullptr), 0);
}

}  // namespace

TEST_F(RecordingAudioTest, TheDecodingMixerStaysOpenFromClipToClip) {
  int freq = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(audio.loadClip("audio/short.wav"));
  // Mix_QuerySpec gives 0 when no audio device is open, so this shows the mixer still open after
  // the load has returned.
  EXPECT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
  ASSERT_TRUE(audio.loadStream("audio/long.wav"));
  EXPECT_NE(Mix_QuerySpec(&freq, &format, &channels), 0);
}

// The paced host sleeps until the next notice is due; a wrong answer would deliver it late.
TEST_F(RecordingAudioTest, SaysWhenTheNextNoticeIsDue) {
  const double never = std::numeric_limits<double>::infinity();
  EXPECT_EQ(audio.nextDueMs(now), never);
  auto shortClip = audio.loadClip("audio/short.wav"), longClip = audio.loadClip("audio/long.wav");
  int a = audio.play(longClip, noting());
  audio.play(shortClip, noting());
  EXPECT_DOUBLE_EQ(audio.nextDueMs(now), 250);
  advance(100);
  audio.pause(a);
  EXPECT_DOUBLE_EQ(audio.nextDueMs(now), 250) << "a paused play ends at no time";
  audio.stop(a);
  EXPECT_DOUBLE_EQ(audio.nextDueMs(now), now) << "the stop's notice waits for the next update";
  // Delivers the stop's notice without moving the clock, after which the short clip's end at 250
  // is next again.
  advance(0);
  EXPECT_DOUBLE_EQ(audio.nextDueMs(now), 250);
  advance(150);
  EXPECT_EQ(audio.nextDueMs(now), never);
  EXPECT_EQ(notices.size(), 2u);
}
