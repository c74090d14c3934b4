/*
 * Takes a letter from whole to broken to rebuilt, with stage_ deciding which call or touch still
 * counts. create builds every display object, activate starts the pulse and a screen listener, and
 * the first touch leads to breakApart, which scatters the pieces and makes them draggable. A piece
 * dropped near its home glides in and lowers piecesLeft_; the last one starts reward, whose final
 * timer calls onAssembled_. Callbacks hold weak pointers, and the handles of timers and
 * transitions are stored so that onRemoved can stop them in any stage.
 */
#include "pieces/letter_puzzle.h"

#include <cmath>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/sound/sound_module.h"

namespace pieces {

namespace {

double contentW() { return pf::display().contentWidth(); }
double contentH() { return pf::display().contentHeight(); }

pf::TweenOptions tween(double ms, pf::Easing easing, std::function<void()> done = nullptr, double delay = 0) {
  pf::TweenOptions o;
  o.time = ms;
  o.delay = delay;
  o.easing = easing;
  o.onComplete = std::move(done);
  return o;
}

pf::Props place(pf::Point p) { return pf::Props().x(p.x).y(p.y); }

pf::Point shadowSpot(pf::Point p) { return {p.x + LetterPuzzle::kShadowOffset, p.y + LetterPuzzle::kShadowOffset}; }

// Zeroes the caller's handle as well, so a second cancel, such as the one in onRemoved, does not
// name a transition that is long gone.
void cancel(pf::TransitionHandle& h) {
  pf::transitions().cancel(h);
  h = 0;
}

// Takes the object off the display but leaves the pointer set; a caller that tests the pointer
// later has to reset it, as breakApart does with glow_.
template <typename T>
void drop(std::shared_ptr<T>& obj) {
  if (obj) obj->removeSelf();
}

}  // namespace

// The order of the inserts is the stacking order: outline, shadows, pieces, glow, glyph, picture,
// word, particles.
std::shared_ptr<LetterPuzzle> LetterPuzzle::create(Options o) {
  auto p = std::shared_ptr<LetterPuzzle>(new LetterPuzzle());
  p->name = "LetterPuzzle " + o.letter;
  p->sheet_ = o.letterSheet;
  p->letter_ = o.letter;
  p->onAssembled_ = std::move(o.onAssembled);
  const std::string glyph = o.glyphFrame.empty() ? o.letter : o.glyphFrame;

  // Passes a null frame through, so each result is tested before use.
  auto named = [](std::shared_ptr<pf::ImageObject> img, const std::string& kind) {
    if (img) img->name = kind + " " + img->name;
    return img;
  };
  p->outline_ = named(o.letterSheet.frame(o.letter + "0"), "outline");
  if (p->outline_) {
    p->outline_->isVisible = false;
    p->insert(p->outline_);
  }
  for (const auto& given : o.pieces) {
    Piece piece;
    piece.img = named(o.letterSheet.frame(given.name), "piece");
    piece.shade = named(o.letterSheet.frame(given.name + "s"), "shadow");
    // A piece needs both images. One that lacks either is left out here, before piecesLeft_ is
    // counted, so the count holds no piece that could never be placed.
    if (!piece.img || !piece.shade) continue;
    piece.dest = given.dest;
    piece.img->isVisible = piece.shade->isVisible = false;
    p->pieces_.push_back(std::move(piece));
  }
  // Shadows below every piece.
  for (auto& piece : p->pieces_) p->insert(piece.shade);
  for (auto& piece : p->pieces_) p->insert(piece.img);
  p->piecesLeft_ = static_cast<int>(p->pieces_.size());

  p->glow_ = named(o.letterSheet.frame(glyph + "_glow"), "glow");
  if (p->glow_) {
    p->glow_->blendMode = pf::BlendMode::Screen;
    p->glow_->alpha = kGlowAlpha;
    p->insert(p->glow_);
  }
  p->glyph_ = named(o.letterSheet.frame(glyph), "glyph");
  if (p->glyph_) p->insert(p->glyph_);

  const double W = contentW();
  p->picture_ = pf::ImageObject::fromFile(o.picture.name, o.picture.width, o.picture.height);
  p->picture_->name = "picture " + o.picture.name;
  p->picture_->setPosition(W / 4, 0);
  p->picture_->isVisible = false;
  p->insert(p->picture_);

  p->word_ = pf::Group::create("word " + o.word);
  const std::string head = o.word.substr(0, 1), rest = o.word.size() > 1 ? o.word.substr(1) : std::string();
  p->first_ = pf::TextObject::create(head, kWordFont, kWordSize);
  p->first_->setColor(o.initialColor);
  p->second_ = pf::TextObject::create(rest, kWordFont, kWordSize);
  p->second_->setColor(kWordRestColor);
  p->second_->alpha = 0.75;
  // The two texts are laid side by side with their joint width centred on the word group. With w1
  // = 20 and w2 = 60 the first is centred at -30 (from -40 to -20) and the second at 10 (from -20
  // to 40).
  const double w1 = p->first_->localBounds().xMax - p->first_->localBounds().xMin;
  const double w2 = rest.empty() ? 0 : p->second_->localBounds().xMax - p->second_->localBounds().xMin;
  p->first_->setPosition(-(w1 + w2) / 2 + w1 / 2, 0);
  p->second_->setPosition(-(w1 + w2) / 2 + w1 + w2 / 2, 0);
  p->word_->insert(p->first_);
  p->word_->insert(p->second_);
  p->word_->setPosition(W / 4, o.picture.height / 2 + 10);
  p->word_->isVisible = false;
  p->insert(p->word_);

  const double gw = p->glyph_ ? p->glyph_->width : 0, gh = p->glyph_ ? p->glyph_->height : 0;
  p->particles_ = shell::Sparkles::create(gw, gh, 50, 0.12, 1500);
  p->insert(p->particles_);

  shell::loadSoundModule().letters.load({o.letter});
  return p;
}

// Handles of finished timers are dropped on each call, so the list stays short; what remains is
// what onRemoved cancels.
void LetterPuzzle::later(double ms, std::function<void()> fn) {
  std::erase_if(timers_, [](pf::TimerHandle t) { return !pf::timers().active(t); });
  timers_.push_back(pf::timers().performWithDelay(ms, std::move(fn), 1, shared_from_this()));
}

void LetterPuzzle::activate() {
  // Only a freshly built puzzle starts, so a repeated call adds no second screen listener.
  if (removed() || stage_ != Stage::Built) return;
  stage_ = Stage::Active;
  shell::loadSoundModule().letters.play(letter_, 1);
  // The glyph starts by growing and the glow by shrinking, so the two pulse against each other.
  pulse(glyph_, glyphTransition_, true);
  pulse(glow_, glowTransition_, false);
  auto self = weakSelf();
  screenListener_ = pf::input().addScreenListener([self](const pf::TouchEvent& e) {
    auto p = self.lock();
    return p && p->onScreenTouch(e);
  });
}

// Grows to 1.05 easing out, then shrinks to 0.95 easing in, for as long as the letter waits.
void LetterPuzzle::pulse(const std::shared_ptr<pf::ImageObject>& obj, pf::TransitionHandle& slot, bool grow) {
  if (!obj || obj->removed()) return;
  slot = pf::transitions().to(obj, pf::Props().scale(grow ? 1.05 : 0.95),
                              {.time = kPulseMs,
                               .easing = grow ? pf::Easing::OutQuad : pf::Easing::InQuad,
                               .repeat = pf::kForever,
                               .yoyo = true,
                               .repeatFrom = pf::Props().scale(grow ? 0.95 : 1.05)});
}

// The listener goes and the stage changes before the delay starts, so a second touch within those
// 100 ms cannot schedule another break.
bool LetterPuzzle::onScreenTouch(const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began || stage_ != Stage::Active) return false;
  pf::input().removeScreenListener(screenListener_);
  screenListener_ = 0;
  stage_ = Stage::Broken;
  cancel(glyphTransition_);
  cancel(glowTransition_);
  // The pulse can stop anywhere between 0.95 and 1.05, so the glyph is put back to full size. The
  // glow is not, as breakApart removes it.
  if (glyph_) glyph_->setScale(1);
  auto self = weakSelf();
  later(kBreakDelayMs, [self] {
    if (auto p = self.lock()) p->breakApart();
  });
  return true;
}

