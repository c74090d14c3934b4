#include "platform/render_context.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/display.h"
#include "platform/log.h"
#include "platform/picture_decoder.h"

namespace pf {
Texture::~Texture() {
  if (tex) SDL_DestroyTexture(tex);
}

namespace {
// A copy larger than this is made only of the part on the screen; none is larger than the second.
constexpr size_t kWholeCopyBytes = size_t(8) << 20, kMaxCopyBytes = size_t(16) << 20;
// Pixels held for a picture changing size stay this many drawn frames after its last such draw.
constexpr uint64_t kHeldFrames = 30;

// SDL's software renderer turns an axis-aligned textured quad into a plain copy and gets turned and
// mirrored ones wrong (a quarter turn inside a mirrored group draws unturned). Nudging one corner by a
// hair keeps such quads on the triangle path; upright ones keep the fast copy.
void keepOnTriangles(SDL_Vertex v[4]) {
  bool aligned = (v[0].position.x == v[3].position.x && v[0].position.y == v[1].position.y) ||
                 (v[0].position.y == v[3].position.y && v[0].position.x == v[1].position.x);
  bool upright = v[1].position.x > v[0].position.x && v[3].position.y > v[0].position.y;
  if (aligned && !upright) v[2].position.x += 0.01f;
}

// The whole screen pixels the quad p (clockwise from the top left) covers when it is an upright
// rectangle, and with `facing` neither mirrored nor turned; none (w == 0) otherwise.
template <class P>
SDL_Rect uprightBox(const P p[4], bool facing) {
  auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
  if (!near(p[0].y, p[1].y) || !near(p[3].y, p[2].y) || !near(p[0].x, p[3].x) || !near(p[1].x, p[2].x) ||
      (facing && !(p[1].x > p[0].x && p[3].y > p[0].y)))
    return {0, 0, 0, 0};
  const int x0 = int(std::lround(std::min(p[0].x, p[1].x))), x1 = int(std::lround(std::max(p[0].x, p[1].x)));
  const int y0 = int(std::lround(std::min(p[0].y, p[3].y))), y1 = int(std::lround(std::max(p[0].y, p[3].y)));
  return {x0, y0, x1 - x0, y1 - y0};
}

bool copyPixels(const SDL_Surface* from, SDL_Surface* to) {
  return SDL_ConvertPixels(from->w, from->h, from->format->format, from->pixels, from->pitch, to->format->format,
                           to->pixels, to->pitch) == 0;
}

// The picture a cache key is made of: its path and the twin factor after a '#'.
std::string pathOf(const std::string& key) { return key.substr(0, key.rfind('#')); }

// Whether t holds the part `used` of its picture.
bool holds(const Texture* t, PicturePart used) {
  const SDL_Point k = t ? keptSize(t->pictureWidth, t->pictureHeight, used) : SDL_Point{};
  return !t || (k.x <= t->pixelWidth && k.y <= t->pixelHeight);
}

Uint8* pixelAt(const SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; }

SDL_BlendMode sdlBlend(BlendMode m) {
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

// Content coordinates to screen pixels.
void toPixels(const Display& d, const Point corners[4], Point px[4]) {
  const double s = d.contentScale(), ox = d.screenOriginX(), oy = d.screenOriginY();
  for (int i = 0; i < 4; ++i) px[i] = {(corners[i].x - ox) * s, (corners[i].y - oy) * s};
}

// The canvas, the backdrop and the layer are only ever copied pixel for pixel: unfiltered, which a
// processor's OpenGL rasteriser draws some fifth faster.
SDL_Texture* wholeScreen(SDL_Renderer* r, Uint32 format, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}
}  // namespace

RenderContext::RenderContext(SDL_Renderer* r, const Display& d, SDL_Surface* screen)
    : screen_(screen), r_(r), display_(d) {
  SDL_RendererInfo info{};
  software_ = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  // Pictures are laid by pixman straight into the screen's pixels, which must be in a layout it takes.
  SDL_Surface* s = software_ ? this->screen() : nullptr;
  software_ = s && (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888);
}

SDL_Surface* RenderContext::screen() const {
  if (screen_) return screen_;
  SDL_Window* w = SDL_RenderGetWindow(r_);
  return w ? SDL_GetWindowSurface(w) : nullptr;
}

RenderContext::~RenderContext() { clearCache(); }

void RenderContext::clearCache() {
  cache_.clear();
  while (!prepared_.empty()) drop(prepared_.begin());
  asked_.clear();
  dropCanvas();
}

void RenderContext::dropCanvas() {
  for (SDL_Texture* t : {canvas_, backdrop_, layer_})
    if (t) SDL_DestroyTexture(t);
  canvas_ = backdrop_ = layer_ = nullptr;
  canvasW_ = canvasH_ = 0;
  screenHoldsCanvas_ = dimmed_ = false;
  SDL_FreeSurface(undimmed_);
  undimmed_ = nullptr;
}

bool RenderContext::beginCanvas(bool& fresh) {
  fresh = false;
  if (!r_ || !SDL_RenderTargetSupported(r_)) return false;
  SDL_SetRenderTarget(r_, nullptr);
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  // The software renderer's canvas is the screen itself, drawn into where it lies.
  SDL_Surface* s = software_ ? screen() : nullptr;
  if (software_ && (!s || s->w != w || s->h != h)) return false;
  if (w != canvasW_ || h != canvasH_ || s != canvasSurface_ || (!software_ && !canvas_)) {
    dropCanvas();
    canvas_ = software_ ? nullptr : wholeScreen(r_, canvasFormat, w, h);
    if (!software_ && !canvas_) return false;
    canvasW_ = w;
    canvasH_ = h;
    canvasSurface_ = s;
  }
  if (dimmed_ && screenHoldsCanvas_) copyPixels(undimmed_, s);
  fresh = !screenHoldsCanvas_;
  screenHoldsCanvas_ = true;
  dimmed_ = false;
  if (SDL_SetRenderTarget(r_, canvas_) != 0) {
    dropCanvas();
    return false;
  }
  return true;
}

bool RenderContext::beginBackdrop() {
  return drawInto(backdrop_, software_ ? canvasSurface_->format->format : canvasFormat, nullptr);
}

// Draws into the kept picture t, made if needed: holding a copy of `from`, or cleared to black.
bool RenderContext::drawInto(SDL_Texture*& t, Uint32 format, SDL_Texture* from) {
  if (!canvasW_) return false;
  flush();
  if (!t) t = wholeScreen(r_, format, canvasW_, canvasH_);
  if (!t || SDL_SetRenderTarget(r_, t) != 0) return false;
  clipOn_ = false;
  SDL_RenderSetClipRect(r_, nullptr);
  if (from) {
    SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(from, 255, 255, 255);
    SDL_RenderCopy(r_, from, nullptr, nullptr);
  } else {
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
  // Onto the screen's pixels, read: a plain copy of rows, several times faster than SDL's blit.
  SDL_Rect part = r;
  if (software_ && !SDL_GetRenderTarget(r_)) {
    if ((clipOn_ && !SDL_IntersectRect(&part, &clip_, &part)) || SDL_SetRenderTarget(r_, backdrop_) != 0) return;
    SDL_Surface* s = canvasSurface_;
    SDL_RenderReadPixels(r_, &part, s->format->format, pixelAt(s, part.x, part.y), s->pitch);
    restoreTarget(nullptr);
    return;
  }
  SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(r_, backdrop_, &r, &r);
}

// Opaque: blended with one alpha for all its pixels, which the software renderer does fastest.
bool RenderContext::beginLayer() { return backdrop_ && drawInto(layer_, SDL_PIXELFORMAT_RGB888, backdrop_); }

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
  auto k = static_cast<Uint8>(std::lround(std::clamp(dim, 0.0, 1.0) * 255));
  if (software_) {
    // The canvas is the screen: a frame drawn in part shows only what changed. Dimmed, the canvas is
    // kept aside until the next frame. The software renderer multiplies colours pixel by pixel several
    // times slower than it blends a picture of one colour with one alpha: the same dimming as black
    // laid over at 1 - dim.
    if (k < 255) {
      SDL_RenderFlush(r_);
      if (!undimmed_) undimmed_ = SDL_CreateRGBSurfaceWithFormat(0, canvasW_, canvasH_, 32, canvasSurface_->format->format);
      dimmed_ = undimmed_ && copyPixels(canvasSurface_, undimmed_);
      screenHoldsCanvas_ = dimmed_;
      fillRect(BlendMode::Normal, SDL_Rect{0, 0, canvasW_, canvasH_}, SDL_Color{0, 0, 0, Uint8(255 - k)});
      return;
    }
    SDL_FreeSurface(undimmed_);
    undimmed_ = nullptr;
    presentedInPart_ = !full;
    if (!full) presentedRects_ = rects;
    return;
  }
  if (!canvas_) return;
  SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(canvas_, k, k, k);
  SDL_RenderCopy(r_, canvas_, nullptr, nullptr);
}

void RenderContext::restoreTarget(SDL_Texture* target) {
  SDL_SetRenderTarget(r_, target);
  if (clipOn_) SDL_RenderSetClipRect(r_, &clip_);
}

double RenderContext::pixelsPerUnit() const { return display_.contentScale(); }

size_t RenderContext::preparedBytes() const {
  size_t n = 0;
  for (const auto& [k, p] : prepared_) n += p.bytes();
  return n;
}

size_t RenderContext::heldBytes() const {
  size_t n = preparedBytes();
  for (const auto& [k, c] : cache_)
    if (c.texture) n += c.texture->bytes();
  return n;
}

void RenderContext::frameBegin() {
  ++frames_;
  sweep();
  dropDecodedAfter(int(kUnusedFrames));
}

void RenderContext::sweep() {
  auto old = [this](uint64_t last, uint64_t frames) { return last + frames < frames_; };
  std::erase_if(cache_, [&](const auto& e) { return old(e.second.lastFrame, kUnusedFrames); });
  std::erase_if(asked_, [&](const auto& e) { return old(e.second.frame, 1); });
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    const Prepared& p = it->second;
    // Pixels held for a picture changing size, and its copies made then, go soon after it stops.
    const bool held = it->first.dw == 0 || p.transient;
    const bool gone = (it->first.id != 0 && p.source.expired()) || old(p.lastFrame, held ? kHeldFrames : kUnusedFrames);
    it = gone ? drop(it) : std::next(it);
  }
  // Past the budget, the least recently drawn of what is not on the screen goes, pictures with their
  // copies; pixels held for a pulse only once it has stopped (it rests a few frames at each end).
  auto oldest = [](auto& in, auto may) {
    auto found = in.end();
    for (auto it = in.begin(); it != in.end(); ++it)
      if (may(it->first, it->second) && (found == in.end() || it->second.lastFrame < found->second.lastFrame)) found = it;
    return found;
  };
  size_t bytes = heldBytes();
  while (bytes > budget) {
    auto copy = oldest(prepared_, [&](auto& k, auto& p) { return p.lastFrame + (k.dw == 0 ? kHeldFrames : 1) < frames_; });
    auto pic = oldest(cache_, [&](auto& k, auto& c) { return c.texture && c.lastFrame + 1 < frames_ && !pictureWanted(pathOf(k)); });
    if (copy == prepared_.end() && pic == cache_.end()) break;
    if (pic != cache_.end() && (copy == prepared_.end() || pic->second.lastFrame <= copy->second.lastFrame)) {
      bytes -= pic->second.texture->bytes();
      cache_.erase(pic);
    } else {
      bytes -= copy->second.bytes();
      drop(copy);
    }
  }
  pastBudget_ = bytes > budget;
}

void RenderContext::letGoUndrawn() {
  std::erase_if(cache_, [this](const auto& e) { return e.second.lastFrame < frames_; });
  for (auto it = prepared_.begin(); it != prepared_.end();) it = it->second.lastFrame < frames_ ? drop(it) : std::next(it);
}

std::map<RenderContext::PreparedKey, RenderContext::Prepared>::iterator RenderContext::drop(
    std::map<PreparedKey, Prepared>::iterator it) {
  if (it->second.tex) SDL_DestroyTexture(it->second.tex);
  return prepared_.erase(it);
}

void RenderContext::flush() {
  if (idx_.empty()) return;
  SDL_BlendMode bm = sdlBlend(batchMode_);
  if (batchTex_) SDL_SetTextureBlendMode(batchTex_, bm);
  else SDL_SetRenderDrawBlendMode(r_, bm);
  SDL_RenderGeometry(r_, batchTex_, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                     static_cast<int>(idx_.size()));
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
  Point p[4];
  toPixels(display_, corners, p);
  SDL_Rect whole = uprightBox(p, false), screen{0, 0, display_.pixelWidth(), display_.pixelHeight()}, r;
  if (whole.w <= 0 || whole.h <= 0) return false;
  flush();
  if (!SDL_IntersectRect(&whole, &screen, &r)) return true;
  fillRect(mode, r, c);
  SDL_FPoint px[4], uv[4]{};
  for (int i = 0; i < 4; ++i) px[i] = {float(p[i].x), float(p[i].y)};
  record(nullptr, mode, px, uv, c);
  return true;
}

void RenderContext::picture(const Texture& t, BlendMode mode, const Point corners[4], const SDL_FPoint uv[4],
                            SDL_Color c) {
  if (software_) {
    Point p[4];
    toPixels(display_, corners, p);
    SDL_FPoint px[4];
    for (int i = 0; i < 4; ++i) px[i] = {float(p[i].x), float(p[i].y)};
    if (copyUpright(t, mode, px, uv, c)) return;
  }
  quad(t.tex, mode, corners, uv, c);
}

// SDL's software renderer draws a picture at another size through a temporary picture that it scales
// and then blends, every time: at 1.125 times (a "@2x" twin on a 1280 x 720 screen) that costs several
// times the plain copy. So an upright picture is drawn as a copy, of a copy made once at the size it is
// shown at when it is not at that size already; one whose size changes from frame to frame is scaled
// as it is drawn, by pixman.
bool RenderContext::copyUpright(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4],
                                SDL_Color c) {
  bool straight = uv[0].y == uv[1].y && uv[3].y == uv[2].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x &&
                  uv[1].x > uv[0].x && uv[3].y > uv[0].y;
  SDL_Rect dst = uprightBox(px, true);
  if (!straight || !t.tex) return false;
  int u0 = int(std::lround(uv[0].x * t.pixelWidth)), v0 = int(std::lround(uv[0].y * t.pixelHeight));
  SDL_Rect src{u0, v0, int(std::lround(uv[2].x * t.pixelWidth)) - u0, int(std::lround(uv[2].y * t.pixelHeight)) - v0};
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return false;
  flush();
  auto bySdl = [&] {
    drawCopy(t.tex, t, mode, &src, dst, px, uv, c);
    return true;
  };
  if (src.w == dst.w && src.h == dst.h) return bySdl();
  SDL_Rect screen{0, 0, 0, 0}, shown{0, 0, 0, 0};
  SDL_RenderGetViewport(r_, &screen);
  screen.x = screen.y = 0;
  if (!SDL_IntersectRect(&dst, &screen, &shown)) return true;
  // Tinted, a translucent picture is scaled by SDL, which tints it as it draws: pixman lays its own colours.
  if (!t.opaque && (c.r != 255 || c.g != 255 || c.b != 255)) return bySdl();
  // A picture several times the screen (a background larger than it, a glow) is prepared only where it
  // lands on the screen.
  SDL_Rect kept{0, 0, dst.w, dst.h};
  if (size_t(dst.w) * size_t(dst.h) * 4 > kWholeCopyBytes) kept = {shown.x - dst.x, shown.y - dst.y, shown.w, shown.h};
  const PreparedKey key{t.id, src.x, src.y, src.w, src.h, dst.w, dst.h, kept.x, kept.y, kept.w, kept.h};
  const PreparedKey part{t.id, src.x, src.y, src.w, src.h, 0, 0};
  auto found = prepared_.find(key);
  // Asked for at another size the frame before and not at this one: its size is changing. (A frame
  // drawn in parts asks in each, and decides as a frame drawn whole.)
  Asked &keyAsked = asked_[key], &partAsked = asked_[part];
  const bool changing = found == prepared_.end() && !keyAsked.inFrameBefore(frames_) && partAsked.inFrameBefore(frames_);
  keyAsked.at(frames_);
  partAsked.at(frames_);
  Prepared* copy = found != prepared_.end() ? &entry(key, &t) : nullptr;
  // Scaled from its pixels held in memory as it is laid over the screen: no copy at each size. A pulse
  // rests a frame or two at a size at each end; past the budget a copy made for those frames would go
  // before the next rest, so while its pixels are held it is laid from them there too.
  auto held = copy || t.opaque ? prepared_.end() : prepared_.find(part);
  const bool resting = pastBudget_ && held != prepared_.end() && !held->second.px.empty();
  if (!copy && !t.opaque && (changing || resting)) {
    Prepared& p = changing ? entry(part, &t) : held->second;
    if (p.px.empty() && !(p.px = pixelsOf(t, src)).empty()) p.tiles = tileKinds(p.px, src.w, src.h);
    if (!p.px.empty()) {
      lay(p.px.data(), src.w, src.h, dst, shown, mode, c.a, &p.tiles);
      record(t.tex, mode, px, uv, c);
      return true;
    }
  }
  if (!copy && !(copy = prepare(t, key, changing))) return bySdl();
  const SDL_Rect at{dst.x + kept.x, dst.y + kept.y, kept.w, kept.h};
  if (copy->tex) {
    drawCopy(copy->tex, t, mode, nullptr, at, px, uv, c);
    return true;
  }
  SDL_IntersectRect(&at, &shown, &shown);
  lay(copy->px.data(), kept.w, kept.h, at, shown, mode, c.a);
  record(t.tex, mode, px, uv, c);
  return true;
}

