#include "platform/picture_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/image.h"
#include "support/temp_folder.h"

namespace {

// Pictures read ahead are found by a file that is gone by the time they are asked for.
struct PictureDecoderTest : ::testing::Test {
  testsupport::TempFolder res;
  pf::Display d;
  void SetUp() override {
    res.putPicture("gfx/bar.png", 60, 20, {{{0, 0, 60, 20}, {200, 40, 10, 255}}});
    res.putPicture("gfx/bar@2x.png", 120, 40, {{{0, 0, 120, 40}, {200, 40, 10, 255}}});
    res.putPicture("gfx/dot.png", 8, 8, {{{2, 2, 4, 4}, {0, 0, 255, 255}}});
    d.resourceRoot = res.path();
    d.configure(480, 320, 960, 640);  // takes the @2x twins
  }
  void removeFiles() {
    pf::finishDecoding();
    std::filesystem::remove_all(res / "gfx");
  }
};

// Read ahead, a picture comes in the layout its texture takes as it is: opaque without alpha for the
// software renderer, as loaded (with alpha) for the others.
TEST_F(PictureDecoderTest, ReadAheadIsTakenWithItsTwinOpacityAndLayoutOnce) {
  struct Case {
    const char* path;
    bool software;
    int w, variant;
    bool opaque;
    Uint32 format;
  };
  const Uint32 loaded = SDL_PIXELFORMAT_ABGR8888;  // how the image library reads a picture with alpha
  for (const Case& c : {Case{"gfx/bar.png", true, 120, 2, true, SDL_PIXELFORMAT_RGB888},
                        Case{"gfx/dot.png", true, 8, 1, false, loaded}, Case{"gfx/bar.png", false, 120, 2, true, loaded},
                        Case{"gfx/dot.png", false, 8, 1, false, loaded}}) {
    SCOPED_TRACE(std::string(c.path) + (c.software ? " software" : " gpu"));
    pf::decodeAhead(d, c.path, c.software);
    pf::finishDecoding();
    auto keep = res / "kept";
    std::filesystem::rename(res / "gfx", keep);
    pf::DecodedPicture p = pf::decodePicture(d, c.path, c.software);
    ASSERT_NE(p.surface, nullptr);
    EXPECT_EQ(p.surface->w, c.w);
    EXPECT_EQ(p.variantScale, c.variant);
    EXPECT_EQ(p.opaque, c.opaque);
    EXPECT_EQ(SDL_GetPixelFormatName(p.surface->format->format), std::string(SDL_GetPixelFormatName(c.format)));
    SDL_FreeSurface(p.surface);
    EXPECT_EQ(pf::decodePicture(d, c.path, c.software).surface, nullptr) << "taken once, then read from the file";
    std::filesystem::rename(keep, res / "gfx");
  }
}

// What is kept of a picture shares its pixels; one with a palette is kept whole, as it could not be
// viewed without it.
TEST(PicturePart, KeepsThePartAndAMarginOfTheSamePixels) {
  struct Case {
    Uint32 format;
    pf::PicturePart part;
    int w, h;
  };
  for (const Case& c : {Case{SDL_PIXELFORMAT_ABGR8888, {0.3, 0.5}, 32, 22}, Case{SDL_PIXELFORMAT_ABGR8888, {0.99, 1}, 100, 40},
                        Case{SDL_PIXELFORMAT_INDEX8, {0.3, 0.5}, 100, 40}}) {
    SCOPED_TRACE(c.w);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 40, SDL_BITSPERPIXEL(c.format), c.format);
    SDL_Surface* kept = pf::partOf(s, c.part);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->w, c.w);
    EXPECT_EQ(kept->h, c.h);
    EXPECT_EQ(kept->pixels, s->pixels);
    EXPECT_EQ(kept->pitch, s->pitch);
    SDL_FreeSurface(kept);
    SDL_FreeSurface(s);
  }
}

TEST_F(PictureDecoderTest, ReadAheadUntakenGoesAfterItsFrames) {
  pf::decodeAhead(d, "gfx/bar.png", true);
  pf::decodeAhead(d, "gfx/dot.png", true);
  removeFiles();
  pf::dropDecodedAfter(2);
  pf::dropDecodedAfter(2);
  pf::DecodedPicture kept = pf::decodePicture(d, "gfx/bar.png", true);
  EXPECT_NE(kept.surface, nullptr) << "two calls: still held";
  SDL_FreeSurface(kept.surface);
  pf::dropDecodedAfter(2);
  EXPECT_EQ(pf::decodePicture(d, "gfx/dot.png", true).surface, nullptr) << "a third: let go";
}

// A picture object made for the screen starts its read: its first draw shows it though the file went.
TEST_F(PictureDecoderTest, PictureObjectIsReadAsItIsMade) {
  pf::ScreenSetup setup;
  setup.resources = res.path();
  pf::HeadlessHost host(setup);
  auto bar = pf::ImageObject::fromFile("gfx/bar.png", 60, 20);
  removeFiles();
  bar->setPosition(240, 160);
  host.engine().stage()->insert(bar);
  SDL_Surface* shot = host.render();
  ASSERT_NE(shot, nullptr);
  SDL_Color c{};
  const Uint32 px = static_cast<const Uint32*>(shot->pixels)[160 * 2 * shot->pitch / 4 + 240 * 2];
  SDL_GetRGB(px, shot->format, &c.r, &c.g, &c.b);
  EXPECT_EQ(c.r, 200);
  EXPECT_EQ(c.g, 40);
  EXPECT_EQ(c.b, 10);
}

}  // namespace
