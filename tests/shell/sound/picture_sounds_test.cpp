/*
 * Follows the picture groups through load, play, prompt and disposal, and through playInterrupt,
 * which pauses the main theme for the length of a clip. Within a group a new play stops the one
 * before it, and loaded() shows the result as a map from name to channel. The end of a clip
 * reaches the module as a notice that comes some time after a stop, so many tests advance the
 * virtual clock by 20 ms before they look. The tests count onDone calls because a game may wait on
 * that call: it has to come once per play, also when nothing can be heard.
 */
#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

class PictureSoundsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // A tone has to exist for each name a test means to hear. Names ending in P are the pictures'
    // own sounds, the ones given to playInterrupt.
    for (const char* n : {"bear", "lion", "bearP", "prompt1", "prompt2", "play1", "play2"}) picture("animal", n, 1000);
    for (const char* n : {"prompt1", "prompt2", "play1", "play2"}) picture("music", n, 1000);
    for (const char* n : {"tennis", "prompt1", "prompt2"}) picture("sports", n, 1000);
    theme(3000);
  }
  // The callback holds n by reference, so the counter has to live until the clip has ended.
  std::function<void()> counting(int& n) {
    return [&n] { ++n; };
  }
  // A value of 0 means loaded but silent; a name that is absent was never loaded or has been
  // disposed.
  std::map<std::string, int> loaded() { return sound->animal.loaded(); }
};

TEST_F(PictureSoundsTest, ALoadIsRecordedOnceAndAnUnknownNameRecordsNothing) {
  sound->sports.load("tennis");
  sound->sports.load("tennis");
  // "bear" has a path in the animal table but none in sports, so neither a load nor an entry may
  // appear.
  sound->sports.load("bear");
  EXPECT_EQ(count("load"), 1);
  EXPECT_EQ(sound->sports.loaded(), (std::map<std::string, int>{{"tennis", 0}}));
}

TEST_F(PictureSoundsTest, ALaterPlayStopsTheEarlierAndItsOnDoneRunsOnce) {
  auto& a = sound->animal;
  a.load("bear");
  a.load("lion");
  int bearDone = 0, lionDone = 0;
  a.play("bear", counting(bearDone));
  host->advance(100);
  // The lion starts at 100 ms and cuts the bear short, whose onDone has run by 120 ms. The lion
  // ends at 1100 ms, and by 1120 ms the bear's count must still be 1.
  a.play("lion", counting(lionDone));
  host->advance(20);
  EXPECT_EQ(bearDone, 1);
  EXPECT_EQ(lionDone, 0);
  EXPECT_EQ(loaded().at("bear"), 0);
  EXPECT_GE(loaded().at("lion"), 2);
  EXPECT_EQ(playingButTheme(), std::vector<std::string>{path("animal", "lion")});
  host->advance(1000);
  EXPECT_EQ(lionDone, 1);
  EXPECT_EQ(bearDone, 1);
  EXPECT_EQ(loaded(), (std::map<std::string, int>{{"bear", 0}, {"lion", 0}}));
}

TEST_F(PictureSoundsTest, TheLateNoticeOfARestartedClipDoesNotHideItsNewPlay) {
  auto& a = sound->animal;
  a.load("bear");
  a.load("lion");
  int bearDone = 0;
  a.play("bear", counting(bearDone));
  host->advance(100);
  // The notice of the first play arrives when the second already sounds. If it reset the entry to
  // 0, the group would lose track of the second play, and the lion below would start without
  // stopping it.
  a.play("bear", counting(bearDone));
  host->advance(100);
  EXPECT_EQ(bearDone, 1) << "the first play was stopped";
  EXPECT_NE(loaded().at("bear"), 0) << "the second still plays";
  a.play("lion");
  EXPECT_EQ(playingButTheme(), std::vector<std::string>{path("animal", "lion")});
  host->advance(20);
  EXPECT_EQ(bearDone, 2);
}

TEST_F(PictureSoundsTest, WithTheVoiceOffOnDoneRunsAtOnceAndNothingPlays) {
  shell::app().isLector = false;
  sound->animal.load("bear");
  sound->sports.load("tennis");
  int done = 0;
  sound->animal.play("bear", counting(done));
  // No time has passed since the play, so onDone ran inside the call itself.
  EXPECT_EQ(done, 1);
  sound->sports.play("tennis");
  EXPECT_EQ(count("play"), 0);
  EXPECT_FALSE(host->consoleHas("sound:")) << "a switched-off voice is no fault";
}