void RenderContext::drawCopy(SDL_Texture* tex, const Texture& t, BlendMode mode, const SDL_Rect* from,
                             const SDL_Rect& dst, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c) {
  // An opaque picture at full alpha covers what lies under it: a plain copy.
  const bool opaque = t.opaque && (mode == BlendMode::Normal || mode == BlendMode::Opaque);
  SDL_SetTextureBlendMode(tex, opaque && c.a == 255 ? SDL_BLENDMODE_NONE
                                                    : sdlBlend(mode == BlendMode::Opaque ? BlendMode::Normal : mode));
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_RenderCopy(r_, tex, from, &dst);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  record(t.tex, mode, px, uv, c);
}

std::vector<Uint32> RenderContext::pixelsOf(const Texture& t, const SDL_Rect& src) {
  std::vector<Uint32> px;
  SDL_Texture* copy = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, src.w, src.h);
  if (!copy) return px;
  flush();
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, copy);
  SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(t.tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.tex, 255);
  SDL_RenderCopy(r_, t.tex, &src, nullptr);
  px.resize(size_t(src.w) * size_t(src.h));
  if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), src.w * 4) != 0) px.clear();
  restoreTarget(target);
  SDL_DestroyTexture(copy);
  if (t.opaque)
    for (Uint32& p : px) p |= 0xff000000;
  premultiply(px);
  return px;
}

