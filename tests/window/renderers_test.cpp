#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launch/app_launch.h"
#include "platform/engine.h"
#include "platform/sdl/window_host.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "shell/game_scene_names.h"
#include "shell/parental_popup.h"
#include "shell/scene_main_menu.h"
#include "shell/scene_mid_game.h"
#include "shell/scene_more_apps.h"
#include "shell/scene_parent_zone.h"

// The app in a real window (under Xvfb) on each of SDL's renderers, walked through every screen on the
// window host's held clock, so that each renderer draws the same frames: what OpenGL and OpenGL ES 2
// present must match what the software renderer presents.
namespace {

// The GPU samples a scaled or turned picture otherwise than SDL's software renderer (where a texel's
// centre falls, how the weights round; the software renderer turns pictures unfiltered), and lays a
// picture at a fraction of a pixel where the software renderer rounds it to a whole one: along edges,
// lines a pixel or two wide differ, by as much as half the range at high contrast, and measured here
// the mean difference stays under 1.6 levels. A fault (a picture missing, in the wrong place, blended
// or faded wrongly, in the wrong colours) spreads over an area instead: a pixel is wrong when it and
// all its eight neighbours differ by more than kWrongLevels, which no edge does (at most 0.02 % of a
// screen's pixels here, on a few thick strokes of turned text), and a picture of 25 x 25 pixels gone
// is more than kMaxWrongShare.
constexpr double kMaxMean = 2.0;           // mean absolute difference per channel, in levels of 255
constexpr int kWrongLevels = 16;           // in the channel that differs most
constexpr double kMaxWrongShare = 0.0005;  // of all pixels
constexpr double kFadeMs = 200;           // a scene's change: the old one fades out, then the new one in
constexpr double kFadingMs = 150;         // into the change, when the new scene is half faded in
constexpr double kSettleMs = 2000;        // after a screen is up, before it is compared
constexpr double kStillAfterMs = 10000;   // after a screen is up, when whatever it starts has run out
constexpr double kStillMs = 3000;         // of the real clock, on a still screen

struct Screen {
  std::string label, scene, overlay;
  // Done once the screen is up, before it is compared: a page of it.
  std::function<void(pf::SceneManager&)> then{};
};

// The parent zone's last rows, behind its down arrow.
void lastRows(pf::SceneManager& scenes) {
  auto zone = std::dynamic_pointer_cast<shell::SceneParentZone>(scenes.currentScene());
  if (!zone) return;
  for (int i = 0; i < shell::SceneParentZone::kRows; ++i) zone->windowDown();
}

std::vector<Screen> screens() {
  std::vector<Screen> out{{"menu", shell::SceneMainMenu::kName, ""},
                          {"parental gate", shell::SceneMainMenu::kName, shell::ParentalPopup::kName},
                          {"parent zone", shell::SceneParentZone::kName, ""},
                          {"parent zone last rows", shell::SceneParentZone::kName, "", lastRows},
                          {"more apps", shell::SceneMoreApps::kName, ""}};
  for (shell::GameKey k : shell::kShelfOrder) {
    std::string key(shell::keyName(k));
    out.push_back({key, shell::gameSceneName(key), ""});
  }
  std::string first = shell::gameSceneName(shell::keyName(shell::kShelfOrder[0]));
  out.push_back({"overlay", first, shell::SceneMidGame::kName});
  return out;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The ad-supported edition on the desktop, where the banner's strip stands in for the banner; the
// recording services keep sounds and adverts on the host's clock, as the headless host does.
struct WindowApp {
  explicit WindowApp(const std::string& renderer) {
    ::setenv("SDL_RENDER_DRIVER", renderer.c_str(), 1);
    cl = shell::parseCommandLine({"--device", "desktop", "--edition", "ADS", "--seed", "1"});
    cl.host.resourceDir = shell::defaultResourceDir();
    pf::ScreenSetup setup = shell::screenSetupFor(cl.host);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    shell::app().reset();
    host = std::make_unique<pf::WindowHost>(setup, "Little Lantern", setup.pixelWidth, setup.pixelHeight);
    if (!host->ok()) return;
    host->attachServices(pf::makeRecordingServices(cl.host));
    host->keepPresented(true);
    shell::launch(cl, 0);
  }
  ~WindowApp() {
    host.reset();
    shell::app().reset();
  }
  std::string rendererName() const {
    SDL_RendererInfo info{};
    SDL_Renderer* r = SDL_GetRenderer(host->window());
    return r && SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "";
  }
  pf::SceneManager& scenes() { return host->engine().scenes(); }
  void frames(int n) { host->advance(n * pf::Engine::kFrameMs); }
  bool up(const Screen& s) {
    return scenes().currentSceneName() == s.scene && scenes().overlayName() == s.overlay && !scenes().busy();
  }
  // Waits until the screen is up, at most ten seconds.
  bool waitUntilUp(const Screen& s) {
    for (int i = 0; i < 600 && !up(s); ++i) frames(1);
    return up(s);
  }
  // Asks for the screen as the app does: an overlay that is up closes first, an overlay's scene comes
  // before it. False when the screen is up already.
  bool request(const Screen& s) {
    if (up(s)) return false;
    if (!scenes().overlayName().empty()) {
      scenes().closeOverlay(pf::Effect::Fade, kFadeMs);
      waitUntilUp({s.label, scenes().currentSceneName(), ""});
    }
    if (scenes().currentSceneName() != s.scene) {
      scenes().changeScene(s.scene, pf::Effect::Fade, kFadeMs);
      if (!s.overlay.empty()) waitUntilUp({s.label, s.scene, ""});
    }
    if (s.overlay == shell::ParentalPopup::kName)
      scenes().openOverlay(s.overlay, pf::Effect::Fade, kFadeMs, true);
    else if (!s.overlay.empty())
      scenes().openOverlay(s.overlay, pf::Effect::Fade, kFadeMs, false, shell::OverlayParams{[] {}, [] {}});
    return true;
  }
  SurfacePtr shot() const {
    const SDL_Surface* p = host->presented();
    return SurfacePtr(p ? SDL_DuplicateSurface(const_cast<SDL_Surface*>(p)) : nullptr, SDL_FreeSurface);
  }

  shell::CommandLine cl;
  std::unique_ptr<pf::WindowHost> host;
};

struct Difference {
  double mean = 0;        // per channel
  double wrongShare = 0;  // of pixels
};

Difference compare(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h) return {255, 1};
  const int w = a.w, h = a.h;
  std::vector<int> worst(size_t(w) * size_t(h));
  uint64_t sum = 0;
  for (int y = 0; y < h; ++y) {
    auto* pa = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a.pixels) + y * a.pitch);
    auto* pb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b.pixels) + y * b.pitch);
    for (int x = 0; x < w; ++x) {
      int most = 0;
      for (int shift : {0, 8, 16}) {
        int diff = std::abs(int((pa[x] >> shift) & 0xff) - int((pb[x] >> shift) & 0xff));
        sum += uint64_t(diff);
        most = std::max(most, diff);
      }
      worst[size_t(y) * size_t(w) + size_t(x)] = most;
    }
  }
  uint64_t wrong = 0;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      bool all = true;
      for (int dy = -1; dy <= 1 && all; ++dy)
        for (int dx = -1; dx <= 1 && all; ++dx)
          all = worst[size_t(y + dy) * size_t(w) + size_t(x + dx)] > kWrongLevels;
      wrong += all;
    }
  double pixels = double(w) * h;
  return {double(sum) / (pixels * 3), double(wrong) / pixels};
}