std::vector<pf::Point> LetterPuzzle::scatterSpots(int count, double W, double H) {
  auto& rng = pf::random();
  std::vector<pf::Point> spots;
  if (count == 2) {
    const std::vector<pf::Point> thirds = {{-W / 3, 0}, {W / 3, 0}};
    // Draws which side comes first: 1 gives left then right, 2 gives right then left.
    const int p = rng.range(1, 2);
    return {thirds[p - 1], thirds[2 - p]};
  }
  // Any count but two gets three different corners out of four, so one corner stays empty. Equal
  // draws are repeated until they differ.
  const std::vector<pf::Point> corners = {{-W / 3, -H / 3}, {W / 3, -H / 3}, {W / 3, H / 3}, {-W / 3, H / 3}};
  int c1 = rng.range(1, 4), c2, c3;
  do c2 = rng.range(1, 4);
  while (c2 == c1);
  do c3 = rng.range(1, 4);
  while (c3 == c1 || c3 == c2);
  const std::vector<pf::Point> drawn = {corners[c1 - 1], corners[c2 - 1], corners[c3 - 1]};
  // The drawn corners are then dealt out in a random order. The three places are 1, 2 and 3, which
  // add up to 6, so the last follows from the others: p1 = 3 and p2 = 1 leave p3 = 2.
  const int p1 = rng.range(1, 3);
  int p2;
  do p2 = rng.range(1, 3);
  while (p2 == p1);
  const int p3 = 6 - p1 - p2;
  for (int p : {p1, p2, p3}) spots.push_back(drawn[p - 1]);
  return spots;
}

