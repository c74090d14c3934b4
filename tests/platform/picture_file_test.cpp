/*
 * Compares the size read from a picture file with the surface SDL_image decodes from the same
 * file, for PNGs with and without translucent pixels and for a JPEG, and expects no size from a
 * missing or malformed file.
 */
#include "platform/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "assets/resource_tree.h"
#include "support/temp_folder.h"

namespace {

using testsupport::TempFolder;

// The size SDL_image gives a picture: what the header reader must give.
void expectSizedAsSdlReadsIt(const std::string& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  ASSERT_TRUE(s);
  auto size = pf::readPictureSize(file);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, s->w);
  EXPECT_EQ(size->height, s->h);
  SDL_FreeSurface(s);
}

TEST(PictureFileTest, ReadsTheSizeAsSdlImageReadsIt) {
  TempFolder res;
  res.putPicture("translucent.png", 37, 21, {{{0, 0, 20, 21}, {200, 30, 90, 255}}, {{20, 5, 10, 10}, {10, 250, 60, 128}}});
  res.putPicture("opaque.png", 16, 9, {{{0, 0, 16, 9}, {1, 2, 3, 255}}, {{3, 3, 4, 4}, {255, 0, 128, 255}}});
  {
    // The JPEG is made from the opaque PNG, so it is 16 x 9 too; its lossy pixels do not matter,
    // as only sizes are compared.
    SDL_Surface* s = IMG_Load((res / "opaque.png").c_str());
    IMG_SaveJPG(s, (res / "photo.jpg").c_str(), 90);
    SDL_FreeSurface(s);
  }
  for (const char* file : {"translucent.png", "opaque.png", "photo.jpg"}) {
    SCOPED_TRACE(file);
    expectSizedAsSdlReadsIt(res / file);
  }
  // The largest sheet the app draws: 2048 x 2048.
  expectSizedAsSdlReadsIt((assets_test::resources() / "gfx/numbers/numberSheet@2x.png").string());
}

TEST(PictureFileTest, RefusesWhatItCannotRead) {
  TempFolder res;
  res.put("text.png", "not a picture");
  // The eight signature bytes are right, but only 9 bytes follow, and a PNG's width and height end
  // 16 bytes after its signature.
  res.put("cut.png", std::string("\x89PNG\r\n\x1a\n", 8) + "cut short");
  for (const char* bad : {"missing.png", "text.png", "cut.png"}) EXPECT_FALSE(pf::readPictureSize(res / bad)) << bad;
}

}  // namespace
