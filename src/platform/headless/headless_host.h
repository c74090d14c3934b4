#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/frame_loop.h"
#include "platform/host.h"
#include "platform/services.h"

namespace pf {

class RenderContext;

// Runs the engine on a virtual clock with SDL's software renderer, for tests and the control protocol.
class HeadlessHost {
 public:
  explicit HeadlessHost(const ScreenSetup& setup);
  ~HeadlessHost();

  Engine& engine() { return *engine_; }
  // Gives the host its services: the engine pumps them every frame and app code reaches them through
  // pf::services().
  void attachServices(Services s);
  Services& services() { return services_; }
  // Runs every frame that falls within the next ms milliseconds of the virtual clock.
  // Frames in which nothing is due are left out (see FrameLoop): they would change nothing.
  void advance(double ms);
  void frames(int n);
  double now() const { return now_; }

  // Draws and presents after every frame that changed the screen, as the window host does, instead
  // of only when asked (render, screenshot). presents() counts those frames.
  void setPresenting(bool on) { presenting_ = on; }
  // Draws and presents, as after a frame with presenting on: only when the screen changed, and only
  // what changed. Returns whether it presented.
  bool drawIfChanged() { return loop_->drawIfChanged(); }
  uint64_t presents() const { return loop_->presents(); }
  // Called after each of those presents; the screen's pixels are then in presented().
  std::function<void()> afterPresent;
  const SDL_Surface* presented() const { return surface_; }
  // What the last of those frames drew again.
  const DrawPlan& lastPlan() const { return loop_->lastPlan(); }

  void touch(int id, TouchPhase phase, double x, double y);
  // A press and a release at one point, holdMs apart.
  void tap(double x, double y, double holdMs = 50, int id = 1);
  // A press, moves spread over ms (one a frame), and a release at the end.
  void drag(double x0, double y0, double x1, double y1, double ms, int id = 1);
  bool key(const std::string& name, const std::string& phase);

  ObjectPtr find(const std::string& name) const;
  bool screenshot(const std::string& path);
  // Draws the current frame and returns the screen's pixels (ARGB8888), owned by the host.
  SDL_Surface* render();
  const RenderContext* renderContext() const { return rc_.get(); }
  RenderContext* renderContext() { return rc_.get(); }
  // The display tree as one JSON line.
  std::string dump() const;

  const std::vector<std::string>& console() const { return console_; }
  bool consoleHas(const std::string& text) const;

 private:
  Services services_;  // outlives the engine: scenes may hold clips and listeners until they go
  std::unique_ptr<Engine> engine_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderContext> rc_;
  std::unique_ptr<FrameLoop> loop_;
  std::vector<std::string> console_;
  double now_ = 0;
  bool presenting_ = false;

  void runTo(double targetMs);
};

}  // namespace pf
