#include "platform/render_context.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/display.h"
#include "platform/log.h"

namespace pf {

Texture::~Texture() {
  if (tex) SDL_DestroyTexture(tex);
}

namespace {
// Prepared pictures beyond this are dropped, the longest unused first.
constexpr size_t kPreparedBudget = size_t(96) << 20;
// A prepared picture not drawn in the last two drawn frames is no longer on the screen, and goes: the
// copies are what the screen shows, not a cache of every screen seen.
constexpr uint64_t kPreparedFrames = 2;
// A pulsing picture is drawn as one for this long after its size last changed: a pulse rests a frame
// or two at its ends.
constexpr uint64_t kPulseFrames = 30;
// Its pixels stay this long undrawn: through a rest, not for the screen after it.
constexpr uint64_t kHeldFrames = 10;
// Only a picture shown in its own colours can have its alpha laid into a copy and be drawn plainly.
bool untinted(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// SDL's software renderer turns an axis-aligned textured quad into a plain copy and gets turned and
// mirrored ones wrong (a quarter turn inside a mirrored group draws unturned). Nudging one corner by a
// hair keeps such quads on the triangle path; upright ones keep the fast copy.
void keepOnTriangles(SDL_Vertex v[4]) {
  bool aligned = (v[0].position.x == v[3].position.x && v[0].position.y == v[1].position.y) ||
                 (v[0].position.y == v[3].position.y && v[0].position.x == v[1].position.x);
  bool upright = v[1].position.x > v[0].position.x && v[3].position.y > v[0].position.y;
  if (aligned && !upright) v[2].position.x += 0.01f;
}
// A spinning picture up to this many pixels in its box is drawn from copies at whole degrees.
constexpr int kSpinningPixels = 256 * 256;
// The alphas a spinning picture's faded copies come in.
constexpr int kSpinningAlphas = 32;
// A small picture turned with this many times the pixels it covers is turned from a copy at its size.
constexpr double kMuchLarger = 4;
}  // namespace

RenderContext::RenderContext(SDL_Renderer* r, const Display& d) : r_(r), display_(d) {
  SDL_RendererInfo info{};
  software_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

RenderContext::~RenderContext() {
  dropCanvas();
  dropPrepared();
  cache_.clear();
}

void RenderContext::clearCache() {
  cache_.clear();
  dropPrepared();
  dropCanvas();
}

void RenderContext::dropCanvas() {
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (backdrop_) SDL_DestroyTexture(backdrop_);
  if (layer_) SDL_DestroyTexture(layer_);
  if (scratch_) SDL_DestroyTexture(scratch_);
  canvas_ = backdrop_ = layer_ = scratch_ = nullptr;
  canvasW_ = canvasH_ = scratchW_ = scratchH_ = 0;
}

// The canvas, the backdrop and the layer are only ever copied pixel for pixel: unfiltered, which a
// processor's OpenGL rasteriser draws some fifth faster.
SDL_Texture* RenderContext::wholeScreen(Uint32 format, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

bool RenderContext::beginCanvas(bool& fresh) {
  fresh = false;
  if (!r_ || !SDL_RenderTargetSupported(r_)) return false;
  SDL_SetRenderTarget(r_, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (!canvas_ || w != canvasW_ || h != canvasH_) {
    dropCanvas();
    canvas_ = wholeScreen(canvasFormat, w, h);
    screenHoldsCanvas_ = false;
    if (!canvas_) return false;
    canvasW_ = w;
    canvasH_ = h;
    fresh = true;
  }
  if (SDL_SetRenderTarget(r_, canvas_) != 0) {
    dropCanvas();
    return false;
  }
  return true;
}

bool RenderContext::beginBackdrop(BackdropStart start) {
  if (!canvas_) return false;
  flush();
  if (!backdrop_) backdrop_ = wholeScreen(canvasFormat, canvasW_, canvasH_);
  if (!backdrop_ || SDL_SetRenderTarget(r_, backdrop_) != 0) return false;
  clipOn_ = false;
  SDL_RenderSetClipRect(r_, nullptr);
  if (start == BackdropStart::FromCanvas) {
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(canvas_, 255, 255, 255);
    SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
  } else if (start == BackdropStart::Clear) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
  }
  return true;
}

void RenderContext::endBackdrop() {
  flush();
  SDL_SetRenderTarget(r_, canvas_);
}

void RenderContext::copyBackdrop(const SDL_Rect& r) {
  if (!backdrop_) return;
  flush();
  SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r_, backdrop_, &r, &r);
}

bool RenderContext::beginLayer() {
  if (!canvas_ || !backdrop_) return false;
  flush();
  // Opaque: blended with one alpha for all its pixels, which the software renderer does fastest.
  if (!layer_) layer_ = wholeScreen(SDL_PIXELFORMAT_RGB888, canvasW_, canvasH_);
  if (!layer_ || SDL_SetRenderTarget(r_, layer_) != 0) return false;
  clipOn_ = false;
  SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r_, backdrop_, nullptr, nullptr);
  return true;
}

void RenderContext::blendLayer(double alpha) {
  if (!layer_) return;
  flush();
  SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(layer_, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
  SDL_RenderCopy(r_, layer_, nullptr, nullptr);
}

void RenderContext::setClip(const SDL_Rect* r) {
  flush();
  clipOn_ = r != nullptr;
  if (r) clip_ = *r;
  SDL_RenderSetClipRect(r_, r);
}

void RenderContext::presentCanvas(double dim, bool full, const std::vector<SDL_Rect>& rects) {
  setClip(nullptr);
  SDL_SetRenderTarget(r_, nullptr);
  presentedInPart_ = false;
  presentedRects_.clear();
  if (!canvas_) return;
  auto k = static_cast<Uint8>(std::lround(std::clamp(dim, 0.0, 1.0) * 255));
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  if (software_ && k == 255 && !full && screenHoldsCanvas_) {
    // The screen still shows the last frame's canvas: only what changed goes over it.
    SDL_SetTextureColorMod(canvas_, 255, 255, 255);
    for (const SDL_Rect& r : rects) SDL_RenderCopy(r_, canvas_, &r, &r);
    presentedInPart_ = true;
    presentedRects_ = rects;
    return;
  }
  screenHoldsCanvas_ = software_ && k == 255;
  if (!software_ || k == 255) {
    SDL_SetTextureColorMod(canvas_, k, k, k);
    SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
    return;
  }
  // The software renderer multiplies colours pixel by pixel several times slower than it blends a
  // picture of one colour with one alpha: the same dimming as black laid over at 1 - dim.
  SDL_SetTextureColorMod(canvas_, 255, 255, 255);
  SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
  fillRect(BlendMode::Normal, SDL_Rect{0, 0, canvasW_, canvasH_}, SDL_Color{0, 0, 0, Uint8(255 - k)});
}

void RenderContext::restoreTarget(SDL_Texture* target) {
  SDL_SetRenderTarget(r_, target);
  if (clipOn_) SDL_RenderSetClipRect(r_, &clip_);
}

void RenderContext::drawInto(SDL_Texture* into, SDL_Texture* from, const std::function<void()>& draw) {
  flush();
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(from, &mode);
  SDL_SetRenderTarget(r_, into);
  SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
  draw();
  SDL_SetTextureBlendMode(from, mode);
  restoreTarget(target);
}

void RenderContext::copyInto(SDL_Texture* into, SDL_Texture* from, const SDL_Rect* part, Uint8 alpha) {
  drawInto(into, from, [&] {
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_SetTextureAlphaMod(from, alpha);
    SDL_RenderCopy(r_, from, part, nullptr);
    SDL_SetTextureAlphaMod(from, 255);
  });
}

void RenderContext::dropPrepared() {
  for (auto& [k, p] : prepared_)
    if (p.tex) SDL_DestroyTexture(p.tex);
  prepared_.clear();
  held_.clear();
  preparedBytes_ = 0;
}

double RenderContext::pixelsPerUnit() const { return display_.contentScale(); }

SDL_BlendMode RenderContext::sdlBlend(BlendMode m) {
  switch (m) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    // A true screen blend (src + dst * (1 - src), with src's alpha in it) needs pictures premultiplied
    // by their alpha on a GPU and is refused by the software renderer; additive, the nearest it has,
    // stands in on every renderer so that a glow looks the same on all of them.
    case BlendMode::Screen: return SDL_BLENDMODE_ADD;
    default: return SDL_BLENDMODE_BLEND;
  }
}

void RenderContext::frameBegin(double nowMs) {
  drawCalls_ = 0;
  ++frames_;
  rough_.clear();
  if (frames_ - sweptFrame_ >= kUnusedFrames / 4) {
    sweptFrame_ = frames_;
    std::erase_if(cache_, [this](const auto& e) { return frames_ - e.second.lastUsedFrame > kUnusedFrames; });
  }
  auto drop = [&](std::map<PreparedKey, Prepared>::iterator it) {
    if (it->second.tex) {
      SDL_DestroyTexture(it->second.tex);
      preparedBytes_ -= size_t(it->first.dw) * size_t(it->first.dh) * 4;
    }
    preparedBytes_ -= it->second.px.size() * 4;
    return prepared_.erase(it);
  };
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    const Prepared& p = it->second;
    bool gone = (it->first.id != 0 && p.source.expired()) ||
                p.lastFrame + kPreparedFrames < frames_;
    it = gone ? drop(it) : std::next(it);
  }
  std::erase_if(turnedFrame_, [this](const auto& e) { return e.second.frame + kPreparedFrames < frames_; });
  std::erase_if(landedFrame_, [this](const auto& e) { return e.second.frame + kPreparedFrames < frames_; });
  // The scratch picture goes when no picture pulses, or when none has needed all of it for a while (a
  // large glow's, kept for a small button's pulse).
  if (scratch_ && (scratchFrame_ + kPulseFrames < frames_ || scratchFullFrame_ + kPulseFrames < frames_)) {
    SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    scratchW_ = scratchH_ = 0;
  }
  for (auto it = held_.begin(); it != held_.end();) {
    Held& h = it->second;
    if (h.source.expired() || h.shownFrame + kHeldFrames < frames_) {
      preparedBytes_ -= h.px.size() * 4;
      it = held_.erase(it);
      continue;
    }
    // A picture that has come to rest is drawn from a copy at its size: its pixels are not needed.
    if (!h.px.empty() && h.resizedFrame + kPulseFrames + kHeldFrames < frames_) {
      preparedBytes_ -= h.px.size() * 4;
      std::vector<Uint32>().swap(h.px);
    }
    ++it;
  }
  while (preparedBytes_ > kPreparedBudget) {
    auto oldest = prepared_.end();
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it)
      if (it->second.tex && (oldest == prepared_.end() || it->second.lastFrame < oldest->second.lastFrame)) oldest = it;
    if (oldest == prepared_.end()) break;
    drop(oldest);
  }
}

