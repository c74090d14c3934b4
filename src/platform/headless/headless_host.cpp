/*
 * Drives an engine without a window: input goes to the engine, and the frame loop runs the frames
 * due up to a virtual time, drawing into a surface in memory. That time moves only through
 * runTo(), which advance(), frames(), tap() and drag() lead to, so nothing waits for a real clock.
 * Log lines collect in the host's console.
 */
#include "platform/headless/headless_host.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <nlohmann/json.hpp>

#include "platform/allocator.h"
#include "platform/dump.h"
#include "platform/font_cache.h"
#include "platform/frame_loop.h"
#include "platform/log.h"
#include "platform/render_context.h"

namespace pf {

namespace {
constexpr double kEpsilon = 1e-6;
}

HeadlessHost::HeadlessHost(const ScreenSetup& s) {
  returnFreedPixels();
  // SDL would turn SIGTERM and SIGINT into quit events that nothing here reads, and the program would
  // go on: they end it, as they end any program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!TTF_WasInit()) TTF_Init();
  engine_ = std::make_unique<Engine>();
  Display& d = engine_->display();
  d.resourceRoot = s.resources;
  d.twin2xFrom = s.twin2xFrom;
  d.twin4xFrom = s.twin4xFrom;
  d.configure(s.contentWidth, s.contentHeight, s.pixelWidth, s.pixelHeight);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, d.pixelWidth(), d.pixelHeight(), 32, SDL_PIXELFORMAT_ARGB8888);
  // Each step needs the one before; if one fails, rc_ stays null, frames still run and render()
  // returns nullptr.
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_) rc_ = std::make_unique<RenderContext>(renderer_, d, surface_);
  loop_ = std::make_unique<FrameLoop>(*engine_, rc_.get(), [this] {
    if (renderer_) SDL_RenderPresent(renderer_);
    if (afterPresent) afterPresent();
  }, false);
  setLogSink([this](const std::string& line) { console_.push_back(line); });
}

HeadlessHost::~HeadlessHost() {
  // The order matters: the sink captures this, the loop's destructor still calls the engine, and
  // rc_ draws with the renderer, which is destroyed after it.
  setLogSink(nullptr);
  loop_.reset();
  engine_.reset();
  rc_.reset();
  closeFonts();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void HeadlessHost::attachServices(Services s) {
  services_ = std::move(s);
  services_.fillMissing();
  engine_->setServices(&services_);
}

void HeadlessHost::runTo(double target) {
  // As the window's loop turns: one turn for each frame with work, each drawing what changed.
  while (presenting_) {
    double t = now_ + loop_->waitMs(now_);
    // With no work ahead the wait is infinite and ends the turns; the slack keeps a frame due
    // right at target from being lost to rounding.
    if (!(t <= target + kEpsilon)) break;
    loop_->runDue(t);
    now_ = std::max(now_, t);
    loop_->drawIfChanged();
  }
  // Needed even when the turns above ran all the work: it brings the loop's frame number up to
  // target, from which frames() counts.
  loop_->runDue(target);
  if (presenting_) loop_->drawIfChanged();
  now_ = target;
}

void HeadlessHost::advance(double ms) { runTo(now_ + std::max(0.0, ms)); }

void HeadlessHost::frames(int n) {
  // Aims at a frame's own time, as now_ may lie between two: at 20 ms, after frame 1, frames(1)
  // stops at 33.3 ms, not 36.7.
  if (n > 0) runTo(double(loop_->frame() + uint64_t(n)) * 1000.0 / 60.0);
}

void HeadlessHost::touch(int id, TouchPhase phase, double x, double y) {
  engine_->input().touch(id, phase, x, y);
  loop_->inputArrived();
}

void HeadlessHost::tap(double x, double y, double holdMs, int id) {
  touch(id, TouchPhase::Began, x, y);
  advance(holdMs);
  // The frame that shows the release runs only when the caller next advances.
  touch(id, TouchPhase::Ended, x, y);
}

void HeadlessHost::drag(double x0, double y0, double x1, double y1, double ms, int id) {
  touch(id, TouchPhase::Began, x0, y0);
  // One move for each whole frame length, and at least one, so the division below is never by
  // zero: 40 ms gives 2 moves 20 ms apart.
  int steps = std::max(1, int(ms / Engine::kFrameMs));
  for (int i = 1; i <= steps; ++i) {
    advance(ms / steps);
    double t = double(i) / steps;
    touch(id, TouchPhase::Moved, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
  }
  touch(id, TouchPhase::Ended, x1, y1);
}

bool HeadlessHost::key(const std::string& name, const std::string& phase) {
  loop_->inputArrived();
  return engine_->input().key(KeyEvent{name, phase});
}

ObjectPtr HeadlessHost::find(const std::string& name) const { return findByName(engine_->stage(), name); }

// Draws whether or not anything changed and goes past the loop, so presents() does not count it
// and afterPresent is not called.
SDL_Surface* HeadlessHost::render() {
  if (!rc_) return nullptr;
  engine_->render(*rc_);
  SDL_RenderPresent(renderer_);
  return surface_;
}

bool HeadlessHost::screenshot(const std::string& path) {
  SDL_Surface* s = render();
  return s && IMG_SavePNG(s, path.c_str()) == 0;
}

std::string HeadlessHost::dump() const { return dumpTree(engine_->stage()).dump(); }

bool HeadlessHost::consoleHas(const std::string& text) const {
  for (auto& l : console_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace pf
