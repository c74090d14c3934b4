#pragma once
#include "platform/image.h"

namespace shell {

// The picture behind every scene, filling the letterbox margins; laid once and never removed.
std::shared_ptr<pf::ImageObject> layWallpaper();
// How much the 640 x 384 wallpaper is scaled so that it covers a visible area of that size: 1 where it
// already does, and no further than a 2.25:1 area needs.
double wallpaperScale(double visibleWidth, double visibleHeight);

}  // namespace shell
