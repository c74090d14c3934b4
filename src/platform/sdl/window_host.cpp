#include "platform/sdl/window_host.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/allocator.h"
#include "platform/font_cache.h"
#include "platform/frame_loop.h"
#include "platform/log.h"
#include "platform/render_context.h"

namespace pf {

namespace {
constexpr int kMouseFinger = 1;
// SDL finger ids are large; touches from a touch screen are numbered after the mouse.
int fingerId(SDL_FingerID id) { return 2 + static_cast<int>(id & 0xffff); }

std::string keyName(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: return "back";
    default: break;
  }
  std::string n = SDL_GetKeyName(k);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  return n;
}
// Desktop Linux's graphics drivers show as /dev/dri; Android's need not.
bool hasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  return std::filesystem::exists("/dev/dri", ec);
#else
  return true;
#endif
}

// Whether an OpenGL renderer runs on one of Mesa's rasterisers in the processor.
bool rasterisedInSoftware(SDL_Renderer* r) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString || !SDL_GL_GetCurrentContext()) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return false;
  std::string n(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}
}  // namespace

WindowHost::WindowHost(const ScreenSetup& s, const std::string& title, int windowWidth, int windowHeight)
    : setup_(s) {
  returnFreedPixels();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log(std::string("Cannot start video: ") + SDL_GetError());
    return;
  }
  // Without a display SDL falls back on a driver that draws nowhere; a window nobody can see would
  // run until killed. Only a driver the user named is taken as meant.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") && !(asked && *asked)) {
    noDisplay_ = true;
    return;
  }
  if (!TTF_WasInit()) TTF_Init();
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL's software renderer would otherwise hand each frame to OpenGL as a picture to upload, which
  // costs more than the frame itself under a software OpenGL.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    log(std::string("Cannot open a window: ") + SDL_GetError());
    return;
  }
  // OpenGL drawn by the processor (a machine without a graphics driver, a virtual display) costs
  // several times SDL's own software renderer for the same frames; a renderer the user named is kept.
  // Without a graphics device there is no other OpenGL, and starting one only to find that out costs
  // a good part of the start-up.
  const char* named = SDL_getenv("SDL_RENDER_DRIVER");
  bool userNamed = named && *named;
  if (userNamed || hasGraphicsDevice()) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ && !userNamed && rasterisedInSoftware(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    log(std::string("Cannot make a renderer: ") + SDL_GetError());
    return;
  }
  // Vsync where the GPU waits for it; the software renderer would only sleep inside the present, and
  // the loop paces itself.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  SDL_RenderSetVSync(renderer_, (info.flags & SDL_RENDERER_SOFTWARE) ? 0 : 1);
  engine_ = std::make_unique<Engine>();
  Display& d = engine_->display();
  d.resourceRoot = s.resources;
  d.twin2xFrom = s.twin2xFrom;
  d.twin4xFrom = s.twin4xFrom;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  resize(w, h);
  rc_ = std::make_unique<RenderContext>(renderer_, d);
  if (Uint32 f = SDL_GetWindowPixelFormat(window_); f != SDL_PIXELFORMAT_UNKNOWN && SDL_ISPIXELFORMAT_PACKED(f) &&
                                                    SDL_BYTESPERPIXEL(f) == 4)
    rc_->canvasFormat = f;
  loop_ = std::make_unique<FrameLoop>(*engine_, rc_.get(), [this] { present(); }, true);
  start_ = SDL_GetPerformanceCounter();
}

