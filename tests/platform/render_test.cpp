#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/image.h"
#include "platform/pixman_lay.h"
#include "platform/render_context.h"
#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;
namespace fs = std::filesystem;

namespace {
// A sheet of two frames that show the same red 16 x 16 square inside a 32 x 32 box: frame 1 keeps the
// transparent border, frame 2 is trimmed to the square.
void writeSheet(const fs::path& dir, int factor) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64 * factor, 32 * factor, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  Uint32 red = SDL_MapRGBA(s->format, 255, 0, 0, 255);
  SDL_Rect a{8 * factor, 8 * factor, 16 * factor, 16 * factor};
  SDL_Rect b{40 * factor, 8 * factor, 16 * factor, 16 * factor};
  SDL_FillRect(s, &a, red);
  SDL_FillRect(s, &b, red);
  std::string name = factor == 1 ? "sheet.png" : "sheet@2x.png";
  IMG_SavePNG(s, (dir / name).string().c_str());
  SDL_FreeSurface(s);
}

// A 32 x 32 picture whose left half is red and right half transparent.
void writeHalf(const fs::path& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  SDL_Rect left{0, 0, 16, 32};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  IMG_SavePNG(s, (dir / "half.png").string().c_str());
  SDL_FreeSurface(s);
}

// A 32 x 32 picture of solid blue without a translucent pixel.
void writeSolid(const fs::path& dir) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  IMG_SavePNG(s, (dir / "solid.png").string().c_str());
  SDL_FreeSurface(s);
}

// A picture of w x h pixels, each of the colour `at` gives it.
void writePicture(const fs::path& file, int w, int h, const std::function<SDL_Color(int, int)>& at) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      SDL_Color c = at(x, y);
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
    }
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

// A 32 x 32 picture whose red grows to the right and green downwards, half transparent at the bottom;
// a 128 x 128 soft glow, yellow, opaque in the middle and fading to nothing at its edge; an 800 x 550
// picture of opaque noise, where a pixel out of place shows; a smooth 256 x 256 one, red across, green
// down; a 128 x 128 halo, nothing at its corners, soft around a disc whose edge is hard.
void writePictures(const fs::path& dir) {
  writePicture(dir / "gradient.png", 32, 32,
               [](int x, int y) { return SDL_Color{Uint8(x * 8), Uint8(y * 8), 128, Uint8(y < 24 ? 255 : 128)}; });
  writePicture(dir / "glow.png", 128, 128, [](int x, int y) {
    double k = std::max(0.0, 1 - std::hypot(x - 63.5, y - 63.5) / 64);
    return SDL_Color{255, 230, Uint8(120 * k), Uint8(255 * k)};
  });
  writePicture(dir / "halo.png", 128, 128, [](int x, int y) {
    const double r = std::hypot(x - 63.5, y - 63.5);
    return SDL_Color{255, 230, 120, Uint8(r < 16 ? 192 : 180 * std::max(0.0, 1 - (r - 16) / 48))};
  });
  writePicture(dir / "smooth.png", 256, 256,
               [](int x, int y) { return SDL_Color{Uint8(x), Uint8(y), Uint8(255 - x), 255}; });
  writePicture(dir / "noise.png", 800, 550, [](int x, int y) {
    Uint32 h = Uint32(x) * 2654435761u ^ Uint32(y) * 40503u;
    return SDL_Color{Uint8(h >> 8), Uint8(h >> 16), Uint8(h >> 24), 255};
  });
}

SheetOptions options() {
  SheetOptions o;
  o.sheetContentWidth = 64;
  o.sheetContentHeight = 32;
  o.frames.push_back(SheetFrame{0, 0, 32, 32});
  SheetFrame t{40, 8, 16, 16};
  t.trimmed = true;
  t.sourceX = 8;
  t.sourceY = 8;
  t.sourceWidth = 32;
  t.sourceHeight = 32;
  o.frames.push_back(t);
  return o;
}

// How far apart two pixels' colours are, in the channel where they differ most.
int colourApart(Uint32 a, Uint32 b) {
  int most = 0;
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)));
  return most;
}

