#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/display_object.h"
#include "platform/input.h"
#include "platform/scene_manager.h"
#include "platform/service.h"
#include "platform/timers.h"
#include "platform/transitions.h"

namespace pf {

class RenderContext;
struct DrawPlan;
struct DrawMade;
struct Services;

// The engine of one app run: the display tree, the clock, timers, transitions, input and scenes.
// A host owns it, feeds it input and calls frame() 60 times a second of its clock.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running host; nullptr when none.
  static Engine* current();

  Display& display() { return display_; }
  const GroupPtr& stage() const { return stage_; }
  Timers& timers() { return timers_; }
  Transitions& transitions() { return transitions_; }
  Input& input() { return *input_; }
  SceneManager& scenes() { return *scenes_; }

  ListenerId addEnterFrame(FrameListener l);
  void removeEnterFrame(ListenerId id);
  size_t enterFrameCount() const { return frameListeners_.size(); }

  // The host's services (audio, files, device, native, adverts); the engine does not own them.
  void setServices(Services* s) { servicesSet_ = s; }
  Services* services() const { return servicesSet_; }
  // Services are pumped once a frame before timers; the engine does not own them.
  void addService(Service* s);
  void removeService(Service* s);

  // What draws the tree, while a frame loop does: pictures made for the screen are read ahead through it.
  void setRenderContext(RenderContext* rc) { rc_ = rc; }
  RenderContext* renderContext() const { return rc_; }

  double now() const { return now_; }
  uint64_t frameNumber() const { return frames_; }

  // One frame at the given time: scene requests, services, timers, transitions, per-frame listeners.
  void frame(double nowMs);
  void render(RenderContext& rc);
  // Draws what the plan asks (all, or only its rectangles, each cleared first) into the target.
  // Says which of the kept pictures the plan asked for it made.
  DrawMade render(RenderContext& rc, const DrawPlan& plan);
  // The first time at which frame() has work: a scene request or fade, a per-frame listener, a running
  // transition, or now(); else the first timer, transition delay or service notice due; infinity when
  // only input can bring work. A frame before it would change nothing, so a host may leave it out.
  double nextWorkMs() const;

  // Called by display objects as they are removed.
  void objectRemoved(DisplayObject* obj);
  // Ends the scope (platform/scope.h) and drops its timers, transitions and screen-wide, per-frame and
  // key listeners; its audio notices are dropped as they come. The scene manager calls it as a scene
  // starts leaving.
  void endScope(ScopeId scope);

  static constexpr double kFrameMs = 1000.0 / 60.0;

 private:
  Display display_;
  GroupPtr stage_;
  GroupPtr sceneLayer_;
  Timers timers_;
  Transitions transitions_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<SceneManager> scenes_;
  ListenerList<FrameListener> frameListeners_{"frame listener"};
  std::vector<Service*> services_;
  Services* servicesSet_ = nullptr;
  RenderContext* rc_ = nullptr;
  double now_ = 0;
  uint64_t frames_ = 0;
  Engine* previous_ = nullptr;
};

// Shorthands for app code, which always runs inside the current engine's callbacks.
inline Engine& engine() { return *Engine::current(); }
inline Display& display() { return Engine::current()->display(); }
inline Timers& timers() { return Engine::current()->timers(); }
inline Transitions& transitions() { return Engine::current()->transitions(); }
inline SceneManager& scenes() { return Engine::current()->scenes(); }
inline Input& input() { return Engine::current()->input(); }
// The host's services, every slot filled; the null services while no host has given any.
Services& services();

}  // namespace pf
