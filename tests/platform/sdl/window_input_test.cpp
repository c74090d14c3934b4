#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>

#include "platform/sdl/window_host.h"
#include "platform/shapes.h"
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

namespace {

// The software renderer draws into the window's own pixels, so a frame drawn in part is copied and
// shown in part: the window must still show what the content is.
TEST(WindowPresentTest, FramesDrawnInPartShowInTheWindowAsTheyAre) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_RENDER_DRIVER", "software", 0);
  pf::ScreenSetup s;
  s.contentWidth = 480;
  s.contentHeight = 320;
  auto host = std::make_unique<pf::WindowHost>(s, "window present", 960, 640);
  ASSERT_TRUE(host->ok());
  auto bg = pf::RectObject::create(480, 320, pf::Color{40, 90, 160, 255});
  bg->setPosition(240, 160);
  auto dot = pf::RectObject::create(20, 20, pf::Color{250, 200, 40, 255});
  dot->setPosition(100, 100);
  host->engine().stage()->insert(bg);
  host->engine().stage()->insert(dot);
  // Passes of the loop until it presents a frame (it runs frames by the real clock).
  auto present = [&] {
    uint64_t before = host->presents();
    for (int i = 0; i < 500 && host->presents() == before; ++i) {
      int passes = 0;
      host->run([&] { return passes++ > 0; });
      if (host->presents() == before) SDL_Delay(1);
    }
    ASSERT_GT(host->presents(), before);
  };
  auto pixel = [&](double cx, double cy) {
    SDL_Surface* w = SDL_GetWindowSurface(host->window());
    int px = int(cx * 2), py = int(cy * 2);
    Uint32 v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(w->pixels) + py * w->pitch + px * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(v, w->format, &r, &g, &b);
    return pf::Color{r, g, b, 255};
  };
  auto same = [](pf::Color a, pf::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  ASSERT_NO_FATAL_FAILURE(present());
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE(step);
    // Moved by a timer, as the app moves things, so that the loop wakes for it.
    host->engine().timers().performWithDelay(1, [&] { dot->x += 40; });
    ASSERT_NO_FATAL_FAILURE(present());
    EXPECT_TRUE(same(pixel(dot->x, dot->y), dot->fill)) << "the dot's new place";
    EXPECT_TRUE(same(pixel(dot->x - 40, dot->y), bg->fill)) << "its old place";
    EXPECT_TRUE(same(pixel(400, 280), bg->fill)) << "a place nothing changed";
  }
}

}  // namespace