std::vector<Uint32> pixels(SDL_Surface* s) {
  auto* p = static_cast<Uint32*>(s->pixels);
  return std::vector<Uint32>(p, p + s->w * s->h);
}
}  // namespace

class RenderTest : public HostTest {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("render_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    writeSheet(dir, 1);
    writeSheet(dir, 2);
    writeHalf(dir);
    writeSolid(dir);
    writePictures(dir);
    HostTest::SetUp();
  }
  void TearDown() override {
    HostTest::TearDown();
    fs::remove_all(dir);
  }
  pf::ScreenSetup setup() override {
    auto s = HostTest::setup();
    s.resources = dir.string();
    s.twin2xFrom = 2;  // 960 x 640 for 480 x 320 is scale 2: the "@2x" twin is used
    return s;
  }
  // A blue ground at the top left, for a translucent picture to be laid over.
  void coverWithBlue() {
    auto below = RectObject::create(200, 160, Color{40, 90, 160, 255});
    below->setPosition(100, 80);
    engine().stage()->insert(below);
  }
  std::vector<Uint32> draw(int frame, double rotation) {
    auto sheet = ImageSheet::create("sheet.png", options());
    auto img = ImageObject::fromSheet(sheet, frame);
    img->setPosition(100, 80);
    img->rotation = rotation;
    img->setScale(1.5);
    engine().stage()->insert(img);
    auto px = pixels(host->render());
    img->removeSelf();
    return px;
  }
  fs::path dir;
};

TEST_F(RenderTest, TrimmedAndUntrimmedFramesDrawAlike) {
  auto sheet = ImageSheet::create("sheet.png", options());
  auto trimmed = ImageObject::fromSheet(sheet, 2);
  EXPECT_DOUBLE_EQ(trimmed->width, 32);
  EXPECT_DOUBLE_EQ(trimmed->height, 32);
  EXPECT_EQ(ImageObject::fromSheet(sheet, 3), nullptr);
  for (double rot : {0.0, 30.0}) {
    auto a = draw(1, rot);
    auto b = draw(2, rot);
    size_t differ = 0, red = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) ++differ;
      if ((a[i] & 0x00ff0000) > 0x00800000) ++red;
    }
    // 16 content units at scale 1.5, two pixels a unit: a 48-pixel square.
    EXPECT_NEAR(double(red), 48.0 * 48.0, 48.0 * 4) << rot;
    EXPECT_LT(differ, a.size() / 1000) << rot;
  }
  // Centred on the position: pixel (200, 160) is the middle of the square.
  auto px = draw(2, 0);
  EXPECT_EQ(px[160 * 960 + 200] & 0x00ffffff, 0x00ff0000u);
  EXPECT_EQ(px[160 * 960 + 200 + 30] & 0x00ffffff, 0u);
}

// A trimmed frame that changes is drawn again where its pixels were and are, not over its whole box.
TEST_F(RenderTest, ATrimmedFrameChangingIsDrawnAgainOnlyWhereItHasPixels) {
  host->setPresenting(true);
  auto below = RectObject::create(480, 320, Color{40, 90, 160, 255});
  below->setPosition(240, 160);
  engine().stage()->insert(below);
  auto trimmed = ImageObject::fromSheet(ImageSheet::create("sheet.png", options()), 2);
  trimmed->setPosition(100, 80);
  engine().stage()->insert(trimmed);
  host->frames(2);
  trimmed->setScale(1.5);
  host->frames(1);
  ASSERT_FALSE(host->lastPlan().full);
  // The square, 16 units at scale 1.5 and two pixels a unit, centred on (200, 160), and a few pixels
  // for rounding; its box is twice as wide.
  SDL_Rect all = host->lastPlan().rects.at(0);
  for (const SDL_Rect& r : host->lastPlan().rects) SDL_UnionRect(&all, &r, &all);
  EXPECT_GE(all.x, 200 - 24 - 4);
  EXPECT_GE(all.y, 160 - 24 - 4);
  EXPECT_LE(all.x + all.w, 200 + 24 + 4);
  EXPECT_LE(all.y + all.h, 160 + 24 + 4);
}

