/*
 * Draws an apple tree and runs its counting: create() builds the picture without sound or motion,
 * and start() then sets the apples blinking, makes them touchable and plays the prompt. A touch
 * leads to drop(), which raises count_, has showCount() swap the numeral and plays a voice; the
 * last drop also sets the timer for onDone_. The callbacks of touches, blinks and that timer hold
 * the tree weakly and check removed(), so late ones do nothing. remove() takes everything down at
 * any stage.
 */
#include "pieces/tree.h"

#include <string>

#include "pieces/apple_layouts.h"
#include "pieces/tile_content.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "shell/play_area.h"
#include "shell/sound/sound_module.h"

namespace pieces {

namespace {

constexpr const char* kBackground = "gfx/numbers/appletreeBackground.jpg";
constexpr const char* kTreePicture = "gfx/numbers/appletree.png";
constexpr double kBackgroundWidth = 1400, kBackgroundHeight = 768;
constexpr double kEdgeMargin = 10;
constexpr double kBlinkMs = 1000, kBlinkLow = 0.5, kBlinkTurn = 0.9;
constexpr double kNumeralScale = 0.75, kNumeralGrowMs = 400, kNumeralFadeMs = 500;

enum Variant { kName = 1, kClosing = 2, kPrompt = 3 };

}  // namespace

// Tries each spot once at most. With 8, 9 and 1 taken, r = 8 goes to 9, wraps to 1 and ends at 2.
// r must be in 1..9, as it indexes the array unchecked.
int freeSpotFrom(const std::array<bool, kTreeSpots>& used, int r) {
  for (int tries = 0; tries < kTreeSpots; ++tries) {
    if (!used[size_t(r - 1)]) return r;
    r = r % kTreeSpots + 1;
  }
  return 0;
}

double treeX(double w, double h) {
  // Half the tree's width once scaled to 0.85 of the height. At 480 by 320 it is about 126, more
  // than w/4 = 120, so x becomes 240 - 126 - 10 = 104; at 568 by 320, w/4 = 142 stands.
  double halfWidth = Tree::kTreeWidth * (Tree::kTreeShare * h / Tree::kTreeHeight) / 2;
  return w / 4 < halfWidth ? w / 2 - halfWidth - kEdgeMargin : w / 4;
}

std::shared_ptr<Tree> Tree::create(const NumberSheetPair& numberSheets, int n, std::function<void()> onDone) {
  // A tenth apple would get spot 0 from freeSpotFrom() and index before the start of the tables.
  if (n < 1 || n > kTreeSpots) {
    pf::log("tree: no room for " + std::to_string(n) + " apples");
    return nullptr;
  }
  auto t = std::shared_ptr<Tree>(new Tree());
  t->name = "tree";
  t->numerals_ = numberSheets;
  // The count's numerals first show as the apples fall: their sheet stays loaded meanwhile.
  if (numberSheets.img) numberSheets.img->wantFor(t);
  t->n_ = n;
  t->onDone_ = std::move(onDone);
  const double w = pf::display().contentWidth(), h = pf::display().contentHeight();

  t->background_ = pf::ImageObject::fromFile(kBackground, kBackgroundWidth, kBackgroundHeight);
  t->background_->name = "appletreeBackground";
  t->background_->setScale(shell::scaleToCover(kBackgroundWidth, kBackgroundHeight, h / kBackgroundHeight));
  t->insert(t->background_);

  const double x = treeX(w, h);
  t->tree_ = pf::ImageObject::fromFile(kTreePicture, kTreeWidth, kTreeHeight);
  t->tree_->name = "appletree";
  t->tree_->setScale(kTreeShare * h / kTreeHeight);
  t->tree_->x = x;
  t->insert(t->tree_);

  std::array<bool, kTreeSpots> used{};
  for (int i = 1; i <= n; ++i) {
    int spot = freeSpotFrom(used, pf::random().range(1, kTreeSpots));
    used[size_t(spot - 1)] = true;
    Apple a;
    a.spot = spot;
    a.picture = pf::ImageObject::fromFile(kApplePicture, kAppleWidth / kAppleShrink, kAppleHeight / kAppleShrink);
    a.picture->name = "tree apple " + std::to_string(i);
    if (pf::random().range(0, 1) == 0) a.picture->xScale = -1;
    a.picture->setPosition(x + kAppleSpots[size_t(spot - 1)].x, kAppleSpots[size_t(spot - 1)].y);
    t->insert(a.picture);
    t->apples_.push_back(std::move(a));
  }
  return t;
}

void Tree::start() {
  // A second call would start a second chain of blinks on every apple.
  if (started_ || removed()) return;
  started_ = true;
  std::weak_ptr<Tree> weak = std::static_pointer_cast<Tree>(shared_from_this());
  for (size_t i = 0; i < apples_.size(); ++i) {
    // Every phase is taken, so a touch never falls through to what lies below; only a lift drops.
    apples_[i].picture->setTouchListener([weak, i](const pf::TouchEvent& e) {
      if (e.phase == pf::TouchPhase::Ended || e.phase == pf::TouchPhase::Cancelled)
        if (auto self = weak.lock(); self && !self->removed()) self->drop(i);
      return true;
    });
    blink(apples_[i]);
  }
  shell::loadSoundModule().numbers.play(n_, kPrompt);
}

void Tree::blink(Apple& apple) {
  std::weak_ptr<Tree> weak = std::static_pointer_cast<Tree>(shared_from_this());
  // The callback keeps an index, not a reference. This needs apple to be an element of apples_
  // itself, not a copy.
  size_t i = size_t(&apple - apples_.data());
  // From full alpha the blink goes down to 0.5, and from there back to 1. Comparing with a value
  // in between means the end of a fade need not be exact.
  double target = apple.picture->alpha < kBlinkTurn ? 1 : kBlinkLow;
  apple.transition = pf::transitions().to(apple.picture, pf::Props().alpha(target),
                                          {kBlinkMs, 0, pf::Easing::Linear, [weak, i] {
                                             auto self = weak.lock();
                                             if (self && !self->removed() && !self->apples_[i].dropped)
                                               self->blink(self->apples_[i]);
                                           }});
}

void Tree::drop(size_t i) {
  Apple& apple = apples_[i];
  if (apple.dropped) return;
  // Set before anything else, so an apple counts once and its blink is not renewed.
  apple.dropped = true;
  apple.picture->clearTouchListener();
  pf::transitions().cancel(apple.transition);
  apple.transition = 0;
  // The cancelled blink may have stopped anywhere between 0.5 and 1.
  apple.picture->alpha = 1;
  // Every apple lands at the same y whatever its spot: at height 320 that is 142, about 18 above
  // the bottom edge, as y counts from the screen's centre.
  apple.tween = pf::ValueTween::to(apple.picture, pf::Prop::Y, 4 * pf::display().contentHeight() / 9,
                                   {kFallSeconds, pf::Easing::OutBounce});
  // Raised first, because showCount() picks its numeral by count_.
  ++count_;
  showCount();
  if (count_ == n_) {
    std::weak_ptr<Tree> weak = std::static_pointer_cast<Tree>(shared_from_this());
    timers_.push_back(pf::timers().performWithDelay(
        kDoneAfterMs,
        [weak] {
          auto self = weak.lock();
          if (!self || self->removed()) return;
          // Called through a copy, so the function stays whole even if it changes the tree.
          if (auto done = self->onDone_) done();
        },
        1, shared_from_this()));
    shell::loadSoundModule().numbers.play(n_, kClosing);
  } else {
    // With n = 3 the first two drops say 1 and 2, and the third plays the closing line instead of
    // its name.
    shell::loadSoundModule().numbers.play(count_, kName);
  }
}

void Tree::showCount() {
  auto& tr = pf::transitions();
  if (numeral_) {
    // The one on show makes way: its own growth stops and it fades out, then goes.
    tr.cancelAll(numeral_.get());
    std::weak_ptr<pf::ImageObject> old = numeral_;
    // Kept so that remove() can also take down numerals that are still fading.
    fadingNumerals_.push_back(numeral_);
    tr.to(numeral_, pf::Props().alpha(0), {kNumeralFadeMs, 0, pf::Easing::Linear, [old] {
                                             if (auto o = old.lock()) o->removeSelf();
                                           }});
    numeral_.reset();
  }
  std::erase_if(fadingNumerals_, [](const auto& o) { return o->removed(); });
  numeral_ = numerals_.frame(NumberSheetPair::numeralFrame(count_));
  if (!numeral_) return;
  const double w = pf::display().contentWidth(), h = pf::display().contentHeight();
  numeral_->setPosition(-w / 4, h / 5 - 10);
  numeral_->setScale(kNumeralScale);
  insert(numeral_);
  // The position and scale set above are where the growth ends, so they must come first. At 480 by
  // 320 the numeral moves from (60, -10) to (-120, 54).
  tr.from(numeral_, pf::Props().x(w / 8).y(-10).alpha(0).scale(0.01), {kNumeralGrowMs, 0, pf::Easing::Linear, {}});
}

void Tree::remove() {
  if (removed()) return;
  shell::loadSoundModule().numbers.dispose({n_}, {kPrompt});
  // Cancels the wait after the last apple, so onDone_ is not called once the tree is gone.
  for (pf::TimerHandle h : timers_) pf::timers().cancel(h);
  timers_.clear();
  for (Apple& apple : apples_) {
    if (apple.tween) apple.tween->pause();
    apple.picture->clearTouchListener();
    apple.picture->removeSelf();
  }
  tree_->removeSelf();
  if (numeral_) numeral_->removeSelf();
  for (auto& o : fadingNumerals_) o->removeSelf();
  fadingNumerals_.clear();
  background_->removeSelf();
  removeSelf();
}

}  // namespace pieces
