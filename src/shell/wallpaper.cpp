#include "shell/wallpaper.h"

#include <algorithm>

#include "platform/engine.h"

namespace shell {

namespace {
constexpr double kWidth = 640, kHeight = 384;
// Screens up to this shape get no bars at their sides (phones of 19.5:9 and 20:9 included).
constexpr double kWidestCovered = 2.25;
}  // namespace

double wallpaperScale(double visibleWidth, double visibleHeight) {
  double across = std::min(visibleWidth, kWidestCovered * visibleHeight);
  return std::max({1.0, across / kWidth, visibleHeight / kHeight});
}

std::shared_ptr<pf::ImageObject> layWallpaper() {
  const pf::Display& d = pf::display();
  auto wallpaper = pf::ImageObject::fromFile("gfx/buy/wallpaper.png", kWidth, kHeight);
  wallpaper->setPosition(d.contentWidth() / 2, d.contentHeight() / 2);
  // Scaled up around its centre only where its own size leaves the screen's edges bare.
  wallpaper->setScale(wallpaperScale(d.visibleWidth(), d.visibleHeight()));
  pf::engine().stage()->insertAt(0, wallpaper);
  return wallpaper;
}

}  // namespace shell