TEST_F(RenderTest, AlphaIsBakedIntoTheVertices) {
  auto g = Group::create();
  g->alpha = 0.5;
  auto r = RectObject::create(20, 20, Color{255, 255, 255, 255});
  r->setPosition(50, 50);
  g->insert(r);
  engine().stage()->insert(g);
  auto px = pixels(host->render());
  Uint32 c = px[100 * 960 + 100];
  int red = (c >> 16) & 0xff;
  EXPECT_NEAR(red, 128, 2);
}

TEST_F(RenderTest, QuarterTurnsInsideMirroredGroupsDrawTurned) {
  struct Case {
    double rotation, xScale, yScale;
    int dx, dy;  // where the red half ends up from the centre, in pixels
  } cases[] = {
      {0, 1, 1, -16, 0}, {90, 1, 1, 0, -16}, {90, -1, 1, 0, -16}, {90, 1, -1, 0, 16}, {180, -1, 1, -16, 0}, {0, -1, 1, 16, 0},
  };
  for (const Case& c : cases) {
    auto g = Group::create();
    g->setPosition(100, 80);
    g->xScale = c.xScale;
    g->yScale = c.yScale;
    auto img = ImageObject::fromFile("half.png", 32, 32);
    img->rotation = c.rotation;
    g->insert(img);
    engine().stage()->insert(g);
    auto px = pixels(host->render());
    auto red = [&](int x, int y) { return (px[size_t(y) * 960 + size_t(x)] & 0x00ff0000) == 0x00ff0000; };
    EXPECT_TRUE(red(200 + c.dx, 160 + c.dy)) << c.rotation << " " << c.xScale << " " << c.yScale;
    EXPECT_FALSE(red(200 - c.dx, 160 - c.dy)) << c.rotation << " " << c.xScale << " " << c.yScale;
    g->removeSelf();
  }
}

TEST_F(RenderTest, OpaquePicturesStillBlendWhenFaded) {
  auto below = RectObject::create(40, 40, Color{255, 0, 0, 255});
  below->setPosition(100, 80);
  engine().stage()->insert(below);
  auto solid = ImageObject::fromFile("solid.png", 32, 32);
  solid->setPosition(100, 80);
  engine().stage()->insert(solid);
  for (double a : {1.0, 0.5}) {
    solid->alpha = a;
    Uint32 c = pixels(host->render())[160 * 960 + 200];
    EXPECT_NEAR(int((c >> 16) & 0xff), int(255 * (1 - a)), 2) << a;
    EXPECT_NEAR(int(c & 0xff), int(255 * a), 2) << a;
  }
}

// The software renderer draws an upright picture shown at another size than its pixels from a copy
// prepared at that size, and a turned one from a copy turned once, from its second draw on: they must
// look as SDL's own scaled or turned draw does.
TEST_F(RenderTest, PicturesShownScaledOrTurnedLookTheSameFromAPreparedCopy) {
  auto sheet = ImageSheet::create("sheet.png", options());
  struct Case {
    const char* label;
    std::function<ObjectPtr()> make;
  } cases[] = {
      {"a picture enlarged", [] { return ImageObject::fromFile("gradient.png", 36, 20); }},
      {"a picture made smaller and faded",
       [] {
         auto i = ImageObject::fromFile("gradient.png", 11, 13);
         i->alpha = 0.5;
         return i;
       }},
      {"a picture between pixels",
       [] {
         auto i = ImageObject::fromFile("gradient.png", 24.6, 24.6);
         i->x = 0.3;
         i->y = 0.45;
         return i;
       }},
      {"a trimmed frame of a sheet", [&] {
         auto i = ImageObject::fromSheet(sheet, 2);
         i->setScale(1.125);
         return i;
       }},
      {"a picture turned and faded",
       [] {
         auto i = ImageObject::fromFile("gradient.png", 40, 30);
         i->rotation = -10;
         i->alpha = 0.7;
         return i;
       }},
      {"a quarter turn in a mirrored group", [] {
         auto g = Group::create();
         g->xScale = -1;
         auto i = ImageObject::fromFile("half.png", 32, 32);
         i->rotation = 90;
         g->insert(i);
         return g;
       }},
  };
  for (const Case& c : cases) {
    auto g = Group::create();
    g->setPosition(100, 80);
    g->insert(c.make());
    engine().stage()->insert(g);
    auto scaledBySdl = pixels(host->render());
    host->render();
    auto prepared = pixels(host->render());
    g->removeSelf();
    size_t drawn = 0, worst = 0;
    for (size_t i = 0; i < prepared.size(); ++i) {
      if (scaledBySdl[i] & 0x00ffffff) ++drawn;
      worst = std::max(worst, size_t(colourApart(scaledBySdl[i], prepared[i])));
    }
    EXPECT_GT(drawn, 50u) << c.label;
    EXPECT_LE(worst, 2u) << c.label;
  }
  ASSERT_TRUE(host->renderContext());
  EXPECT_GT(host->renderContext()->preparedBytes(), 0u) << "the copies were prepared";
}

