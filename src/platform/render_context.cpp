#include "platform/render_context.h"

#include <SDL_image.h>

#include "platform/display.h"
#include "platform/log.h"

namespace pf {

Texture::~Texture() {
  if (tex) SDL_DestroyTexture(tex);
}

RenderContext::RenderContext(SDL_Renderer* r, const Display& d) : r_(r), display_(d) {}

RenderContext::~RenderContext() { cache_.clear(); }

double RenderContext::pixelsPerUnit() const { return display_.contentScale(); }

SDL_BlendMode RenderContext::sdlBlend(BlendMode m) {
  switch (m) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    case BlendMode::Screen:
      if (!screenChecked_) {
        screenChecked_ = true;
        // 1 - (1 - src)(1 - dst) = src + dst * (1 - src). The software renderer refuses custom modes;
        // additive is the closest it has, so it stands in there.
        SDL_BlendMode custom = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        SDL_Texture* probe = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        bool ok = probe && SDL_SetTextureBlendMode(probe, custom) == 0;
        if (probe) SDL_DestroyTexture(probe);
        screenMode_ = ok ? custom : SDL_BLENDMODE_ADD;
      }
      return screenMode_;
    default: return SDL_BLENDMODE_BLEND;
  }
}

void RenderContext::frameBegin(double nowMs) {
  drawCalls_ = 0;
  nowMs_ = nowMs;
  if (nowMs_ - sweptMs_ < kUnusedMs / 4) return;
  sweptMs_ = nowMs_;
  std::erase_if(cache_, [this](const auto& e) { return nowMs_ - e.second.lastUsedMs > kUnusedMs; });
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
  // SDL's software renderer turns an axis-aligned textured quad into a plain copy and gets turned and
  // mirrored ones wrong (a quarter turn inside a mirrored group draws unturned). Nudging one corner by a
  // hair keeps such quads on the triangle path; upright ones keep the fast copy.
  if (tex) {
    bool aligned = (v[0].position.x == v[3].position.x && v[0].position.y == v[1].position.y) ||
                   (v[0].position.y == v[3].position.y && v[0].position.x == v[1].position.x);
    bool upright = v[1].position.x > v[0].position.x && v[3].position.y > v[0].position.y;
    if (aligned && !upright) v[2].position.x += 0.01f;
  }
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  triangles(tex, mode, v, 4, idx, 6);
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
    it->second.lastUsedMs = nowMs_;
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
    cache_[key] = {nullptr, nowMs_};
    return nullptr;
  }
  auto t = fromSurface(surf);
  if (t) {
    t->variantScale = used;
    t->opaque = isOpaque(surf);
  }
  SDL_FreeSurface(surf);
  cache_[key] = {t, nowMs_};
  return t;
}

TexturePtr RenderContext::fromSurface(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
  if (!tex) return nullptr;
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  auto t = std::make_shared<Texture>();
  t->tex = tex;
  t->pixelWidth = s->w;
  t->pixelHeight = s->h;
  return t;
}

}  // namespace pf
