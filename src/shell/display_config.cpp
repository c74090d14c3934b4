/*
 * Picks a device class by model name first and by screen shape after that; the first match wins.
 */
#include "shell/display_config.h"

#include <algorithm>

namespace shell {

DisplayConfig chooseDisplayConfig(const std::string& model, int pixelWidth, int pixelHeight) {
  const std::vector<std::string> apple{"badge", "sound", "alert"};
  int shortSide = std::min(pixelWidth, pixelHeight), longSide = std::max(pixelWidth, pixelHeight);
  auto row = [](int n, double w, double h, double twin2x, std::vector<std::string> notes) {
    return DisplayConfig{n, w, h, twin2x, 3, std::move(notes)};
  };
  // Must come before the "iP" test, which an iPad would also pass.
  if (model.starts_with("iPad")) return row(1, 512, 384, 1.5, apple);
  if (model.starts_with("iP")) return longSide > 960 ? row(2, 568, 320, 1.5, apple) : row(3, 480, 320, 1.5, apple);
  // 1920 / 1080 is 1.78 and takes row 4; 1280 / 800 is 1.6 and falls to row 5.
  if (shortSide > 0 && double(longSide) / double(shortSide) > 1.72) return row(4, 570, 320, 2, {});
  return row(5, 512, 320, 2, apple);
}

}  // namespace shell
