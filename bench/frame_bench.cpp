// One frame of a stress scene (update and render into the software renderer at 1136 x 640), against a
// bare SDL loop that submits the same triangles with SDL_RenderGeometry directly.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/engine.h"
#include "platform/fonts.h"
#include "platform/headless/headless_host.h"
#include "platform/image.h"
#include "platform/render_context.h"
#include "platform/shapes.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using namespace pf;

namespace {

// Writes the scene's input files into a fixed temporary directory: a four by four sheet of
// coloured squares, saved under two names, and a font. The path doesn't change, so a later run
// overwrites the files. The font copy throws if the system font isn't installed, which ends the
// program before anything is measured.
fs::path makeAssets() {
  fs::path dir = fs::temp_directory_path() / "ll_frame_bench";
  fs::create_directories(dir);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int i = 0; i < 16; ++i) {
    // Cell i lies at column i % 4 and row i / 4 with a 4 pixel margin: i = 5 fills 68 to 124 both
    // ways inside the cell 64 to 128. The margin stays transparent.
    SDL_Rect r{(i % 4) * 64 + 4, (i / 4) * 64 + 4, 56, 56};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 40 * (i % 6), 255 - 12 * i, 128, 255));
  }
  IMG_SavePNG(s, (dir / "sheet.png").string().c_str());
  IMG_SavePNG(s, (dir / "star.png").string().c_str());
  SDL_FreeSurface(s);
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir / "font.ttf",
                fs::copy_options::overwrite_existing);
  return dir;
}

// Builds the whole scene in its constructor, so the benchmarks time none of the set-up. The frame
// listener holds `this`, so an instance must stay where it was built.
struct Stress {
  std::unique_ptr<HeadlessHost> host;
  std::vector<GroupPtr> spinning;
  std::vector<std::shared_ptr<LineObject>> lines;

  explicit Stress(const fs::path& dir) {
    ScreenSetup s;
    s.contentWidth = 568;
    s.contentHeight = 320;
    s.pixelWidth = 1136;
    s.pixelHeight = 640;
    s.resources = dir.string();
    host = std::make_unique<HeadlessHost>(s);
    registerFont("bench", "font.ttf");
    Engine& e = host->engine();
    SheetOptions o;
    o.sheetContentWidth = o.sheetContentHeight = 256;
    // These rectangles must match the 64 pixel cells that makeAssets draws.
    for (int i = 0; i < 16; ++i) o.frames.push_back(SheetFrame{(i % 4) * 64, (i / 4) * 64, 64, 64});
    auto sheet = ImageSheet::create("sheet.png", o);
    // 300 sprites in three levels of nested rotating groups.
    for (int a = 0; a < 5; ++a) {
      auto outer = Group::create();
      outer->setPosition(60 + a * 110, 160);
      e.stage()->insert(outer);
      spinning.push_back(outer);
      for (int b = 0; b < 6; ++b) {
        auto inner = Group::create();
        inner->setPosition((b - 2.5) * 12, (b % 3 - 1) * 40);
        outer->insert(inner);
        spinning.push_back(inner);
        for (int c = 0; c < 10; ++c) {
          // Frame numbers run from 1 to 16: a = 4, b = 5, c = 9 gives 1 + 18 % 16 = 3.
          auto img = ImageObject::fromSheet(sheet, 1 + (a + b + c) % 16);
          img->setScale(0.3);
          img->setPosition((c % 5) * 10, (c / 5) * 14);
          inner->insert(img);
        }
      }
    }
    // 100 spinning, fading stars.
    for (int i = 0; i < 100; ++i) {
      auto star = ImageObject::fromFile("star.png", 40, 40);
      // The steps wrap round the 568 x 320 content area: star 20 lands at 740 % 568 = 172, 1060 %
      // 320 = 100.
      star->setPosition((i * 37) % 568, (i * 53) % 320);
      e.stage()->insert(star);
      // The huge duration keeps all hundred transitions running through the measurement, so their
      // cost stays in each update.
      e.transitions().to(star, Props().rotation(3600).alpha(0.1), {.time = 1e9});
    }
    for (int l = 0; l < 4; ++l) {
      auto line = LineObject::create({0, 0}, {1, 1}, Color{255, 200, 0, 255}, 4);
      line->setPosition(10, 40 + l * 70);
      // With the two points given at creation, each line has 300.
      for (int p = 0; p < 298; ++p) line->append({p * 1.8, 20 * std::sin(p / 10.0)});
      e.stage()->insert(line);
      lines.push_back(line);
    }
    for (int t = 0; t < 20; ++t) {
      auto text = TextObject::create("Text " + std::to_string(t), "bench", 14);
      text->setPosition(40 + (t % 10) * 52, t < 10 ? 20 : 300);
      text->setColor(Color{255, 255, 255, 255});
      e.stage()->insert(text);
    }
    // Turns 35 groups per update, the 5 outer and the 30 inner ones.
    e.addEnterFrame([this](double) {
      for (auto& g : spinning) g->rotation += 1;
    });
    host->frames(2);  // textures and text made before measuring
  }
};