void RenderContext::flush() {
  if (idx_.empty()) return;
  SDL_BlendMode bm = sdlBlend(batchMode_);
  if (batchTex_) SDL_SetTextureBlendMode(batchTex_, bm);
  else SDL_SetRenderDrawBlendMode(r_, bm);
  SDL_RenderGeometry(r_, batchTex_, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                     static_cast<int>(idx_.size()));
  ++drawCalls_;
  if (recording_) recording_->push_back(Batch{batchTex_, bm, verts_, idx_});
  verts_.clear();
  idx_.clear();
}

void RenderContext::triangles(SDL_Texture* tex, BlendMode mode, const SDL_Vertex* v, int nv, const int* idx,
                              int ni) {
  if (tex != batchTex_ || mode != batchMode_) {
    flush();
    batchTex_ = tex;
    batchMode_ = mode;
  }
  double s = display_.contentScale();
  double ox = display_.screenOriginX(), oy = display_.screenOriginY();
  int base = static_cast<int>(verts_.size());
  for (int i = 0; i < nv; ++i) {
    SDL_Vertex p = v[i];
    p.position.x = static_cast<float>((v[i].position.x - ox) * s);
    p.position.y = static_cast<float>((v[i].position.y - oy) * s);
    verts_.push_back(p);
  }
  for (int i = 0; i < ni; ++i) idx_.push_back(base + idx[i]);
}