// LL_WINDOW_SHOTS names a folder to keep every screen's picture in, to look at.
void keep(const std::string& renderer, const std::string& screen, SDL_Surface* s) {
  const char* dir = std::getenv("LL_WINDOW_SHOTS");
  if (!dir || !s) return;
  std::string name = screen;
  std::replace(name.begin(), name.end(), ' ', '-');
  IMG_SavePNG(s, (std::string(dir) + "/" + renderer + "-" + name + ".png").c_str());
}

// Each screen halfway through its fade in (an overlay's over its scene), then when it is up.
struct Walk {
  std::vector<std::string> labels;
  std::vector<SurfacePtr> shots;
  std::string failure;
};

Walk walk(const std::string& renderer) {
  Walk w;
  WindowApp app(renderer);
  if (!app.host->ok()) return {{}, {}, "no window"};
  if (app.rendererName() != renderer) return {{}, {}, "the window took the renderer " + app.rendererName()};
  auto shoot = [&](const std::string& label) {
    w.labels.push_back(label);
    w.shots.push_back(app.shot());
    keep(renderer, label, w.shots.back().get());
    return w.shots.back() != nullptr;
  };
  std::vector<Screen> all = screens();
  if (!app.waitUntilUp(all[0])) return {{}, {}, "the app did not start"};
  for (const Screen& s : all) {
    if (app.request(s)) {
      app.host->advance(s.overlay.empty() ? kFadingMs : kFadeMs / 2);
      if (!shoot(s.label + " fading in")) return {{}, {}, "nothing presented on " + s.label};
    }
    if (!app.waitUntilUp(s)) return {{}, {}, s.label + " did not come up"};
    if (s.then) s.then(app.scenes());
    app.host->advance(kSettleMs);
    if (!shoot(s.label)) return {{}, {}, "nothing presented on " + s.label};
  }
  return w;
}