// The touch-to-hear games wait for onDone before they show their next button.
TEST_F(PictureSoundsTest, APlayThatCannotBeHeardRunsOnDoneAtOnce) {
  sound->animal.load("bear");
  int done = 0;
  // Makes the service turn down the next play, although the clip is loaded and the voice is on.
  audio().refuseNextPlay();
  sound->animal.play("bear", counting(done));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(host->consoleHas("sound: the play of \"bear\" was refused"));
  EXPECT_EQ(loaded().at("bear"), 0);
  // The lion's tone is on disk but was not loaded, which is a second way for a play to fail.
  sound->animal.play("lion", counting(done));
  EXPECT_EQ(done, 2) << "never loaded";
  EXPECT_TRUE(host->consoleHas("sound: \"lion\" is not loaded"));
  host->advance(2000);
  EXPECT_EQ(done, 2) << "and no notice follows";
}

TEST_F(PictureSoundsTest, DisposeStopsFreesAndForgetsButKeepsThePrompts) {
  auto& a = sound->animal;
  a.loadPrompts();
  a.load("bear");
  int done = 0;
  a.play("bear", counting(done));
  // Called while the bear is still playing: it has to stop the clip, which brings its onDone, as
  // well as free it.
  a.dispose();
  host->advance(20);
  EXPECT_EQ(done, 1) << "the stop is the clip's end";
  EXPECT_TRUE(a.loaded().empty());
  EXPECT_EQ(paths("free"), std::vector<std::string>{path("animal", "bear")});
  // Either of two lines may be picked, so both counts are added. That one is heard shows the
  // prompts outlived dispose.
  a.prompt();
  EXPECT_EQ(count("play", path("animal", "prompt1")) + count("play", path("animal", "prompt2")), 1);
  a.encourage();
  EXPECT_EQ(count("play", path("animal", "play1")) + count("play", path("animal", "play2")), 1);

  a.disposePrompts();
  EXPECT_FALSE(a.prompts_loaded());
  // The bear, freed by dispose, and then prompt1, prompt2, play1 and play2.
  EXPECT_EQ(count("free"), 5);
  int plays = count("play");
  a.prompt();
  EXPECT_EQ(count("play"), plays);
  int stops = count("stop");
  a.disposePrompts();
  EXPECT_EQ(count("stop"), stops) << "a second disposePrompts does nothing";
  EXPECT_EQ(count("free"), 5);
  a.loadPrompts();
  EXPECT_TRUE(a.prompts_loaded());
  // One load from the start of the test and one from this reload, which shows that disposal really
  // dropped the clips.
  EXPECT_EQ(count("load", path("animal", "prompt1")), 2);
}

TEST_F(PictureSoundsTest, APromptIsNotStoppedByALaterPlay) {
  auto& a = sound->animal;
  a.loadPrompts();
  a.load("bear");
  a.prompt();
  a.play("bear");
  // A prompt is not tracked as the group's current clip, so the play of the bear leaves it
  // sounding beside it.
  EXPECT_EQ(playingButTheme().size(), 2u);
}

TEST_F(PictureSoundsTest, EachGroupKeepsItsOwnPrompts) {
  sound->animal.loadPrompts();
  sound->music.loadPrompts();
  sound->sports.loadPrompts();
  // Four each for animal and music, two for sports.
  EXPECT_EQ(count("load"), 10) << "sports has no invitations";
  sound->animal.disposePrompts();
  sound->music.prompt();
  auto plays = paths("play");
  ASSERT_EQ(plays.size(), 1u);
  // rfind with position 0 can match only at the start, so this tests the folder the path begins
  // with.
  EXPECT_EQ(plays[0].rfind("audio/music/", 0), 0u) << plays[0];
}

TEST_F(PictureSoundsTest, ThePicturesOwnSoundPausesTheThemeUntilItEnds) {
  sound->mainTheme.load();
  sound->mainTheme.play();
  sound->animal.load("bearP");
  int done = 0;
  sound->animal.playInterrupt("bearP", counting(done));
  ASSERT_EQ(entries("pause").size(), 1u);
  EXPECT_EQ(entries("pause")[0].channel, 1);
  // One millisecond before the end of the 1000 ms clip the theme must still be paused.
  host->advance(999);
  EXPECT_EQ(count("resume"), 0);
  host->advance(20);
  EXPECT_EQ(done, 1);
  ASSERT_EQ(entries("resume").size(), 1u);
  EXPECT_EQ(entries("resume")[0].channel, 1);
}