void RenderContext::quad(SDL_Texture* tex, BlendMode mode, const Point corners[4], const SDL_FPoint uv[4],
                         SDL_Color c) {
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = {static_cast<float>(corners[i].x), static_cast<float>(corners[i].y)};
    v[i].color = c;
    v[i].tex_coord = uv ? uv[i] : SDL_FPoint{0, 0};
  }
  if (tex) keepOnTriangles(v);
  if (!tex && software_ && fillUpright(mode, corners, c)) return;
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  triangles(tex, mode, v, 4, idx, 6);
}

// The software renderer fills the triangles of a blended quad through a temporary picture that it
// then blends: a full-screen background costs some milliseconds that a filled rectangle does not.
bool RenderContext::fillUpright(BlendMode mode, const Point corners[4], SDL_Color c) {
  double s = display_.contentScale();
  double ox = display_.screenOriginX(), oy = display_.screenOriginY();
  double px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    px[i] = (corners[i].x - ox) * s;
    py[i] = (corners[i].y - oy) * s;
  }
  auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
  bool upright = near(py[0], py[1]) && near(py[3], py[2]) && near(px[0], px[3]) && near(px[1], px[2]);
  if (!upright) return false;
  int x0 = int(std::lround(std::min(px[0], px[1]))), x1 = int(std::lround(std::max(px[0], px[1])));
  int y0 = int(std::lround(std::min(py[0], py[3]))), y1 = int(std::lround(std::max(py[0], py[3])));
  if (x1 <= x0 || y1 <= y0) return false;
  flush();
  SDL_Rect whole{x0, y0, x1 - x0, y1 - y0}, screen{0, 0, display_.pixelWidth(), display_.pixelHeight()}, r;
  if (!SDL_IntersectRect(&whole, &screen, &r)) return true;
  fillRect(mode, r, c);
  ++drawCalls_;
  if (recording_) {
    Batch b{nullptr, sdlBlend(mode), {}, {0, 1, 2, 0, 2, 3}};
    for (int i = 0; i < 4; ++i) b.verts.push_back(SDL_Vertex{{float(px[i]), float(py[i])}, c, {0, 0}});
    recording_->push_back(std::move(b));
  }
  return true;
}

void RenderContext::picture(const Texture& t, BlendMode mode, const Point corners[4], const SDL_FPoint uv[4],
                            SDL_Color c) {
  if (software_) {
    double s = display_.contentScale();
    double ox = display_.screenOriginX(), oy = display_.screenOriginY();
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i)
      px[i] = {static_cast<float>((corners[i].x - ox) * s), static_cast<float>((corners[i].y - oy) * s)};
    if (copyUpright(t, mode, px, uv, c) || copyTurned(t, mode, px, uv, c)) return;
  }
  quad(t.tex, mode, corners, uv, c);
}

// A turned picture costs the software renderer a blend through each pixel of its triangles; one that
// stays as it is (a tilted label, a tilted button) is drawn as a copy of itself turned once into a
// picture of its box.
bool RenderContext::copyTurned(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4],
                               SDL_Color c) {
  if (!t.tex) return false;
  float x0 = px[0].x, y0 = px[0].y, x1 = px[0].x, y1 = px[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, px[i].x);
    y0 = std::min(y0, px[i].y);
    x1 = std::max(x1, px[i].x);
    y1 = std::max(y1, px[i].y);
  }
  int bx = int(std::floor(x0)), by = int(std::floor(y0));
  int bw = int(std::ceil(x1)) - bx, bh = int(std::ceil(y1)) - by;
  size_t bytes = size_t(std::max(bw, 0)) * size_t(std::max(bh, 0)) * 4;
  if (bw <= 0 || bh <= 0 || bytes > kPreparedBudget / 4) return false;
  SDL_Vertex v[4];
  PreparedKey key{t.id, 0, 0, 0, 0, bw, bh, false};
  for (int i = 0; i < 4; ++i) {
    v[i] = SDL_Vertex{{px[i].x - float(bx), px[i].y - float(by)}, {255, 255, 255, 255}, uv[i]};
    key.turned[size_t(4 * i)] = int(std::lround(v[i].position.x * 64));
    key.turned[size_t(4 * i + 1)] = int(std::lround(v[i].position.y * 64));
    key.turned[size_t(4 * i + 2)] = int(std::lround(uv[i].x * 65536));
    key.turned[size_t(4 * i + 3)] = int(std::lround(uv[i].y * 65536));
  }
  // Drawn turned the frame before, at any turn: a new turn now is a step of a spin.
  TurnSeen& seen = turnedFrame_[t.id];
  if (seen.frame != frames_) {
    seen.before = seen.frame;
    seen.frame = frames_;
  }
  bool spinning = seen.before != 0 && seen.before + 1 == frames_;
  Prepared& p = entry(key, t);
  if (!p.tex) {
    const bool once = p.askedInFrames() < 2;
    if (once && spinning && copySpinning(t, mode, px, uv, c)) return true;
    SDL_FPoint at[4];
    PixelsView held{};
    SDL_Texture* upright = uprightAtSize(t, px, uv, kMuchLarger, at, &held);
    if (upright)
      for (int i = 0; i < 4; ++i) v[i].tex_coord = at[i];
    // Turned by our own code, a copy costs no more than a draw: made at once.
    if (!held.px || !turnByUs(p, held, v, bw, bh)) {
      if (once) {
        if (!upright) return false;
        // Drawn once, as its copy turned will be.
        drawTriangles(upright, t, mode, px, at, uv, c);
        return true;
      }
      SDL_Texture* made = turnedCopy(upright ? upright : t.tex, v, bw, bh);
      if (!made) return false;
      p.tex = made;
      preparedBytes_ += bytes;
    }
  }
  drawPrepared(p.tex, t, mode, SDL_Rect{bx, by, bw, bh}, px, uv, c, c.a);
  return true;
}

