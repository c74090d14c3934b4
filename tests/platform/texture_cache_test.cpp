#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/image.h"
#include "platform/render_context.h"
#include "platform/scene_manager.h"
#include "support/host_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void writeSquare(const std::string& path, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

class TextureCacheTest : public HostTest {
 protected:
  pf::ScreenSetup setup() override {
    auto s = HostTest::setup();
    s.resources = res.path();
    return s;
  }
  // The colour at the picture's centre, drawn now.
  Uint32 drawn() {
    SDL_Surface* s = host->render();
    return static_cast<Uint32*>(s->pixels)[100 * s->w + 100] & 0x00ffffff;
  }
  testsupport::TempFolder res;
};

// A picture left out of a moving screen long enough is let go, and read again when it shows: memory
// follows what is on screen, not everything ever shown. One hidden for a moment is kept, and so is
// every picture of a still screen, which draws nothing while it waits.
TEST_F(TextureCacheTest, PicturesNotDrawnForAWhileAreReadAgain) {
  struct Case {
    double hiddenMs;
    bool screenMoves;
    bool readAgain;
  };
  const Case cases[] = {{1000, true, false}, {2500, true, false}, {6000, true, true}, {20000, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hiddenMs);
    std::string name = "square" + std::to_string(int(c.hiddenMs)) + (c.screenMoves ? "m" : "s") + ".png";
    writeSquare(res / name, 255, 0, 0);
    auto img = pf::ImageObject::fromFile(name, 16, 16);
    img->setPosition(50, 50);
    engine().stage()->insert(img);
    EXPECT_EQ(drawn(), 0x00ff0000u);

    img->isVisible = false;
    for (double t = 0; t < c.hiddenMs; t += 1000.0 / 60) {
      host->advance(1000.0 / 60);
      if (c.screenMoves) host->render();
    }
    writeSquare(res / name, 0, 0, 255);
    img->isVisible = true;
    EXPECT_EQ(drawn(), c.readAgain ? 0x000000ffu : 0x00ff0000u);
    img->removeSelf();
  }
}

// Past the budget, what is not on the screen goes, the least recently drawn first, and is read again
// when it shows; what was drawn since stays, and so does a picture a live piece wants (a sheet whose
// frames it shows later), even past the budget, until the piece goes.
TEST_F(TextureCacheTest, PastTheBudgetTheLeastRecentlyDrawnGo) {
  for (bool wanted : {false, true}) {
    SCOPED_TRACE(wanted);
    std::vector<std::shared_ptr<pf::ImageObject>> shown;
    std::vector<std::string> names;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
      names.push_back((wanted ? "w" : "") + std::string(name));
      writeSquare(res / names.back(), 255, 0, 0);
      shown.push_back(pf::ImageObject::fromFile(names.back(), 16, 16));
      shown.back()->setPosition(50, 50);
      engine().stage()->insert(shown.back());
    }
    auto piece = std::make_shared<int>();
    if (wanted) pf::ImageSheet::create(names[0], {})->wantFor(piece);
    // Each shown for longer than a picture counts as on the screen after it was last drawn.
    auto only = [&](size_t k) {
      for (size_t i = 0; i < shown.size(); ++i) shown[i]->isVisible = i == k;
      for (int f = 0; f < 40; ++f) drawn();
      return drawn();
    };
    only(0);
    pf::RenderContext& rc = *host->renderContext();
    rc.budget = 3 * rc.heldBytes();  // three of the four pictures with their copies
    for (size_t k : {1, 2, 3}) only(k);
    only(3);
    if (!wanted) { EXPECT_LE(rc.heldBytes(), rc.budget); }
    for (const auto& name : names) writeSquare(res / name, 0, 0, 255);
    EXPECT_EQ(only(0), wanted ? 0x00ff0000u : 0x000000ffu) << "the least recently drawn went unless wanted";
    EXPECT_EQ(only(3), 0x00ff0000u) << "the last drawn stayed";
    piece.reset();
    rc.budget = 0;
    only(3);
    writeSquare(res / names[0], 0, 255, 0);
    EXPECT_EQ(only(0), 0x0000ff00u) << "let go once its piece went";
    for (const auto& s : shown) s->removeSelf();
    rc.budget = pf::RenderContext::kBudget;
    rc.clearCache();
  }
}