// The files are made on the first call only and shared by the benchmarks.
fs::path& assets() {
  static fs::path dir = makeAssets();
  return dir;
}

// Times the update step alone, since nothing here asks for a render.
void BM_EngineUpdate(benchmark::State& state) {
  Stress s(assets());
  for (auto _ : state) s.host->frames(1);
}
BENCHMARK(BM_EngineUpdate)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state) {
  Stress s(assets());
  for (auto _ : state) {
    s.host->frames(1);
    benchmark::DoNotOptimize(s.host->render());
  }
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The same triangles the engine drew in one frame, submitted straight to SDL.
void BM_BareSdl(benchmark::State& state) {
  Stress s(assets());
  std::vector<RenderContext::Batch> batches;
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1136, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
  RenderContext rc(r, s.host->engine().display(), surf);
  rc.record(&batches);
  // One render fills the batches through the recorder; the timed loop then replays them, with no
  // scene walk or batching in its time.
  s.host->engine().render(rc);
  rc.record(nullptr);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (auto& b : batches) {
      // SDL takes the blend mode from the texture for textured geometry, and from the renderer's
      // draw state for the rest.
      if (b.tex) SDL_SetTextureBlendMode(b.tex, b.mode);
      else SDL_SetRenderDrawBlendMode(r, b.mode);
      SDL_RenderGeometry(r, b.tex, b.verts.data(), int(b.verts.size()), b.idx.data(), int(b.idx.size()));
    }
    SDL_RenderPresent(r);
  }
  // Destroying the renderer also destroys its textures, so the batches and the cache let go of
  // them first. The surface goes last because the renderer draws into it.
  batches.clear();
  rc.clearCache();
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surf);
}
BENCHMARK(BM_BareSdl)->Unit(benchmark::kMicrosecond);

// Prints the usual table and keeps three times from it for the closing comparison with the
// targets.
class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (auto& r : runs) {
      // The time comes in the unit each benchmark was registered with, microseconds here; Finalize
      // relies on that when it divides by 1000 for milliseconds.
      double us = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "BM_EngineUpdate") update_ = us;
      if (r.benchmark_name() == "BM_EngineFrame") frame_ = us;
      if (r.benchmark_name() == "BM_BareSdl") bare_ = us;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // A time still at zero means that benchmark didn't run, for instance because a filter left it
    // out; the check also avoids dividing by zero.
    if (frame_ > 0 && bare_ > 0)
      std::printf("stress scene, frame over bare SDL: %.2fx (target <= 1.3x: %s)\nstress scene, update step: %.3f ms "
                  "(target < 0.3 ms: %s)\n",
                  frame_ / bare_, frame_ / bare_ <= 1.3 ? "met" : "NOT MET", update_ / 1000.0,
                  update_ / 1000.0 < 0.3 ? "met" : "NOT MET");
  }

 private:
  double update_ = 0, frame_ = 0, bare_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Summary reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
