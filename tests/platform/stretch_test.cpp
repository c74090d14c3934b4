#include "platform/stretch.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pf;

namespace {
// Noise, where a pixel taken from the wrong place shows, with every alpha.
std::vector<Uint32> noise(int w, int h) {
  std::vector<Uint32> px(size_t(w) * size_t(h));
  for (size_t i = 0; i < px.size(); ++i) px[i] = Uint32(i) * 2654435761u ^ Uint32(i >> 7) * 40503u;
  return px;
}

int mostApart(Uint32 a, Uint32 b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)));
  return most;
}

struct Size {
  int sw, sh, dw, dh;
};
const Size kSizes[] = {
    {64, 48, 91, 70},    // enlarged, as a glow pulsing past its picture's size
    {200, 120, 97, 61},  // shrunk
    {33, 17, 33, 40},    // one axis as it is
    {1, 9, 5, 12},       // a column one pixel wide
    {7, 1, 30, 3},       // a row one pixel high
};
}  // namespace

// A glow pulsing is scaled by our own code: it must look as SDL scales it, and a part of it must be
// the same pixels as the whole picture there, whichever path the processor takes.
TEST(Stretch, ScalesAsSdlDoesAndAPartIsTheWholePictureThere) {
  for (const Size& s : kSizes) {
    std::vector<Uint32> src = noise(s.sw, s.sh);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), s.sw, s.sh, 32, s.sw * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, s.dw, s.dh, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, bySdl, nullptr), 0);
    std::vector<Uint32> whole(size_t(s.dw) * size_t(s.dh)), plain(whole.size());
    const PixelsView view{src.data(), s.sw, s.sw, s.sh};
    stretchLinear(view, s.dw, s.dh, SDL_Rect{0, 0, s.dw, s.dh}, PixelsOut{whole.data(), s.dw}, 255);
    stretchLinearPlain(view, s.dw, s.dh, SDL_Rect{0, 0, s.dw, s.dh}, PixelsOut{plain.data(), s.dw}, 255);
    int worst = 0;
    for (int y = 0; y < s.dh; ++y)
      for (int x = 0; x < s.dw; ++x)
        worst = std::max(worst, mostApart(whole[size_t(y * s.dw + x)],
                                          static_cast<const Uint32*>(bySdl->pixels)[y * bySdl->pitch / 4 + x]));
    // SDL blends along the rows first, we down the columns first: each rounds down once.
    EXPECT_LE(worst, 2) << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh;
    EXPECT_EQ(whole, plain) << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh;
    // Parts at odd places and sizes, each laid into a picture of its own.
    for (SDL_Rect part : {SDL_Rect{1, 2, s.dw - 3, s.dh - 2}, SDL_Rect{s.dw / 2, s.dh / 3, 1, 1},
                          SDL_Rect{s.dw - 3, 0, 3, s.dh}}) {
      if (part.w <= 0 || part.h <= 0) continue;
      std::vector<Uint32> got(size_t(part.w) * size_t(part.h)), gotPlain(got.size());
      stretchLinear(view, s.dw, s.dh, part, PixelsOut{got.data(), part.w}, 255);
      stretchLinearPlain(view, s.dw, s.dh, part, PixelsOut{gotPlain.data(), part.w}, 255);
      int apart = 0;
      for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x)
          apart += got[size_t(y * part.w + x)] != whole[size_t((part.y + y) * s.dw + part.x + x)];
      EXPECT_EQ(apart, 0) << s.sw << "x" << s.sh << " to " << s.dw << "x" << s.dh << ", part at " << part.x << ","
                          << part.y;
      EXPECT_EQ(got, gotPlain);
    }
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(from);
  }
}

// Faded, only the alpha changes, by alpha / 255 rounded, the same on either path.
TEST(Stretch, FadingScalesOnlyTheAlpha) {
  std::vector<Uint32> src = noise(40, 30);
  const PixelsView view{src.data(), 40, 40, 30};
  std::vector<Uint32> full(57 * 41), faded(full.size()), fadedPlain(full.size());
  for (int alpha : {0, 1, 77, 128, 254}) {
    stretchLinear(view, 57, 41, SDL_Rect{0, 0, 57, 41}, PixelsOut{full.data(), 57}, 255);
    stretchLinear(view, 57, 41, SDL_Rect{0, 0, 57, 41}, PixelsOut{faded.data(), 57}, Uint8(alpha));
    stretchLinearPlain(view, 57, 41, SDL_Rect{0, 0, 57, 41}, PixelsOut{fadedPlain.data(), 57}, Uint8(alpha));
    EXPECT_EQ(faded, fadedPlain) << "alpha " << alpha;
    int wrong = 0;
    for (size_t i = 0; i < full.size(); ++i) {
      const Uint32 a = full[i] >> 24;
      const Uint32 want = (a * Uint32(alpha) * 2 + 255) / 510;
      wrong += (faded[i] & 0xffffff) != (full[i] & 0xffffff) || (faded[i] >> 24) != want;
    }
    EXPECT_EQ(wrong, 0) << "alpha " << alpha;
  }
}

// Laid over what is there, a picture must come out as SDL lays it one pixel onto one, blended or added,
// at every alpha, clear and opaque included, onto a screen that keeps its alpha.
TEST(Stretch, LaysPixelsAsSdlDoes) {
  const int n = 4099;  // not a whole number of vector steps
  std::vector<Uint32> src = noise(n, 1), under(static_cast<size_t>(n), 0u);
  for (int i = 0; i < n; ++i) {
    under[size_t(i)] = Uint32(i) * 2246822519u ^ 0x5bd1e995u;
    if (i % 7 == 0) src[size_t(i)] |= 0xff000000;  // opaque
    if (i % 11 == 0) src[size_t(i)] &= 0x00ffffff;  // clear
  }
  for (auto [how, mode] : {std::pair{Lay::Blend, SDL_BLENDMODE_BLEND}, std::pair{Lay::Add, SDL_BLENDMODE_ADD}}) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), n, 1, 32, n * 4, SDL_PIXELFORMAT_ARGB8888);
    std::vector<Uint32> bySdl = under;
    SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(bySdl.data(), n, 1, 32, n * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(s, mode);
    ASSERT_EQ(SDL_BlitSurface(s, nullptr, d, nullptr), 0);
    std::vector<Uint32> ours = under, plain = under;
    lay(how, src.data(), ours.data(), n);
    layPlain(how, src.data(), plain.data(), n);
    EXPECT_EQ(ours, plain);
    int worst = 0, alphaOff = 0;
    for (int i = 0; i < n; ++i) {
      worst = std::max(worst, mostApart(ours[size_t(i)] & 0xffffff, bySdl[size_t(i)] & 0xffffff));
      alphaOff = std::max(alphaOff, std::abs(int(ours[size_t(i)] >> 24) - int(bySdl[size_t(i)] >> 24)));
    }
    EXPECT_EQ(worst, 0) << (how == Lay::Add ? "added" : "blended");
    EXPECT_EQ(alphaOff, 0) << (how == Lay::Add ? "added" : "blended");
    SDL_FreeSurface(d);
    SDL_FreeSurface(s);
  }
}
