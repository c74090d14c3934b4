/*
 * Checks AdsController against a recording advert service: the fixture builds the controller for
 * one device and edition, and the tests compare the calls the service logged with exact lists.
 * make() has to come first in a test, since the controller is built from the services, settings
 * and app flag it sets. ops() empties the log as it reads it, so a comparison covers just the
 * calls since the one before. Network answers are injected as events and take effect with a later
 * frame. The last tests follow the strip "dummyBannerAd" that the simulator shows in place of a
 * banner.
 */
#include <gtest/gtest.h>

#include "platform/headless/recording_advert_service.h"
#include "platform/services.h"
#include "shell/ads_controller.h"
#include "shell/app_state.h"
#include "shell/settings.h"
#include "support/host_fixture.h"

using namespace pf;

namespace {
struct Device {
  bool apple;
  bool simulator;
};
}  // namespace

class AdsControllerTest : public HostTest {
 protected:
  // Services, settings and flag are set before the controller is made, because its constructor
  // already logs the init calls. Settings and flag are shared by the whole program, so they are
  // filled afresh each time and nothing carries over from an earlier test.
  void make(Device d, const std::string& appType = "ADS", bool isAds = true) {
    HostConfig cfg;
    cfg.isApple = d.apple;
    cfg.isAndroid = !d.apple;
    cfg.environment = d.simulator ? "simulator" : "device";
    host->attachServices(makeRecordingServices(cfg));
    shell::settings() = shell::Settings{};
    shell::settings().AppType = appType;
    shell::app().isAds = isAds;
    // On a second make() the new controller is constructed while the old one still lives; the old
    // one is destroyed by the assignment.
    ads = std::make_unique<shell::AdsController>();
  }
  // The controller goes first, while the host and its services still stand, and the shared flag is
  // put back before the base class tears down.
  void TearDown() override {
    ads.reset();
    shell::app().isAds = false;
    HostTest::TearDown();
  }
  // The cast is to a reference, so it throws std::bad_cast if another kind of advert service is
  // attached.
  RecordingAdvertService& rec() { return dynamic_cast<RecordingAdvertService&>(*host->services().adverts); }
  // Turns each log entry into one string: "init admob <id>", "show admob banner <id>", and just
  // "hide admob" for the operations whose id is not compared.
  std::vector<std::string> ops() {
    std::vector<std::string> out;
    for (auto& e : rec().log()) {
      std::string s = e.op + " " + e.provider;
      if (e.op == "show") s += " " + e.type + " " + e.id;
      if (e.op == "init") s += " " + e.id;
      out.push_back(s);
    }
    rec().clearLog();
    return out;
  }
  std::unique_ptr<shell::AdsController> ads;
};

TEST_F(AdsControllerTest, InactiveEditionInitialisesNothingAndDoesNothing) {
  // Ads need both the ADS type and the isAds flag; each row lacks one of the two.
  for (auto [type, wanted] : {std::pair{"FULL", true}, std::pair{"ADS", false}}) {
    make({false, true}, type, wanted);
    EXPECT_FALSE(ads->isActivated);
    ads->showBanner();
    ads->showInterstitial();
    ads->hideBanner();
    EXPECT_TRUE(ops().empty());
    EXPECT_TRUE(host->consoleHas("[AdsController] initialized"));
    EXPECT_EQ(host->find("dummyBannerAd"), nullptr);
  }
}

TEST_F(AdsControllerTest, OtherDevicesUseTheVariantUnitsAndShowOneBanner) {
  make({false, false});
  const auto& s = shell::settings();
  EXPECT_EQ(ops(), (std::vector<std::string>{"init admob " + s.variantBannerUnitOther}));
  ads->showBanner();
  // The second call must add nothing to the log: a visible banner is not shown again.
  ads->showBanner();
  EXPECT_EQ(ops(), (std::vector<std::string>{"setCurrent admob", "show admob banner " + s.variantBannerUnitOther}));
  EXPECT_TRUE(ads->isBannerVisible);
  ads->showInterstitial();
  // The list is exact in order and in count: hide and setCurrent appear twice before the
  // interstitial is shown, so dropping or merging one of them fails here.
  EXPECT_EQ(ops(), (std::vector<std::string>{"hide admob", "setCurrent admob", "hide admob", "setCurrent admob",
                                             "show admob interstitial " + s.variantInterstitialUnitOther}));
  EXPECT_FALSE(ads->isBannerVisible);
  EXPECT_EQ(host->find("dummyBannerAd"), nullptr);  // a device, not the simulator
}

