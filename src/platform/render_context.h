#pragma once
#include <SDL.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/stretch.h"

namespace pf {

class Display;

// A texture loaded from the resource tree, with the factor between its pixels and the base picture's.
struct Texture : std::enable_shared_from_this<Texture> {
  SDL_Texture* tex = nullptr;
  int pixelWidth = 0, pixelHeight = 0;
  double variantScale = 1;  // 2 for an "@2x" twin, 4 for "@4x"
  bool opaque = false;      // no pixel lets what lies below show through
  uint64_t id = 0;          // never reused within a run, unlike the SDL pointer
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
  // A picture (or the part of it that uv gives) on a quad; uv is clockwise from the top left.
  void picture(const Texture& t, BlendMode mode, const Point corners[4], const SDL_FPoint uv[4], SDL_Color c);
  void flush();

  // Loads a picture of the resource tree, taking its "@2x"/"@4x" twin when the content scale asks for it.
  // A picture left out of kUnusedFrames drawn frames in a row (3 s of a moving screen) is let go, so
  // that memory follows what the screens show; a still screen, which draws nothing, keeps its own.
  TexturePtr picture(const std::string& path);
  static constexpr uint64_t kUnusedFrames = 180;
  // A frame shows these without drawing them: they and their prepared copies stay as if drawn.
  void keep(const std::string& path);
  void keep(const Texture& t);
  // A texture made from a surface the caller owns (text); not cached.
  TexturePtr fromSurface(SDL_Surface* s);
  void clearCache();

  // The screen kept from frame to frame, so that a frame draws only what changed: drawing goes into it
  // between beginCanvas and presentCanvas. False when the renderer cannot draw into a picture; `fresh`
  // when it was just made (or remade for a new size) and holds nothing yet.
  bool beginCanvas(bool& fresh);
  // Keeps drawing inside r (screen pixels); nullptr lifts that.
  void setClip(const SDL_Rect* r);
  // Copies the canvas onto the screen with its colours times dim, as a fade through black shows it.
  // Where the screen keeps its pixels from frame to frame (the software renderer's), a frame drawn
  // only in `rects` (when not `full`) copies only those; presentedInPart() then says so.
  void presentCanvas(double dim, bool full = true, const std::vector<SDL_Rect>& rects = {});
  bool presentedInPart() const { return presentedInPart_; }
  const std::vector<SDL_Rect>& presentedRects() const { return presentedRects_; }
  // Something drew onto the screen past the canvas: the next copy is whole.
  void screenOverdrawn() { screenHoldsCanvas_ = false; }
  // The backdrop: a second kept screen of what lies under the top layer. beginBackdrop makes it (if
  // needed) and draws into it: cleared, holding a copy of the canvas, or as it was; endBackdrop goes
  // back to the canvas. False when it cannot be made.
  enum class BackdropStart { Clear, FromCanvas, Keep };
  bool beginBackdrop(BackdropStart start = BackdropStart::Clear);
  void endBackdrop();
  // Copies the backdrop's part r (screen pixels) onto the canvas.
  void copyBackdrop(const SDL_Rect& r);
  // The layer: the backdrop with the top drawn over it at full alpha. beginLayer makes it (if needed),
  // copies the backdrop into it and draws into it; endLayer goes back to the canvas; blendLayer lays it
  // over the canvas with one alpha.
  bool beginLayer();
  void endLayer() { endBackdrop(); }
  void blendLayer(double alpha);
  // The canvas's pixel layout: the screen's own makes the copy onto it a plain copy. The headless host
  // keeps ARGB8888, its screen's, so that drawing into the canvas blends exactly as onto the screen.
  Uint32 canvasFormat = SDL_PIXELFORMAT_ARGB8888;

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
  // Where this frame drew a picture otherwise than a screen that stands still draws it (a spinning one,
  // at the nearest whole degree and pixel), in screen pixels: the next frame draws there again, so that
  // the frame a spin stops on does not stay on the screen.
  const std::vector<SDL_Rect>& roughlyDrawn() const { return rough_; }
  // Bytes held by the pictures prepared at the size they are drawn at.
  size_t preparedBytes() const { return preparedBytes_; }

