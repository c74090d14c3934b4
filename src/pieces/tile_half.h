#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "pieces/tile_records.h"
#include "pieces/tile_shadow.h"
#include "platform/display_object.h"
#include "platform/timers.h"
#include "platform/transitions.h"

namespace pieces {

// The current places of the opposite halves of every tile on the screen, read through the shared list
// so that they follow those halves as they move.
class OppositePlaces {
 public:
  OppositePlaces() = default;
  OppositePlaces(TilePairs pairs, bool ofLeftHalf) : pairs_(std::move(pairs)), ofLeft_(ofLeftHalf) {}
  size_t size() const { return pairs_ ? pairs_->size() : 0; }
  // Entry j's right place for a left half, its left place for a right half.
  pf::Point at(size_t j) const { return ofLeft_ ? (*pairs_)[j].r : (*pairs_)[j].l; }
  bool active(size_t j) const { return (*pairs_)[j].active; }

 private:
  TilePairs pairs_;
  bool ofLeft_ = true;
};

// One half of a matching tile: its frame of the tile sheet at the centre and its content beside it.
class TileHalf : public pf::Group {
 public:
  static std::shared_ptr<TileHalf> create(bool isLeft);

  bool isLeft = true;
  // Home, where a drop that does not join sends the half.
  pf::Point coords;
  TileShadowPtr shade;
  // Only with a shared list of tile places.
  OppositePlaces others;
  // Its voice; empty when the tile has none.
  std::function<void()> play;
  // The touch that holds it, or held it last (0: never held).
  int touchId = 0;
  bool isFocus = false;
  // The half's position minus the touch's at the grab.
  pf::Point delta;
  std::vector<pf::TimerHandle> voiceTimers;
  // Intro glide, or the rescale when its partner snaps against it.
  pf::TransitionHandle tween = 0;
  // Grab, snap or return animation.
  pf::TransitionHandle transition = 0;

  pf::ObjectPtr frame, content;

  pf::Point position() const { return {x, y}; }

 private:
  TileHalf() = default;
};

using TileHalfPtr = std::shared_ptr<TileHalf>;

}  // namespace pieces