// A copy of the picture's part at the size it is shown, upright, for a small picture drawn turned: SDL's
// triangles sample a picture much larger than they cover several times slower, and to the nearest pixel.
// `at` gets the copy's corners for `uv`'s. Only where the picture has `share` times the pixels it covers.
SDL_Texture* RenderContext::uprightAtSize(const Texture& t, const SDL_FPoint px[4], const SDL_FPoint uv[4],
                                          double share, SDL_FPoint at[4], PixelsView* pixels) {
  if (pixels) *pixels = PixelsView{nullptr, 0, 0, 0};
  const bool straight = uv[0].y == uv[1].y && uv[3].y == uv[2].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x;
  if (!straight || !t.tex) return nullptr;
  int wq = int(std::lround(std::hypot(px[1].x - px[0].x, px[1].y - px[0].y)));
  int hq = int(std::lround(std::hypot(px[3].x - px[0].x, px[3].y - px[0].y)));
  if (wq < 1 || hq < 1 || wq * hq > kSpinningPixels) return nullptr;
  int u0 = int(std::lround(uv[0].x * t.pixelWidth)), v0 = int(std::lround(uv[0].y * t.pixelHeight));
  SDL_Rect part{u0, v0, int(std::lround(uv[2].x * t.pixelWidth)) - u0, int(std::lround(uv[2].y * t.pixelHeight)) - v0};
  if (part.w <= 0 || part.h <= 0 || (part.w == wq && part.h == hq)) return nullptr;
  if (double(part.w) * part.h < share * wq * hq) return nullptr;
  SDL_Texture* upright = prepared(t, part, wq, hq, false, true);
  if (upright)
    for (int i = 0; i < 4; ++i) at[i] = {uv[i].x == uv[0].x ? 0.f : 1.f, uv[i].y == uv[0].y ? 0.f : 1.f};
  if (upright && pixels) {
    Prepared& e = prepared_[PreparedKey{t.id, part.x, part.y, part.w, part.h, wq, hq, false}];
    if (e.px.empty()) {
      e.px = pixelsOf(e.tex, nullptr, wq, hq);
      preparedBytes_ += e.px.size() * 4;
    }
    if (!e.px.empty()) *pixels = PixelsView{e.px.data(), wq, wq, hq};
  }
  return upright;
}

bool RenderContext::copySpinning(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4],
                                 SDL_Color c) {
  double ex = px[1].x - px[0].x, ey = px[1].y - px[0].y;  // along the top
  double fx = px[3].x - px[0].x, fy = px[3].y - px[0].y;  // down the left side
  double w = std::hypot(ex, ey), h = std::hypot(fx, fy);
  if (w < 1 || h < 1) return false;
  // Only a rectangle, not a skewed quad, is the same at every turn.
  if (std::abs(ex * fx + ey * fy) > 0.01 * w * h) return false;
  if (std::abs(px[2].x - (px[1].x + fx)) > 0.05 || std::abs(px[2].y - (px[1].y + fy)) > 0.05) return false;
  int wq = int(std::lround(w)), hq = int(std::lround(h));
  int deg = int(std::lround(std::atan2(ey, ex) * 180 / M_PI));
  deg = (deg % 360 + 360) % 360;
  bool mirrored = ex * fy - ey * fx < 0;
  double a = deg * M_PI / 180, ca = std::cos(a), sa = std::sin(a);
  int bw = int(std::ceil(std::abs(wq * ca) + std::abs(hq * sa) - 1e-6));
  int bh = int(std::ceil(std::abs(wq * sa) + std::abs(hq * ca) - 1e-6));
  if (bw <= 0 || bh <= 0 || bw * bh > kSpinningPixels) return false;
  PreparedKey key{t.id, 0, 0, 0, 0, bw, bh, false};
  key.spun = true;
  for (size_t i = 0; i < 4; ++i) {
    key.turned[2 * i] = int(std::lround(uv[i].x * 65536));
    key.turned[2 * i + 1] = int(std::lround(uv[i].y * 65536));
  }
  key.turned[8] = wq;
  key.turned[9] = hq;
  key.turned[10] = deg;
  key.turned[11] = mirrored;
  Prepared& p = entry(key, t);
  if (!p.tex) {
    double side = mirrored ? -1 : 1;
    double ux = ca * wq, uy = sa * wq, vx = -sa * side * hq, vy = ca * side * hq;
    double qx = bw / 2.0 - (ux + vx) / 2, qy = bh / 2.0 - (uy + vy) / 2;
    SDL_FPoint from[4] = {uv[0], uv[1], uv[2], uv[3]};
    // Turned from a copy at its size upright, whatever size the picture is.
    PixelsView held{};
    SDL_Texture* source = uprightAtSize(t, px, uv, 0, from, &held);
    if (!source) {
      source = t.tex;
      std::copy(uv, uv + 4, from);
    }
    SDL_Vertex v[4] = {
        {{float(qx), float(qy)}, {255, 255, 255, 255}, from[0]},
        {{float(qx + ux), float(qy + uy)}, {255, 255, 255, 255}, from[1]},
        {{float(qx + ux + vx), float(qy + uy + vy)}, {255, 255, 255, 255}, from[2]},
        {{float(qx + vx), float(qy + vy)}, {255, 255, 255, 255}, from[3]},
    };
    if (!held.px || !turnByUs(p, held, v, bw, bh)) {
      p.tex = turnedCopy(source, v, bw, bh);
      if (!p.tex) return false;
      preparedBytes_ += size_t(bw) * size_t(bh) * 4;
    }
  }
  double cx = (px[0].x + px[2].x) / 2.0, cy = (px[0].y + px[2].y) / 2.0;
  SDL_Rect dst{int(std::lround(cx - bw / 2.0)), int(std::lround(cy - bh / 2.0)), bw, bh};
  roughly(dst);
  SDL_Texture* tex = p.tex;
  Uint8 alpha = c.a;
  if (c.a < 255 && untinted(c) && mode != BlendMode::Opaque) {
    // A star fades as it spins. SDL blends a picture faded as it is drawn at a fraction of the speed
    // of one without: its alpha, to the nearest of kSpinningAlphas steps, goes into a copy of the
    // turned copy, shared as that is.
    const int step = (int(c.a) * kSpinningAlphas + 127) / 255;
    if (step == 0) return true;  // under half a step: nothing shows
    PreparedKey faint = key;
    faint.turned[12] = step;
    Prepared& f = entry(faint, t);
    if (!f.tex) {
      const Uint8 a = Uint8(step * 255 / kSpinningAlphas);
      if (!p.px.empty()) {
        std::vector<Uint32> faint(p.px.size());
        fadeInto(p.px.data(), faint.data(), faint.size(), a);
        f.tex = fromPixels(faint, bw, bh);
      } else if ((f.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh))) {
        copyInto(f.tex, p.tex, nullptr, a);
      }
      if (f.tex) preparedBytes_ += size_t(bw) * size_t(bh) * 4;
    }
    if (f.tex) {
      tex = f.tex;
      alpha = 255;
    }
  }
  drawPrepared(tex, t, mode, dst, px, uv, c, alpha);
  return true;
}

