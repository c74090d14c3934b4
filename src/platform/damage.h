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
  // All that is drawn lies inside root; the alphas above it dim the screen as a whole (a fade to black).
  DisplayObject* root = nullptr;
  Affine rootTransform;
  double dim = 1;
  // Only late objects changing frame after frame: the first `split` objects are kept in the backdrop,
  // made once and copied where something changed, and only the objects from `split` on are drawn.
  enum class Backdrop { None, Make, Use };
  Backdrop backdrop = Backdrop::None;
  size_t split = 0;  // objects in the backdrop
  uint64_t underState = 0;
  // A backdrop is drawn whole (Clear), or taken from the canvas and drawn again in `backdropRedraw`.
  using BackdropStart = RenderContext::BackdropStart;
  BackdropStart backdropStart = BackdropStart::Clear;
  std::vector<SDL_Rect> backdropRedraw;
  // One group doing nothing but fade is drawn once at full alpha over the backdrop into the layer,
  // which each frame blends with the group's alpha before drawing the objects from `layerEnd` on.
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

// Compares each drawn object, by its id, with the last frame's (its drawn state, box on screen, alpha and
// place in the drawing order), and gives the parts of the screen that changed.
class DamageTracker {
 public:
  // More than this share of the screen changed: drawing it whole costs no more.
  static constexpr double kFullShare = 0.6;
  // Past this many rectangles, one around them all.
  static constexpr int kMaxRects = 4;
  // Pixels around an object's box, for rounding and the edges of scaled pictures.
  static constexpr int kPad = 2;
  // Frames in a row of only late objects changing, and screens drawn again, before a backdrop is made.
  static constexpr int kStableFrames = 2;
  static constexpr double kMakeShare = 2;
  // Frames over a backdrop changing only later than it reaches, before it is made again to hold more.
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

  // Screen pixels an object drawn with m covers, padded, clipped to the screen; w == 0 when none.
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
  std::vector<uint64_t> lastFades_;  // last frame's groups, by id: a pointer may be gone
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
