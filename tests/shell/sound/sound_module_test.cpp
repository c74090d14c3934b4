/*
 * Plays, refuses and disposes clips through the sound module, then reads the audio service's
 * record and the console to see what happened. Helpers such as commonClips() only put files in
 * place; a key sounds only after its group has loaded it. SoundModuleTest works on the fixture's
 * own module, while LoadedModuleTest works on the shared one from loadSoundModule(), which
 * outlives a test unless it is unloaded.
 */
#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

class SoundModuleTest : public SoundTest {};

TEST_F(SoundModuleTest, PlayingBeforeLoadingIsSilentWithAConsoleLine) {
  commonClips();
  sound->common.beep.play();
  // The key joins number and variant with a space, so play(3, 1) reports "3 1".
  sound->numbers.play(3, 1);
  EXPECT_EQ(count("play"), 0);
  EXPECT_TRUE(host->consoleHas("sound: \"beep\" is not loaded"));
  EXPECT_TRUE(host->consoleHas("sound: \"3 1\" is not loaded"));
}

TEST_F(SoundModuleTest, AMissingFileLeavesItsKeySilent) {
  // No clip files were put in place, so the load records nothing and the key behaves as if it had
  // never been loaded.
  sound->common.load();
  sound->common.fanfare.play();
  EXPECT_EQ(count("load"), 0);
  EXPECT_EQ(count("play"), 0);
  EXPECT_TRUE(host->consoleHas("sound: \"fanfare\" is not loaded"));
}

TEST_F(SoundModuleTest, ARefusedPlayIsSilentWithAConsoleLine) {
  commonClips();
  sound->common.load();
  audio().refuseNextPlay();
  sound->common.beep.play();
  EXPECT_EQ(count("play"), 0);
  EXPECT_TRUE(host->consoleHas("sound: the play of \"beep\" was refused"));
}

// Whichever group disposes, every voice and effect stops and the theme plays on.
TEST_F(SoundModuleTest, EveryDisposalStopsAllButTheTheme) {
  // The clips must outlast the 20 advanced after a disposal; otherwise they could end by
  // themselves and the check would prove nothing.
  commonClips(2000);
  theme();
  picture("animal", "bear", 2000);
  picture("animal", "prompt1", 2000);
  picture("animal", "prompt2", 2000);
  variant("1", 1);
  sound->mainTheme.load();
  sound->common.load();
  // Started once, before the loop, so a disposal that stopped the theme would show in its own
  // round and in those after it.
  sound->mainTheme.play();

  const std::pair<const char*, std::function<void()>> disposals[] = {
      {"animal.dispose", [&] { sound->animal.dispose(); }},
      {"animal.disposePrompts", [&] { sound->animal.disposePrompts(); }},
      {"numbers.dispose", [&] { sound->numbers.dispose(); }},
      {"shapes.dispose", [&] { sound->shapes.dispose(); }},
      {"letters.dispose", [&] { sound->letters.dispose({"a"}); }},
      {"colors.dispose", [&] { sound->colors.dispose(); }},
      {"shapes2.dispose", [&] { sound->shapes2.dispose(); }},
      {"keepgoing.dispose", [&] { sound->tracing.keepgoing.dispose(); }},
  };
  for (const auto& [name, dispose] : disposals) {
    SCOPED_TRACE(name);
    // Loaded afresh each round, because the disposal of the round before may have freed them.
    sound->animal.loadPrompts();
    sound->animal.load("bear");
    int done = 0;
    sound->animal.play("bear", [&] { ++done; });
    sound->common.praise.play();
    // The bear and the praise must both be running here, or the empty list after the disposal
    // would mean nothing.
    ASSERT_EQ(playingButTheme().size(), 2u);
    dispose();
    host->advance(20);
    EXPECT_EQ(playingButTheme(), std::vector<std::string>{});
    EXPECT_EQ(audio().playing(1), "audio/common/Music.mp3");
    // A voice that is cut off still reports its end, exactly once.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sound->animal.loaded().count("bear") ? sound->animal.loaded().at("bear") : 0, 0);
  }
  sound->common.beep.play();
  EXPECT_EQ(count("play", path("beep")), 1) << "the common clips are never freed";
}

TEST_F(SoundModuleTest, SameKeysOfTwoGamesShareTheStoreOneGameAtATime) {
  picture("vehicle", "car");
  picture("shapes", "car");
  sound->vehicle.load("car");
  // Disposed before the other game loads, so "car" is free again and must resolve to the file
  // under shapes; only the path tells the two apart.
  sound->vehicle.dispose();
  sound->shapes2.load("car");
  sound->shapes2.play("car");
  EXPECT_EQ(paths("play"), std::vector<std::string>{path("shapes", "car")});
}

class LoadedModuleTest : public SoundTest {
 protected:
  void TearDown() override {
    shell::unloadSoundModule();
    SoundTest::TearDown();
  }
};

TEST_F(LoadedModuleTest, EveryLoadGivesTheSameModuleAndReservesOnce) {
  shell::unloadSoundModule();
  shell::SoundModule& first = shell::loadSoundModule();
  shell::SoundModule& again = shell::loadSoundModule();
  EXPECT_EQ(&first, &again);
  // The second loadSoundModule() adds no entry: one reserve comes from the fixture's module and
  // one from the first load. Channel 1 is the one the theme plays on.
  auto reserves = entries("reserve");
  EXPECT_EQ(reserves.size(), 2u) << "the fixture's module and the app's";
  EXPECT_EQ(reserves.back().channel, 1);
}

TEST_F(LoadedModuleTest, ANewHostFindsTheModuleAsIfJustLoaded) {
  commonClips();
  shell::SoundModule& module = shell::loadSoundModule();
  module.common.load();
  module.common.beep.play();
  EXPECT_EQ(count("play"), 1);

  sound.reset();
  // Kept alive, so that the new host's service cannot take its address.
  std::unique_ptr<pf::AudioService> oldAudio = std::move(host->services().audio);
  host.reset();
  host = std::make_unique<pf::HeadlessHost>(pf::ScreenSetup{});
  pf::HostConfig config;
  config.resourceDir = res.path();
  host->attachServices(pf::makeRecordingServices(config));
  shell::SoundModule& later = shell::loadSoundModule();
  EXPECT_EQ(&later, &module);
  // The module keeps its address but prepares the new audio service once, and the clips loaded
  // under the old host no longer count as loaded.
  EXPECT_EQ(count("reserve"), 1);
  later.common.beep.play();
  EXPECT_EQ(count("play"), 0) << "nothing of the old host's store is left";
  later.common.load();
  EXPECT_EQ(count("load"), 15);
}

}  // namespace
