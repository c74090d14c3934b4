#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pieces/shape_target.h"
#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/transitions.h"
#include "shell/play_area.h"
#include "shell/sheet_pair.h"
#include "shell/sparkles.h"

namespace pieces {

// What every shape piece is made with.
struct PieceOptions {
  shell::SheetPair sheet{};
  std::string frame{};  // the piece's picture in the sheet
  TargetList targets{};  // the slots of its kind
  std::function<void()> onFilled{};
  pf::Point start{};  // where it rests once it has entered
  // The slots of every other kind of the picture, or nothing (no wrong-kind test).
  std::optional<TargetList> otherTargets{};
};

// A frame of a picture's sheet that the child drags onto a slot of its kind. Positions are in the
// coordinates of the group the scene puts it in (the board). Built invisible and inert; the scene
// places it on the slot it rises from and calls enterBoard(). It stops listening for good at a snap.
class ShapePiece : public pf::Group {
 public:
  static constexpr double kRestFactor = 0.75;
  static constexpr double kHeldFactor = 0.8;
  static constexpr double kSnapRadius = 30;  // strictly within
  static constexpr double kGrowMs = 200, kSnapMs = 500, kGlideMs = 1000;
  static constexpr int kBurstStars = 15;
  static constexpr double kBurstStarScale = 0.12, kBurstMs = 1500;

  ~ShapePiece() override;

  enum class State { Created, Entering, Waiting, Held, Returning, Snapping, Filled, Removed };

  // Fades in and glides from where it stands to its start place; touchable when the glide ends.
  // A filled piece ignores it.
  void enterBoard();
  // The picture goes invisible and the burst comes to the front; the picture is complete.
  void hide();
  // Ends the piece in any state, its burst with it.
  void remove();

  State state() const { return state_; }
  bool done() const { return state_ == State::Filled; }
  int eventId() const { return eventId_; }
  pf::Point start() const { return start_; }
  // Where it glides to and rests; set before enterBoard.
  void setStart(pf::Point start) { start_ = start; }
  // The scale at rest per axis: 0.75 times the picture's and the kind's scale.
  ScaleXY restScale() const { return {kRestFactor * s_.x, kRestFactor * s_.y}; }
  ScaleXY heldScale() const { return {kHeldFactor * s_.x, kHeldFactor * s_.y}; }
  // The slot being glided into or filled; nullptr before a snap.
  const ShapeTarget* chosen() const { return chosen_; }
  const std::shared_ptr<pf::ImageObject>& picture() const { return picture_; }
  const std::shared_ptr<shell::Sparkles>& particles() const { return particles_; }

 protected:
  ShapePiece() = default;
  // However the piece goes (its own remove, or a fade that removes it), its burst goes with it.
  void onRemoved() override;
  void build(PieceOptions options, double pictureScale, ScaleXY kindScale, bool landsAtOwnScale);

 private:
  bool onTouch(const pf::TouchEvent& e);
  void grab(const pf::TouchEvent& e);
  void release();
  void snapInto(ShapeTarget& target);
  void fill();
  void glideHome();
  pf::Point localPoint(const pf::TouchEvent& e) const;
  void setScaleXY(ScaleXY s) {
    xScale = s.x;
    yScale = s.y;
  }
  void animate(const pf::Props& to, double ms, pf::Easing easing, std::function<void()> done = {});
  void stopAnimation();

  shell::SheetPair sheet_;
  TargetList targets_;
  std::optional<TargetList> otherTargets_;
  std::function<void()> onFilled_;
  pf::Point start_;
  ScaleXY s_;
  double pictureScale_ = 1;
  ScaleXY kindScale_;
  bool landsAtOwnScale_ = true;

  std::shared_ptr<pf::ImageObject> picture_;
  std::shared_ptr<shell::Sparkles> particles_;
  State state_ = State::Created;
  int eventId_ = 0;
  pf::Point grabOffset_;
  pf::TransitionHandle animation_ = 0;
  ShapeTarget* chosen_ = nullptr;
  std::string fillFrame_;
  ScaleXY landingScale_;
};

using ShapePiecePtr = std::shared_ptr<ShapePiece>;

// The piece of the configured picture games: scaled by the picture's scale and its kind's scale, and
// landing at the slot's own scale (else the kind's).
class Shape2 : public ShapePiece {
 public:
  struct Options {
    PieceOptions piece{};
    double pictureScale = 1;
    ScaleXY kindScale{};
  };
  static std::shared_ptr<Shape2> create(Options options);

 private:
  Shape2() = default;
};

// The piece of the shapes game: the same without scales; it stays at 0.75 once it has filled a slot.
class Shape : public ShapePiece {
 public:
  static std::shared_ptr<Shape> create(PieceOptions options);

 private:
  Shape() = default;
};

// Moves the piece's start place the least distance that puts it, at rest, wholly in the area (content
// units, the board's origin at `board`) and off what the area holds; a start that fits stays. The piece
// then counts as held by the area, so that the next piece keeps off it too. Call before enterBoard.
void keepStartIn(ShapePiece& piece, pf::Point board, shell::PlayArea& area);

// Whether a piece is gliding into the slot: from the snap on, no other piece may choose it, so two
// pieces of one kind dropped on one free slot in quick succession never both fill it.
bool isClaimed(const ShapeTarget& target);

}  // namespace pieces