void RenderContext::roughly(const SDL_Rect& r) {
  SDL_Rect on{0, 0, 0, 0};
  SDL_RenderGetViewport(r_, &on);
  on.x = on.y = 0;
  if (clipOn_ && !SDL_IntersectRect(&on, &clip_, &on)) return;
  if (SDL_IntersectRect(&r, &on, &on)) rough_.push_back(on);
}

bool RenderContext::turnByUs(Prepared& p, const PixelsView& upright, const SDL_Vertex v[4], int w, int h) {
  SDL_FPoint at[4], uv[4];
  for (int i = 0; i < 4; ++i) {
    at[i] = v[i].position;
    uv[i] = v[i].tex_coord;
  }
  std::vector<Uint32> px(size_t(w) * size_t(h));
  turnInto(upright, at, uv, PixelsOut{px.data(), w}, w, h);
  SDL_Texture* tex = fromPixels(px, w, h);
  if (!tex) return false;
  p.tex = tex;
  p.px = std::move(px);
  preparedBytes_ += 2 * p.px.size() * 4;
  return true;
}

SDL_Texture* RenderContext::fromPixels(const std::vector<Uint32>& px, int w, int h) {
  SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (tex && SDL_UpdateTexture(tex, nullptr, px.data(), w * 4) != 0) {
    SDL_DestroyTexture(tex);
    tex = nullptr;
  }
  return tex;
}

SDL_Texture* RenderContext::turnedCopy(SDL_Texture* from, SDL_Vertex v[4], int w, int h) {
  SDL_Texture* made = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  keepOnTriangles(v);
  drawInto(made, from, [&] {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, from, v, 4, idx, 6);
  });
  return made;
}

void RenderContext::record(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c) {
  if (!recording_) return;
  Batch b{t.tex, sdlBlend(mode), {}, {0, 1, 2, 0, 2, 3}};
  for (int i = 0; i < 4; ++i) b.verts.push_back(SDL_Vertex{px[i], c, uv[i]});
  recording_->push_back(std::move(b));
}

void RenderContext::drawTriangles(SDL_Texture* tex, const Texture& t, BlendMode mode, const SDL_FPoint px[4],
                                  const SDL_FPoint at[4], const SDL_FPoint uv[4], SDL_Color c) {
  flush();
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{px[i], c, at[i]};
  keepOnTriangles(v);
  SDL_SetTextureBlendMode(tex, sdlBlend(mode));
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
  ++drawCalls_;
  record(t, mode, px, uv, c);
}

void RenderContext::drawPrepared(SDL_Texture* tex, const Texture& t, BlendMode mode, const SDL_Rect& dst,
                                 const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c, Uint8 alpha) {
  flush();
  SDL_SetTextureBlendMode(tex, sdlBlend(mode == BlendMode::Opaque ? BlendMode::Normal : mode));
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, alpha);
  SDL_RenderCopy(r_, tex, nullptr, &dst);
  ++drawCalls_;
  record(t, mode, px, uv, c);
}

