#pragma once
#include "platform/image.h"

namespace shell {

// The picture behind every scene, filling the letterbox margins; laid once and never removed.
std::shared_ptr<pf::ImageObject> layWallpaper();

}  // namespace shell
