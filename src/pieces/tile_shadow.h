#pragma once
#include <memory>
#include <string>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/transitions.h"
#include "shell/sheet_pair.h"

namespace pieces {

// The shadow of a tile half: a frame of the tile sheet that the scene makes, inserts below its tiles,
// fades and removes, while the tile places, scales and animates it.
class TileShadow : public pf::Group {
 public:
  // "puzzle_left_shadow" or "puzzle_right_shadow"; an empty group (with a console line) when the sheet
  // lacks the frame.
  static std::shared_ptr<TileShadow> create(const shell::SheetPair& tileSheet, const std::string& frameName);

  // Set by the tile: the shadow stands at its half's position minus delta times the tile's scale.
  pf::Point delta;
  // The tile's intro glide or rescale.
  pf::TransitionHandle tween = 0;
  // The tile's grab, snap or return animation; a scene may keep its own fade of the shadow here, and a
  // grab then stops that fade.
  pf::TransitionHandle transition = 0;

 private:
  TileShadow() = default;
};

using TileShadowPtr = std::shared_ptr<TileShadow>;

}  // namespace pieces