// The picture of `drawn` drawn by SDL's own software renderer where it lies in `got` (the box of what
// differs from `plain`), scaled with filtering and faded by its alpha, over `plain`.
static std::vector<Uint32> drawnBySdl(const std::vector<Uint32>& got, const std::vector<Uint32>& plain, const ImageObject& drawn,
                               SDL_BlendMode mode, const fs::path& file, int w, int h) {
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (got[size_t(y * w + x)] != plain[size_t(y * w + x)]) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  std::vector<Uint32> out = plain;
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
  SDL_Surface* pic = IMG_Load(file.string().c_str());
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(t, mode);
  SDL_SetTextureAlphaMod(t, Uint8(std::lround(drawn.alpha * 255)));
  SDL_Rect dst{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  SDL_RenderCopy(r, t, nullptr, &dst);
  SDL_RenderPresent(r);
  SDL_DestroyTexture(t);
  SDL_FreeSurface(pic);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(screen);
  return out;
}

// A picture whose size changes from frame to frame is scaled as it is drawn from its pixels held in
// memory; it must look as SDL scales it. One turning or fading must look as the picture drawn directly
// (the first draw), facing and mirrored the same way and in the same place.
TEST_F(RenderTest, PicturesTurningOrPulsingFromFrameToFrameLookAsDrawnDirectly) {
  struct Case {
    const char* label;
    std::function<std::shared_ptr<ImageObject>()> make;
    std::function<void(ImageObject&, int)> step;  // frame 0, 1, then 2: the pose compared
    double worstShare;                            // of the drawn pixels that may differ by more than 64
    int worst;                                    // or the most any channel may differ by
    bool scaledAsDrawn;                           // from its pixels held in memory, not SDL's triangles
    SDL_BlendMode bare = SDL_BLENDMODE_INVALID;   // drawn by SDL itself in this mode, not by a first draw
    const char* file = "gradient.png";            // the picture SDL draws
  };
  auto turn = [](double from) {
    return [from](ImageObject& i, int k) { i.rotation = from + 7 * (2 - k); };
  };
  auto grow = [](ImageObject& i, int k) { i.setScale(1.3 - 0.1 * (2 - k)); };
  const Case cases[] = {
      {"a star spinning", [] { return ImageObject::fromFile("gradient.png", 32, 32); }, turn(37), 0.05, 256, false},
      {"a star spinning past a half turn", [] { return ImageObject::fromFile("gradient.png", 32, 32); }, turn(200),
       0.05, 256, false},
      {"a mirrored star spinning",
       [] {
         auto i = ImageObject::fromFile("gradient.png", 32, 32);
         i->xScale = -1;
         return i;
       },
       turn(-63), 0.05, 256, false},
      {"a faded picture spinning",
       [] {
         auto i = ImageObject::fromFile("gradient.png", 30, 20);
         i->alpha = 0.6;
         return i;
       },
       turn(15), 0.05, 256, false},
      {"a glow pulsing half seen",
       [] {
         auto i = ImageObject::fromFile("gradient.png", 30, 20);
         i->alpha = 0.5;
         return i;
       },
       grow, 0, 3, true, SDL_BLENDMODE_BLEND},
      {"a glow pulsing added",
       [] {
         auto i = ImageObject::fromFile("gradient.png", 30, 20);
         i->alpha = 0.75;
         i->blendMode = BlendMode::Add;
         return i;
       },
       grow, 0, 3, true, SDL_BLENDMODE_ADD},
      {"a glow pulsing as it fades in, with three times the pixels it covers",
       [] { return ImageObject::fromFile("glow.png", 30, 30); },
       [](ImageObject& i, int k) {
         i.setScale(1.3 - 0.1 * (2 - k));
         i.alpha = 0.3 + 0.1 * k;
       },
       0, 3, true, SDL_BLENDMODE_BLEND, "glow.png"},
      // Drawn from a copy at each size, which SDL scales: it looks as its copy at rest does.
      {"a glow pulsing with many times the pixels it covers",
       [] {
         auto i = ImageObject::fromFile("glow.png", 12, 12);
         i->alpha = 0.8;
         return i;
       },
       grow, 0, 3, true, SDL_BLENDMODE_BLEND, "glow.png"},
      {"a picture at its own size fading",
       [] {
         auto i = ImageObject::fromFile("gradient.png", 16, 16);
         i->alpha = 0.6;
         return i;
       },
       [](ImageObject& i, int k) { i.alpha = 0.6 - 0.1 * k; }, 0, 3, false, SDL_BLENDMODE_BLEND},
  };
  coverWithBlue();
  auto forget = [&] {  // long enough for every copy to go
    for (int k = 0; k < 40; ++k) host->render();
  };
  forget();
  const auto plain = pixels(host->render());
  for (const Case& c : cases) {
    forget();
    auto direct = c.make();
    direct->setPosition(100.25, 80.5);
    c.step(*direct, 2);
    engine().stage()->insert(direct);
    auto expected = pixels(host->render());
    direct->removeSelf();
    forget();
    ASSERT_TRUE(host->renderContext());
    const size_t before = host->renderContext()->preparedBytes();
    auto moving = c.make();
    moving->setPosition(100.25, 80.5);
    engine().stage()->insert(moving);
    std::vector<Uint32> got;
    for (int k = 0; k < 3; ++k) {
      c.step(*moving, k);
      got = pixels(host->render());
    }
    if (c.scaledAsDrawn) { EXPECT_GT(host->renderContext()->preparedBytes(), before) << c.label << ": scaled from its pixels"; }
    if (c.bare != SDL_BLENDMODE_INVALID) expected = drawnBySdl(got, plain, *moving, c.bare, dir / c.file, 960, 640);
    moving->removeSelf();
    size_t drawn = 0, differ = 0;
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (expected[i] != plain[i] || got[i] != plain[i]) ++drawn;
      const int most = colourApart(expected[i], got[i]);
      worst = std::max(worst, most);
      if (most > 64) ++differ;
    }
    EXPECT_GT(drawn, 500u) << c.label;
    EXPECT_LE(double(differ), c.worstShare * double(drawn)) << c.label << ": " << differ << " of " << drawn;
    EXPECT_LE(worst, c.worst) << c.label;
  }
}

