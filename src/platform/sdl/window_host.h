#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/engine.h"
#include "platform/host.h"
#include "platform/services.h"

namespace pf {

class FrameLoop;
class RenderContext;

// Runs the engine in an SDL window at 60 frames a second of the real clock. The mouse is finger 1;
// Escape, Backspace and the Android back key are "back".
class WindowHost {
 public:
  // windowWidth x windowHeight is the window's size; the content area is letter-boxed into it.
  WindowHost(const ScreenSetup& setup, const std::string& title, int windowWidth, int windowHeight);
  ~WindowHost();
  bool ok() const { return renderer_ != nullptr; }
  // SDL found no display and fell back on a driver that shows nothing; the host opened no window.
  bool noDisplay() const { return noDisplay_; }

  Engine& engine() { return *engine_; }
  void attachServices(Services s) {
    services_ = std::move(s);
    services_.fillMissing();
    if (engine_) engine_->setServices(&services_);
  }
  Services& services() { return services_; }
  // The window, so that tests can resize it and address events to it.
  SDL_Window* window() const { return window_; }
  // Runs until the window closes or quit() returns true. Returns the exit code.
  int run(const std::function<bool()>& quit);
  // Milliseconds since the host started, from the real clock, unless advance() holds it.
  double clockMs() const;
  // Holds the clock and moves it on by ms, running the frames with work on the way at their times, each
  // drawn and presented as run() does: the same frames on every renderer, whatever each one costs, for
  // tests. run() lets the clock go on from there.
  void advance(double ms);
  // Frames presented so far.
  uint64_t presents() const;
  // With keeping on, each present first reads back what it shows: presented() holds the last one
  // (ARGB8888), or nullptr before the first.
  void keepPresented(bool on) { keepPresented_ = on; }
  const SDL_Surface* presented() const { return presented_; }

  // Called with text typed and keys that edit text, before they reach the key listeners.
  std::function<void(const std::string&)> onTextInput;
  std::function<bool(const std::string&)> onEditKey;

 private:
  void handle(const SDL_Event& e);
  void handleKey(const SDL_KeyboardEvent& k);
  void resize(int w, int h);
  void present();
  void readPresented();
  void handlePending();
  Point toContent(int px, int py) const;

  ScreenSetup setup_;
  Services services_;
  std::unique_ptr<Engine> engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderContext> rc_;
  std::unique_ptr<FrameLoop> loop_;
  Uint64 start_ = 0;
  bool held_ = false;  // advance() holds the clock at heldMs_
  double heldMs_ = 0;
  bool keepPresented_ = false;
  SDL_Surface* presented_ = nullptr;
  bool mouseDown_ = false;
  std::set<SDL_Keycode> takenKeys_;  // pressed keys that a text field took
  bool closed_ = false;
  bool noDisplay_ = false;
};

}  // namespace pf
