#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/recording_advert_service.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/services.h"
#include "scratch_folder.h"

using namespace pf;

namespace {

TEST(RecordingServicesTest, ScratchDocumentsFolderGoesWithTheServices) {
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
  s.update(100);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(answered, 1);
}

}  // namespace
