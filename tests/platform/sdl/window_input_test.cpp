#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>

#include "platform/sdl/window_host.h"
#include "shell/push_button.h"

// Clicks pushed as real SDL events through the window host's own loop, on windows whose shape differs
// from the content's, so the content sits between bars.
namespace {

constexpr double kButtonX = 100, kButtonY = 250;  // off centre, so that no mistake cancels out

struct Pixel {
  int x, y;
};

struct Case {
  const char* label;
  int width, height;          // the window as opened
  int resizeW = 0, resizeH = 0;  // then resized to this, when given
  Pixel centre;               // the button's centre in window pixels
  Pixel margin;               // a pixel in a bar, on the button's row or column
};

// Content 480 x 320; the button is 50 x 50 content units around (100, 250).
const Case kCases[] = {
    // scale 2, bars of 120 pixels left and right
    {"wider", 1200, 640, 0, 0, {320, 500}, {60, 500}},
    // scale 2, bars of 160 pixels above and below
    {"taller", 960, 960, 0, 0, {200, 660}, {200, 900}},
    // opened without bars; then scale 1.25, bars of 250 pixels above and below
    {"resized", 960, 640, 600, 900, {125, 562}, {125, 800}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class WindowInputTest : public ::testing::TestWithParam<Case> {
 protected:
  void open(int w, int h) {
    // The host opens a window on a driver that shows nothing only when the driver is named.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    pf::ScreenSetup s;
    s.contentWidth = 480;
    s.contentHeight = 320;
    if (const char* r = std::getenv("LL_RESOURCES")) s.resources = r;
    host = std::make_unique<pf::WindowHost>(s, "window input", w, h);
    ASSERT_TRUE(host->ok());
    button = shell::ButtonBuy::create("gfx/main_menu/home.png", 100, 100, [this] { ++actions; });
    button->setPosition(kButtonX, kButtonY);
    host->engine().stage()->insert(button);
    button->activate();
    pump();
  }
  // One pass of the host's loop over the events pending.
  void pump() {
    int passes = 0;
    host->run([&] { return passes++ > 0; });
  }
  void push(Uint32 type, Pixel p) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(host->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = p.x;
    e.button.y = p.y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void click(Pixel p) {
    push(SDL_MOUSEBUTTONDOWN, p);
    push(SDL_MOUSEBUTTONUP, p);
    pump();
  }

  std::unique_ptr<pf::WindowHost> host;
  std::shared_ptr<shell::ButtonBuy> button;
  int actions = 0;
};

TEST_P(WindowInputTest, ClickOnTheButtonPressesItAndTheBarsPressNothing) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open(c.width, c.height));
  if (c.resizeW) {
    SDL_SetWindowSize(host->window(), c.resizeW, c.resizeH);
    pump();
    ASSERT_EQ(host->engine().display().pixelWidth(), c.resizeW);
    ASSERT_EQ(host->engine().display().pixelHeight(), c.resizeH);
  }
  click(c.margin);
  EXPECT_EQ(actions, 0) << "a click in the bar pressed the button";
  click(c.centre);
  EXPECT_EQ(actions, 1) << "a click on the button's centre missed it";
  EXPECT_FALSE(button->pressed());
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowInputTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