// A picture changing size is laid from its pixels held in memory in tiles: skipped where they are all
// transparent, scaled by the nearest pixels where all it samples is soft and filtered about a hard edge.
// It must look as SDL scales it, but for what its soft pixels' neighbours differ by.
TEST_F(RenderTest, APictureChangingSizeLaidInTilesLooksAsSdlScalesIt) {
  coverWithBlue();
  const auto plain = pixels(host->render());
  auto halo = ImageObject::fromFile("halo.png", 100, 100);
  halo->setPosition(100.25, 80.5);
  engine().stage()->insert(halo);
  std::vector<Uint32> got;
  for (double scale : {1.1, 1.2, 1.3}) {
    halo->setScale(scale);
    got = pixels(host->render());
  }
  const auto expected = drawnBySdl(got, plain, *halo, SDL_BLENDMODE_BLEND, dir / "halo.png", 960, 640);
  size_t drawn = 0;
  int worst = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] != plain[i]) ++drawn;
    worst = std::max(worst, colourApart(expected[i], got[i]));
  }
  EXPECT_GT(drawn, 20000u);
  EXPECT_LE(worst, kSoftStep) << "no more than neighbouring soft pixels differ";
}

// A glow pulsing at one alpha is faded once and laid without a mask after; one pulsing as it fades in
// is not faded again each frame. Either looks as SDL draws it, and what it holds is counted.
TEST_F(RenderTest, AGlowPulsingAtOneAlphaIsFadedOnceAndLooksTheSame) {
  coverWithBlue();
  const auto plain = pixels(host->render());
  // Held for each from its second frame on, when it starts to change: the picture's pixels, and at one
  // alpha also their faded copy.
  size_t held[2] = {0, 0};
  for (bool fading : {false, true}) {
    SCOPED_TRACE(fading ? "fading in" : "at one alpha");
    size_t before = 0;
    auto glow = ImageObject::fromFile("glow.png", 60, 60);
    glow->setPosition(100.25, 80.5);
    glow->alpha = 0.5;
    engine().stage()->insert(glow);
    std::vector<Uint32> got;
    for (int k = 0; k < 8; ++k) {
      glow->setScale(1.1 + 0.05 * k);
      if (fading) glow->alpha = 0.3 + 0.05 * k;
      got = pixels(host->render());
      if (k == 0) before = host->renderContext()->preparedBytes();
    }
    held[fading] = host->renderContext()->preparedBytes() - before;
    const auto expected = drawnBySdl(got, plain, *glow, SDL_BLENDMODE_BLEND, dir / "glow.png", 960, 640);
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, colourApart(expected[i], got[i]));
    EXPECT_LE(worst, kSoftStep);
    glow->removeSelf();
    for (int k = 0; k < 45; ++k) host->render();
  }
  EXPECT_EQ(held[0] - held[1], size_t(128 * 128 * 4)) << "the faded copy of the picture's pixels";
}

