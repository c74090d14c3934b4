/*
 * Runs a tile of two halves that the child drags together. assemble builds the halves and their
 * shadows, activate attaches the touch listeners, and a touch then passes through onTouch to grab,
 * drag and release. release either snaps the halves together, ending in finishJoin, or flies the
 * half back to its coords. If a table of tile pairs is given, the tile keeps its own entry up to
 * date there and reads the other entries to tell a wrong match from a plain miss. Once joining_ or
 * ended_ is set, the tile cannot be activated again.
 */
#include "pieces/matching_tile.h"


#include "platform/engine.h"
#include "platform/log.h"
#include "shell/sound/sound_module.h"

namespace pieces {

namespace {

constexpr double kHeldScale = 1.1;
constexpr double kGrowMs = 100;
constexpr double kIntroMs = 1000;
constexpr double kSnapMs = 400;
constexpr double kReturnMs = 1000;
constexpr double kSnapDistance = 150;  // between the centres of joined halves, per unit of scale
constexpr double kContentOffset = 30;

constexpr int kBurstStars = 50;
constexpr double kBurstStarScale = 0.12;
constexpr double kBurstMs = 3000;

pf::Props placeProps(pf::Point at) { return pf::Props().x(at.x).y(at.y); }

pf::TweenOptions over(double ms, pf::Easing easing, std::function<void()> done = {}) {
  pf::TweenOptions o;
  o.time = ms;
  o.easing = easing;
  o.onComplete = std::move(done);
  return o;
}

}  // namespace

std::weak_ptr<MatchingTile> MatchingTile::weakSelf() {
  return std::static_pointer_cast<MatchingTile>(shared_from_this());
}

// The order matters: the halves are dressed first, then their homes are fixed, and only then are
// the halves placed, since placing needs both the shadow and the final home.
void MatchingTile::assemble(TileOptions o, pf::ObjectPtr leftContent, pf::ObjectPtr rightContent) {
  TilePairs tilePairs = std::move(o.tilePairs);
  pf::Point leftPlace = o.left.place, rightPlace = o.right.place;
  name = "tile";
  scale_ = o.scale;
  onJoined_ = std::move(o.onJoined);
  left_ = TileHalf::create(true);
  right_ = TileHalf::create(false);
  insert(left_);
  insert(right_);
  // The shadow and the callback have been moved out of the options by now; dress reads only the
  // sheet and the scale from them.
  dress(*left_, {"puzzle_left", std::move(leftContent), -kContentOffset, leftPlace, std::move(o.left.shade),
                 traits_.leftShadeDelta},
        o);
  dress(*right_, {"puzzle_right", std::move(rightContent), kContentOffset, rightPlace, std::move(o.right.shade),
                  traits_.rightShadeDelta},
        o);

  // Looked up before keepIn can shift the homes, because the entry is found by the exact left
  // place.
  if (tilePairs) entry_ = entryOf(*tilePairs, leftPlace);
  if (o.area) {
    keepIn(*o.area, *left_, leftPlace);
    keepIn(*o.area, *right_, rightPlace);
    if (entry_) {
      (*tilePairs)[*entry_].l = leftPlace;
      (*tilePairs)[*entry_].r = rightPlace;
    }
  }

  if (traits_.intro == TileTraits::Intro::CrossedFromStart) {
    // Each half stands on the other's home while its coords keep its own, so activateTrans makes
    // them cross over.
    placeAt(*left_, rightPlace);
    placeAt(*right_, leftPlace);
  } else {
    placeAt(*left_, leftPlace);
    placeAt(*right_, rightPlace);
  }

  if (tilePairs) {
    if (entry_) {
      // The table is kept only together with an entry, so wherever entry_ is set tilePairs_ can be
      // dereferenced.
      tilePairs_ = tilePairs;
      left_->others = OppositePlaces(tilePairs, true);
      right_->others = OppositePlaces(tilePairs, false);
    } else {
      pf::log("tile: its left place is in no entry of the tile pairs; it plays alone");
    }
  }

  // Twice the right half's own extent across, its extent down, both at the resting scale.
  pf::Bounds own = right_->localBounds();
  // A half 200 wide and 300 high at scale 0.5 gives a burst area of 200 by 150.
  particles = shell::Sparkles::create(2 * own.width() * o.scale, own.height() * o.scale, kBurstStars,
                                      kBurstStarScale, kBurstMs);
}

void MatchingTile::dress(TileHalf& h, HalfParts parts, const TileOptions& o) {
  // A missing frame leaves h.frame null, and the rest of the half is still set up.
  if (auto frame = o.tileSheet.frame(parts.frame)) {
    h.insert(frame);
    h.frame = frame;
  }
  // While the frame is alone, so that the half's position is the centre of its frame.
  h.setReferencePoint(pf::RefPoint::Center);
  if (parts.content) {
    parts.content->setPosition(parts.contentX, 0);
    h.insert(parts.content);
    h.content = parts.content;
  }
  h.setScale(o.scale);
  h.coords = parts.home;
  // An empty shadow stands in for a missing one, so the other methods can use h.shade without a
  // test.
  if (!parts.shade) {
    pf::log("tile: no shadow given for its " + std::string(h.isLeft ? "left" : "right") + " half");
    parts.shade = TileShadow::create({}, "");
  }
  h.shade = parts.shade;
  h.shade->delta = parts.delta;
  h.shade->setScale(o.scale);
}

// Coordinates are compared exactly, so the given place must be the very value in the table. If two
// entries share a left place, the first one wins.
std::optional<size_t> MatchingTile::entryOf(const std::vector<TilePair>& pairs, pf::Point leftPlace) {
  for (size_t k = 0; k < pairs.size(); ++k)
    if (pairs[k].l.x == leftPlace.x && pairs[k].l.y == leftPlace.y) return k;
  return std::nullopt;
}

void MatchingTile::keepIn(const shell::PlayArea& area, TileHalf& h, pf::Point& home) {
  // The tile stands at the content origin, so a half's box in the tile is its box on the screen.
  h.setPosition(home.x, home.y);
  pf::Bounds b = h.contentBounds();
  pf::Point centre{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  pf::Point moved = area.place(centre, b.width(), b.height());
  // Home takes the shift of the box, not its new centre, as the box need not be centred on the
  // half's position. With home at 100 and a box from 60 to 160, the centre is 110; if it moves to
  // 130, home becomes 120.
  home = {home.x + moved.x - centre.x, home.y + moved.y - centre.y};
  h.coords = home;
}

void MatchingTile::setVoices(std::function<void()> left, std::function<void()> right) {
  left_->play = std::move(left);
  right_->play = std::move(right);
}

// The delta is subtracted and counted at the resting scale, even while the half is held larger: at
// x = 100 with a delta of 10 and a scale of 0.5 the shadow is at 95.
pf::Point MatchingTile::shadowSpot(const TileHalf& h, pf::Point at) const {
  return {at.x - h.shade->delta.x * scale_, at.y - h.shade->delta.y * scale_};
}

void MatchingTile::placeAt(TileHalf& h, pf::Point at) {
  h.setPosition(at.x, at.y);
  pf::Point s = shadowSpot(h, at);
  h.shade->setPosition(s.x, s.y);
}

void MatchingTile::activate() {
  // A null left_ means that assemble has not run.
  if (removed() || ended_ || joining_ || !left_) return;
  auto self = weakSelf();
  for (bool isLeft : {true, false}) {
    half(isLeft).takesTouchFirst = true;
    half(isLeft).setTouchListener([self, isLeft](const pf::TouchEvent& e) {
      if (auto tile = self.lock(); tile && !tile->removed())
        tile->onTouch(isLeft, e);
      return true;
    });
  }
}

void MatchingTile::deactivate() {
  if (!left_) return;
  left_->clearTouchListener();
  right_->clearTouchListener();
}

void MatchingTile::activateTrans() {
  if (removed() || ended_ || joining_ || !left_) return;
  // Here the halves change sides only when the intro starts; until then they have stood on their
  // own homes.
  if (traits_.intro == TileTraits::Intro::CrossedAtIntro) {
    placeAt(*left_, right_->coords);
    placeAt(*right_, left_->coords);
  }
  pf::TweenOptions glide = over(kIntroMs, pf::Easing::OutQuad);
  for (TileHalf* h : {left_.get(), right_.get()}) {
    // Cancelled first, so a repeated call starts the glide anew and does not run two at once. The
    // glide has its own slot, tween, apart from transition, which grabs and return flights use.
    pf::transitions().cancel(h->tween);
    pf::transitions().cancel(h->shade->tween);
    h->tween = pf::transitions().to(ptrOf(*h), placeProps(h->coords), glide);
    h->shade->tween = pf::transitions().to(h->shade, placeProps(shadowSpot(*h, h->coords)), glide);
  }
}

void MatchingTile::onTouch(bool isLeft, const pf::TouchEvent& e) {
  TileHalf& h = half(isLeft);
  if (e.phase == pf::TouchPhase::Began) {
    grab(h, e);
    return;
  }
  // Only the touch that holds the half moves or drops it; a touch it was taken from is ignored.
  if (!h.isFocus || e.id != h.touchId) return;
  if (e.phase == pf::TouchPhase::Moved)
    drag(h, e);
  else
    release(h, e);
}

void MatchingTile::grab(TileHalf& h, const pf::TouchEvent& e) {
  // Raises the tile above its siblings, then the half above its partner.
  toFront();
  h.toFront();
  startVoice(h);
  h.touchId = e.id;
  pf::input().setFocus(ptrOf(h), e.id);
  h.isFocus = true;
  // Touch coordinates are used directly as the tile's own, which relies on the tile standing at
  // the content origin.
  h.delta = {h.x - e.x, h.y - e.y};
  // A return flight is caught here; the intro glide goes on.
  pf::transitions().cancel(h.transition);
  cancelShadeTransition(h);
  pf::TweenOptions grow = over(kGrowMs, pf::Easing::Linear);
  h.transition = pf::transitions().to(ptrOf(h), pf::Props().scale(kHeldScale * scale_), grow);
  setShadeTransition(h, pf::transitions().to(h.shade, pf::Props().scale(kHeldScale * scale_), grow));
}

void MatchingTile::drag(TileHalf& h, const pf::TouchEvent& e) {
  // With this trait, a drag that begins before the voice delay is over keeps the voice from
  // starting.
  if (traits_.touchCancelsVoice) cancelVoice(h);
  h.setPosition(e.x + h.delta.x, e.y + h.delta.y);
  // The table follows every move, so it holds where the halves are now, not just their homes.
  recordPlaces();
  pf::Point s = shadowSpot(h, h.position());
  h.shade->setPosition(s.x, s.y);
}

void MatchingTile::release(TileHalf& h, const pf::TouchEvent& e) {
  if (traits_.touchCancelsVoice) cancelVoice(h);
  pf::input().setFocus(nullptr, e.id);
  h.isFocus = false;
  if (pairJoins(pose(*left_), pose(*right_)))
    snap(h);
  else
    flyHome(h);
}

void MatchingTile::snap(TileHalf& released) {
  // Set before anything else, so that activate refuses to attach the listeners again during the
  // join.
  joining_ = true;
  deactivate();
  // Both are let go, because another finger may be holding the partner.
  releaseFocus(*left_);
  releaseFocus(*right_);
  // A glide still running would go on pulling the released half towards its home against the join.
  for (TileHalf* h : {left_.get(), right_.get()}) {
    pf::transitions().cancel(h->tween);
    pf::transitions().cancel(h->shade->tween);
  }
  TileHalf& partner = partnerOf(released);
  pf::transitions().cancel(released.transition);
  cancelShadeTransition(released);

  // The partner settles first, so that its scale is exact when the join ends in the same frame.
  pf::TweenOptions settle = over(kSnapMs, pf::Easing::Linear);
  partner.tween = pf::transitions().to(ptrOf(partner), pf::Props().scale(scale_), settle);
  partner.shade->tween = pf::transitions().to(partner.shade, pf::Props().scale(scale_), settle);

  // The released half goes to its own side of the partner: with the partner at x = 500 and a scale
  // of 0.8, a left half goes to 380 and a right half to 620.
  double side = released.isLeft ? -1 : 1;
  pf::Point target{partner.x + side * kSnapDistance * scale_, partner.y};
  pf::Point shadeTarget = shadowSpot(released, target);
  setShadeTransition(released, pf::transitions().to(released.shade, placeProps(shadeTarget).scale(scale_),
                                                    over(kSnapMs, pf::Easing::InOutQuad)));
  auto self = weakSelf();
  released.transition = pf::transitions().to(ptrOf(released), placeProps(target).scale(scale_),
                                             over(kSnapMs, pf::Easing::InOutQuad, [self] {
                                               if (auto tile = self.lock(); tile && !tile->removed())
                                                 tile->finishJoin();
                                             }));
}

void MatchingTile::finishJoin() {
  joined_ = true;
  // An inactive entry is skipped by besideWrongPartner, so a joined pair no longer counts as a
  // wrong match.
  if (entry_) (*tilePairs_)[*entry_].active = false;
  // The burst goes into the parent at the left half's place in the tile, which fits while the tile
  // stands at the parent's origin.
  if (Group* p = parent(); p && particles) {
    p->insert(particles);
    particles->setPosition(left_->x + traits_.burstOffset * left_->xScale, left_->y);
    particles->animate();
  }
  shell::loadSoundModule().common.beep.play();
  if (onJoined_) onJoined_();
}

void MatchingTile::flyHome(TileHalf& h) {
  // The grab animation stops; the half keeps the scale it has reached.
  pf::transitions().cancel(h.transition);
  cancelShadeTransition(h);
  // Judged at the drop, before the flight takes the half away from the wrong partner.
  if (besideWrongPartner(h)) shell::loadSoundModule().common.wrongAnswer();
  pf::TweenOptions fly = over(kReturnMs, pf::Easing::InOutQuad);
  setShadeTransition(h, pf::transitions().to(h.shade, placeProps(shadowSpot(h, h.coords)).scale(scale_), fly));
  auto self = weakSelf();
  // drag is the only other place that records, so without this the table would keep the drop place
  // after the half is home.
  fly.onComplete = [self] {
    if (auto tile = self.lock(); tile && !tile->removed()) tile->recordPlaces();
  };
  h.transition = pf::transitions().to(ptrOf(h), placeProps(h.coords).scale(scale_), fly);
}

bool MatchingTile::besideWrongPartner(const TileHalf& h) const {
  if (!entry_) return false;
  for (size_t j = 0; j < h.others.size(); ++j) {
    // Leaves out the tile's own entry, since a near miss with the right partner is not a wrong
    // answer.
    if (j == *entry_ || !h.others.active(j)) continue;
    if (besidePartnerPlace(h.isLeft, pose(h), h.others.at(j))) return true;
  }
  return false;
}

void MatchingTile::recordPlaces() {
  if (!entry_) return;
  TilePair& own = (*tilePairs_)[*entry_];
  own.l = left_->position();
  own.r = right_->position();
}

void MatchingTile::startVoice(TileHalf& h) {
  if (!h.play) return;
  // With the trait, grabbing again restarts the wait; without it, each grab adds a timer of its
  // own.
  if (traits_.touchCancelsVoice) cancelVoice(h);
  std::erase_if(h.voiceTimers, [](pf::TimerHandle t) { return !pf::timers().active(t); });
  auto self = weakSelf();
  bool isLeft = h.isLeft;
  h.voiceTimers.push_back(pf::timers().performWithDelay(traits_.voiceDelayMs, [self, isLeft] {
    auto tile = self.lock();
    if (!tile || tile->removed()) return;
    // The voice is looked up when the timer fires, so one set in the meantime is the one that
    // plays.
    auto& play = tile->half(isLeft).play;
    if (play) play();
  }));
}

void MatchingTile::cancelVoice(TileHalf& h) {
  for (pf::TimerHandle t : h.voiceTimers) pf::timers().cancel(t);
  h.voiceTimers.clear();
}

void MatchingTile::releaseFocus(TileHalf& h) {
  // The focus is cleared only if this half still has it, so a touch now held by something else is
  // left alone.
  if (h.touchId != 0 && pf::input().focusOf(h.touchId) == &h) pf::input().setFocus(nullptr, h.touchId);
  h.isFocus = false;
}

// The shadow's slot can be overwritten by whoever else holds the shadow, so the tile keeps a copy
// of the handle it started. remove cancels that copy and not the slot.
void MatchingTile::setShadeTransition(TileHalf& h, pf::TransitionHandle a) {
  h.shade->transition = a;
  ownShadeTransition_[h.isLeft ? 0 : 1] = a;
}

void MatchingTile::cancelShadeTransition(TileHalf& h) {
  pf::transitions().cancel(h.shade->transition);
  pf::transitions().cancel(ownShadeTransition_[h.isLeft ? 0 : 1]);
}

void MatchingTile::remove() {
  // The tile may already be marked removed with its parent; its timers and shadow animations still go.
  if (ended_) return;
  // Set before the teardown, so a further call returns at once.
  ended_ = true;
  if (!left_) {
    removeSelf();
    return;
  }
  deactivate();
  for (TileHalf* h : {left_.get(), right_.get()}) {
    releaseFocus(*h);
    cancelVoice(*h);
    pf::transitions().cancel(h->tween);
    pf::transitions().cancel(h->transition);
    pf::transitions().cancel(h->shade->tween);
    pf::transitions().cancel(ownShadeTransition_[h->isLeft ? 0 : 1]);
  }
  for (TileHalf* h : {left_.get(), right_.get()}) {
    if (h->frame) h->frame->removeSelf();
    if (h->content) h->content->removeSelf();
    h->removeSelf();
  }
  // Removed separately, as the burst is never a child of the tile. The shadows stay; only their
  // animations were stopped above.
  if (particles) particles->remove();
  removeSelf();
}

}  // namespace pieces