// A sheet's picture is held only as far as its frames reach, with a clear margin: every frame draws as
// from the whole picture, upright, scaled, turned, mirrored, faded and tinted, and so does the picture
// drawn whole. The same pixels with a frame in the far corner are the whole picture.
TEST_F(TextureCacheTest, ASheetHoldsOnlyThePartItsFramesCover) {
  const std::vector<testsupport::TempFolder::Fill> fills{{{2, 2, 20, 30}, {250, 40, 10, 255}},
                                                        {{6, 9, 9, 21}, {20, 200, 90, 140}},
                                                        {{24, 2, 16, 16}, {30, 60, 240, 255}},
                                                        {{28, 5, 5, 9}, {255, 255, 255, 60}},
                                                        {{120, 120, 6, 6}, {0, 0, 0, 0}}};
  res.putPicture("part.png", 128, 128, fills);
  res.putPicture("whole.png", 128, 128, fills);
  const std::vector<pf::SheetFrame> frames{{2, 2, 20, 30}, {24, 2, 16, 16}};
  auto corner = frames;
  corner.push_back({120, 120, 6, 6});
  auto part = pf::ImageSheet::create("part.png", {frames, 128, 128});
  auto whole = pf::ImageSheet::create("whole.png", {corner, 128, 128});
  pf::RenderContext& rc = *host->renderContext();
  const pf::TexturePtr held = rc.picture("part.png", part->used()), all = rc.picture("whole.png", whole->used());
  ASSERT_TRUE(held && all);
  EXPECT_EQ(held->pixelWidth, 42);
  EXPECT_EQ(held->pixelHeight, 34);
  EXPECT_EQ(held->bytes(), 42u * 34u * 4u) << "the cache counts what it holds";
  EXPECT_EQ(held->pictureWidth, 128);
  EXPECT_EQ(all->pixelWidth, 128);

  struct Case {
    const char* label;
    int frame;  // 0: the picture drawn whole
    double scale, rotation, alpha;
    pf::Color tint;
  };
  const Case cases[] = {{"upright", 1, 1, 0, 1, {}},        {"scaled", 1, 1.7, 0, 1, {}},
                        {"turned", 2, 1.3, 30, 1, {}},      {"mirrored", 2, -1, 0, 1, {}},
                        {"faded", 1, 0.8, 0, 0.5, {}},      {"tinted", 2, 1.2, 0, 1, {255, 120, 0, 255}},
                        {"whole", 0, 1.5, 0, 1, {}},        {"whole turned", 0, 1, 15, 0.7, {}}};
  auto shot = [&](const pf::ImageSheetPtr& sheet, const std::string& file, const Case& c) {
    auto img = c.frame ? pf::ImageObject::fromSheet(sheet, c.frame) : pf::ImageObject::fromFile(file, 128, 128);
    img->setPosition(200, 150);
    img->xScale = c.scale;
    img->yScale = std::abs(c.scale);
    img->rotation = c.rotation;
    img->alpha = c.alpha;
    img->tint = c.tint;
    engine().stage()->insert(img);
    SDL_Surface* s = host->render();
    std::vector<Uint32> px;
    for (int y = 0; y < s->h; ++y)
      px.insert(px.end(), static_cast<const Uint32*>(s->pixels) + y * s->pitch / 4,
                static_cast<const Uint32*>(s->pixels) + y * s->pitch / 4 + s->w);
    img->removeSelf();
    return px;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const auto fromPart = shot(part, "part.png", c), fromWhole = shot(whole, "whole.png", c);
    EXPECT_TRUE(fromPart == fromWhole);
    EXPECT_NE(std::count(fromWhole.begin(), fromWhole.end(), fromWhole.front()), std::ptrdiff_t(fromWhole.size()))
        << "something was drawn";
  }
}

// The pictures only a scene showed go when it is left: entered again, it reads them again.
TEST_F(TextureCacheTest, AScenesPicturesGoWhenItIsLeft) {
  struct Shows : pf::Scene {
    std::string picture;
    explicit Shows(std::string p) : picture(std::move(p)) {}
    void onCreate() override {
      auto i = pf::ImageObject::fromFile(picture, 16, 16);
      i->setPosition(50, 50);
      view()->insert(i);
    }
  };
  writeSquare(res / "first.png", 255, 0, 0);
  writeSquare(res / "second.png", 0, 255, 0);
  host->setPresenting(true);
  pf::scenes().purgePreviousOnChange = true;
  pf::scenes().registerScene("first", [] { return std::make_shared<Shows>("first.png"); });
  pf::scenes().registerScene("second", [] { return std::make_shared<Shows>("second.png"); });
  auto enter = [&](const char* name) {
    pf::scenes().changeScene(name);
    host->frames(5);
    const SDL_Surface* s = host->presented();
    return static_cast<const Uint32*>(s->pixels)[100 * s->w + 100] & 0x00ffffff;
  };
  EXPECT_EQ(enter("first"), 0x00ff0000u);
  EXPECT_EQ(enter("second"), 0x0000ff00u);
  writeSquare(res / "first.png", 0, 0, 255);
  EXPECT_EQ(enter("first"), 0x000000ffu);
}

}  // namespace
