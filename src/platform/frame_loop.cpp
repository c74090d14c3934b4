#include "platform/frame_loop.h"

#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/render_context.h"
#include "platform/scene_manager.h"

namespace pf {

namespace {
// As the timers and transitions compare times.
constexpr double kEpsilon = 1e-6;
constexpr double kStallMs = 250;

double frameTime(uint64_t n) { return double(n) * 1000.0 / 60.0; }
}  // namespace

FrameLoop::FrameLoop(Engine& engine, RenderContext* rc, std::function<void()> present, bool skipStalls)
    : engine_(engine), rc_(rc), present_(std::move(present)), skipStalls_(skipStalls) {
  engine_.setRenderContext(rc_);
}

FrameLoop::~FrameLoop() { engine_.setRenderContext(nullptr); }

uint64_t FrameLoop::slotAtOrAfter(double ms) const {
  if (!(ms < 1e15)) return std::numeric_limits<uint64_t>::max();
  if (ms <= frameTime(frame_ + 1)) return frame_ + 1;
  auto k = uint64_t(std::ceil(ms / Engine::kFrameMs));
  while (k > frame_ + 1 && frameTime(k - 1) + kEpsilon >= ms) --k;
  while (frameTime(k) + kEpsilon < ms) ++k;
  return k;
}

void FrameLoop::runDue(double nowMs) {
  auto last = uint64_t(std::max(0.0, std::floor(nowMs / Engine::kFrameMs)));
  while (last > 0 && frameTime(last) > nowMs + kEpsilon) --last;
  while (frameTime(last + 1) <= nowMs + kEpsilon) ++last;
  while (frame_ < last) {
    uint64_t k = frame_ + 1;
    // Nothing happens before the frame that does the work: the frames up to it are left out.
    double work = poked_ ? 0 : engine_.nextWorkMs();
    if (work > frameTime(k) + kEpsilon) k = std::min(last, slotAtOrAfter(work));
    // A real clock may stall; skip ahead then instead of racing to catch up.
    if (skipStalls_ && nowMs - frameTime(k) > kStallMs) k = last;
    frame_ = k;
    poked_ = false;
    ranSinceDraw_ = true;
    engine_.frame(frameTime(k));
  }
}

bool FrameLoop::drawIfChanged() {
  if (!ranSinceDraw_ && !invalid_) return false;
  ranSinceDraw_ = false;
  StateHash h;
  engine_.stage()->addDrawnState(h);
  const Display& d = engine_.display();
  for (double v : {d.contentScale(), d.screenOriginX(), d.screenOriginY()}) h.add(v);
  h.add(uint64_t(d.pixelWidth()) << 32 | uint64_t(d.pixelHeight()));
  if (!invalid_ && presents_ > 0 && h.value() == drawnState_) return false;
  if (rc_) {
    // The screen is kept in a canvas from frame to frame; only what changed is drawn again.
    bool fresh = false;
    if (rc_->beginCanvas(fresh)) {
      if (invalid_ || fresh) damage_.backdropLost();
      plan_ = damage_.plan(*engine_.stage(), d, invalid_ || fresh);
      DrawMade made = engine_.render(*rc_, plan_);
      if (plan_.backdrop == DrawPlan::Backdrop::Make) {
        if (made.backdrop) {
          damage_.backdropReady(plan_);
        } else {
          damage_.backdropLost();
          plan_.backdrop = DrawPlan::Backdrop::None;
        }
      }
      if (plan_.layer == DrawPlan::Layer::Make) {
        if (made.layer) damage_.layerReady(plan_.layerState);
        else plan_.layer = DrawPlan::Layer::None;
      }
      // A screen left: the first frame drawn whole after it shows what stays, and the rest goes.
      const uint64_t left = engine_.scenes().viewsLeft();
      if (left != viewsLeft_ && plan_.full && plan_.backdrop == DrawPlan::Backdrop::None) {
        viewsLeft_ = left;
        rc_->letGoUndrawn();
      }
      rc_->presentCanvas(plan_.dim, plan_.full, plan_.rects);
    } else {
      damage_.forget();
      plan_ = DrawPlan{};
      engine_.render(*rc_);
    }
  }
  if (present_) present_();
  drawnState_ = h.value();
  invalid_ = false;
  ++presents_;
  return true;
}

double FrameLoop::waitMs(double nowMs) const {
  double work = poked_ ? 0 : engine_.nextWorkMs();
  if (work == std::numeric_limits<double>::infinity()) return work;
  return std::max(0.0, frameTime(slotAtOrAfter(work)) - nowMs);
}

}  // namespace pf
