#include "platform/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/resource_tree.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// The picture as SDL_image reads it, converted to ARGB8888: what the decoder must give.
std::vector<Uint32> pixelsBySdl(const std::string& file, int& w, int& h) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return {};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  w = argb->w, h = argb->h;
  std::vector<Uint32> out(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[size_t(y) * size_t(w)], static_cast<Uint8*>(argb->pixels) + y * argb->pitch, size_t(w) * 4);
  SDL_FreeSurface(argb);
  return out;
}

// Decodes into rows wider than the picture, filled with a mark first: the picture's pixels must come
// out as SDL_image reads them and the margin of every row stay marked.
void expectDecodedAsSdlReadsIt(const std::string& file, bool opaque) {
  int w = 0, h = 0;
  std::vector<Uint32> want = pixelsBySdl(file, w, h);
  ASSERT_FALSE(want.empty());
  auto size = pf::readPictureSize(file);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, w);
  EXPECT_EQ(size->height, h);
  constexpr Uint32 kMark = 0x5a5a5a5a;
  const int stride = w + 3;
  std::vector<Uint32> rows(size_t(stride) * size_t(h), kMark);
  bool isOpaque = !opaque;
  ASSERT_TRUE(pf::decodePicture(file, w, h, rows.data(), stride * 4, &isOpaque));
  EXPECT_EQ(isOpaque, opaque);
  int wrong = 0, marred = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) wrong += rows[size_t(y) * size_t(stride) + size_t(x)] != want[size_t(y) * size_t(w) + size_t(x)];
    for (int x = w; x < stride; ++x) marred += rows[size_t(y) * size_t(stride) + size_t(x)] != kMark;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(marred, 0);
}

TEST(PictureFileTest, DecodesIntoPlaceAsSdlImageReadsIt) {
  TempFolder res;
  res.putPicture("translucent.png", 37, 21, {{{0, 0, 20, 21}, {200, 30, 90, 255}}, {{20, 5, 10, 10}, {10, 250, 60, 128}}});
  res.putPicture("opaque.png", 16, 9, {{{0, 0, 16, 9}, {1, 2, 3, 255}}, {{3, 3, 4, 4}, {255, 0, 128, 255}}});
  {
    SDL_Surface* s = IMG_Load((res / "opaque.png").c_str());
    IMG_SaveJPG(s, (res / "photo.jpg").c_str(), 90);
    SDL_FreeSurface(s);
  }
  struct Case {
    const char* file;
    bool opaque;
  };
  for (Case c : {Case{"translucent.png", false}, Case{"opaque.png", true}, Case{"photo.jpg", true}}) {
    SCOPED_TRACE(c.file);
    expectDecodedAsSdlReadsIt(res / c.file, c.opaque);
  }
  // The largest sheet the app draws: 2048 x 2048.
  expectDecodedAsSdlReadsIt((assets_test::resources() / "gfx/numbers/numberSheet@2x.png").string(), false);
}

TEST(PictureFileTest, RefusesWhatItCannotDecodeAsAsked) {
  TempFolder res;
  res.putPicture("small.png", 8, 4, {{{0, 0, 8, 4}, {9, 9, 9, 255}}});
  res.put("text.png", "not a picture");
  res.put("cut.png", std::string("\x89PNG\r\n\x1a\n", 8) + "cut short");
  std::vector<Uint32> rows(64 * 64);
  struct Case {
    const char* file;
    int w, h, pitch;
  };
  for (Case c : {Case{"missing.png", 8, 4, 32}, Case{"text.png", 8, 4, 32}, Case{"cut.png", 8, 4, 32},
                 Case{"small.png", 9, 4, 36}, Case{"small.png", 8, 5, 32}, Case{"small.png", 8, 4, 31},
                 Case{"small.png", 0, 0, 0}}) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_FALSE(pf::decodePicture(res / c.file, c.w, c.h, rows.data(), c.pitch));
  }
  for (const char* bad : {"missing.png", "text.png", "cut.png"}) EXPECT_FALSE(pf::readPictureSize(res / bad)) << bad;
}

}  // namespace
