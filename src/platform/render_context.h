#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/picture_decoder.h"
#include "platform/pixman_lay.h"

namespace pf {

class Display;

// A texture loaded from the resource tree, with the factor between its pixels and the base picture's.
struct Texture : std::enable_shared_from_this<Texture> {
  SDL_Texture* tex = nullptr;
  int pixelWidth = 0, pixelHeight = 0;
  int pictureWidth = 0, pictureHeight = 0;  // of its file, whose top left part it may hold
  double variantScale = 1;  // 2 for an "@2x" twin, 4 for "@4x"
  bool opaque = false;      // no pixel lets what lies below show through
  uint64_t id = 0;          // never reused within a run, unlike the SDL pointer
  size_t bytes() const { return size_t(pixelWidth) * size_t(pixelHeight) * 4; }
  ~Texture();
};
using TexturePtr = std::shared_ptr<Texture>;

// Draws triangles in content coordinates onto an SDL renderer, batching runs that share a texture and
// blend mode, and owns the textures made for that renderer.
class RenderContext {
 public:
  // screen: the surface a software renderer draws into, unless it draws into its window's.
  RenderContext(SDL_Renderer* r, const Display& d, SDL_Surface* screen = nullptr);
  ~RenderContext();

  SDL_Renderer* renderer() const { return r_; }
  double pixelsPerUnit() const;

  // Vertices are in content coordinates; colours carry the combined alpha.
  void triangles(SDL_Texture* tex, BlendMode mode, const SDL_Vertex* v, int nv, const int* idx, int ni);
  void quad(SDL_Texture* tex, BlendMode mode, const Point corners[4], const SDL_FPoint uv[4], SDL_Color c);
  // A picture (or the part of it that uv gives) on a quad; uv is clockwise from the top left.
  void picture(const Texture& t, BlendMode mode, const Point corners[4], const SDL_FPoint uv[4], SDL_Color c);
  void flush();

  // Loads a picture of the resource tree, taking its "@2x"/"@4x" twin when the content scale asks for it.
  // One left out of kUnusedFrames drawn frames in a row (3 s of a moving screen) goes with its copies.
  // Only its part `used` is held (a sheet's frames), read again whole when it is drawn whole.
  TexturePtr picture(const std::string& path, PicturePart used = {});
  // Starts reading a picture about to be drawn that is not loaded, off the frame.
  void readAhead(const std::string& path);
  static constexpr uint64_t kUnusedFrames = 180;
  // A frame shows these without drawing them: they and their prepared copies stay as if drawn.
  void keep(const std::string& path);
  void keep(const Texture& t);
  // From a surface the caller owns (text); not cached.
  TexturePtr fromSurface(SDL_Surface* s);
  void clearCache();

  // The screen kept from frame to frame, drawn into between beginCanvas and presentCanvas: on the
  // software renderer the screen's own pixels, elsewhere a picture copied onto the screen. False when
  // the renderer cannot draw into a picture; `fresh` when it holds nothing of the last frame.
  bool beginCanvas(bool& fresh);
  // Keeps drawing inside r (screen pixels); nullptr lifts that.
  void setClip(const SDL_Rect* r);
  // Shows the canvas with its colours times dim (a fade through black). On the software renderer a
  // frame drawn in `rects` is presented in those only.
  void presentCanvas(double dim, bool full = true, const std::vector<SDL_Rect>& rects = {});
  bool presentedInPart() const { return presentedInPart_; }
  const std::vector<SDL_Rect>& presentedRects() const { return presentedRects_; }
  // Something drew onto the screen past the canvas: on the software renderer it holds no canvas.
  void screenOverdrawn() {
    if (software_) screenHoldsCanvas_ = false;
  }
  // The backdrop: a second kept screen of what lies under the top, drawn into from cleared until
  // endBackdrop. False when it cannot be made.
  bool beginBackdrop();
  void endBackdrop();
  // Copies the backdrop's part r (screen pixels) onto the canvas.
  void copyBackdrop(const SDL_Rect& r);
  // The layer: the backdrop with the top drawn over it at full alpha, blended over the canvas with
  // one alpha by blendLayer.
  bool beginLayer();
  void endLayer() { endBackdrop(); }
  void blendLayer(double alpha);
  // The screen's own pixel layout makes the copy onto it a plain copy.
  Uint32 canvasFormat = SDL_PIXELFORMAT_ARGB8888;

  // A batch as handed to SDL_RenderGeometry; benchmarks record them to replay on bare SDL.
  struct Batch {
    SDL_Texture* tex;
    SDL_BlendMode mode;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
  };
  void record(std::vector<Batch>* into) { recording_ = into; }

  void frameBegin();
  // Bytes of what is prepared from pictures, and of that and the pictures: under one budget, past which
  // the least recently drawn of those not on the screen go.
  size_t preparedBytes() const;
  size_t heldBytes() const;
  static constexpr size_t kBudget = size_t(32) << 20;
  size_t budget = kBudget;
  // Lets go every picture and copy the frame just drawn did not draw (the screen left behind).
  void letGoUndrawn();