// With xMax = 512 and w = 400, a spot at x = 340 has its right edge at 540 and moves to 330, 320
// and 310, where the edge is at 510. The left and top edges are tested last, so a piece larger
// than the area ends with those inside and sticks out on the right or at the bottom.
pf::Point LetterPuzzle::pullInside(pf::Point s, double w, double h, const pf::Bounds& area) {
  while (s.x + w / 2 > area.xMax) s.x -= 10;
  while (s.x - w / 2 < area.xMin) s.x += 10;
  while (s.y + h / 2 > area.yMax) s.y -= 10;
  while (s.y - h / 2 < area.yMin) s.y += 10;
  return s;
}

void LetterPuzzle::breakApart() {
  if (outline_) outline_->isVisible = true;
  const double W = contentW(), H = contentH();
  auto spots = scatterSpots(static_cast<int>(pieces_.size()), W, H);
  // Pulled onto the content area; a spot that still leaves the given area (the screen below the
  // banner), lies over what it holds or over a piece scattered before it moves the least distance
  // into it, in the puzzle's coordinates.
  const pf::Point origin = localToContent({0, 0});
  // Moves a box from content units to the puzzle's by shifting it, which is enough only while the
  // group is neither scaled nor rotated. An empty box is returned as it is.
  auto local = [&](pf::Bounds b) {
    if (b.empty) return b;
    b.xMin -= origin.x, b.xMax -= origin.x, b.yMin -= origin.y, b.yMax -= origin.y;
    return b;
  };
  const pf::Bounds content = shell::boxAround({0, 0}, W, H);
  // Without a call to scatterWithin the whole content area is allowed, and only the pieces
  // themselves count as obstacles.
  pf::Bounds area = content;
  std::vector<pf::Bounds> taken;
  if (scatterArea_) {
    area = local(scatterArea_->box);
    for (const pf::Bounds& t : scatterArea_->taken) taken.push_back(local(t));
  }
  auto self = weakSelf();
  for (std::size_t k = 0; k < pieces_.size() && k < spots.size(); ++k) {
    Piece& p = pieces_[k];
    const double w = p.img->width, h = p.img->height;
    p.target = shell::nearestFreePlace(pullInside(spots[k], w, h, content), w, h, area, taken);
    // The box is taken at the target, not at the present position, because the pieces all start
    // from their homes and only later reach their spots.
    taken.push_back(shell::boxAround(p.target, w, h));
    p.img->isVisible = p.shade->isVisible = true;
    // Each piece appears at its home place in the letter, and the glyph is hidden below in the
    // same call, so the letter seems to come apart.
    p.img->setPosition(p.dest.x, p.dest.y);
    const pf::Point s = shadowSpot(p.dest);
    p.shade->setPosition(s.x, s.y);
    p.img->takesTouchFirst = true;
    // The listener keeps the index, not a reference, and finds the piece through the weak pointer.
    // This relies on pieces_ keeping its size and order after create.
    p.img->setTouchListener([self, k](const pf::TouchEvent& e) {
      auto puzzle = self.lock();
      return puzzle && puzzle->onPieceTouch(k, e);
    });
    p.transition = pf::transitions().to(p.img, place(p.target), tween(kScatterMs, pf::Easing::OutQuad));
    p.shadeTransition = pf::transitions().to(p.shade, place(shadowSpot(p.target)), tween(kScatterMs, pf::Easing::OutQuad));
  }
  if (glyph_) glyph_->isVisible = false;
  // The transition is cancelled before its object goes, and the reset pointer makes the later
  // checks skip the glow.
  cancel(glowTransition_);
  drop(glow_);
  glow_.reset();
}

