/*
 * Runs the real start-up on a headless host whose services note their calls in one shared list, so
 * the order across device, native, audio, adverts and clock can be compared as a whole. makeHost
 * installs those services and registers the first scene; run then empties the list and starts up,
 * so calls made while building the host do not count. The list outlives a test, so the fixture
 * clears it on both sides. Other tests vary the stored record and the edition and inspect the app
 * state, and the last one compares the built-in template with the packaged one.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/headless/fixed_device_info.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/headless/recording_native_services.h"
#include "platform/headless/recording_advert_service.h"
#include "platform/image.h"
#include "platform/random.h"
#include "shell/app_state.h"
#include "shell/first_scene.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/user_data_template.h"
#include "shell_fixture.h"

namespace {

using pf::Json;
using shell::app;
using shell::GameKey;

// Every call start-up makes of the host joins the stand-ins' calls, so the whole order is one list.
std::vector<std::string>& traced() {
  // A function-local static, so the services can reach the list without a pointer to the fixture.
  static std::vector<std::string> calls;
  return calls;
}
void trace(const std::string& call) {
  // Runs of one call (the common clips) count once.
  if (traced().empty() || traced().back() != call) traced().push_back(call);
}

// Each tracing service notes the call, then hands it to its base class, so the base behaves as it
// would without tracing.
struct TracingNative : pf::RecordingNativeServices {
  void hideStatusBar() override {
    trace("native.hideStatusBar");
    RecordingNativeServices::hideStatusBar();
  }
  void disableIdleTimer() override {
    trace("native.disableIdleTimer");
    RecordingNativeServices::disableIdleTimer();
  }
};

struct TracingAudio : pf::RecordingAudioService {
  using RecordingAudioService::RecordingAudioService;
  int reserveChannels(int n) override {
    trace("audio.reserve " + std::to_string(n));
    return RecordingAudioService::reserveChannels(n);
  }
  pf::Clip loadStream(const std::string& path) override {
    trace("audio.stream " + path);
    return RecordingAudioService::loadStream(path);
  }
  pf::Clip loadClip(const std::string& path) override {
    // The path is left out so that successive clip loads give equal entries, which trace folds
    // into one; the expected order then does not depend on how many clips there are.
    trace("audio.clip");
    return RecordingAudioService::loadClip(path);
  }
  int play(const pf::Clip& clip, const pf::PlayOptions& o) override {
    // The clip is tested before isStream is asked, so an empty clip is traced without the suffix.
    trace("audio.play " + std::to_string(o.channel) + (clip && clip->isStream() ? " stream" : ""));
    return RecordingAudioService::play(clip, o);
  }
};

struct TracingAdverts : pf::RecordingAdvertService {
  void init(const std::string& provider, const std::string& identifier, pf::AdvertListener listener) override {
    // Traced before the base runs, so a line logged during init comes after this entry in the
    // list.
    trace("adverts.init " + provider);
    RecordingAdvertService::init(provider, identifier, std::move(listener));
  }
};

struct TracingDevice : pf::FixedDeviceInfo {
  using FixedDeviceInfo::FixedDeviceInfo;
  std::string model() const override {
    trace("device.model");
    return FixedDeviceInfo::model();
  }
  std::string languagePreference() const override {
    trace("device.language");
    return FixedDeviceInfo::languagePreference();
  }
};

// Creation and entry are counted apart because they happen at different times: creation at the
// first frame, entry once the fade is over.
struct FirstScene : pf::Scene {
  void onCreate() override { ++creates; }
  void onEnter() override { ++enters; }
  int creates = 0, enters = 0;
};

class StartupTest : public shelltest::ShellHostTest {
 protected:
  void SetUp() override {
    ShellHostTest::SetUp();
    traced().clear();
    config.model = "iPhone5,1";
    config.language = "de-DE";
    res.put("data/lang_en.json", R"({"Adults": "Adults only"})");
    res.put("data/lang_de.json", R"({"Adults": "Nur Erwachsene"})");
    // The theme must load for start-up to play it: the generated one, as the build makes it.
    const char* built = std::getenv("LL_RESOURCES");
    // A fatal failure in SetUp makes GoogleTest skip the test body, and it keeps a null pointer
    // out of the std::string below.
    ASSERT_TRUE(built);
    std::ifstream theme(std::string(built) + "/audio/common/Music.mp3", std::ios::binary);
    res.put("audio/common/Music.mp3", std::string(std::istreambuf_iterator<char>(theme), {}));
  }
  void TearDown() override {
    traced().clear();
    // Start-up leaves its settings in this shared object, so the defaults go back to keep an
    // edition such as "FULL" out of the next test.
    shell::settings() = shell::Settings{};
    ShellHostTest::TearDown();
  }
  void start(shell::Settings settings = {}) {
    makeHost();
    run(settings);
  }
  void makeHost() {
    // hostConfig also writes the folder paths into config, so config is complete when
    // TracingDevice takes it further down.
    pf::Services s = pf::makeRecordingServices(hostConfig());
    s.native = std::make_unique<TracingNative>();
    s.audio = std::make_unique<TracingAudio>(res.path());
    s.device = std::make_unique<TracingDevice>(config);
    s.adverts = std::make_unique<TracingAdverts>();
    startHost(std::move(s));
    // The factory returns the fixture's own scene object, which is how tests can read its
    // counters.
    pf::scenes().registerScene(shell::firstSceneName(), [this] { return first; });
  }
  void run(shell::Settings settings = {}) {
    traced().clear();
    shell::startUp({settings, [] {
                      trace("clock");
                      return clock;
                    }});
  }
  std::vector<std::string> calls() const { return traced(); }

  // Static, so the clock lambda in run can read it without a capture. The fraction tells cutting
  // from rounding: 1234.9 must seed with 1234, not 1235.
  static inline double clock = 1234.9;
  std::shared_ptr<FirstScene> first = std::make_shared<FirstScene>();
};

TEST_F(StartupTest, RunsItsStepsInOrder) {
  res.put("data/userData.json", R"({"dataVersion": "2.0", "isMusic": true, "isAds": true})");
  bool purgeBeforeRead = false;
  makeHost();
  // Adds chosen log lines to the same list as the service calls. The sink refers to locals of this
  // test, so it is removed as soon as run returns.
  pf::setLogSink([&](const std::string& line) {
    for (const char* shown : {"lang: ", "LoadFrom: ", "READ template data", "[AdsController]"})
      if (line.starts_with(shown)) trace("log " + line);
    // Set anew at each "LoadFrom: " line, so the value left is the one seen when the template was
    // about to be read.
    if (line.starts_with("LoadFrom: ")) purgeBeforeRead = pf::scenes().purgePreviousOnChange;
  });
  run();
  pf::setLogSink(nullptr);
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "device.model",
                         "native.hideStatusBar",
                         "native.disableIdleTimer",
                         "clock",
                         "device.language",
                         "log lang: de-de",
                         "audio.reserve 1",
                         "log LoadFrom: " + (docs / "userData.json"),
                         "log LoadFrom: " + (res / "data/userData.json"),
                         "log READ template data",
                         "adverts.init admob",
                         "log [AdsController] initialized",
                         "audio.stream audio/common/Music.mp3",
                         "audio.clip",
                         "audio.play 1 stream",
                     }));
  EXPECT_TRUE(purgeBeforeRead);
  EXPECT_TRUE(shell::settings().ParentalPopupCheck);
  // "de-DE" is logged in lower case as "de-de" and then cut to "de", which selects lang_de.json.
  EXPECT_EQ(app().l10n.lang, "de");
  EXPECT_EQ(app().l10n.strings->value("Adults", ""), "Nur Erwachsene");
  ASSERT_TRUE(app().AdsController);
  EXPECT_TRUE(app().AdsController->isActivated);

  // The generator: seeded with the whole seconds, then three draws in 1..6 thrown away.
  pf::Random expected;
  expected.seed(1234);
  for (int i = 0; i < 3; ++i) expected.range(1, 6);
  // Both generators advance together over a wide range, so another seed or a different number of
  // discarded draws would almost surely show within five values.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pf::random().range(1, 1000000), expected.range(1, 1000000));

  // The wallpaper lies under the scenes, centred; the first scene comes with a 500 ms fade.
  const pf::ObjectPtr& bottom = pf::engine().stage()->child(0);
  auto wallpaper = std::dynamic_pointer_cast<pf::ImageObject>(bottom);
  ASSERT_TRUE(wallpaper);
  EXPECT_EQ(wallpaper->path(), "gfx/buy/wallpaper.png");
  EXPECT_EQ(std::pair(wallpaper->width, wallpaper->height), std::pair(640.0, 384.0));
  // The middle of the 480 by 320 content area. At 640 by 384 the image reaches 80 past the left
  // and right edges and 32 past the top and bottom.
  EXPECT_EQ(std::pair(wallpaper->x, wallpaper->y), std::pair(240.0, 160.0));
  EXPECT_EQ(first->creates, 0) << "the scene change waits for the first frame";
  host->frames(1);
  EXPECT_EQ(first->creates, 1);
  // 480 ms stops short of the 500 ms fade and the next 40 ms pass its end, which pins the entry to
  // that moment.
  host->advance(480);
  EXPECT_EQ(first->enters, 0);
  host->advance(40);
  EXPECT_EQ(first->enters, 1);
  EXPECT_EQ(pf::engine().stage()->child(0), bottom) << "still at the bottom behind the scene";

  // The back key is listened to.
  int backs = 0;
  // Set after start-up, so the key listener has to look the callback up when the key arrives.
  app().backButtonCallback = [&] { ++backs; };
  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_EQ(backs, 1);
}

TEST_F(StartupTest, TheRecordSetsFlagsProgressAndAdverts) {
  struct Case {
    const char* appType;
    const char* record;
    bool music, adverts;
  };
  // The third row shows the edition overruling the record: "FULL" keeps adverts off although isAds
  // is true. The fourth shows that missing flags count as false.
  for (Case c : {Case{"ADS", R"({"dataVersion": "2.0", "isMusic": false, "isAds": true})", false, true},
                 {"ADS", R"({"dataVersion": "2.0", "isMusic": true, "isAds": false})", true, false},
                 {"FULL", R"({"dataVersion": "2.0", "isMusic": true, "isAds": true})", true, false},
                 {"ADS", R"({"dataVersion": "2.0"})", false, false}}) {
    SCOPED_TRACE(c.record);
    docs.put("userData.json", c.record);
    shell::Settings s;
    s.AppType = c.appType;
    // The fixture does not reset app() between rounds, so start-up itself must replace old values:
    // isMusic is true after the third round and must be false after the fourth.
    start(s);
    std::vector<std::string> got = calls();
    // The theme is loaded whether or not music is on; the flag decides only whether it is played.
    EXPECT_EQ(std::count(got.begin(), got.end(), "audio.stream audio/common/Music.mp3"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "audio.play 1 stream"), c.music ? 1 : 0);
    EXPECT_EQ(app().isMusic, c.music);
    EXPECT_EQ(app().AdsController->isActivated, c.adverts);
    EXPECT_EQ(shell::settings().AppType, c.appType);
  }
}

TEST_F(StartupTest, BuildsTheRecordsFromTheUserData) {
  docs.put("userData.json", R"({"dataVersion": "2.0", "isSound": true, "isLector": true, "colorsProgress": "red",
    "tracingProgress": 7, "tracingCompleted": 40, "shapes2Completed": 2.5})");
  config.model = "Nexus 5";
  // Taken before start-up and compared afterwards: the existing progress object must be filled in
  // place, so that pointers to it remain valid.
  shell::GameProgress* tracing = &app().progress(GameKey::tracing);
  start();
  EXPECT_FALSE(shell::settings().ParentalPopupCheck);
  EXPECT_TRUE(app().isSound);
  EXPECT_TRUE(app().isLector);
  EXPECT_FALSE(app().isMusic);
  EXPECT_EQ(app().progress(GameKey::colors).lvl, Json("red"));
  EXPECT_EQ(&app().progress(GameKey::tracing), tracing);
  EXPECT_EQ(tracing->lvl, Json(7));
  EXPECT_EQ(tracing->completed, 40);
  EXPECT_EQ(app().progress(GameKey::shapes2).completed, 2.5);
  // The record has no lettersProgress, so the place stays empty instead of getting a default
  // number.
  EXPECT_FALSE(app().progress(GameKey::letters).lvl);
}

TEST_F(StartupTest, WithNoReadableRecordTheAppStartsFromTheBuiltInTemplateAndKeepsWhatIsSavedThen) {
  // Neither a stored record nor a packaged template: a broken install.
  start();
  EXPECT_TRUE(host->consoleHas("starting from the built-in template"));
  EXPECT_EQ(app().userData, shell::builtInUserDataTemplate());
  const Json& t = shell::builtInUserDataTemplate();
  EXPECT_EQ(app().isMusic, t.value("isMusic", false));
  EXPECT_EQ(app().isSound, t.value("isSound", false));
  EXPECT_EQ(app().isLector, t.value("isLector", false));
  EXPECT_EQ(app().isAds, t.value("isAds", false));
  EXPECT_EQ(app().AdsController->isActivated, t.value("isAds", false)) << "the ad-supported edition shows adverts";
  // 600 ms is longer than the 500 ms fade, so the first scene must have been entered.
  host->advance(600);
  EXPECT_EQ(first->enters, 1);

  // Saving has to carry this change into the stored record. If the second start took that record
  // for an unversioned one, the upgrade would put animals back to 1 instead of 5.
  app().progress(GameKey::animals).lvl = 5;
  app().saveUserData();
  start();
  EXPECT_EQ(app().progress(GameKey::animals).lvl, Json(5)) << "the saved record is not taken for an old one";
}

TEST(UserDataTemplateTest, TheBuiltInCopyIsThePackagedTemplate) {
  const char* built = std::getenv("LL_RESOURCES");
  ASSERT_TRUE(built);
  std::ifstream in(std::string(built) + "/data/userData.json", std::ios::binary);
  std::optional<Json> packaged = pf::decodeJson(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(packaged && packaged->is_object());
  // Compares decoded values, so layout may differ, but a key or value changed in only one of the
  // two copies fails here.
  EXPECT_EQ(shell::builtInUserDataTemplate(), *packaged);
  // What the fallback is for: a record that a new user can start from.
  EXPECT_TRUE(packaged->contains("dataVersion"));
}

}  // namespace