// A pulse at the turn of its swing stays a frame at one size and shows the very pixels the frame before
// laid, without a flicker: from a copy made at that size, or, past the budget, where such a copy would go
// before the next turn and be made again there, from its pixels held as the frames before.
TEST_F(RenderTest, APulseStayingAFrameAtOneSizeShowsTheSamePixels) {
  coverWithBlue();
  for (bool pastBudget : {false, true}) {
    SCOPED_TRACE(pastBudget ? "past the budget" : "within the budget");
    auto halo = ImageObject::fromFile("halo.png", 100, 100);
    halo->setPosition(100.25, 80.5);
    engine().stage()->insert(halo);
    if (pastBudget) host->renderContext()->budget = 1;
    host->render();
    halo->setScale(1.1);
    host->render();
    halo->setScale(1.2);
    const auto laid = pixels(host->render());
    const size_t held = host->renderContext()->preparedBytes();
    const auto copied = pixels(host->render());
    if (pastBudget) {
      EXPECT_LE(host->renderContext()->preparedBytes(), held) << "no copy made (what is not on the screen goes)";
    } else {
      EXPECT_GT(host->renderContext()->preparedBytes(), held) << "drawn from a copy";
    }
    size_t differ = 0;
    for (size_t i = 0; i < laid.size(); ++i) differ += laid[i] != copied[i];
    EXPECT_EQ(differ, 0u);
    halo->removeSelf();
    host->renderContext()->budget = RenderContext::kBudget;
    for (int k = 0; k < 45; ++k) host->render();
  }
}