// SDL's software renderer draws a picture at another size through a temporary picture that it scales
// and then blends, every time: at 1.125 times (a "@2x" twin on a 1280 x 720 screen) that costs several
// times the plain copy. So an upright picture is drawn as a copy, of a part prepared once at the size it
// is shown at when it is not at that size already.
bool RenderContext::copyUpright(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4],
                                SDL_Color c) {
  auto near = [](float a, float b) { return std::abs(a - b) < 0.01f; };
  bool upright = near(px[0].y, px[1].y) && near(px[3].y, px[2].y) && near(px[0].x, px[3].x) &&
                 near(px[1].x, px[2].x) && px[1].x > px[0].x && px[3].y > px[0].y;
  bool straight = uv[0].y == uv[1].y && uv[3].y == uv[2].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x &&
                  uv[1].x > uv[0].x && uv[3].y > uv[0].y;
  if (!upright || !straight || !t.tex) return false;
  int x0 = int(std::lround(px[0].x)), y0 = int(std::lround(px[0].y));
  SDL_Rect dst{x0, y0, int(std::lround(px[2].x)) - x0, int(std::lround(px[2].y)) - y0};
  int u0 = int(std::lround(uv[0].x * t.pixelWidth)), v0 = int(std::lround(uv[0].y * t.pixelHeight));
  SDL_Rect src{u0, v0, int(std::lround(uv[2].x * t.pixelWidth)) - u0, int(std::lround(uv[2].y * t.pixelHeight)) - v0};
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return false;
  flush();
  SDL_Texture* use = t.tex;
  const SDL_Rect* from = &src;
  Uint8 alpha = c.a;
  // An opaque picture is drawn from a copy without an alpha channel: a plain copy, or faded, one alpha
  // for all its pixels, several times faster than through each pixel's own (a scene's fade is mostly
  // that).
  bool opaque = t.opaque && (mode == BlendMode::Normal || mode == BlendMode::Opaque);
  const bool scaled = src.w != dst.w || src.h != dst.h;
  if (scaled && !opaque && untinted(c) && mode != BlendMode::Opaque && drawStretched(t, mode, src, dst, c.a)) {
    ++drawCalls_;
    record(t, mode, px, uv, c);
    return true;
  }
  if (scaled || (opaque && c.a < 255)) {
    // A picture shown at another size than its own is drawn from a copy at that size, made at once, or
    // while that size changes by our own scaling, which looks the same: so every frame, the last of a
    // size animation too, looks as a screen drawn whole does. SDL scales a picture that the clip or the
    // screen's edge cuts from the part it keeps, sampled otherwise than the whole picture there. An
    // opaque one that changes size and lies whole in view is scaled by SDL, as the copy would be.
    SDL_Rect kept{0, 0, 0, 0};
    const bool cut = pastTheEdge(dst, kept) ||
                     (clipOn_ && SDL_IntersectRect(&dst, &clip_, &kept) && !SDL_RectEquals(&kept, &dst));
    if (SDL_Texture* p = prepared(t, src, dst.w, dst.h, opaque, scaled && (!opaque || cut))) {
      use = p;
      from = nullptr;
    } else if (SDL_Texture* l = software_ && opaque && scaled ? landedCopy(t, src, dst) : nullptr) {
      use = l;
      from = nullptr;
    }
  }
  // A faded picture drawn at its size, from its own pixels or its copy at that size (a numeral fading
  // in): blended faded, SDL takes some four times as long as laying the alpha into a copy and blending
  // that, even when it is laid in again each frame of a fade.
  if ((!from || !scaled) && !opaque && c.a < 255 && untinted(c) &&
      mode == BlendMode::Normal) {
    if (SDL_Texture* f = fadedAtSize(t, use, from ? *from : SDL_Rect{0, 0, dst.w, dst.h}, src, c.a)) {
      use = f;
      from = nullptr;
      alpha = 255;
    }
  }
  // The copy of an opaque picture shown at full alpha covers what lies under it: a plain copy.
  SDL_SetTextureBlendMode(use, use != t.tex && opaque && c.a == 255 ? SDL_BLENDMODE_NONE : sdlBlend(mode));
  SDL_SetTextureColorMod(use, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(use, alpha);
  SDL_Rect shown{0, 0, 0, 0};
  if (software_ && from && scaled && pastTheEdge(dst, shown)) {
    // SDL's software renderer scales a picture that reaches past the screen's edge whole into a
    // temporary picture first (a pulsing glow several times the screen's size): draw only the part
    // that lands on it, widened to whole source pixels.
    SDL_Rect landed = landedPart(src, dst, shown, 0);
    double sx = double(src.w) / dst.w, sy = double(src.h) / dst.h;
    SDL_FRect onto{float(dst.x + (landed.x - src.x) / sx), float(dst.y + (landed.y - src.y) / sy),
                   float(landed.w / sx), float(landed.h / sy)};
    if (landed.w > 0 && landed.h > 0) SDL_RenderCopyF(r_, use, &landed, &onto);
  } else {
    SDL_RenderCopy(r_, use, from, &dst);
  }
  SDL_SetTextureColorMod(use, 255, 255, 255);
  SDL_SetTextureAlphaMod(use, 255);
  ++drawCalls_;
  record(t, mode, px, uv, c);
  return true;
}

std::vector<Uint32> RenderContext::pixelsOf(SDL_Texture* from, const SDL_Rect* part, int w, int h) {
  std::vector<Uint32> px;
  // A copy already drawn into at that size is read as it is; anything else is copied into one first.
  Uint32 format = 0;
  int access = 0, fw = 0, fh = 0;
  const bool asItIs = !part && SDL_QueryTexture(from, &format, &access, &fw, &fh) == 0 &&
                      access == SDL_TEXTUREACCESS_TARGET && fw == w && fh == h;
  SDL_Texture* copy =
      asItIs ? from : SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!copy) return px;
  if (!asItIs) copyInto(copy, from, part, 255);
  px.resize(size_t(w) * size_t(h));
  flush();
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, copy);
  if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) px.clear();
  restoreTarget(target);
  if (!asItIs) SDL_DestroyTexture(copy);
  return px;
}

bool RenderContext::hold(const Texture& t, const SDL_Rect& src, Held& into) {
  if (size_t(src.w) * size_t(src.h) * 4 > kPreparedBudget / 4) return false;
  std::vector<Uint32> px = pixelsOf(t.tex, &src, src.w, src.h);
  if (px.empty()) return false;
  preparedBytes_ += px.size() * 4;
  into.px = std::move(px);
  return true;
}