bool LetterPuzzle::onPieceTouch(std::size_t k, const pf::TouchEvent& e) {
  Piece& p = pieces_[k];
  const pf::Point at = contentToLocal({e.x, e.y});
  const pf::TweenOptions grow = tween(100, pf::Easing::Linear);
  switch (e.phase) {
    case pf::TouchPhase::Began:
      // Only the image is raised; the shadow keeps its place beneath all the pieces.
      p.img->toFront();
      pf::input().setFocus(p.img, e.id);
      p.touchId = e.id;
      p.isFocus = true;
      // Keeps the grabbed point under the finger: a piece at x = 100 touched at 110 has a delta of
      // -10, so a finger at 150 puts it at 140.
      p.delta = {p.img->x - at.x, p.img->y - at.y};
      // A piece can be caught in mid-scatter or on its way back. Its target stays the same, so a
      // miss still sends it to its scatter spot.
      cancel(p.transition);
      cancel(p.shadeTransition);
      p.transition = pf::transitions().to(p.img, pf::Props().scale(kHeldScale), grow);
      p.shadeTransition = pf::transitions().to(p.shade, pf::Props().scale(kHeldScale), grow);
      break;
    case pf::TouchPhase::Moved:
      // Other fingers cannot move or drop the held piece, though their touches are still consumed
      // by the return value below.
      if (!p.isFocus || e.id != p.touchId) break;
      p.img->setPosition(at.x + p.delta.x, at.y + p.delta.y);
      // The offset grows with the shadow's scale: 5 at rest, 5.5 when held at 1.1.
      p.shade->setPosition(p.img->x + kShadowOffset * p.shade->xScale, p.img->y + kShadowOffset * p.shade->yScale);
      break;
    case pf::TouchPhase::Ended:
    case pf::TouchPhase::Cancelled:
      if (!p.isFocus || e.id != p.touchId) break;
      pf::input().setFocus(nullptr, e.id);
      p.isFocus = false;
      // Stops a grow that is still running, so that it does not work against the scale in
      // dropPiece's own transitions.
      cancel(p.transition);
      cancel(p.shadeTransition);
      dropPiece(p);
      break;
  }
  return true;
}

void LetterPuzzle::dropPiece(Piece& p) {
  // The axes are tested apart: 29 off on both is home, while 30 off on either is not.
  if (!isHome({p.img->x, p.img->y}, p.dest)) {
    p.transition = pf::transitions().to(p.img, place(p.target).scale(1), tween(kReturnMs, pf::Easing::OutQuad));
    p.shadeTransition = pf::transitions().to(p.shade, place(shadowSpot(p.target)).scale(1), tween(kReturnMs, pf::Easing::OutQuad));
    return;
  }
  // A placed piece casts no shadow and cannot be moved again.
  p.placed = true;
  // Cleared before the glide begins, since a grab during it would cancel the transition whose
  // completion counts the piece.
  p.img->clearTouchListener();
  auto self = weakSelf();
  // The shadow goes to the home place itself, without the offset, and so ends up right beneath the
  // piece.
  p.shadeTransition = pf::transitions().to(p.shade, place(p.dest).scale(1), tween(kHomeGlideMs, pf::Easing::Linear));
  p.transition = pf::transitions().to(p.img, place(p.dest).scale(1), tween(kHomeGlideMs, pf::Easing::Linear, [self] {
                                        if (auto puzzle = self.lock()) puzzle->onPiecePlaced();
                                      }));
}

void LetterPuzzle::onPiecePlaced() {
  shell::loadSoundModule().letters.play(letter_, 2);
  // Each piece gets here once, having lost its listener when it was dropped, so zero means that
  // every piece has landed.
  if (--piecesLeft_ == 0) reward();
}

