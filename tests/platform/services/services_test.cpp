/*
 * Checks how a set of services is put together and taken apart: the recording set, the set that
 * does nothing, and a host that completes a set given to it in part. The recording set is pumped
 * through one update() call and removes its scratch documents folder when it goes. pf::services()
 * gives services that do nothing while no engine is current, and the host's own set once a host
 * has attached it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_advert_service.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/services.h"
#include "scratch_folder.h"

using namespace pf;

namespace {

TEST(RecordingServicesTest, ScratchDocumentsFolderGoesWithTheServices) {
  // Declared outside the block, as the path is needed after the services, and their folder with
  // them, are gone.
  std::string docs;
  {
    Services s = makeRecordingServices(HostConfig{});
    docs = s.files->folder(Folder::Documents);
    ASSERT_FALSE(docs.empty());
    EXPECT_TRUE(s.files->write(Folder::Documents, "userData.json", "{}"));
    EXPECT_TRUE(std::filesystem::is_regular_file(docs + "/userData.json"));
  }
  EXPECT_FALSE(std::filesystem::exists(docs));

  ScratchFolder kept;
  HostConfig c;
  c.documentsDir = kept.path();
  { makeRecordingServices(c).files->write(Folder::Documents, "userData.json", "{}"); }
  EXPECT_EQ(kept.get("userData.json"), "{}") << "a folder the host names is the user's and stays";
}

TEST(RecordingServicesTest, UpdatePumpsAudioAndAdverts) {
  ScratchFolder res;
  res.putTone("audio/blip.wav", 100);
  HostConfig c;
  c.resourceDir = res.path();
  Services s = makeRecordingServices(c);
  int ended = 0, answered = 0;
  PlayOptions o;
  o.onComplete = [&](const AudioDone&) { ++ended; };
  s.audio->play(s.audio->loadClip("audio/blip.wav"), o);
  s.adverts->init("admob", "unit", [&](const AdvertEvent&) { ++answered; });
  dynamic_cast<RecordingAdvertService&>(*s.adverts).inject({"admob", "banner", "ok", false, {}});
  // The play starts at 0 and lasts 100, so this one update is just enough to end it.
  s.update(100);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(answered, 1);
}

}  // namespace

namespace {

TEST(NullServicesTest, WithoutAHostEveryServiceIsThereAndDoesNothing) {
  ASSERT_EQ(pf::Engine::current(), nullptr);
  Services& s = pf::services();
  ASSERT_TRUE(s.audio && s.files && s.device && s.native && s.adverts);
  // No folder, not even the working one: nothing reads and nothing is written.
  ScratchFolder here;
  // The working folder belongs to the whole process, so it is put back before here goes out of
  // scope. The checks between are EXPECT, which go on after a failure; an ASSERT would return and
  // skip the restore.
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(here.path());
  here.put("userData.json", "{}");
  EXPECT_FALSE(s.files->read(Folder::Documents, "userData.json"));
  EXPECT_FALSE(s.files->exists(Folder::Resources, "userData.json"));
  EXPECT_FALSE(s.files->write(Folder::Documents, "other.json", "{}"));
  std::filesystem::current_path(before);
  EXPECT_FALSE(std::filesystem::exists(here.path() + "/other.json"));

  EXPECT_EQ(s.audio->loadClip("audio/blip.wav"), nullptr);
  EXPECT_EQ(s.audio->play(nullptr, {}), 0);
  EXPECT_FALSE(s.audio->isActive(1));
  EXPECT_FALSE(s.device->isApple() || s.device->isAndroid());
  s.native->openUrl("https://example.com");
  s.adverts->show("banner", 0, 0, "unit");
}

TEST(NullServicesTest, AHostFillsTheSlotsItWasNotGiven) {
  ScratchFolder docs;
  ScreenSetup setup;
  HeadlessHost host(setup);
  Services given;
  given.files = std::make_unique<FileSystem>("", docs.path());
  // Taken before the move: moving a unique_ptr leaves the object where it is, so the address can
  // be compared later.
  FileSystem* files = given.files.get();
  host.attachServices(std::move(given));
  Services& s = pf::services();
  EXPECT_EQ(&s, &host.services());
  EXPECT_EQ(s.files.get(), files);
  ASSERT_TRUE(s.audio && s.device && s.native && s.adverts);
  EXPECT_NE(s.audio.get(), pf::nullServices().audio.get()) << "the host's own, not shared with other hosts";
  host.advance(100);  // the engine pumps them like any other
}

}  // namespace