bool RenderContext::drawStretched(const Texture& t, BlendMode mode, const SDL_Rect& src, const SDL_Rect& dst,
                                  Uint8 alpha) {
  Held& h = held_[{int64_t(t.id), src.x, src.y, src.w, src.h}];
  if (h.source.expired()) h.source = t.weak_from_this();
  if (h.shownFrame != frames_) {
    if (h.shownFrame != 0 && h.shownFrame + 1 == frames_ && (h.shownW != dst.w || h.shownH != dst.h)) h.resizedFrame = frames_;
    h.shownW = dst.w;
    h.shownH = dst.h;
    h.shownFrame = frames_;
  }
  // Only while the size changes: one that stays is drawn from a copy at that size.
  if (!software_ || h.resizedFrame == 0 || h.resizedFrame + kPulseFrames < frames_) return false;
  // Held at its own size and sampled as SDL samples it, so that each frame looks as its copy at that
  // size does, a shade apart at most: the frame it comes to rest on stays on the screen until something
  // else draws there. One with over four times the pixels it covers is drawn from a copy at each size,
  // which SDL makes from the pixels it samples alone, where ours would go through every row.
  if (double(src.w) * src.h > 4.0 * dst.w * dst.h || (h.px.empty() && !hold(t, src, h))) return false;
  SDL_Rect screen{0, 0, 0, 0}, part{0, 0, 0, 0};
  SDL_RenderGetViewport(r_, &screen);
  screen.x = screen.y = 0;
  if (!SDL_IntersectRect(&dst, &screen, &part) || (clipOn_ && !SDL_IntersectRect(&part, &clip_, &part))) return true;
  if (part.w > scratchW_ || part.h > scratchH_) {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratchW_ = std::max(part.w, scratchW_);
    scratchH_ = std::max(part.h, scratchH_);
    scratch_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, scratchW_, scratchH_);
    if (!scratch_) {
      scratchW_ = scratchH_ = 0;
      return false;
    }
  }
  scratchFrame_ = frames_;
  if (part.w * 5 > scratchW_ * 4 && part.h * 5 > scratchH_ * 4) scratchFullFrame_ = frames_;
  // The scratch picture takes what lies under the part, the picture is laid over that by our own code,
  // and it goes back as a plain copy: SDL adds one pixel onto another at twice the cost of all that,
  // and blends at as much.
  SDL_RenderFlush(r_);
  const SDL_Rect at{0, 0, part.w, part.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(scratch_, &at, &pixels, &pitch) != 0) return false;
  const bool read = SDL_RenderReadPixels(r_, &part, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
  if (read)
    stretchOnto(PixelsView{h.px.data(), src.w, src.w, src.h}, dst.w, dst.h,
                SDL_Rect{part.x - dst.x, part.y - dst.y, part.w, part.h},
                PixelsOut{static_cast<Uint32*>(pixels), pitch / 4}, alpha, mode == BlendMode::Normal ? Lay::Blend : Lay::Add);
  SDL_UnlockTexture(scratch_);
  if (!read) return false;
  SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r_, scratch_, &at, &part);
  return true;
}

void RenderContext::keep(const std::string& path) {
  auto it = cache_.find(path + "#" + std::to_string(display_.twinFactor()));
  if (it == cache_.end()) return;
  it->second.lastUsedFrame = frames_;
  if (it->second.texture) keep(*it->second.texture);
}

RenderContext::Prepared& RenderContext::entry(const PreparedKey& key, const Texture& t) {
  Prepared& p = prepared_[key];
  p.lastFrame = frames_;
  if (p.source.expired()) p.source = t.weak_from_this();
  return p;
}

std::map<RenderContext::PreparedKey, RenderContext::Prepared>::iterator RenderContext::preparedOf(uint64_t id) {
  PreparedKey first{id, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, false};
  first.turned.fill(INT_MIN);
  return prepared_.lower_bound(first);
}

void RenderContext::keep(const Texture& t) {
  for (auto it = preparedOf(t.id); it != prepared_.end() && it->first.id == t.id; ++it) it->second.lastFrame = frames_;
}