WindowHost::~WindowHost() {
  loop_.reset();
  engine_.reset();
  rc_.reset();
  closeFonts();
  if (presented_) SDL_FreeSurface(presented_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void WindowHost::present() {
  // The software renderer draws into the window's own pixels: a frame copied in part is shown by
  // updating only those parts, not the whole window.
  if (!rc_->presentedInPart()) {
    if (keepPresented_) readPresented();
    SDL_RenderPresent(renderer_);
    return;
  }
  SDL_RenderFlush(renderer_);
  if (keepPresented_) readPresented();
  const std::vector<SDL_Rect>& rects = rc_->presentedRects();
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

// Before the present: what a GPU renderer presented is gone once it swapped.
void WindowHost::readPresented() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (presented_ && (presented_->w != w || presented_->h != h)) {
    SDL_FreeSurface(presented_);
    presented_ = nullptr;
  }
  if (!presented_) presented_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (presented_ && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, presented_->pixels,
                                         presented_->pitch) != 0)
    log(std::string("Cannot read the screen back: ") + SDL_GetError());
}

uint64_t WindowHost::presents() const { return loop_ ? loop_->presents() : 0; }

double WindowHost::clockMs() const {
  if (held_) return heldMs_;
  return double(SDL_GetPerformanceCounter() - start_) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void WindowHost::advance(double ms) {
  if (!ok()) return;
  if (!held_) heldMs_ = clockMs();
  held_ = true;
  double target = heldMs_ + std::max(0.0, ms);
  // As run() turns: a frame for each frame with work, each drawing what changed.
  for (;;) {
    handlePending();
    double t = heldMs_ + loop_->waitMs(heldMs_);
    if (!(t <= target + 1e-6)) break;
    loop_->runDue(t);
    heldMs_ = std::max(heldMs_, t);
    loop_->drawIfChanged();
  }
  loop_->runDue(target);
  loop_->drawIfChanged();
  heldMs_ = target;
}

void WindowHost::handlePending() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void WindowHost::resize(int w, int h) {
  engine_->display().configure(setup_.contentWidth, setup_.contentHeight, w, h);
  if (rc_) rc_->clearCache();  // a new scale may want other twins of the pictures
  if (loop_) loop_->invalidate();
}

Point WindowHost::toContent(int px, int py) const {
  // Mouse positions are in window points; the renderer may have more pixels than that.
  int ww = 1, wh = 1, rw = 1, rh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &rw, &rh);
  const Display& d = engine_->display();
  double x = px * double(rw) / ww, y = py * double(rh) / wh;
  return {x / d.contentScale() + d.screenOriginX(), y / d.contentScale() + d.screenOriginY()};
}

void WindowHost::handleKey(const SDL_KeyboardEvent& k) {
  SDL_Keycode sym = k.keysym.sym;
  std::string name = keyName(sym);
  bool down = k.type == SDL_KEYDOWN;
  // A key that a focused text field takes is the field's, down and up: its release must not reach
  // the key listeners, where Backspace would count as the back key.
  if (!down && takenKeys_.erase(sym)) return;
  if (down && onEditKey && (sym == SDLK_BACKSPACE || sym == SDLK_RETURN || sym == SDLK_KP_ENTER)) {
    if (onEditKey(sym == SDLK_BACKSPACE ? "backspace" : "enter")) {
      takenKeys_.insert(sym);
      return;
    }
  }
  if (k.repeat) return;
  bool consumed = engine_->input().key(KeyEvent{name, down ? "down" : "up"});
  // The system's own handling of an unconsumed back release closes the app.
  if (!consumed && !down && name == "back") closed_ = true;
}

void WindowHost::handle(const SDL_Event& e) {
  Input& in = engine_->input();
  switch (e.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        resize(w, h);
      }
      // What the system kept of the window is gone: draw it again.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN)
        loop_->invalidate();
      break;
    case SDL_RENDER_TARGETS_RESET: loop_->invalidate(); break;
    case SDL_RENDER_DEVICE_RESET:
      rc_->clearCache();  // the textures went with the device
      loop_->invalidate();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
        mouseDown_ = true;
        // Keep mouse events while the button is held outside the window.
        SDL_CaptureMouse(SDL_TRUE);
        Point p = toContent(e.button.x, e.button.y);
        in.touch(kMouseFinger, TouchPhase::Began, p.x, p.y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_) {
        Point p = toContent(e.motion.x, e.motion.y);
        in.touch(kMouseFinger, TouchPhase::Moved, p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        Point p = toContent(e.button.x, e.button.y);
        in.touch(kMouseFinger, TouchPhase::Ended, p.x, p.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window_, &ww, &wh);
      Point p = toContent(int(e.tfinger.x * ww), int(e.tfinger.y * wh));
      TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                               : TouchPhase::Moved;
      in.touch(fingerId(e.tfinger.fingerId), ph, p.x, p.y);
      break;
    }
    case SDL_TEXTINPUT:
      if (onTextInput) onTextInput(e.text.text);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: handleKey(e.key); break;
    default: break;
  }
}

int WindowHost::run(const std::function<bool()>& quit) {
  if (!ok()) return 1;
  if (held_) {
    start_ = SDL_GetPerformanceCounter() - Uint64(heldMs_ * double(SDL_GetPerformanceFrequency()) / 1000.0);
    held_ = false;
  }
  while (!closed_ && !(quit && quit())) {
    // Sleep in the event wait until the next frame with work is due; a still screen sleeps until input.
    // The cap only bounds how late a quit request from outside a frame is seen.
    double wait = std::min(loop_->waitMs(clockMs()), 1000.0);
    SDL_Event e;
    bool got = wait <= 0 ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, std::max(1, int(std::ceil(wait))));
    if (got) {
      // Input lands between frames, after the frames that were due, so that what it starts is timed
      // from the engine's present time even after a long sleep.
      loop_->runDue(clockMs());
      handle(e);
      handlePending();
      loop_->inputArrived();
    }
    loop_->runDue(clockMs());
    loop_->drawIfChanged();
  }
  return 0;
}

}  // namespace pf
