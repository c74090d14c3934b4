#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/geometry.h"

namespace pf {

class Display;

// A texture loaded from the resource tree, with the factor between its pixels and the base picture's.
struct Texture {
  SDL_Texture* tex = nullptr;
  int pixelWidth = 0, pixelHeight = 0;
  double variantScale = 1;  // 2 for an "@2x" twin, 4 for "@4x"
  bool opaque = false;      // no pixel lets what lies below show through
  ~Texture();
};
using TexturePtr = std::shared_ptr<Texture>;

// Draws triangles in content coordinates onto an SDL renderer, batching runs that share a texture and
// blend mode, and owns the textures made for that renderer.
class RenderContext {
 public:
  RenderContext(SDL_Renderer* r, const Display& d);
  ~RenderContext();

  SDL_Renderer* renderer() const { return r_; }
  const Display& display() const { return display_; }
  double pixelsPerUnit() const;

  // Vertices are in content coordinates; colours carry the combined alpha.
  void triangles(SDL_Texture* tex, BlendMode mode, const SDL_Vertex* v, int nv, const int* idx, int ni);
  void quad(SDL_Texture* tex, BlendMode mode, const Point corners[4], const SDL_FPoint uv[4], SDL_Color c);
  void flush();

  // Loads a picture of the resource tree, taking its "@2x"/"@4x" twin when the content scale asks for it.
  // A picture not drawn for kUnusedMs is let go, so that memory follows what the screens show.
  TexturePtr picture(const std::string& path);
  static constexpr double kUnusedMs = 3000;
  // A texture made from a surface the caller owns (text); not cached.
  TexturePtr fromSurface(SDL_Surface* s);
  void clearCache() { cache_.clear(); }

  // A batch as handed to SDL_RenderGeometry; benchmarks record them to replay on bare SDL.
  struct Batch {
    SDL_Texture* tex;
    SDL_BlendMode mode;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
  };
  void record(std::vector<Batch>* into) { recording_ = into; }

  // nowMs: the engine's time, by which unused pictures age.
  void frameBegin(double nowMs = 0);
  int drawCalls() const { return drawCalls_; }

 private:
  SDL_BlendMode sdlBlend(BlendMode m);

  SDL_Renderer* r_;
  const Display& display_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  SDL_Texture* batchTex_ = nullptr;
  BlendMode batchMode_ = BlendMode::Normal;
  struct Cached {
    TexturePtr texture;
    double lastUsedMs = 0;
  };
  std::map<std::string, Cached> cache_;
  double nowMs_ = 0, sweptMs_ = 0;
  std::map<std::string, bool> missingLogged_;
  SDL_BlendMode screenMode_ = SDL_BLENDMODE_INVALID;
  bool screenChecked_ = false;
  int drawCalls_ = 0;
  std::vector<Batch>* recording_ = nullptr;
};

}  // namespace pf
