#include "platform/pixman_lay.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace pf {

void premultiply(std::vector<Uint32>& px) {
  for (Uint32& p : px) {
    const Uint32 a = p >> 24;
    if (a == 255) continue;
    auto ch = [&](int k) { return ((p >> k & 255) * a + 127) / 255 << k; };
    p = a << 24 | ch(16) | ch(8) | ch(0);
  }
}

// Where neighbouring pixels differ by no more than kSoftStep, they differ by no more when scaled by their
// nearest pixels than when filtered: they look the same, scaled at a quarter of the cost. Where all are
// transparent they need not be laid at all.
Tiles tileKinds(const std::vector<Uint32>& px, int w, int h) {
  const int across = (w + kTile - 1) / kTile;
  Tiles tiles;
  tiles.kinds.assign(size_t(across) * size_t((h + kTile - 1) / kTile), kEmpty);
  std::vector<uint8_t>& kinds = tiles.kinds;
  auto kind = [&](int x, int y) -> uint8_t& { return kinds[size_t(y / kTile) * across + x / kTile]; };
  auto apart = [](Uint32 a, Uint32 b) {
    for (int k = 0; k < 32; k += 8)
      if (std::abs(int(a >> k & 255) - int(b >> k & 255)) > kSoftStep) return true;
    return false;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint32 p = px[size_t(y) * w + x];
      if (p) kind(x, y) = std::max(kind(x, y), uint8_t(kSoft));
      for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}})
        if (nx < w && ny < h && apart(p, px[size_t(ny) * w + nx])) kind(x, y) = kind(nx, ny) = kHard;
    }
  return tiles;
}

namespace {
// Laid this many times in a row alike, a held picture is copied as laid once: not each frame of a fade.
constexpr int kLaidAfter = 3;

// The whole picture held, as laid: faded as pixman's mask would fade it, two channels a multiply, and
// added without its alpha (an over with none adds, saturating as an add does); its empty tiles stay
// clear. A large glow is copied in the frame it settles, so this must stay quick.
Uint32* laidOnce(Uint32* px, int w, int h, Uint8& alpha, LayOp& how, Tiles& tiles) {
  const int as = alpha + (how == LayOp::Add ? 256 : 0);
  tiles.times = as == tiles.lastAs ? tiles.times + 1 : 0;
  tiles.lastAs = as;
  if (tiles.laidAs != as && tiles.times >= kLaidAfter) {
    tiles.asLaid.resize(size_t(w) * size_t(h));
    const Uint32 keep = how == LayOp::Add ? 0x00ffffff : 0xffffffff;
    const int across = (w + kTile - 1) / kTile;
    for (int y = 0; y < h; ++y)
      for (int x0 = 0; x0 < w; x0 += kTile) {
        if (!tiles.kinds.empty() && tiles.kinds[size_t(y / kTile) * across + x0 / kTile] == kEmpty) continue;
        const size_t row = size_t(y) * w;
        for (int x = x0, x1 = std::min(w, x0 + kTile); x < x1; ++x) {
          const Uint32 p = px[row + x];
          Uint32 rb = (p & 0xff00ff) * alpha + 0x800080, ag = (p >> 8 & 0xff00ff) * alpha + 0x800080;
          rb = (rb + (rb >> 8 & 0xff00ff)) >> 8 & 0xff00ff;
          ag = (ag + (ag >> 8 & 0xff00ff)) & 0xff00ff00;
          tiles.asLaid[row + x] = (rb | ag) & keep;
        }
      }
    tiles.laidAs = as;
  }
  if (tiles.laidAs != as) return px;
  alpha = 255;
  if (how == LayOp::Add) how = LayOp::Over;
  return tiles.asLaid.data();
}
}  // namespace