TEST_F(AdsControllerTest, IAdErrorAfterHideStillShowsTheAdMobBanner) {
  make({true, false});
  const auto& s = shell::settings();
  EXPECT_EQ(ops(), (std::vector<std::string>{"init iads " + s.iadsAppId, "init admob " + s.bannerUnitApple}));
  ads->showBanner();
  ads->hideBanner();
  // Called only to empty the log, so that the next comparison starts after the hide.
  ops();
  rec().inject(AdvertEvent{"iads", "banner", "no fill", true, {{"errorCode", "3"}}});
  EXPECT_TRUE(ops().empty());  // answers come on the main loop, not at once
  host->frames(1);
  // The iAd error leads to an AdMob show although the banner was hidden before, and
  // isBannerVisible stays false all the same.
  EXPECT_EQ(ops(), (std::vector<std::string>{"event iads", "setCurrent admob", "show admob banner " + s.bannerUnitApple}));
  EXPECT_FALSE(ads->isBannerVisible);
  EXPECT_TRUE(host->consoleHas("[AdsController] iAd Response no fill"));
  EXPECT_TRUE(host->consoleHas("[AdsController] try to show AdMob Banner"));
  EXPECT_TRUE(host->consoleHas("errorCode: 3"));
}

TEST_F(AdsControllerTest, AdMobErrorIsOnlyPrinted) {
  make({false, false});
  ops();
  rec().inject(AdvertEvent{"admob", "banner", "failed", true, {{"reason", "offline"}}});
  host->frames(1);
  // Nothing but the event itself is logged: an AdMob error starts no other provider and no retry.
  EXPECT_EQ(ops(), (std::vector<std::string>{"event admob"}));
  EXPECT_TRUE(host->consoleHas("[AdsController] AdMob Response failed"));
  EXPECT_TRUE(host->consoleHas("reason: offline"));
}

TEST_F(AdsControllerTest, SimulatorStripComesWithTheBannerAndStaysOnTop) {
  make({false, true});
  ads->showBanner();
  auto strip = std::dynamic_pointer_cast<RectObject>(host->find("dummyBannerAd"));
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->fill.a, 100);
  EXPECT_DOUBLE_EQ(strip->width, display().contentWidth());
  EXPECT_DOUBLE_EQ(strip->contentBounds().yMin, 0);
  EXPECT_DOUBLE_EQ(strip->contentBounds().yMax, 32);
  // Added, added past the end, or brought to the front: below the strip, at once.
  auto below = RectObject::create(10, 10);
  engine().stage()->insert(below);
  EXPECT_EQ(engine().stage()->children().back(), strip);
  // Index 100 is far past the last child, yet the strip must still end up last.
  engine().stage()->insertAt(100, RectObject::create(10, 10));
  below->toFront();
  EXPECT_EQ(engine().stage()->children().back(), strip);
  // Directly under the strip, so second from the end. The count is cast to int before the
  // subtraction to keep the comparison signed.
  EXPECT_EQ(engine().stage()->indexOf(below.get()), int(engine().stage()->numChildren()) - 2);
  ads->hideBanner();
  EXPECT_EQ(host->find("dummyBannerAd"), nullptr);
  // Without the strip the screen's order is its own again.
  below->toFront();
  EXPECT_EQ(engine().stage()->children().back(), below);
  ads->showBanner();
  ads->showInterstitial();
  // An interstitial takes the strip away just as hideBanner does.
  EXPECT_EQ(host->find("dummyBannerAd"), nullptr);
}

// Nothing moves on a screen with only the strip on it: no frame runs until something is due.
TEST_F(AdsControllerTest, ScreenWithTheStripRunsNoFramesWhileNothingHappens) {
  make({false, true});
  ads->showBanner();
  host->advance(1000);  // the network's answer
  ASSERT_NE(host->find("dummyBannerAd"), nullptr);
  uint64_t frames = engine().frameNumber();
  // At 60 Hz five seconds would take about 300 frames if anything kept the screen busy.
  host->advance(5000);
  // Only the frame that brings the engine's clock to the end ran.
  EXPECT_LE(engine().frameNumber(), frames + 1);
}

// The strip is the app's, whichever screen asked for it: it stays on top once that screen is left.
TEST_F(AdsControllerTest, TheStripStaysOnTopAfterTheScreenThatAskedForItIsLeft) {
  make({false, true});
  struct Asker : Scene {
    shell::AdsController* ads = nullptr;
    void onWillEnter() override { ads->showBanner(); }
  };
  auto asker = std::make_shared<Asker>();
  asker->ads = ads.get();
  scenes().purgePreviousOnChange = true;
  // The factory hands out the one Asker made above, whose ads pointer is already set; onWillEnter
  // uses it without a check.
  scenes().registerScene("asker", [asker] { return asker; });
  scenes().registerScene("other", [] { return std::make_shared<Scene>(); });
  scenes().changeScene("asker");
  host->frames(1);
  scenes().changeScene("other", Effect::Fade, 200);
  // 300 ms goes past the end of the 200 ms fade, so the change of scene is over when the strip is
  // looked for.
  host->advance(300);
  auto strip = host->find("dummyBannerAd");
  ASSERT_NE(strip, nullptr);
  engine().stage()->insert(RectObject::create(10, 10));
  host->frames(1);
  EXPECT_EQ(engine().stage()->children().back(), strip);
}