// A glow that pulsed and came to rest is drawn from a copy at its size: the pixels it was scaled from
// while it pulsed go, though it stays on the screen (a menu button pressed just before the menu rests).
TEST_F(RenderTest, APictureAtRestAfterAPulseLetsItsPixelsGo) {
  auto glow = ImageObject::fromFile("glow.png", 30, 30);
  glow->alpha = 0.5;
  glow->setPosition(100.25, 80.5);
  glow->setScale(1.3);
  engine().stage()->insert(glow);
  auto rest = [&] {
    for (int k = 0; k < 45; ++k) host->render();
    return host->renderContext()->preparedBytes();
  };
  const size_t atRest = rest();
  for (int k = 0; k < 4; ++k) {
    glow->setScale(1.1 + 0.05 * k);
    host->render();
  }
  glow->setScale(1.3);
  EXPECT_EQ(rest(), atRest);
}

// A background several times the screen (the shapes game's, on a large screen) is too large to copy
// whole at the size shown; the part of it that lands on the screen is copied, and must look as SDL
// draws the whole picture scaled, edges included, faded or not.
TEST_F(RenderTest, ABackgroundLargerThanTheScreenLooksAsDrawnWhole) {
  const SDL_Rect whole{480 - 1600, 320 - 1100, 3200, 2200};  // 1600 x 1100 content units, centred
  for (double alpha : {1.0, 0.5}) {
    auto bg = ImageObject::fromFile("noise.png", 1600, 1100);
    bg->setPosition(240, 160);
    bg->alpha = alpha;
    engine().stage()->insert(bg);
    host->render();
    auto got = pixels(host->render());
    bg->removeSelf();
    ASSERT_TRUE(host->renderContext());
    EXPECT_GT(host->renderContext()->preparedBytes(), 0u) << "alpha " << alpha << ": drawn from a copy";
    std::vector<Uint32> expected(got.size(), 0xff000000);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormatFrom(expected.data(), 960, 640, 32, 960 * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    SDL_Surface* pic = IMG_Load((dir / "noise.png").string().c_str());
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureAlphaMod(t, Uint8(std::lround(alpha * 255)));
    SDL_RenderCopy(r, t, nullptr, &whole);
    SDL_RenderPresent(r);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(pic);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
    int worst = 0;
    for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, colourApart(expected[i], got[i]));
    EXPECT_LE(worst, 2) << "alpha " << alpha;
  }
}

// A small picture turned with many times the pixels it covers (a star of a burst, from its double-size
// twin) must face, lie and shade as SDL's own triangles draw it from the whole picture, frame after frame.
TEST_F(RenderTest, ASmallTurnedPictureMuchLargerThanShownLooksAsSdlTurnsIt) {
  const double turn = 30, half = 12;  // 24 x 24 content units: 48 x 48 pixels of a 256 x 256 picture
  std::vector<Uint32> expected;
  {
    const auto plain = pixels(host->render());
    expected = plain;
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormatFrom(expected.data(), 960, 640, 32, 960 * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    SDL_Surface* pic = IMG_Load((dir / "smooth.png").string().c_str());
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const double a = turn * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
    const double cx = 2 * 100.0, cy = 2 * 80.0, k = 2 * half;
    const double corner[4][2] = {{-k, -k}, {k, -k}, {k, k}, {-k, k}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = SDL_Vertex{{float(cx + corner[i][0] * ca - corner[i][1] * sa), float(cy + corner[i][0] * sa + corner[i][1] * ca)},
                        {255, 255, 255, 255}, uv[i]};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, t, v, 4, idx, 6);
    SDL_RenderPresent(r);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(pic);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
  }
  auto img = ImageObject::fromFile("smooth.png", 2 * half, 2 * half);
  img->setPosition(100, 80);
  img->rotation = turn;
  engine().stage()->insert(img);
  for (int frame = 1; frame <= 3; ++frame) {
    auto got = pixels(host->render());
    size_t drawn = 0, differ = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      if (expected[i] == got[i]) continue;
      ++drawn;
      if (colourApart(expected[i], got[i]) > 12) ++differ;
    }
    // The edges may fall a pixel apart; the inside must shade alike.
    EXPECT_LT(differ, 200u) << "frame " << frame << ": " << differ << " pixels off by more than 12 levels";
  }
}