RenderContext::Prepared* RenderContext::prepare(const Texture& t, const PreparedKey& key, bool changing) {
  const SDL_Rect src{key.x, key.y, key.w, key.h}, kept{key.kx, key.ky, key.kw, key.kh};
  if (size_t(kept.w) * size_t(kept.h) * 4 > kMaxCopyBytes) return nullptr;
  const PreparedKey part{t.id, src.x, src.y, src.w, src.h, 0, 0};
  auto held = prepared_.find(part);
  // Only the source pixels the part kept samples, a few more on each side, unless all are held.
  const double sx = double(src.w) / key.dw, sy = double(src.h) / key.dh;
  const int x0 = std::max(0, int(kept.x * sx) - 2), x1 = std::min(src.w, int(std::ceil((kept.x + kept.w) * sx)) + 2);
  const int y0 = std::max(0, int(kept.y * sy) - 2), y1 = std::min(src.h, int(std::ceil((kept.y + kept.h) * sy)) + 2);
  const bool all = held != prepared_.end() && !held->second.px.empty();
  const SDL_Rect sub = all ? SDL_Rect{0, 0, src.w, src.h} : SDL_Rect{x0, y0, x1 - x0, y1 - y0};
  std::vector<Uint32> read = all ? std::vector<Uint32>{} : pixelsOf(t, SDL_Rect{src.x + sub.x, src.y + sub.y, sub.w, sub.h});
  Uint32* from = all ? held->second.px.data() : read.data();
  if (!all && read.empty()) return nullptr;
  std::vector<Uint32> out(size_t(kept.w) * size_t(kept.h));
  composite(from, sub, src.w, src.h, key.dw, key.dh, kept, out.data(), kept.w * 4, LayOp::Source, 255,
            all ? &held->second.tiles : nullptr, spare_);
  // An opaque picture's copy is SDL's, without an alpha channel: copied plainly or, faded, blended with
  // one alpha for all its pixels. A translucent one's stays in memory, for pixman to lay over the screen.
  SDL_Texture* tex = nullptr;
  if (t.opaque) {
    tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, kept.w, kept.h);
    if (tex && SDL_UpdateTexture(tex, nullptr, out.data(), kept.w * 4) != 0) SDL_DestroyTexture(tex), tex = nullptr;
    if (!tex) return nullptr;
  }
  Prepared& p = entry(key, &t);
  p.w = kept.w;
  p.h = kept.h;
  p.tex = tex;
  if (!tex) p.px = std::move(out);
  // Made at a size of the moment: it goes as the held pixels do, which the next sizes are made from.
  p.transient = changing;
  if (changing && !all && sub.w == src.w && sub.h == src.h) {
    Prepared& whole = entry(part, &t);
    whole.tiles = tileKinds(read, src.w, src.h);
    whole.px = std::move(read);
  }
  return &p;
}

