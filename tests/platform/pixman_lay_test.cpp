#include "platform/pixman_lay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace pf {
namespace {

// A soft round glow with a hard ring and clear corners: every kind of tile.
std::vector<Uint32> glow(int n) {
  std::vector<Uint32> px(size_t(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double d = std::hypot(x - n / 2.0, y - n / 2.0) / (n / 2.0);
      Uint32 a = d >= 0.8 ? 0 : Uint32(255 * (1 - d / 0.8));
      if (d > 0.3 && d < 0.35) a = 250;
      px[size_t(y) * n + x] = a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | a / 5;
    }
  return px;
}

// A glow laid time after time alike, from its copy as laid (faded, and added without an alpha of its
// own, in one pass), shows what the mask and pixman's add gave it before.
TEST(PixmanLay, AGlowLaidFromItsCopyAsLaidShowsWhatItShowedBefore) {
  for (LayOp how : {LayOp::Over, LayOp::Add})
    for (Uint8 alpha : {Uint8(1), Uint8(77), Uint8(128), Uint8(181), Uint8(254), Uint8(255)}) {
      if (how == LayOp::Over && alpha == 255) continue;  // laid as it is
      SCOPED_TRACE(std::string(how == LayOp::Add ? "added" : "over") + " at " + std::to_string(alpha));
      const int n = 70, shown = 93;
      std::vector<Uint32> px = glow(n), spare;
      Tiles tiles = tileKinds(px, n, n);
      auto lay = [&] {
        std::vector<Uint32> to(size_t(shown) * shown, 0xff204060);
        composite(px.data(), SDL_Rect{0, 0, n, n}, n, n, shown, shown, SDL_Rect{0, 0, shown, shown}, to.data(),
                  shown * 4, how, alpha, &tiles, spare);
        return to;
      };
      const std::vector<Uint32> before = lay();
      std::vector<Uint32> once;
      for (int i = 0; i < 4; ++i) once = lay();
      ASSERT_FALSE(tiles.asLaid.empty()) << "laid alike four times, it has its copy as laid";
      // Faded before it is filtered, not after: two levels apart at most where the roundings part.
      int worst = 0;
      for (size_t i = 0; i < before.size(); ++i)
        for (int k = 0; k < 32; k += 8) worst = std::max(worst, std::abs(int(once[i] >> k & 255) - int(before[i] >> k & 255)));
      EXPECT_LE(worst, alpha == 255 ? 0 : 2);
    }
}

}  // namespace
}  // namespace pf
