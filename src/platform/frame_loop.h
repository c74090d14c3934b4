#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/damage.h"

namespace pf {

class Engine;
class RenderContext;

// Paces an engine on a host's clock. Frame n runs at n x Engine::kFrameMs; a frame in which nothing is
// due (no timer, transition, scene change, per-frame listener, service notice or input since the last
// frame) is left out, since it would change nothing. After a frame the screen is drawn and presented
// only when what the display tree shows differs from the last presented frame, or after invalidate().
class FrameLoop {
 public:
  // skipStalls: for a real clock, which may stall; a virtual one runs every frame with work.
  FrameLoop(Engine& engine, RenderContext* rc, std::function<void()> present, bool skipStalls);
  ~FrameLoop();

  // Runs the frames due by nowMs that have work, and always the last one due, so that the engine's
  // clock stands where it would had every frame run. With skipStalls, frames with work more than a
  // quarter of a second late are skipped to the last one due.
  void runDue(double nowMs);
  // After a frame ran: draws and presents when something visible changed; returns whether it did.
  bool drawIfChanged();
  // Input was handled (between frames): the next frame runs, to show what it changed.
  void inputArrived() { poked_ = true; }
  // Milliseconds from nowMs until runDue has a frame with work to run; infinity when only input (or
  // an event from another thread) can bring work.
  double waitMs(double nowMs) const;
  // The next drawIfChanged draws: the window was resized or uncovered, or its textures were lost.
  void invalidate() { invalid_ = true; }

  // The number of the last frame run or left out.
  uint64_t frame() const { return frame_; }
  uint64_t presents() const { return presents_; }
  // The plan of the last frame drawn.
  const DrawPlan& lastPlan() const { return plan_; }

 private:
  uint64_t slotAtOrAfter(double ms) const;

  Engine& engine_;
  RenderContext* rc_;
  std::function<void()> present_;
  uint64_t frame_ = 0;
  uint64_t presents_ = 0;
  uint64_t drawnState_ = 0;
  uint64_t viewsLeft_ = 0;
  DamageTracker damage_;
  DrawPlan plan_;
  bool invalid_ = true;
  bool poked_ = false;
  bool ranSinceDraw_ = false;
  bool skipStalls_;
};

}  // namespace pf