void RenderContext::lay(Uint32* px, int w, int h, const SDL_Rect& at, SDL_Rect part, BlendMode mode, Uint8 alpha,
                        Tiles* tiles) {
  if ((clipOn_ && !SDL_IntersectRect(&part, &clip_, &part)) || part.w <= 0 || part.h <= 0) return;
  const LayOp op = mode == BlendMode::Add || mode == BlendMode::Screen ? LayOp::Add : LayOp::Over;
  const SDL_Rect from{part.x - at.x, part.y - at.y, part.w, part.h};
  SDL_RenderFlush(r_);
  // A kept picture (the backdrop, the layer) holds its pixels inside SDL: they are read, laid over and
  // written back. The screen's are at hand.
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  std::vector<Uint32> under(target ? size_t(part.w) * size_t(part.h) : 0);
  if (target && SDL_RenderReadPixels(r_, &part, SDL_PIXELFORMAT_ARGB8888, under.data(), part.w * 4) != 0) return;
  const SDL_Surface* s = screen();
  void* to = target ? static_cast<void*>(under.data()) : pixelAt(s, part.x, part.y);
  composite(px, SDL_Rect{0, 0, w, h}, w, h, at.w, at.h, from, to, target ? part.w * 4 : s->pitch, op, alpha, tiles, spare_);
  if (target) SDL_UpdateTexture(target, &part, under.data(), part.w * 4);
}

