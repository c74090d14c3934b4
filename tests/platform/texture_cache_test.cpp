#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/image.h"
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

// A picture hidden long enough is let go, and read again when it shows: memory follows what is on
// screen, not everything ever shown. One hidden for a moment is kept.
TEST_F(TextureCacheTest, PicturesNotDrawnForAWhileAreReadAgain) {
  struct Case {
    double hiddenMs;
    bool readAgain;
  };
  const Case cases[] = {{1000, false}, {2500, false}, {6000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hiddenMs);
    std::string name = "square" + std::to_string(int(c.hiddenMs)) + ".png";
    writeSquare(res / name, 255, 0, 0);
    auto img = pf::ImageObject::fromFile(name, 16, 16);
    img->setPosition(50, 50);
    engine().stage()->insert(img);
    EXPECT_EQ(drawn(), 0x00ff0000u);

    img->isVisible = false;
    for (double t = 0; t < c.hiddenMs; t += 500) {
      host->advance(500);
      host->render();
    }
    writeSquare(res / name, 0, 0, 255);
    img->isVisible = true;
    EXPECT_EQ(drawn(), c.readAgain ? 0x000000ffu : 0x00ff0000u);
    img->removeSelf();
  }
}

}  // namespace