const Walk& softwareWalk() {
  static Walk w = walk("software");
  return w;
}

class RendererTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RendererTest, EveryScreenLooksAsInTheSoftwareRenderer) {
  const Walk& reference = softwareWalk();
  ASSERT_EQ(reference.failure, "");
  Walk w = walk(GetParam());
  ASSERT_EQ(w.failure, "");
  ASSERT_EQ(w.labels, reference.labels);
  for (size_t i = 0; i < w.shots.size(); ++i) {
    Difference d = compare(*reference.shots[i], *w.shots[i]);
    std::printf("%-10s %-22s mean %.3f, wrong %.4f %%\n", GetParam(), w.labels[i].c_str(), d.mean,
                d.wrongShare * 100);
    EXPECT_LE(d.mean, kMaxMean) << w.labels[i];
    EXPECT_LE(d.wrongShare, kMaxWrongShare) << w.labels[i];
  }
}

// The still menu, and a game that waits for the child with nothing but the banner's strip over it.
TEST_P(RendererTest, StillScreensPresentNothing) {
  WindowApp app(GetParam());
  ASSERT_TRUE(app.host->ok());
  ASSERT_EQ(app.rendererName(), GetParam());
  std::vector<Screen> all = screens();
  ASSERT_TRUE(app.waitUntilUp(all[0]));
  auto animals = std::find_if(all.begin(), all.end(), [](const Screen& s) { return s.label == "animals"; });
  ASSERT_NE(animals, all.end());
  for (const Screen& s : {all[0], *animals}) {
    app.request(s);
    ASSERT_TRUE(app.waitUntilUp(s)) << s.label;
    app.host->advance(kStillAfterMs);
    ASSERT_GT(app.host->presents(), 0u);
    uint64_t presents = app.host->presents(), frames = app.host->engine().frameNumber();
    // The window's own loop on the real clock, as the program runs it.
    double end = app.host->clockMs() + kStillMs;
    app.host->run([&] { return app.host->clockMs() >= end; });
    presents = app.host->presents() - presents;
    frames = app.host->engine().frameNumber() - frames;
    std::printf("%-10s still %-8s %llu presents, %llu frames in %.0f s\n", GetParam(), s.label.c_str(),
                static_cast<unsigned long long>(presents), static_cast<unsigned long long>(frames), kStillMs / 1000);
    EXPECT_EQ(presents, 0u) << s.label;
    // The loop wakes once a second to see whether it is asked to quit, and runs the frame then due to
    // keep the engine's clock; a per-frame listener would run 60 a second.
    EXPECT_LE(frames, uint64_t(kStillMs / 1000) + 1) << s.label;
  }
}

INSTANTIATE_TEST_SUITE_P(Gpu, RendererTest, ::testing::Values("opengl", "opengles2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
