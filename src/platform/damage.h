#pragma once
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/display_object.h"

namespace pf {

class Display;

// What a frame must draw of a screen kept from the last one.
struct DrawPlan {
  // Everything, or only the rectangles (screen pixels, inside the screen, apart from each other).
  bool full = true;
  std::vector<SDL_Rect> rects;
  // When all that is drawn lies inside one object (a scene fading in or out over black), the screen is
  // that object drawn whole and then dimmed by `dim`: the fade changes nothing but the dimming.
  DisplayObject* root = nullptr;
  Affine rootTransform;
  double dim = 1;
  // When only the root's topmost child changes, frame after frame (a dragged piece, a pulsing button
  // on an overlay), what lies under it is kept as a picture of its own, the backdrop, made once and
  // copied where the top changed; then only the top is drawn.
  enum class Backdrop { None, Make, Use };
  Backdrop backdrop = Backdrop::None;
  size_t topIndex = 0;  // of the top among the root's children
  uint64_t underState = 0;
  // When the top does nothing but fade (a scene over the wallpaper, an overlay over its game), it is
  // drawn once at full alpha over the backdrop into a third kept picture, the layer, and each frame of
  // the fade blends the layer over the backdrop with the top's alpha.
  enum class Layer { None, Make, Use };
  Layer layer = Layer::None;
  DisplayObject* layerRoot = nullptr;  // the top, or the one object it holds all of
  Affine layerTransform;
  double topAlpha = 1;
  uint64_t layerState = 0;
};

struct DrawMade {
  bool backdrop = false, layer = false;
};

// Compares each drawn object (its own drawn state, where it is on screen, its combined alpha and its
// place in the drawing order) with the last frame's, and gives the parts of the screen that changed.
class DamageTracker {
 public:
  // More than this share of the screen changed: drawing it whole costs no more.
  static constexpr double kFullShare = 0.6;
  static constexpr int kMaxRects = 4;
  // Pixels around an object's box, for rounding and the edges of scaled pictures.
  static constexpr int kPad = 2;

  DrawPlan plan(Group& stage, const Display& d, bool forceFull);
  void forget() {
    known_ = false;
    backdropLost();
  }
  // The backdrop the last plan asked for was made (or could not be, or its picture is gone).
  void backdropReady(uint64_t underState) { backdropState_ = underState, backdropValid_ = true; }
  void backdropLost() { backdropValid_ = layerValid_ = false; }
  void layerReady(uint64_t state) { layerState_ = state, layerValid_ = true; }
  void layerLost() { layerValid_ = false; }
  // Frames in a row of only the top changing before a backdrop is made: a single tap costs no extra draw.
  static constexpr int kStableFrames = 2;

  // Screen pixels that an object drawn with the transform m covers, padded, clipped to the screen;
  // empty (w == 0) when none.
  static SDL_Rect pixelBox(const DisplayObject& o, const Affine& m, const Display& d);

 private:
  struct Drawn {
    const DisplayObject* obj;
    uint64_t state;
    SDL_Rect box;
    bool top = false;
  };
  void collect(const DisplayObject& o, const Affine& m, double alpha, const Display& d, std::vector<Drawn>& out);

  std::vector<Drawn> last_;
  const DisplayObject* lastRoot_ = nullptr;
  const DisplayObject* lastTop_ = nullptr;
  uint64_t lastUnder_ = 0;
  int stable_ = 0;
  uint64_t backdropState_ = 0;
  const DisplayObject* backdropRoot_ = nullptr;
  bool backdropValid_ = false;
  const DisplayObject* lastLayerRoot_ = nullptr;
  uint64_t lastTopState_ = 0;
  double lastTopAlpha_ = 1;
  bool lastLayer_ = false;
  uint64_t layerState_ = 0;
  bool layerValid_ = false;
  bool known_ = false;
  std::vector<Drawn> now_;
  std::unordered_map<const DisplayObject*, size_t> index_;
};

}  // namespace pf
