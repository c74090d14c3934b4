/*
 * Opens the more-apps page from the main menu and checks its layout, its links and its ways out.
 * The parameterized suite compares the picture, store buttons, caption and background with numbers
 * worked out for several content sizes. The other tests tap or replay touch sequences and then
 * read the addresses recorded by the native service. That record keeps growing within a test, so a
 * test that runs several cases looks at the part added since its case began.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "menu_fixture.h"
#include "platform/image.h"
#include "shell/scene_more_apps.h"

namespace {

using menutest::MenuShellTest;
using menutest::Screen;

// In the same order as storeLinks, because the link test taps through this list and compares the
// two results position by position.
const char* const kStoreFrames[] = {"GooglePlay", "AmazonAppStore", "AppleStore", "WindowsPhoneStore", "Windows8Store"};

class MoreAppsTest : public MenuShellTest {
 protected:
  // Gets to the page as a user does, through the menu's button, and waits just past the 200 ms
  // fade.
  void open(Screen screen = {}) {
    start("Nexus 7", screen);
    tapOn("ButtonImage:b_more_apps");
    host->advance(220);
    ASSERT_EQ(current(), "SceneMoreApps");
  }
  std::vector<std::string> links() { return native().openedUrls(); }
  std::vector<std::string> storeLinks() const {
    const auto& l = shell::settings().moreApps;
    return {l.google, l.amazon, l.apple, l.winphone, l.win8};
  }
};

// scale applies to both axes of the picture, buttonsY is the centre line of the store buttons, and
// caption tells whether there is room for one.
struct FitCase {
  const char* label;
  Screen screen;
  double scale, buttonsY;
  bool caption;
  friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.label; }
};

class MoreAppsLayoutTest : public MoreAppsTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(MoreAppsLayoutTest, PictureButtonsAndCaptionFitTheContentArea) {
  const FitCase& c = GetParam();
  open(c.screen);
  double w = c.screen.contentWidth, h = c.screen.contentHeight;

  auto picture = std::dynamic_pointer_cast<pf::ImageObject>(find("moreAppsPicture"));
  ASSERT_TRUE(picture);
  EXPECT_NEAR(picture->xScale, c.scale, 1e-9);
  EXPECT_NEAR(picture->yScale, c.scale, 1e-9);
  pf::Bounds pb = picture->contentBounds();
  EXPECT_NEAR(pb.yMin, 0, 1e-9) << "the picture's top on the content area's top";
  EXPECT_NEAR((pb.xMin + pb.xMax) / 2, w / 2, 1e-9);

  // Far enough left that the first button takes its evenly spaced place. On 480 wide the even
  // places are 60, 150, 240, 330 and 420.
  double before = -1e9;
  for (size_t n = 0; n < 5; ++n) {
    SCOPED_TRACE(kStoreFrames[n]);
    std::string name = std::string("ButtonImage:") + kStoreFrames[n];
    pf::Point p = centreOf(name);
    // Evenly spaced from 60 to W - 60, but no closer than a badge's width to the one before.
    EXPECT_NEAR(p.x, std::max(60 + double(n) * (w - 120) / 4, before + find(name)->contentBounds().width()), 1e-9);
    EXPECT_NEAR(p.y, c.buttonsY, 0.01);
    before = p.x;
  }
  pf::Bounds bg = find("moreAppsBackground")->contentBounds();
  // The background reaches 50 units past the content area, or to the screen's edge when that is
  // further. None of these screens has margins, so here the 50 decides.
  EXPECT_NEAR(bg.xMin, std::min(-50.0, pf::display().screenOriginX()), 1e-9);
  EXPECT_NEAR(bg.yMax, std::max(h + 50, h - pf::display().screenOriginY()), 1e-9);

  pf::ObjectPtr caption = find("moreAppsCaption");
  EXPECT_EQ(caption != nullptr, c.caption);
  if (caption) {
    EXPECT_NEAR(caption->x, w / 2, 1e-9);
    EXPECT_NEAR(caption->y, (384 * c.scale + c.buttonsY - 10) / 2, 1e-9);
  }
  pf::Point home = centreOf("ButtonImage:homeButton");
  EXPECT_NEAR(home.x, 50, 1e-9);
  EXPECT_NEAR(home.y, 50, 1e-9);
  EXPECT_NEAR(find("ButtonImage:homeButton")->xScale, 0.6, 1e-9);
}

// The width sets the scale when that leaves at least 40 units of height. On 512 x 320 it would
// leave 320 - 287.86 = 32.14, so the height sets it instead and the picture, 569.17 wide,
// overhangs the area at both sides.
INSTANTIATE_TEST_SUITE_P(
    ContentSizes, MoreAppsLayoutTest,
    ::testing::Values(
        // Spare height 50.13: the buttons rise by a fifth of it, too little room for the caption.
        FitCase{"c480x320", {480, 320, 960, 640}, 480.0 / 683, 300 - 0.2 * (320 - 384 * 480.0 / 683), false},
        // Spare height 96.14: raised by 19.23, with the caption.
        FitCase{"c512x384", {512, 384, 1024, 768}, 512.0 / 683, 364 - 0.2 * (384 - 384 * 512.0 / 683), true},
        // Under 40 spare: the picture fills the height and the buttons stay at H - 20.
        FitCase{"c512x320", {512, 320, 1024, 640}, 320.0 / 384, 300, false},
        FitCase{"c568x320", {568, 320, 1136, 640}, 320.0 / 384, 300, false},
        FitCase{"c570x320", {570, 320, 1140, 640}, 320.0 / 384, 300, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MoreAppsFit, SpareHeightOfTheEdgeCases) {
  EXPECT_NEAR(shell::SceneMoreApps::fit(480, 320).spareHeight, 50.13, 0.01);
  EXPECT_NEAR(shell::SceneMoreApps::fit(512, 384).spareHeight, 96.14, 0.01);
  // At full height the picture is 683 * 320 / 384 wide, which just fits into 570 but not into 568.
  EXPECT_NEAR(683 * shell::SceneMoreApps::fit(570, 320).scale, 569.17, 0.01);
}

TEST_F(MoreAppsTest, StoreButtonsOpenTheirOwnLinks) {
  open();
  for (const char* frame : kStoreFrames) tapOn(std::string("ButtonImage:") + frame);
  // Comparing whole lists also shows that no tap opened a second link, and that the page stayed
  // usable after each one.
  EXPECT_EQ(links(), storeLinks());
  EXPECT_EQ(current(), "SceneMoreApps");
}

TEST_F(MoreAppsTest, HomeButtonAndBackKeyGoHome) {
  open();
  tapOn("ButtonImage:homeButton");
  host->advance(220);
  EXPECT_EQ(current(), "SceneMainMenu");
  tapOn("ButtonImage:b_more_apps");
  host->advance(220);
  ASSERT_EQ(current(), "SceneMoreApps");
  // On this page the back key means home, so it is handled without asking the system to close the
  // app.
  EXPECT_TRUE(host->key("back", "up"));
  host->advance(220);
  EXPECT_EQ(current(), "SceneMainMenu");
  EXPECT_TRUE(links().empty());
  EXPECT_EQ(quitRequests(), 0);
}

TEST_F(MoreAppsTest, TapOnThePictureFollowsItsOwnTouchRule) {
  open();
  // On 480 x 320 the picture covers y 0..269.9 and the store buttons stand at y 290.
  struct Step {
    pf::TouchPhase phase;
    double x, y;
  };
  using P = pf::TouchPhase;
  // The link opens when a touch that began on the picture ends over it, whatever path it took in
  // between. A cancelled touch counts like a lifted one.
  struct Case {
    const char* label;
    std::vector<Step> steps;
    bool opens;
  };
  // The home button stands at (50, 50), within the picture's own bounds, so lifting there shows
  // that being inside those bounds is not enough.
  pf::Point home = centreOf("ButtonImage:homeButton");
  pf::Point amazon = centreOf("ButtonImage:AmazonAppStore");
  const std::vector<Case> cases = {
      {"plain tap", {{P::Began, 240, 120}, {P::Ended, 240, 120}}, true},
      {"leaves and comes back", {{P::Began, 240, 120}, {P::Moved, 240, 316}, {P::Moved, 250, 130}, {P::Ended, 250, 130}}, true},
      {"leaves and is lifted outside", {{P::Began, 240, 120}, {P::Moved, 240, 316}, {P::Ended, 240, 316}}, false},
      {"lifted over the home button", {{P::Began, 240, 120}, {P::Moved, home.x, home.y}, {P::Ended, home.x, home.y}}, false},
      {"lifted over a store button", {{P::Began, 240, 120}, {P::Moved, amazon.x, amazon.y}, {P::Ended, amazon.x, amazon.y}}, false},
      {"cancelled over the picture", {{P::Began, 240, 120}, {P::Moved, 300, 150}, {P::Cancelled, 300, 150}}, true},
      {"cancelled outside", {{P::Began, 240, 120}, {P::Moved, 240, 316}, {P::Cancelled, 240, 316}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    size_t before = links().size();
    for (const Step& s : c.steps) {
      host->touch(1, s.phase, s.x, s.y);
      host->advance(20);
    }
    // Gives a scene change started by mistake time to finish, so that the check of the current
    // scene would catch it.
    host->advance(250);
    std::vector<std::string> all = links();
    std::vector<std::string> opened(all.begin() + long(before), all.end());
    // The picture leads to the same address as the Google store button.
    EXPECT_EQ(opened, c.opens ? std::vector<std::string>{shell::settings().moreApps.google} : std::vector<std::string>{});
    EXPECT_EQ(current(), "SceneMoreApps") << "no button acted on a touch that was not its own";
    // The same touch id is used again by the next case, so its focus must have been given up,
    // after a cancel too.
    EXPECT_EQ(pf::input().focusOf(1), nullptr);
  }
}

TEST_F(MoreAppsTest, TouchThatBeganElsewhereDoesNotOpenTheLink) {
  open();
  // Below the picture, between the buttons: the background takes no touch.
  host->touch(1, pf::TouchPhase::Began, 240, 316);
  // Moving onto the picture does not make the touch its own, so lifting there opens nothing.
  host->touch(1, pf::TouchPhase::Moved, 240, 120);
  host->touch(1, pf::TouchPhase::Ended, 240, 120);
  EXPECT_TRUE(links().empty());
}

}  // namespace