 private:
  // An upright picture on the software renderer: a plain copy of it or of a copy at the size shown.
  bool copyUpright(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c);
  // The pixels of t's part src, premultiplied by their alpha, or none where they cannot be read.
  std::vector<Uint32> pixelsOf(const Texture& t, const SDL_Rect& src);
  // Lays w x h premultiplied pixels, scaled to the screen box `at`, over its part `part`, by pixman; with
  // their tiles (soft ones by their nearest, at one alpha from a faded copy).
  void lay(Uint32* px, int w, int h, const SDL_Rect& at, SDL_Rect part, BlendMode mode, Uint8 alpha,
           Tiles* tiles = nullptr);
  void drawCopy(SDL_Texture* tex, const Texture& t, BlendMode mode, const SDL_Rect* from, const SDL_Rect& dst,
                const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c);
  bool fillUpright(BlendMode mode, const Point corners[4], SDL_Color c);
  SDL_Texture* solidColour(SDL_Color c, int w, int h);
  // Fills r (screen pixels) with c, a translucent one through a picture of its colour.
  void fillRect(BlendMode mode, const SDL_Rect& r, SDL_Color c);
  bool drawInto(SDL_Texture*& t, Uint32 format, SDL_Texture* from);
  SDL_Surface* screen() const;
  void restoreTarget(SDL_Texture* target);
  void record(SDL_Texture* tex, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c);
  void dropCanvas();
  // Lets go what was not drawn for long, and past the budget what is not on the screen.
  void sweep();
  // A picture's key in the cache: its path at the screen's twin factor.
  std::string cacheKey(const std::string& path) const;

  // A copy of a picture's part at a size (only its part `kept` for a picture larger than the screen),
  // or that part's pixels held in memory (dw == 0).
  struct PreparedKey {
    uint64_t id;
    int x, y, w, h, dw, dh;
    int kx = 0, ky = 0, kw = 0, kh = 0;
    auto operator<=>(const PreparedKey&) const = default;
  };
  // An opaque picture's copy is a texture; others are premultiplied pixels in memory.
  struct Prepared {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    std::vector<Uint32> px;
    bool transient = false;
    Tiles tiles;  // of held pixels: the kinds of their tiles, their copy faded
    uint64_t lastFrame = 0;
    std::weak_ptr<const Texture> source;  // it goes with its picture (a text replaced, a scene left)
    size_t bytes() const { return (tex ? size_t(w) * size_t(h) * 4 : 0) + px.size() * 4 + tiles.bytes(); }
  };
  std::map<PreparedKey, Prepared> prepared_;
  std::map<PreparedKey, Prepared>::iterator drop(std::map<PreparedKey, Prepared>::iterator it);
  // Makes the copy under key; `changing`: at a size of the moment.
  Prepared* prepare(const Texture& t, const PreparedKey& key, bool changing);
  // The last two frames each copy and each picture part was asked for in: a part asked for at a new
  // size in the frame after it was drawn at another is changing size, and scaled as it is drawn.
  struct Asked {
    uint64_t frame = 0, before = 0;
    void at(uint64_t f) {
      if (frame != f) before = frame, frame = f;
    }
    bool inFrameBefore(uint64_t f) const { return frame && (frame + 1 == f || (frame == f && before && before + 1 == f)); }
  };
  std::map<PreparedKey, Asked> asked_;
  Prepared& entry(const PreparedKey& key, const Texture* t);
  uint64_t frames_ = 0;
  bool pastBudget_ = false;  // what is held was past the budget at the last sweep
  uint64_t nextTextureId_ = 1;
  bool software_ = false;
  bool screenHoldsCanvas_ = false, presentedInPart_ = false;
  std::vector<SDL_Rect> presentedRects_;
  std::vector<Uint32> spare_;  // a picture scaled before it is added
  // The software renderer's canvas while the screen shows it dimmed.
  SDL_Surface *screen_ = nullptr, *canvasSurface_ = nullptr, *undimmed_ = nullptr;
  bool dimmed_ = false;
  SDL_Texture* canvas_ = nullptr;
  SDL_Texture* backdrop_ = nullptr;
  SDL_Texture* layer_ = nullptr;
  int canvasW_ = 0, canvasH_ = 0;
  SDL_Rect clip_{};
  bool clipOn_ = false;

  SDL_Renderer* r_;
  const Display& display_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
  SDL_Texture* batchTex_ = nullptr;
  BlendMode batchMode_ = BlendMode::Normal;
  struct Cached {
    TexturePtr texture;
    uint64_t lastFrame = 0;
  };
  std::map<std::string, Cached> cache_;
  std::map<std::string, bool> missingLogged_;
  std::vector<Batch>* recording_ = nullptr;
};

}  // namespace pf
