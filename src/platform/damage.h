#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display_object.h"

namespace pf {

class Display;

// An object that draws (a leaf under the root), with the transform and alpha drawing the root gives it,
// and what a frame compares with the last one's: its id, drawn state and box on screen.
struct DrawnLeaf {
  DisplayObject* obj;
  Affine m;
  double alpha;
  uint64_t id;
  uint64_t state;  // with its alpha from the root
  uint64_t rel;    // with its alpha from inside its fading group, when it is in one
  uint64_t group;  // the fading group it is in, or 0
  SDL_Rect box;
  bool sameAs(const DrawnLeaf& o) const { return id == o.id && state == o.state && SDL_RectEquals(&box, &o.box); }
};

// What a frame must draw of a screen kept from the last one. The backdrop and the layer are runs of
// the drawing order, `leaves`.
struct DrawPlan {
  // Everything, or only the rectangles (screen pixels, inside the screen, apart from each other).
  bool full = true;
  std::vector<SDL_Rect> rects;
  // All that is drawn lies inside root; the alphas above it dim the screen as a whole (a fade to black).
  DisplayObject* root = nullptr;
  double dim = 1;
  std::vector<DrawnLeaf> leaves;
  // Only late objects changing frame after frame: the first `split` objects are kept in the backdrop,
  // made once and copied where something changed, and only the objects from `split` on are drawn.
  enum class Backdrop { None, Make, Use };
  Backdrop backdrop = Backdrop::None;
  size_t split = 0;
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

// Compares each drawn object, by its id, with the last frame's (its drawn state, box on screen, alpha and
// place in the drawing order), and gives the parts of the screen that changed.
class DamageTracker {
 public:
  // More than this share of the screen changed: drawing it whole costs no more.
  static constexpr double kFullShare = 0.6;
  // Past this many rectangles, one around them all.
  static constexpr int kMaxRects = 4;
  // Frames in a row of only late objects changing, and screens drawn again, before a backdrop is made.
  static constexpr int kStableFrames = 2;
  static constexpr double kMakeShare = 2;
  // Frames over a backdrop changing only later than it reaches, before it is made again to hold more.
  static constexpr int kDeeperFrames = 10;

  DrawPlan plan(Group& stage, const Display& d, bool forceFull);
  // The next plan draws everything.
  void forget() {
    lastRoot_ = 0;
    backdropLost();
  }
  // The backdrop the last plan asked for was made, or a backdrop went, and the layer drawn over it.
  void backdropReady(const DrawPlan& p) { backdrop_ = p.split; }
  void backdropLost() { backdrop_.reset(), layer_.reset(); }
  void layerReady(uint64_t state) { layer_ = state; }

 private:
  // A group drawn translucent (the outermost on its path), or the one that faded last frame.
  struct Fade {
    DisplayObject* obj;
    Affine m;
    double alpha;
    size_t begin, end;  // its objects in the drawing order
  };
  // Frames in a row that changed only what lies from `from` on, and the pixels they drew.
  struct Run {
    int frames = 0;
    size_t from = 0;
    double drawn = 0;
    void step(bool on, size_t first, double area) {
      const bool more = on && frames > 0;
      from = more ? std::min(from, first) : first, drawn = more ? drawn + area : area, frames = on ? frames + 1 : 0;
    }
  };
  void collect(DisplayObject& o, const Affine& m, double alpha, double rel, uint64_t group);
  // The one fading group when nothing else changed, or 0.
  uint64_t onlyFading() const;
  void damage(DrawPlan& p, const Display& d);
  void planLayer(DrawPlan& p, uint64_t fading);
  void planBackdrop(DrawPlan& p, size_t first, bool dropped, const Display& d);

  std::vector<DrawnLeaf> last_, now_;
  std::vector<Fade> fades_;
  std::unordered_map<uint64_t, size_t> index_;
  uint64_t lastRoot_ = 0, lastFade_ = 0;  // ids are never 0
  double lastFadeAlpha_ = 1;
  bool same_ = false;
  Run late_, deeper_;  // the second: of those, frames that changed only past the backdrop
  std::optional<size_t> backdrop_;  // the objects it holds, from the first
  std::optional<uint64_t> layer_;
};

}  // namespace pf