void RenderContext::keep(const std::string& path) {
  auto it = cache_.find(cacheKey(path));
  if (it == cache_.end()) return;
  it->second.lastFrame = frames_;
  if (it->second.texture) keep(*it->second.texture);
}

// As a draw would: what is prepared from it stays, and it is asked for at the sizes it was.
void RenderContext::keep(const Texture& t) {
  const PreparedKey first{t.id, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN};
  for (auto it = prepared_.lower_bound(first); it != prepared_.end() && it->first.id == t.id; ++it)
    it->second.lastFrame = frames_;
  for (auto it = asked_.lower_bound(first); it != asked_.end() && it->first.id == t.id; ++it) it->second.at(frames_);
}

RenderContext::Prepared& RenderContext::entry(const PreparedKey& key, const Texture* t) {
  Prepared& p = prepared_[key];
  p.lastFrame = frames_;
  if (t && p.source.expired()) p.source = t->weak_from_this();
  return p;
}

void RenderContext::record(SDL_Texture* tex, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c) {
  if (!recording_) return;
  Batch b{tex, sdlBlend(mode), {}, {0, 1, 2, 0, 2, 3}};
  for (int i = 0; i < 4; ++i) b.verts.push_back(SDL_Vertex{px[i], c, uv[i]});
  recording_->push_back(std::move(b));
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
  Prepared& p = entry(PreparedKey{0, c.r, c.g, c.b, 0, w, h}, nullptr);
  if (p.tex || size_t(w) * size_t(h) * 4 > kMaxCopyBytes) return p.tex;
  SDL_Texture* made = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!made) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, made);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
  SDL_RenderClear(r_);
  restoreTarget(target);
  p.tex = made;
  p.w = w;
  p.h = h;
  return made;
}

