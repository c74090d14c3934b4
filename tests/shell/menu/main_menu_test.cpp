/*
 * Boots the app shell on a headless host and works the main menu by touches, keys and simulated
 * time. A test calls start, which runs start-up until the menu is up, then finds objects by name,
 * acts on them and advances the clock. Scene changes fade for 200 ms, so a wait of 220 ms lands
 * just after one and a wait of 150 ms inside it. Results are read from the scene manager, the
 * shell's shared app state and the logs of the recording services. The layout test runs one body
 * over several screens.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "menu_fixture.h"
#include "platform/scroll_view.h"
#include "shell/game_scene_names.h"
#include "shell/scene_main_menu.h"

namespace {

class MainMenuTest : public menutest::MenuShellTest {};
using menutest::Screen;

// Left to right on the shelf. The layout test uses a key's index both for the button's expected
// name and for its x, so the order here matters.
const char* const kShelf[] = {"tracing", "letters", "numbers", "colors", "shapes",
                              "sports",  "vehicles", "shapes2", "music", "animals"};

// Looks the menu up by name, not as the current scene, so it can still be read after another scene
// has taken over. The result is null when that scene is absent or of another type.
std::shared_ptr<shell::SceneMainMenu> menu() {
  return std::dynamic_pointer_cast<shell::SceneMainMenu>(pf::scenes().scene(shell::SceneMainMenu::kName));
}

// Expected numbers for one screen, in content units. step is the distance between neighbouring
// button centres and firstX is the first centre inside the scroll view.
struct LayoutCase {
  const char* label;
  Screen screen;
  double visibleWidth, step, scale, firstX, scrollingWidth;
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }
};

class MainMenuLayoutTest : public menutest::MenuShellTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(MainMenuLayoutTest, ShelfButtonsAndTopButtonsStandWhereTheScreenSays) {
  const LayoutCase& c = GetParam();
  start("Nexus 7", c.screen);
  ASSERT_EQ(current(), "SceneMainMenu");
  const pf::Display& d = pf::display();
  ASSERT_DOUBLE_EQ(d.visibleWidth(), c.visibleWidth);
  // The origin is zero, or negative when the screen is larger than the content area. In the
  // "margins" case 500 units are visible around 480, so ox is -10 and the band runs from -10 to
  // 490.
  double w = d.contentWidth(), h = d.contentHeight(), ox = d.screenOriginX(), oy = d.screenOriginY();

  // The band runs from the screen's left edge to its right one and ends on its bottom edge.
  auto view = menu()->scrollView();
  ASSERT_TRUE(view);
  EXPECT_DOUBLE_EQ(view->x, ox);
  EXPECT_DOUBLE_EQ(view->y, oy + d.visibleHeight() - 160);
  EXPECT_DOUBLE_EQ(view->viewWidth(), c.visibleWidth);
  EXPECT_DOUBLE_EQ(view->viewHeight(), 160);
  // The scrolling width ends 50 units past the last button's centre: on "phone480" that is 44 + 9
  // * 88 + 50 = 886.
  EXPECT_DOUBLE_EQ(view->scrollWidth(), c.scrollingWidth);
  EXPECT_DOUBLE_EQ(view->scrollX(), 0);

  pf::Bounds shelf = find("shelf")->contentBounds();
  // Margins are equal on opposite sides, so the bottom edge lies as far below h as the top edge
  // lies above 0.
  EXPECT_NEAR(shelf.yMax, h - oy, 1e-9) << "the shelf's bottom edge is the screen's";
  EXPECT_NEAR((shelf.xMin + shelf.xMax) / 2, w / 2, 1e-9);

  const auto& content = view->content()->children();
  ASSERT_EQ(content.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(kShelf[i]);
    EXPECT_EQ(content[i]->name, std::string("ButtonMenu:") + kShelf[i]);
    EXPECT_DOUBLE_EQ(content[i]->x, c.firstX + double(i) * c.step);
    EXPECT_DOUBLE_EQ(content[i]->xScale, c.scale);
    EXPECT_DOUBLE_EQ(content[i]->y, d.visibleHeight() / 2 - 10);
    // Standing on the plank: feet a little below the shelf's top edge, inside the scroll view's band.
    pf::Bounds b = content[i]->contentBounds();
    EXPECT_GT(b.yMax, shelf.yMin);
    EXPECT_LT(b.yMax, shelf.yMin + 20);
    EXPECT_LE(b.yMax, view->y + 160);
  }

  pf::Point logo = centreOf("logo");
  EXPECT_DOUBLE_EQ(logo.x, w / 2 + 14);
  EXPECT_DOUBLE_EQ(logo.y, h / 2 - 70);
  EXPECT_EQ(menu()->view()->children().back()->name, "logo") << "the logo is above everything";

  pf::Point parent = centreOf("ButtonImage:b_parent_settings");
  // The corner buttons are measured from the screen's edges, not the content area's: with ox = -10
  // this one stands at x = 35 and the more-apps button at 480 - 40 + 10 = 450.
  EXPECT_NEAR(parent.x, 45 + ox, 1e-9);
  EXPECT_NEAR(parent.y, 26 + oy, 1e-9);
  pf::Point more = centreOf("ButtonImage:b_more_apps");
  EXPECT_NEAR(more.x, w - 40 - ox, 1e-9);
  EXPECT_NEAR(more.y, 26 + oy, 1e-9);
}

// The scale is step / 97, capped at 1, and firstX is half the drawn width: a step of 88 gives 88 /
// 97 and 44, while a step of 106 leaves the button at full size and gives 48.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, MainMenuLayoutTest,
    // The buttons (97 wide) are drawn narrower where the step is; the first stands wholly on the screen:
    // its centre half a button in from the band's left edge, or 40 when that is further in.
    ::testing::Values(LayoutCase{"phone480", {480, 320, 960, 640}, 480, 88, 88.0 / 97, 44, 44 + 9 * 88 + 50},
                      LayoutCase{"wide570", {570, 320, 1140, 640}, 570, 106, 1, 48.5, 48.5 + 9 * 106 + 50},
                      // 1000 x 640 pixels letterbox a 480 x 320 area with 10 units on either side.
                      LayoutCase{"margins", {480, 320, 1000, 640}, 500, 92, 92.0 / 97, 46, 46 + 9 * 92 + 50},
                      LayoutCase{"tablet", {512, 384, 1024, 768}, 512, 94, 94.0 / 97, 47, 47 + 9 * 94 + 50}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MainMenuTest, OnlyModelsNotBeginningWithIPGetTheMoreAppsButton) {
  struct Case {
    const char* model;
    bool moreApps;
  };
  // The match is on the exact letters "iP" at the start, so "IPhone" and "ipad" count as other
  // models. Each start builds a new host.
  for (Case c : {Case{"iPhone5,2", false}, Case{"iPad3,4", false}, Case{"iPod5,1", false},
                 Case{"IPhone", true}, Case{"ipad", true}, Case{"Nexus 7", true}}) {
    SCOPED_TRACE(c.model);
    start(c.model);
    EXPECT_EQ(find("ButtonImage:b_more_apps") != nullptr, c.moreApps);
    EXPECT_NE(find("ButtonImage:b_parent_settings"), nullptr);
  }
}

TEST_F(MainMenuTest, ParentZoneButtonGoesStraightThereWithoutTheGate) {
  start("Nexus 7");
  tapOn("ButtonImage:b_parent_settings");
  host->advance(150);
  // On this model no gate may come up as an overlay; the change of scene starts from the tap
  // itself.
  EXPECT_EQ(overlay(), "");
  EXPECT_EQ(parentZone->calls, (std::vector<std::string>{"create"})) << "still fading";
  host->advance(70);
  EXPECT_EQ(current(), "SceneParentZone");
  EXPECT_EQ(parentZone->calls, (std::vector<std::string>{"create", "enter"}));
  // Leaving for the destination clears it, so a later return to the menu has nothing left to act
  // on.
  EXPECT_EQ(menu()->pendingDestination(), "");
}

TEST_F(MainMenuTest, MoreAppsButtonOpensTheMoreAppsPage) {
  start("Nexus 7");
  tapOn("ButtonImage:b_more_apps");
  host->advance(220);
  EXPECT_EQ(current(), "SceneMoreApps");
}

TEST_F(MainMenuTest, GameButtonsLeadToTheirGamesWithA200msFade) {
  start("Nexus 7");
  for (const char* key : {"tracing", "colors", "shapes"}) {
    SCOPED_TRACE(key);
    tapOn(std::string("ButtonMenu:") + key);
    host->advance(150);
    // From the second key on, this also shows that going back to the menu dropped the callback the
    // previous game had set.
    EXPECT_FALSE(shell::app().backButtonCallback) << "the game's onEnter comes after the fade";
    host->advance(70);
    EXPECT_EQ(current(), shell::gameSceneName(key));
    EXPECT_TRUE(shell::app().backButtonCallback);
    // The game's home button returns to the menu.
    tapOn(std::string("ButtonBuy:home.png"));
    host->advance(220);
    ASSERT_EQ(current(), "SceneMainMenu");
  }
}

TEST_F(MainMenuTest, SidewaysDragOnAGameButtonScrollsAndStartsNothing) {
  start("Nexus 7");
  pf::Point letters = centreOf("ButtonMenu:letters");
  host->drag(letters.x, letters.y, letters.x - 120, letters.y, 300);
  // Long enough for a 200 ms fade to have finished, so a game started by mistake would be the
  // current scene by now.
  host->advance(600);
  EXPECT_EQ(current(), "SceneMainMenu");
  EXPECT_FALSE(pf::scenes().busy());
  // Scrolling towards the right end makes scrollX negative. The bound is -100, not -120, so the
  // drag need not carry over unit for unit.
  EXPECT_LT(menu()->scrollView()->scrollX(), -100);
  auto button = std::dynamic_pointer_cast<shell::PushButton>(find("ButtonMenu:letters"));
  ASSERT_TRUE(button);
  EXPECT_DOUBLE_EQ(button->xScale, button->baseScale()) << "the button let go of its press";

  // A press that drifts no more than 20 units still starts the game.
  letters = centreOf("ButtonMenu:letters");
  // The centre was read again because the first drag moved the button along with the shelf.
  host->drag(letters.x, letters.y, letters.x - 20, letters.y, 100);
  host->advance(250);
  EXPECT_EQ(current(), "views.SceneLetters");
}

TEST_F(MainMenuTest, ShelfStartsAtItsLeftEndOnEveryEntry) {
  start("Nexus 7");
  pf::Point p = centreOf("ButtonMenu:numbers");
  host->drag(p.x, p.y, p.x - 200, p.y, 300);
  host->advance(600);
  // Without a shelf that has really moved, the zero at the end would prove nothing.
  ASSERT_LT(menu()->scrollView()->scrollX(), 0);
  tapOn("ButtonMenu:animals");
  host->advance(220);
  ASSERT_EQ(current(), "views.SceneAnimals");
  host->key("back", "up");
  host->advance(220);
  ASSERT_EQ(current(), "SceneMainMenu");
  EXPECT_DOUBLE_EQ(menu()->scrollView()->scrollX(), 0);
}

TEST_F(MainMenuTest, BackKeyOnTheMenuAsksTheSystemToCloseTheApp) {
  start("Nexus 7");
  // Only the release acts: the press is reported as not handled and asks for nothing.
  EXPECT_FALSE(host->key("back", "down"));
  EXPECT_EQ(quitRequests(), 0);
  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_EQ(quitRequests(), 1);
  EXPECT_EQ(current(), "SceneMainMenu");
}

TEST_F(MainMenuTest, EnteringTheMenuHidesTheBanner) {
  start("Nexus 7");
  auto& ads = *shell::app().AdsController;
  // The controller has to be active, or the banner below could not be brought up and then hidden.
  ASSERT_TRUE(ads.isActivated);
  tapOn("ButtonMenu:sports");
  host->advance(220);
  ads.showBanner();
  ASSERT_TRUE(ads.isBannerVisible);
  host->key("back", "up");
  host->advance(220);
  ASSERT_EQ(current(), "SceneMainMenu");
  EXPECT_FALSE(ads.isBannerVisible);
  auto& adverts = dynamic_cast<pf::RecordingAdvertService&>(*host->services().adverts);
  // The flag alone could change without the advert service being told, so its last logged
  // operation is checked as well.
  EXPECT_EQ(adverts.log().back().op, "hide");
}

// The shell registers no game: a game whose scene is missing is refused with one console line, and the
// menu stays up and answers.
TEST_F(MainMenuTest, AGameWithoutASceneIsRefusedAndTheMenuStays) {
  // Must be set before start, which reads it while registering the scenes.
  withGames = false;
  start("Nexus 7");
  for (const char* key : kShelf) EXPECT_FALSE(pf::scenes().hasScene(shell::gameSceneName(key))) << key;
  tapOn("ButtonMenu:colors");
  host->advance(400);
  EXPECT_TRUE(host->consoleHas("changeScene: no scene named views.SceneColors"));
  EXPECT_EQ(current(), "SceneMainMenu");
  EXPECT_FALSE(pf::scenes().busy());
  // A second destination shows that the refused change left the menu able to start another one.
  tapOn("ButtonImage:b_more_apps");
  host->advance(220);
  EXPECT_EQ(current(), "SceneMoreApps");
}

}  // namespace
