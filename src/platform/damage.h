#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/display_object.h"
#include "platform/render_context.h"

namespace pf {

class Display;

// What a frame must draw of a screen kept from the last one. The objects that draw (the leaves under
// the root) are counted in drawing order; the backdrop and the layer are runs of that order.
struct DrawPlan {
  // Everything, or only the rectangles (screen pixels, inside the screen, apart from each other).
  bool full = true;
  std::vector<SDL_Rect> rects;
  // When all that is drawn lies inside one object (a scene fading in or out over black), the screen is
  // that object drawn whole and then dimmed by `dim`: the fade changes nothing but the dimming.
  DisplayObject* root = nullptr;
  Affine rootTransform;
  double dim = 1;
  // When only objects late in the drawing order change, frame after frame (a dragged piece, a pulsing
  // button on an overlay), the objects before them are kept as a picture of their own, the backdrop,
  // made once and copied where something changed; then only the objects from `split` on are drawn.
  enum class Backdrop { None, Make, Use };
  Backdrop backdrop = Backdrop::None;
  size_t split = 0;  // objects in the backdrop
  uint64_t underState = 0;
  // How a backdrop is made: drawn whole (Clear), or from the canvas, which holds the last frame, with
  // what lies under the objects from `split` on drawn again only inside `backdropRedraw` (FromCanvas).
  using BackdropStart = RenderContext::BackdropStart;
  BackdropStart backdropStart = BackdropStart::Clear;
  std::vector<SDL_Rect> backdropRedraw;
  // When one group does nothing but fade (a scene over the wallpaper, an overlay over its game), it is
  // drawn once at full alpha over the backdrop into a third kept picture, the layer; each frame of the
  // fade blends the layer over the backdrop with the group's alpha, then draws the objects after it
  // (from `layerEnd` on) whole.
  enum class Layer { None, Make, Use };
  Layer layer = Layer::None;
  DisplayObject* layerRoot = nullptr;
  Affine layerTransform;
  double topAlpha = 1;
  uint64_t layerState = 0;
  size_t layerEnd = 0;
};

struct DrawMade {
  bool backdrop = false, layer = false;
};

// Calls fn(object, transform, alpha) for the drawn objects from..to-1 of the drawing order under root,
// as drawing root with the transform m visits them.
void forDrawnLeaves(DisplayObject& root, const Affine& m, size_t from, size_t to,
                    const std::function<void(DisplayObject&, const Affine&, double)>& fn);

// Compares each drawn object (by its id: its own drawn state, where it is on screen, its combined alpha
// and its place in the drawing order) with the last frame's, and gives the parts of the screen that
// changed.
class DamageTracker {
 public:
  // More than this share of the screen changed: drawing it whole costs no more.
  static constexpr double kFullShare = 0.6;
  // Past this many rectangles, one around them all.
  static constexpr int kMaxRects = 4;
  // Pixels around an object's box, for rounding and the edges of scaled pictures.
  static constexpr int kPad = 2;
  // Frames in a row of only late objects changing, and screens they drew again between them, before
  // a backdrop is made: a single tap or a small pointer costs no extra draw.
  static constexpr int kStableFrames = 2;
  static constexpr double kMakeShare = 2;
  // Frames in a row over a backdrop, each changing only later than it reaches, before it is made again
  // to reach further.
  static constexpr int kDeeperFrames = 10;

  DrawPlan plan(Group& stage, const Display& d, bool forceFull);
  void forget() {
    known_ = false;
    backdropLost();
  }
  // The backdrop the last plan asked for was made (or could not be, or its picture is gone).
  void backdropReady(const DrawPlan& p) {
    backdropState_ = p.underState, backdropSplit_ = p.split, backdropValid_ = true;
  }
  void backdropLost() { backdropValid_ = layerValid_ = false; }
  void layerReady(uint64_t state) { layerState_ = state, layerValid_ = true; }
  void layerLost() { layerValid_ = false; }

  // Screen pixels that an object drawn with the transform m covers, padded, clipped to the screen;
  // empty (w == 0) when none.
  static SDL_Rect pixelBox(const DisplayObject& o, const Affine& m, const Display& d);

 private:
  struct Drawn {
    uint64_t id;
    uint64_t state;  // with its alpha from the root
    uint64_t rel;    // with its alpha from inside its fading group, when it is in one
    SDL_Rect box;
    int fade;  // the fading group it is in, or -1
  };
  // A group drawn translucent (the outermost on its path), or the one that faded last frame.
  struct Fade {
    DisplayObject* obj;
    Affine m;
    double alpha;
    size_t begin, end;  // its objects in the drawing order
  };
  void collect(DisplayObject& o, const Affine& m, double alpha, double rel, int fade, const Display& d);
  // The one fading group when nothing else changed, or -1.
  int onlyFading() const;
  void damage(DrawPlan& p, const Display& d);
  void planLayer(DrawPlan& p, int fading, uint64_t root);
  void planBackdrop(DrawPlan& p, size_t first, const Display& d, uint64_t root);

  std::vector<Drawn> last_, now_;
  std::vector<Fade> fades_;
  struct FadeSeen {
    uint64_t id;
  };
  std::vector<FadeSeen> lastFades_;  // last frame's groups, by id: a pointer may be gone
  std::vector<uint64_t> prefix_;  // the state of the first k objects drawn
  std::unordered_map<uint64_t, size_t> index_;
  uint64_t lastRoot_ = 0, lastFade_ = 0;
  double lastFadeAlpha_ = 1;
  bool lastLayer_ = false, known_ = false, same_ = false;
  // The run of frames changing only late objects: its length, the earliest it changed, what it drew.
  int stable_ = 0;
  size_t runSplit_ = 0;
  double runDrawn_ = 0;
  int deeperFrames_ = 0;
  size_t deeper_ = 0;
  uint64_t backdropState_ = 0, backdropRoot_ = 0, layerState_ = 0;
  size_t backdropSplit_ = 0;
  bool backdropValid_ = false, layerValid_ = false;
};

}  // namespace pf