void LetterPuzzle::reward() {
  // t = 0 is when the last piece lands; the fades start now with their delays, the rest are timers.
  //    0  burst into the parent, shadows hidden, glyph (alpha 0) to the front, picture and word (alpha 0) shown
  //  200  burst and beep; glyph fades in (100 ms)
  //  500  pieces and outline fade out (200 ms), then hide
  // 1000  glyph glides to -W/4 (500 ms); picture and word fade in (500 ms)
  // 1500  voice clip 3
  // 3000  onAssembled
  stage_ = Stage::Rebuilt;
  const double W = contentW();
  // The burst moves out of this group, so its place is worked out again through content units to
  // stay on the letter's centre. From here on, removing the group no longer takes the burst with
  // it.
  if (auto* parentGroup = parent()) {
    const pf::Point centre = parentGroup->contentToLocal(localToContent({0, 0}));
    parentGroup->insert(particles_);
    particles_->setPosition(centre.x, centre.y);
  }
  for (auto& p : pieces_) p.shade->isVisible = false;
  if (glyph_) {
    glyph_->isVisible = true;
    glyph_->alpha = 0;
    glyph_->toFront();
    glyphTransition_ = pf::transitions().to(glyph_, pf::Props().alpha(1), tween(100, pf::Easing::Linear, nullptr, 200));
  }
  picture_->isVisible = word_->isVisible = true;
  picture_->alpha = word_->alpha = 0;

  auto fadeOut = [](const std::shared_ptr<pf::ImageObject>& obj) {
    std::weak_ptr<pf::ImageObject> o = obj;
    return pf::transitions().to(obj, pf::Props().alpha(0), tween(200, pf::Easing::Linear, [o] {
                                  if (auto img = o.lock()) img->isVisible = false;
                                }, 500));
  };
  // Every piece has finished its glide by now, so the handles overwritten here belong to no
  // running move.
  for (auto& p : pieces_) p.transition = fadeOut(p.img);
  if (outline_) outlineTransition_ = fadeOut(outline_);
  pictureTransition_ = pf::transitions().to(picture_, pf::Props().alpha(1), tween(500, pf::Easing::Linear, nullptr, 1000));
  wordTransition_ = pf::transitions().to(word_, pf::Props().alpha(1), tween(500, pf::Easing::Linear, nullptr, 1000));

  auto self = weakSelf();
  later(200, [self] {
    auto p = self.lock();
    if (!p) return;
    p->particles_->animate();
    shell::loadSoundModule().common.beep.play();
  });
  // By 1000 ms the glyph's fade, over at 300 ms, no longer needs glyphTransition_, so the slide
  // can take over the slot.
  later(1000, [self, W] {
    auto p = self.lock();
    if (p && p->glyph_) p->glyphTransition_ = pf::transitions().to(p->glyph_, pf::Props().x(-W / 4), tween(500, pf::Easing::OutQuad));
  });
  later(1500, [self] {
    if (auto p = self.lock()) shell::loadSoundModule().letters.play(p->letter_, 3);
  });
  // The stage is set first, so the callback already finds the puzzle done.
  later(3000, [self] {
    auto p = self.lock();
    if (!p) return;
    p->stage_ = Stage::Done;
    if (p->onAssembled_) p->onAssembled_();
  });
}

void LetterPuzzle::remove() { removeSelf(); }

// Runs once, whether the puzzle itself or a group holding it is removed.
void LetterPuzzle::onRemoved() {
  // Input, timers and transitions are left alone when there is no current engine.
  if (!pf::Engine::current()) return;
  if (screenListener_) pf::input().removeScreenListener(screenListener_);
  screenListener_ = 0;
  for (pf::TimerHandle t : timers_) pf::timers().cancel(t);
  timers_.clear();
  for (auto& p : pieces_) {
    // The focus is given up only if this piece still has it; the same touch id may by now be held
    // by another object.
    if (p.touchId != 0 && pf::input().focusOf(p.touchId) == p.img.get()) pf::input().setFocus(nullptr, p.touchId);
    p.img->clearTouchListener();
    cancel(p.transition);
    cancel(p.shadeTransition);
    p.img->removeSelf();
    p.shade->removeSelf();
  }
  cancel(outlineTransition_);
  drop(outline_);
  cancel(glyphTransition_);
  drop(glyph_);
  cancel(glowTransition_);
  drop(glow_);
  cancel(wordTransition_);
  drop(first_);
  drop(second_);
  // Removed by hand because reward may have put the burst into the parent.
  particles_->remove();
  drop(word_);
  cancel(pictureTransition_);
  drop(picture_);
  // Lets go of the sheet and of whatever the callback has captured.
  sheet_ = {};
  onAssembled_ = nullptr;
}

}  // namespace pieces