void RenderContext::readAhead(const std::string& path) {
  if (!cache_.count(cacheKey(path))) decodeAhead(display_, path, software_);
}

std::string RenderContext::cacheKey(const std::string& path) const {
  return path + "#" + std::to_string(display_.twinFactor());
}

TexturePtr RenderContext::picture(const std::string& path, PicturePart used) {
  const std::string key = cacheKey(path);
  if (auto it = cache_.find(key); it != cache_.end() && holds(it->second.texture.get(), used)) {
    it->second.lastFrame = frames_;
    return it->second.texture;
  }

  DecodedPicture decoded = decodePicture(display_, path, software_);
  SDL_Surface* surf = decoded.surface;
  if (!surf) {
    if (!missingLogged_[path]) {
      missingLogged_[path] = true;
      log("Cannot load picture: " + path);
    }
    cache_[key] = {nullptr, frames_};
    return nullptr;
  }
  SDL_Surface* part = partOf(surf, used);
  auto t = fromSurface(part);
  SDL_FreeSurface(part);
  if (t) {
    t->variantScale = decoded.variantScale;
    t->opaque = decoded.opaque;
    t->pictureWidth = surf->w;
    t->pictureHeight = surf->h;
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
  t->pixelWidth = t->pictureWidth = s->w;
  t->pixelHeight = t->pictureHeight = s->h;
  return t;
}

}  // namespace pf