SDL_Texture* RenderContext::prepared(const Texture& t, const SDL_Rect& src, int w, int h, bool withoutAlpha,
                                      bool atOnce) {
  Prepared& p = entry(PreparedKey{t.id, src.x, src.y, src.w, src.h, w, h, withoutAlpha}, t);
  if (p.tex) return p.tex;
  size_t bytes = size_t(w) * size_t(h) * 4;
  // A size asked for once may be a step of an animation, which the picture shows if it was drawn at
  // another size the frame before. An opaque picture not so drawn (a background) is prepared at once:
  // its first draw scaled would cost as much as preparing it.
  bool resized = false;
  if (withoutAlpha)
    for (auto it = preparedOf(t.id); it != prepared_.end() && it->first.id == t.id && !resized; ++it)
      resized = &it->second != &p && it->second.lastFrame + 1 >= frames_ && (it->first.dw != w || it->first.dh != h);
  if (p.askedInFrames() < (atOnce || (withoutAlpha && !resized) ? 1 : 2) || bytes > kPreparedBudget / 4) return nullptr;
  SDL_Texture* made = SDL_CreateTexture(r_, withoutAlpha ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  copyInto(made, t.tex, &src, 255);
  p.tex = made;
  preparedBytes_ += bytes;
  return made;
}

bool RenderContext::pastTheEdge(const SDL_Rect& dst, SDL_Rect& shown) {
  SDL_Rect screen{0, 0, 0, 0};
  SDL_RenderGetViewport(r_, &screen);
  screen.x = screen.y = 0;
  return SDL_IntersectRect(&dst, &screen, &shown) && !SDL_RectEquals(&shown, &dst);
}

SDL_Rect RenderContext::landedPart(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& shown, int margin) {
  const double sx = double(src.w) / dst.w, sy = double(src.h) / dst.h;
  const int a0 = std::max(src.x, src.x + int(std::floor((shown.x - dst.x) * sx)) - margin);
  const int a1 = std::min(src.x + src.w, src.x + int(std::ceil((shown.x + shown.w - dst.x) * sx)) + margin);
  const int b0 = std::max(src.y, src.y + int(std::floor((shown.y - dst.y) * sy)) - margin);
  const int b1 = std::min(src.y + src.h, src.y + int(std::ceil((shown.y + shown.h - dst.y) * sy)) + margin);
  return SDL_Rect{a0, b0, a1 - a0, b1 - b0};
}

// A background too large to prepare whole at the size shown (the shapes game's, twice the screen,
// drawn four times its pixels on a large screen) is prepared where it lands on the screen, a source
// pixel wider on each side so that its edge blends as the whole picture's would. `dst` becomes where
// that copy is drawn.
SDL_Texture* RenderContext::landedCopy(const Texture& t, const SDL_Rect& src, SDL_Rect& dst) {
  SDL_Rect shown{0, 0, 0, 0};
  if (!pastTheEdge(dst, shown)) return nullptr;
  const SDL_Rect part = landedPart(src, dst, shown, 1);
  const double sx = double(src.w) / dst.w, sy = double(src.h) / dst.h;
  const int x0 = dst.x + int(std::lround((part.x - src.x) / sx));
  const int x1 = dst.x + int(std::lround((part.x + part.w - src.x) / sx));
  const int y0 = dst.y + int(std::lround((part.y - src.y) / sy));
  const int y1 = dst.y + int(std::lround((part.y + part.h - src.y) / sy));
  if (part.w <= 0 || part.h <= 0 || x1 <= x0 || y1 <= y0) return nullptr;
  // Moving or zooming, it would be prepared again each frame.
  const SDL_Rect onto{x0, y0, x1 - x0, y1 - y0};
  auto [at, first] = landedFrame_.try_emplace(t.id);
  LandedSeen& seen = at->second;
  const bool moved = !first && seen.frame + 1 >= frames_ &&
                     !(SDL_RectEquals(&seen.part, &part) && SDL_RectEquals(&seen.onto, &onto));
  seen = LandedSeen{frames_, part, onto};
  if (moved) return nullptr;
  SDL_Texture* p = prepared(t, part, x1 - x0, y1 - y0, true);
  if (p) dst = onto;
  return p;
}

SDL_Texture* RenderContext::fadedAtSize(const Texture& t, SDL_Texture* from, const SDL_Rect& part,
                                         const SDL_Rect& src, Uint8 alpha) {
  PreparedKey key{t.id, src.x, src.y, src.w, src.h, part.w, part.h, false};
  key.faded = Faded::AtSize;
  Prepared& p = entry(key, t);
  if (p.tex && p.bakedAlpha == alpha) return p.tex;
  const size_t bytes = size_t(part.w) * size_t(part.h) * 4;
  if (bytes > kPreparedBudget / 4) return nullptr;
  // The picture's pixels at that size, taken once; each alpha of a fade is then laid into them by our
  // own code, several times faster than SDL copies a picture faded into another.
  if (p.px.empty()) {
    p.px = pixelsOf(from, &part, part.w, part.h);
    if (p.px.empty()) return nullptr;
    preparedBytes_ += bytes;
  }
  std::vector<Uint32> faded(p.px.size());
  fadeInto(p.px.data(), faded.data(), faded.size(), alpha);
  if (!p.tex) {
    if (!(p.tex = fromPixels(faded, part.w, part.h))) return nullptr;
    preparedBytes_ += bytes;
  } else if (SDL_UpdateTexture(p.tex, nullptr, faded.data(), part.w * 4) != 0) {
    return nullptr;
  }
  p.bakedAlpha = alpha;
  return p.tex;
}

void RenderContext::fillRect(BlendMode mode, const SDL_Rect& r, SDL_Color c) {
  // A translucent colour (a dim layer) blends faster as a picture of that colour with one alpha than
  // as a fill that blends each pixel on its own.
  SDL_Texture* solid = c.a < 255 && mode == BlendMode::Normal ? solidColour(c, r.w, r.h) : nullptr;
  if (solid) {
    SDL_SetTextureBlendMode(solid, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(solid, c.a);
    SDL_RenderCopy(r_, solid, nullptr, &r);
  } else {
    SDL_SetRenderDrawBlendMode(r_, sdlBlend(mode));
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r_, &r);
  }
}

SDL_Texture* RenderContext::solidColour(SDL_Color c, int w, int h) {
  // Texture ids start at 1: id 0 holds the colours.
  Prepared& p = prepared_[PreparedKey{0, c.r, c.g, c.b, 0, w, h, true}];
  p.lastFrame = frames_;
  if (p.tex) return p.tex;
  size_t bytes = size_t(w) * size_t(h) * 4;
  if (p.askedInFrames() < 2 || bytes > kPreparedBudget / 4) return nullptr;
  SDL_Texture* made = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, made);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
  SDL_RenderClear(r_);
  restoreTarget(target);
  p.tex = made;
  preparedBytes_ += bytes;
  return made;
}

namespace {
std::string twinPath(const std::string& path, int factor) {
  auto dot = path.rfind('.');
  if (dot == std::string::npos) return path;
  return path.substr(0, dot) + "@" + std::to_string(factor) + "x" + path.substr(dot);
}
}  // namespace

// Blending a picture without a single translucent pixel costs the software renderer many times a plain
// copy (a full-screen wallpaper is most of a frame), so such pictures are found once, at load.
static bool isOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  bool opaque = true;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h && opaque; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0xff) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return opaque;
}

TexturePtr RenderContext::picture(const std::string& path) {
  int factor = display_.twinFactor();
  std::string key = path + "#" + std::to_string(factor);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsedFrame = frames_;
    return it->second.texture;
  }

  SDL_Surface* surf = nullptr;
  int used = 1;
  for (int f : {4, 2}) {
    if (f > factor || surf) continue;
    surf = IMG_Load(display_.resourcePath(twinPath(path, f)).c_str());
    if (surf) used = f;
  }
  if (!surf) surf = IMG_Load(display_.resourcePath(path).c_str());
  if (!surf) {
    if (!missingLogged_[path]) {
      missingLogged_[path] = true;
      log("Cannot load picture: " + path);
    }
    cache_[key] = {nullptr, frames_};
    return nullptr;
  }
  auto t = fromSurface(surf);
  if (t) {
    t->variantScale = used;
    t->opaque = isOpaque(surf);
  }
  SDL_FreeSurface(surf);
  cache_[key] = {t, frames_};
  return t;
}

TexturePtr RenderContext::fromSurface(SDL_Surface* s) {
  if (!s) return nullptr;
  // A picture without an alpha channel would become a texture without one, which SDL's OpenGL ES 2
  // renderer blends (faded, tinted) as wholly transparent.
  SDL_Surface* withAlpha =
      !software_ && !s->format->Amask ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, withAlpha ? withAlpha : s);
  if (withAlpha) SDL_FreeSurface(withAlpha);
  if (!tex) return nullptr;
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  auto t = std::make_shared<Texture>();
  t->id = nextTextureId_++;
  t->tex = tex;
  t->pixelWidth = s->w;
  t->pixelHeight = s->h;
  return t;
}

}  // namespace pf
