#include "shell/wallpaper.h"

#include "platform/engine.h"

namespace shell {

std::shared_ptr<pf::ImageObject> layWallpaper() {
  auto wallpaper = pf::ImageObject::fromFile("gfx/buy/wallpaper.png", 640, 384);
  wallpaper->setPosition(pf::display().contentWidth() / 2, pf::display().contentHeight() / 2);
  pf::engine().stage()->insertAt(0, wallpaper);
  return wallpaper;
}

}  // namespace shell