void composite(Uint32* from, const SDL_Rect& sub, int fw, int fh, int dw, int dh, const SDL_Rect& part, void* to,
               int pitch, LayOp how, Uint8 alpha, Tiles* tiles, std::vector<Uint32>& spare) {
  if (tiles && (alpha < 255 || how == LayOp::Add) && sub.w == fw && sub.h == fh)
    from = laidOnce(from, fw, fh, alpha, how, *tiles);
  const std::vector<uint8_t>* kinds = tiles ? &tiles->kinds : nullptr;
  const pixman_op_t op = how == LayOp::Add ? PIXMAN_OP_ADD : how == LayOp::Over ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
  const bool scaled = fw != dw || fh != dh;
  pixman_transform_t m;
  pixman_transform_init_scale(&m, pixman_double_to_fixed(double(fw) / dw), pixman_double_to_fixed(double(fh) / dh));
  pixman_transform_translate(&m, nullptr, pixman_int_to_fixed(-sub.x), pixman_int_to_fixed(-sub.y));
  pixman_image_t* src[2];
  for (int i : {0, 1}) {
    src[i] = pixman_image_create_bits(PIXMAN_a8r8g8b8, sub.w, sub.h, from, sub.w * 4);
    pixman_image_set_transform(src[i], &m);
    if (scaled) pixman_image_set_filter(src[i], i ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image_set_repeat(src[i], PIXMAN_REPEAT_PAD);
  }
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, part.w, part.h, static_cast<uint32_t*>(to), pitch);
  pixman_color_t faded{0, 0, 0, uint16_t(alpha * 257)};
  pixman_image_t* mask = alpha < 255 ? pixman_image_create_solid_fill(&faded) : nullptr;
  // The block r (in the scaled picture), by the nearest pixels or not.
  auto lay = [&](const SDL_Rect& r, bool nearest) {
    const int x = r.x - part.x, y = r.y - part.y;
    // pixman adds a picture it scales through its slowest path: it is scaled first, then added.
    if (!scaled || op != PIXMAN_OP_ADD) {
      pixman_image_composite32(op, src[nearest], mask, dst, r.x, r.y, 0, 0, x, y, r.w, r.h);
      return;
    }
    spare.resize(size_t(r.w) * size_t(r.h));
    pixman_image_t* done = pixman_image_create_bits(PIXMAN_a8r8g8b8, r.w, r.h, spare.data(), r.w * 4);
    pixman_image_composite32(PIXMAN_OP_SRC, src[nearest], nullptr, done, r.x, r.y, 0, 0, 0, 0, r.w, r.h);
    pixman_image_composite32(op, done, mask, dst, 0, 0, 0, 0, x, y, r.w, r.h);
    pixman_image_unref(done);
  };
  if (!kinds || !scaled) {
    lay(part, false);
  } else {
    // Blocks of kTile screen pixels from the picture's corner, each of the kind of the tiles it samples
    // with a pixel to spare: the same whichever part is drawn.
    const int across = (fw + kTile - 1) / kTile;
    auto tiles = [](int b, int d, int f) {
      const double s = double(f) / d;
      const int lo = std::max(0, int(b * kTile * s) - 1), hi = std::min(f - 1, int(std::ceil((b + 1) * kTile * s)) + 1);
      return std::pair{lo / kTile, hi / kTile};
    };
    std::vector<std::pair<int, int>> cols;
    for (int bx = part.x / kTile; bx * kTile < part.x + part.w; ++bx) cols.push_back(tiles(bx, dw, fw));
    for (int by = part.y / kTile; by * kTile < part.y + part.h; ++by) {
      const auto [ty0, ty1] = tiles(by, dh, fh);
      const int y0 = std::max(part.y, by * kTile), y1 = std::min(part.y + part.h, (by + 1) * kTile);
      int runFrom = part.x, runKind = -1;
      for (int bx = part.x / kTile;; ++bx) {
        const int x = std::max(part.x, bx * kTile);
        int kind = -2;
        if (x < part.x + part.w) {
          const auto [tx0, tx1] = cols[size_t(bx - part.x / kTile)];
          kind = kEmpty;
          for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) kind = std::max(kind, int((*kinds)[size_t(ty) * across + tx]));
        }
        if (kind == runKind) continue;
        if (runKind > kEmpty) lay(SDL_Rect{runFrom, y0, x - runFrom, y1 - y0}, runKind == kSoft);
        if (kind == -2) break;
        runFrom = x, runKind = kind;
      }
    }
  }
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(dst);
  for (pixman_image_t* i : src) pixman_image_unref(i);
}

}  // namespace pf