// The screen that asked is gone by the end of the sound: its onDone does not run, the theme comes back.
TEST_F(PictureSoundsTest, TheThemeComesBackWhenTheScreenThatPausedItIsLeft) {
  // A scene whose entry action is set after it is made, so that the test can start the sound from
  // inside onEnter, while this scene is the one being entered.
  struct Game : pf::Scene {
    std::function<void()> onEnterDo;
    void onEnter() override { onEnterDo(); }
  };
  auto game = std::make_shared<Game>();
  int done = 0;
  game->onEnterDo = [&] { sound->animal.playInterrupt("bearP", counting(done)); };
  auto& scenes = host->engine().scenes();
  scenes.registerScene("game", [game] { return game; });
  scenes.registerScene("menu", [] { return std::make_shared<pf::Scene>(); });
  sound->mainTheme.load();
  sound->mainTheme.play();
  sound->animal.load("bearP");
  scenes.changeScene("game");
  host->advance(500);
  ASSERT_EQ(count("pause"), 1);
  // The scene is left about halfway through the 1000 ms clip and the fade takes 200 ms, so the
  // sound outlives the scene that asked for it. The next advance goes well past its end.
  scenes.changeScene("menu", pf::Effect::Fade, 200);
  host->advance(1000);
  EXPECT_EQ(done, 0) << "ran for a screen that was left";
  EXPECT_EQ(count("resume"), 1);
}

TEST_F(PictureSoundsTest, MusicTurnedOffWhileTheThemeIsPausedKeepsItSilent) {
  sound->mainTheme.load();
  sound->mainTheme.play();
  sound->animal.load("bearP");
  int done = 0;
  sound->animal.playInterrupt("bearP", counting(done));
  shell::app().isMusic = false;
  // Stopping a paused theme sets its channel to 0, so the end of the bear's sound finds nothing to
  // resume. Without that, the music would return although it was switched off.
  sound->mainTheme.stop();
  EXPECT_FALSE(audio().isActive(1));
  host->advance(2000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(count("resume"), 0);
  EXPECT_FALSE(audio().isActive(1));
  shell::app().isMusic = true;
  sound->mainTheme.play();
  EXPECT_EQ(entries("play").back().fadeInMs, 5000) << "music on starts the theme anew";
}

TEST_F(PictureSoundsTest, WithMusicOffSinceStartUpNothingIsPausedOrResumed) {
  shell::app().isMusic = false;
  // Loaded but never played, the theme has no channel yet, so the pause and the resume around the
  // clip must not reach the service.
  sound->mainTheme.load();
  sound->animal.load("bearP");
  int done = 0;
  sound->animal.playInterrupt("bearP", counting(done));
  host->advance(2000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(count("pause") + count("resume"), 0);
}

TEST_F(PictureSoundsTest, WithTheVoiceOffThePicturesOwnSoundResumesTheThemeAtOnce) {
  sound->mainTheme.load();
  sound->mainTheme.play();
  sound->animal.load("bearP");
  shell::app().isLector = false;
  int done = 0;
  sound->animal.playInterrupt("bearP", counting(done));
  EXPECT_EQ(done, 1);
  // Both are logged without any advance: the theme is paused and resumed within the one call.
  EXPECT_EQ(count("pause"), 1);
  EXPECT_EQ(count("resume"), 1);
}

// "shapes" leads to shapes2, not to the shapes member, and a name that is no category gives null,
// which a caller has to expect.
TEST_F(PictureSoundsTest, TilesCategoriesNameTheirGroups) {
  EXPECT_EQ(sound->groupForCategory("shapes"), &sound->shapes2);
  EXPECT_EQ(sound->groupForCategory("animal"), &sound->animal);
  EXPECT_EQ(sound->groupForCategory("vehicle"), &sound->vehicle);
  EXPECT_EQ(sound->groupForCategory("music"), &sound->music);
  EXPECT_EQ(sound->groupForCategory("sports"), &sound->sports);
  EXPECT_EQ(sound->groupForCategory("animals"), nullptr);
}

}  // namespace