 private:
  SDL_BlendMode sdlBlend(BlendMode m);
  // The software renderer's path for an upright picture: a plain copy of a picture already at its size
  // on screen. False when the quad is turned, mirrored or not on the software renderer.
  bool copyUpright(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c);
  bool copyTurned(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c);
  // A small picture whose turn changes from frame to frame (a spinning star): drawn from a copy turned
  // to the nearest whole degree, at the nearest whole pixel, shared by every draw at that turn.
  bool copySpinning(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c);
  // Makes a copy of the picture `from` drawn by the quad v (box pixels) into a picture of w x h; the
  // caller's target stays.
  SDL_Texture* turnedCopy(SDL_Texture* from, SDL_Vertex v[4], int w, int h);
  // Draws a prepared copy onto dst at alpha (c's, or 255 for one with its alpha laid in).
  void drawPrepared(SDL_Texture* tex, const Texture& t, BlendMode mode, const SDL_Rect& dst, const SDL_FPoint px[4],
                    const SDL_FPoint uv[4], SDL_Color c, Uint8 alpha);
  // atOnce: made at the first ask, for a copy that others are made from or that a draw cannot go without.
  SDL_Texture* prepared(const Texture& t, const SDL_Rect& src, int w, int h, bool withoutAlpha, bool atOnce = false);
  SDL_Texture* wholeScreen(Uint32 format, int w, int h);
  // `pixels`, when given, gets the copy's pixels as a picture in memory (read once), or nullptr.
  SDL_Texture* uprightAtSize(const Texture& t, const SDL_FPoint px[4], const SDL_FPoint uv[4], double share,
                            SDL_FPoint at[4], PixelsView* pixels = nullptr);
  // The pixels of `part` of `from` (all of it for nullptr) copied at w x h, or none where that failed.
  std::vector<Uint32> pixelsOf(SDL_Texture* from, const SDL_Rect* part, int w, int h);
  // A picture made from pixels in memory.
  SDL_Texture* fromPixels(const std::vector<Uint32>& px, int w, int h);
  void drawTriangles(SDL_Texture* tex, const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint at[4],
                     const SDL_FPoint uv[4], SDL_Color c);
  // Whether dst reaches past the screen's edge; shown gets the part of it on the screen.
  bool pastTheEdge(const SDL_Rect& dst, SDL_Rect& shown);
  // The part of src, drawn onto dst, that lands on shown, widened to whole source pixels and by margin
  // more on each side, within src.
  static SDL_Rect landedPart(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& shown, int margin);
  SDL_Texture* landedCopy(const Texture& t, const SDL_Rect& src, SDL_Rect& dst);
  // The part `part` of `from` (t itself, or its copy at the size shown, of t's part src) with alpha laid
  // into its pixels, at that size.
  SDL_Texture* fadedAtSize(const Texture& t, SDL_Texture* from, const SDL_Rect& part, const SDL_Rect& src, Uint8 alpha);
  // A picture whose size changes from frame to frame (a glow pulsing), scaled and laid over the screen
  // by our own code from its pixels held in memory: SDL scales through a temporary picture each time,
  // at a fraction of the speed. False where it is not pulsing or cannot be drawn so.
  bool drawStretched(const Texture& t, BlendMode mode, const SDL_Rect& src, const SDL_Rect& dst, Uint8 alpha);
  bool fillUpright(BlendMode mode, const Point corners[4], SDL_Color c);
  SDL_Texture* solidColour(SDL_Color c, int w, int h);
  // Fills r (screen pixels) with c, a translucent one through a picture of its colour.
  void fillRect(BlendMode mode, const SDL_Rect& r, SDL_Color c);
  void dropPrepared();
  // Back to the target drawn into before a copy was prepared, with its clip (a switch of target
  // forgets it).
  void restoreTarget(SDL_Texture* target);
  // Copies `part` of `from` (all of it for nullptr) over all of `into`, with alpha laid in; the target
  // drawn into, its clip and from's blend mode stay as they were.
  void copyInto(SDL_Texture* into, SDL_Texture* from, const SDL_Rect* part, Uint8 alpha);
  // Runs draw with `into` as the target and `from` unblended; the target drawn into, its clip and
  // from's blend mode stay as they were.
  void drawInto(SDL_Texture* into, SDL_Texture* from, const std::function<void()>& draw);
  // Notes r (screen pixels), as far as it lies inside the clip, as drawn roughly.
  void roughly(const SDL_Rect& r);
  // Records a picture's quad for the tests that read what was drawn.
  void record(const Texture& t, BlendMode mode, const SDL_FPoint px[4], const SDL_FPoint uv[4], SDL_Color c);
  void dropCanvas();

