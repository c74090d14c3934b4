/*
 * Carries a draggable piece from its fade-in to a filled slot. Once the entry glide ends, touches
 * move the piece, and letting go either snaps it into a free slot of its kind or sends it home.
 * The end of the snap marks the slot filled, swaps the picture, starts the burst and calls the
 * scene back. All movements share one animation handle, so starting one cancels the one before.
 * Pieces coordinate through the slots' filled flags and a process-wide set of claims.
 */
#include "pieces/shape_piece.h"

#include <algorithm>
#include <set>

#include "platform/engine.h"
#include "platform/input.h"
#include "shell/sound/sound_module.h"

namespace pieces {

namespace {

// Slots that a piece is gliding into. A slot is marked filled only when the glide ends, so the claim
// keeps a second piece of the kind from choosing it in the meantime.
std::set<const ShapeTarget*>& claims() {
  static std::set<const ShapeTarget*> c;
  return c;
}

double squaredDistance(pf::Point a, double x, double y) {
  double dx = a.x - x, dy = a.y - y;
  return dx * dx + dy * dy;
}

}  // namespace

bool isClaimed(const ShapeTarget& target) { return claims().count(&target) != 0; }

std::shared_ptr<Shape2> Shape2::create(Options o) {
  auto piece = std::shared_ptr<Shape2>(new Shape2());
  piece->build(std::move(o.piece), o.pictureScale, o.kindScale, true);
  return piece;
}

std::shared_ptr<Shape> Shape::create(PieceOptions o) {
  auto piece = std::shared_ptr<Shape>(new Shape());
  piece->build(std::move(o), 1, {}, false);
  return piece;
}

// The two scales are multiplied per axis: a picture scale of 0.5 and a kind scale of 1.2 give 0.6,
// hence 0.45 at rest and 0.48 when held.
void ShapePiece::build(PieceOptions o, double pictureScale, ScaleXY kindScale, bool landsAtOwnScale) {
  name = o.frame + " piece";
  sheet_ = std::move(o.sheet);
  targets_ = std::move(o.targets);
  otherTargets_ = std::move(o.otherTargets);
  onFilled_ = std::move(o.onFilled);
  start_ = o.start;
  pictureScale_ = pictureScale;
  kindScale_ = kindScale;
  s_ = {pictureScale * kindScale.x, pictureScale * kindScale.y};
  landsAtOwnScale_ = landsAtOwnScale;

  picture_ = sheet_.frame(o.frame);
  if (picture_) insert(picture_);
  setScaleXY(restScale());
  alpha = 0;

  // The burst is sized from the picture at rest scale, so this must follow the insert and
  // setScaleXY.
  pf::Bounds size = localBounds();
  particles_ = shell::Sparkles::create(size.width() * xScale, size.height() * yScale, kBurstStars, kBurstStarScale,
                                       kBurstMs);
  particles_->name = o.frame + " burst";
  particles_->isVisible = false;
  // The burst sits on the stage, not inside the piece, so removing the piece does not take it
  // along; remove and onRemoved do that.
  if (auto* engine = pf::Engine::current()) engine->stage()->insert(particles_);
}

void ShapePiece::animate(const pf::Props& to, double ms, pf::Easing easing, std::function<void()> done) {
  stopAnimation();
  pf::TweenOptions opt;
  opt.time = ms;
  opt.easing = easing;
  opt.onComplete = std::move(done);
  animation_ = pf::transitions().to(shared_from_this(), to, opt);
}

void ShapePiece::stopAnimation() {
  pf::transitions().cancel(animation_);
  animation_ = 0;
}

// A claim left behind would block its slot for later pieces. For a piece that never snapped
// chosen_ is null, and erasing an absent key does nothing.
ShapePiece::~ShapePiece() { claims().erase(chosen_); }

void ShapePiece::enterBoard() {
  if (removed() || state_ == State::Filled) return;
  state_ = State::Entering;
  clearTouchListener();
  ScaleXY rest = restScale();
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  animate(pf::Props().alpha(1).x(start_.x).y(start_.y).xScale(rest.x).yScale(rest.y), kGlideMs,
          pf::Easing::InOutQuad, [this, weak] {
            // weak is tested first because the piece may be gone by now, and then no member may be
            // read.
            if (weak.expired() || removed()) return;
            state_ = State::Waiting;
            takesTouchFirst = true;
            setTouchListener([this](const pf::TouchEvent& e) { return onTouch(e); });
          });
}

pf::Point ShapePiece::localPoint(const pf::TouchEvent& e) const {
  return parent() ? parent()->contentToLocal({e.x, e.y}) : pf::Point{e.x, e.y};
}

bool ShapePiece::onTouch(const pf::TouchEvent& e) {
  if (e.phase == pf::TouchPhase::Began) {
    grab(e);
    return true;
  }
  // Events of another touch, or after the hold has ended, are consumed without effect.
  if (e.id != eventId_ || pf::input().focusOf(e.id) != this || state_ != State::Held) return true;
  if (e.phase == pf::TouchPhase::Moved) {
    setScaleXY(heldScale());
    pf::Point at = localPoint(e);
    setPosition(at.x + grabOffset_.x, at.y + grabOffset_.y);
    return true;
  }
  // Any phase other than Began and Moved ends the hold, so an interrupted touch is treated like a
  // drop.
  stopAnimation();
  pf::input().setFocus(nullptr, e.id);
  release();
  return true;
}

void ShapePiece::grab(const pf::TouchEvent& e) {
  toFront();
  pf::input().setFocus(shared_from_this(), e.id);
  eventId_ = e.id;
  pf::Point at = localPoint(e);
  // Keeps the piece from jumping to the finger: a piece at x 100 grabbed at 110 stores -10, and a
  // move to 150 puts it at 140.
  grabOffset_ = {x - at.x, y - at.y};
  state_ = State::Held;
  ScaleXY held = heldScale();
  animate(pf::Props().xScale(held.x).yScale(held.y), kGrowMs, pf::Easing::Linear);
}

// Takes the first free slot in list order within the radius, not the nearest. The limit is strict:
// an offset of (18, 24) gives 900 and misses, (20, 20) gives 800 and snaps. A slot of another kind
// only adds the wrong-answer sound, once at most, before the glide home.
void ShapePiece::release() {
  constexpr double kRadius2 = kSnapRadius * kSnapRadius;
  pf::Point at{x, y};
  for (ShapeTarget* t : targets_) {
    if (!t->filled && !isClaimed(*t) && squaredDistance(at, t->x, t->y) < kRadius2) {
      snapInto(*t);
      return;
    }
  }
  if (otherTargets_) {
    for (const ShapeTarget* t : *otherTargets_) {
      if (!t->filled && squaredDistance(at, t->x, t->y) < kRadius2) {
        shell::loadSoundModule().common.wrongAnswer();
        break;
      }
    }
  }
  glideHome();
}

void ShapePiece::glideHome() {
  state_ = State::Returning;
  ScaleXY rest = restScale();
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  animate(pf::Props().x(start_.x).y(start_.y).xScale(rest.x).yScale(rest.y), kGlideMs, pf::Easing::InOutQuad,
          [this, weak] {
            // The piece can be grabbed again on its way home, so a state that has moved on must
            // not be set back to Waiting.
            if (!weak.expired() && state_ == State::Returning) state_ = State::Waiting;
          });
}

void ShapePiece::snapInto(ShapeTarget& target) {
  clearTouchListener();
  state_ = State::Snapping;
  chosen_ = &target;
  // The claim is made before the glide starts and lasts until fill, or until the piece goes.
  claims().insert(&target);
  fillFrame_ = target.image;
  landingScale_ = target.scale ? *target.scale : kindScale_;
  ScaleXY rest = restScale();
  std::weak_ptr<DisplayObject> weak = weak_from_this();
  animate(pf::Props().x(target.x).y(target.y).xScale(rest.x).yScale(rest.y), kSnapMs, pf::Easing::InOutQuad,
          [this, weak] {
            if (!weak.expired() && !removed()) fill();
          });
}

void ShapePiece::fill() {
  // onFilled_ may drop the last outside reference to the piece, and members are still used after
  // it.
  auto keep = shared_from_this();
  animation_ = 0;
  chosen_->filled = true;
  claims().erase(chosen_);

  particles_->toFront();
  particles_->isVisible = true;
  pf::Point at = parent() ? parent()->localToContent({x, y}) : pf::Point{x, y};
  particles_->setPosition(at.x, at.y);

  if (auto filledPicture = sheet_.frame(fillFrame_)) {
    // The new picture takes the old one's place in the drawing order. If the sheet lacks the
    // frame, the old picture stays and the piece still counts as filled.
    size_t index = picture_ ? static_cast<size_t>(std::max(indexOf(picture_.get()), 0)) : 0;
    if (picture_) {
      filledPicture->setPosition(picture_->x, picture_->y);
      picture_->removeSelf();
    }
    insertAt(index, filledPicture);
    picture_ = filledPicture;
  }
  // Set before the callback, so that done() is already true for this piece when the scene asks.
  state_ = State::Filled;
  particles_->animate();
  if (onFilled_) onFilled_();
  // For example, a picture scale of 0.8 and a landing scale of 1.5 give 0.75 * 0.8 * 1.5 = 0.9.
  if (landsAtOwnScale_)
    setScaleXY({kRestFactor * pictureScale_ * landingScale_.x, kRestFactor * pictureScale_ * landingScale_.y});
}

void ShapePiece::hide() {
  if (removed()) return;
  if (picture_) picture_->isVisible = false;
  particles_->toFront();
}

void ShapePiece::remove() {
  if (removed()) return;
  // eventId_ keeps its value after a release, so the focus is given up only if this piece still
  // holds it.
  if (eventId_ != 0 && pf::Engine::current() && pf::input().focusOf(eventId_) == this)
    pf::input().setFocus(nullptr, eventId_);
  if (pf::Engine::current()) stopAnimation();
  particles_->remove();
  clearTouchListener();
  if (picture_) picture_->removeSelf();
  removeSelf();
}

void ShapePiece::onRemoved() {
  // Frees the slot when the piece goes in the middle of a snap.
  claims().erase(chosen_);
  state_ = State::Removed;
  // While the whole stage goes, the stage itself removes the burst.
  pf::Group* holder = particles_ ? particles_->parent() : nullptr;
  if (particles_ && !(holder && holder->removed())) particles_->remove();
}

void keepStartIn(ShapePiece& piece, pf::Point board, shell::PlayArea& area) {
  if (!piece.picture()) return;
  const ScaleXY rest = piece.restScale();
  // abs keeps the size positive for a mirrored piece with a negative scale.
  const double w = piece.picture()->width * std::abs(rest.x), h = piece.picture()->height * std::abs(rest.y);
  const pf::Point start = piece.start();
  pf::Point at = area.place({board.x + start.x, board.y + start.y}, w, h);
  // The area works in content units and the start in board units: with the board at x 100, a start
  // of 30 is placed as 130, and a result of 140 is stored as 40.
  piece.setStart({at.x - board.x, at.y - board.y});
  area.taken.push_back(shell::boxAround(at, w, h));
}

}  // namespace pieces