  // One picture part at one size on screen (for a faded opaque picture: without its alpha channel),
  // once it was asked for twice; a size that changes every frame, as in a pulse, is drawn scaled.
  // A copy with an alpha laid in, at the size shown.
  enum class Faded : uint8_t { No, AtSize };
  struct PreparedKey {
    uint64_t id;
    int x, y, w, h, dw, dh;
    bool withoutAlpha;
    std::array<int, 16> turned{};  // a turned picture: its corners in its box and its part, finely rounded
    bool spun = false;             // a spinning picture's copy: turned holds its part, size and turn
    Faded faded = Faded::No;
    auto operator<=>(const PreparedKey&) const = default;
  };
  struct Prepared {
    SDL_Texture* tex = nullptr;
    uint64_t lastFrame = 0;
    int asked = 0;  // in how many frames; a frame drawn in several parts asks once
    uint64_t askedFrame = 0;
    int askedInFrames() {
      if (askedFrame != lastFrame) {
        askedFrame = lastFrame;
        ++asked;
      }
      return asked;
    }
    std::weak_ptr<const Texture> source;  // a copy goes with its picture (a text replaced, a scene left)
    std::vector<Uint32> px;               // its pixels in memory, where they were needed
    int bakedAlpha = -1;  // a faded copy: the alpha laid in
  };
  std::map<PreparedKey, Prepared> prepared_;
  // The last frame each picture was drawn turned in, and the one before that.
  struct TurnSeen {
    uint64_t frame = 0, before = 0;
  };
  std::map<uint64_t, TurnSeen> turnedFrame_;
  struct LandedSeen {
    uint64_t frame = 0;
    SDL_Rect part{}, onto{};
  };
  std::map<uint64_t, LandedSeen> landedFrame_;  // where a background too large to copy whole last landed
  // A picture part drawn scaled: the size shown at the last frame it was drawn and the last frame that
  // size differed from the frame before's; while it pulses, its pixels at the part's own size.
  struct Held {
    std::vector<Uint32> px;
    int shownW = 0, shownH = 0;
    uint64_t shownFrame = 0, resizedFrame = 0;
    std::weak_ptr<const Texture> source;
  };
  std::map<std::array<int64_t, 5>, Held> held_;
  // Takes the pixels of the part src of t into `into`.
  bool hold(const Texture& t, const SDL_Rect& src, Held& into);
  // What drawStretched writes into before it is drawn, as large as the largest part yet; the last frame
  // it was, and the last a part needed most of it, across and down.
  SDL_Texture* scratch_ = nullptr;
  int scratchW_ = 0, scratchH_ = 0;
  uint64_t scratchFrame_ = 0, scratchFullFrame_ = 0;
  // A copy turned by our own code from an upright copy in memory into p: SDL's triangle filler costs
  // several times as much for a picture of a star's size. Keeps the turned pixels, for faded copies.
  bool turnByUs(Prepared& p, const PixelsView& upright, const SDL_Vertex v[4], int w, int h);
  // The copy under key, marked drawn this frame and going with t.
  Prepared& entry(const PreparedKey& key, const Texture& t);
  // The first of a picture's prepared copies (or what follows them, when it has none).
  std::map<PreparedKey, Prepared>::iterator preparedOf(uint64_t id);
  size_t preparedBytes_ = 0;
  uint64_t frames_ = 0;
  uint64_t nextTextureId_ = 1;
  bool software_ = false;
  bool screenHoldsCanvas_ = false, presentedInPart_ = false;
  std::vector<SDL_Rect> presentedRects_;
  std::vector<SDL_Rect> rough_;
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
    uint64_t lastUsedFrame = 0;
  };
  std::map<std::string, Cached> cache_;
  uint64_t sweptFrame_ = 0;
  std::map<std::string, bool> missingLogged_;
  int drawCalls_ = 0;
  std::vector<Batch>* recording_ = nullptr;
};

}  // namespace pf
