/*
 * Plays one number's presentation as a chain of stages. The pictures are built invisible, fade in
 * and pulse; a screen touch then starts the count, which sets its remaining timers at once: one
 * per apple, the fade-out and the end. stage_ lets the start, the listening and the count begin
 * once each. Callbacks hold weak pointers and the steps they lead to test removed(), so a late
 * callback does nothing to a number already removed.
 */
#include "pieces/number.h"

#include <string>

#include "pieces/tile_content.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/input.h"
#include "shell/sound/sound_module.h"

namespace pieces {

namespace {

constexpr double kFadeInMs = 500, kGlowAlpha = 0.6;
constexpr double kPulseMs = 500, kPulseBig = 1.05, kPulseSmall = 0.95;
constexpr double kSlidScale = 0.75;
constexpr double kAppleGrowDelayMs = 200, kAppleGrowMs = 500, kAppleBig = 1.2;

// The clip variants handed to numbers.play: kName is said at the start and for each apple below
// n_, kClosing when the count reaches n_.
enum Variant { kName = 1, kClosing = 2 };

void say(int number, int variant) { shell::loadSoundModule().numbers.play(number, variant); }

}  // namespace

std::shared_ptr<Number> Number::create(const NumberSheetPair& numberSheets, int n, std::function<void()> onDone,
                                       const AppleLayouts& layouts) {
  auto p = std::shared_ptr<Number>(new Number());
  p->name = "number " + NumberSheetPair::numeralFrame(n);
  p->n_ = n;
  p->onDone_ = std::move(onDone);
  // A frame the sheets lack leaves the part's picture null; the later steps test for that and go
  // on without it.
  if ((p->glow_.picture = numberSheets.glowOf(n))) {
    p->glow_.picture->alpha = 0;
    p->insert(p->glow_.picture);
  }
  if ((p->numeral_.picture = numberSheets.numeral(n))) {
    p->numeral_.picture->alpha = 0;
    p->insert(p->numeral_.picture);
  }
  p->appleGroup_ = pf::Group::create("apples");
  // Mirrors the -w / 4 that startCount sends the numeral to: with a content width of 1024 the
  // apples' origin is at 256 and the numeral ends at -256.
  p->appleGroup_->setPosition(pf::display().contentWidth() / 4, 0);
  p->insert(p->appleGroup_);
  if (auto it = layouts.find(n); it != layouts.end()) {
    // Layout spots are in units of the apple's size. A layout longer than n is cut to n, so
    // countApple never counts past n_.
    for (size_t i = 0; i < it->second.size() && i < size_t(n); ++i) {
      auto apple = pf::ImageObject::fromFile(kApplePicture, kAppleWidth, kAppleHeight);
      apple->name = "apple " + std::to_string(i + 1);
      apple->setPosition(it->second[i].x * kAppleWidth, it->second[i].y * kAppleHeight);
      apple->alpha = 0;
      p->appleGroup_->insert(apple);
      p->apples_.push_back({apple});
    }
  }
  shell::loadSoundModule().numbers.loadTo(n);
  return p;
}

// Runs fn once after ms, and only if the object still exists and is not removed. The handle stays
// in timers_ even after firing, so that remove() can cancel whatever is pending.
pf::TimerHandle Number::after(double ms, std::function<void(Number&)> fn) {
  std::weak_ptr<Number> weak = std::static_pointer_cast<Number>(shared_from_this());
  pf::TimerHandle h = pf::timers().performWithDelay(
      ms,
      [weak, fn = std::move(fn)] {
        if (auto self = weak.lock(); self && !self->removed()) fn(*self);
      },
      1, shared_from_this());
  timers_.push_back(h);
  return h;
}

void Number::start() {
  // Only the first call passes, so a repeated activate() neither speaks again nor starts a second
  // fade.
  if (stage_ != Stage::Made || removed()) return;
  stage_ = Stage::Started;
  say(n_, kName);
  std::weak_ptr<Number> weak = std::static_pointer_cast<Number>(shared_from_this());
  auto& tr = pf::transitions();
  // The end of the numeral's fade opens the listening; without a numeral a timer of the same 500
  // ms does it, so the count can still be reached.
  if (numeral_.picture)
    numeral_.transition = tr.to(numeral_.picture, pf::Props().alpha(1), {kFadeInMs, 0, pf::Easing::Linear, [weak] {
                                                                            if (auto self = weak.lock()) {
                                                                              self->pulse(self->numeral_, true);
                                                                              self->listenForTouch();
                                                                            }
                                                                          }});
  else
    after(kFadeInMs, [](Number& self) { self.listenForTouch(); });
  if (glow_.picture)
    glow_.transition = tr.to(glow_.picture, pf::Props().alpha(kGlowAlpha), {kFadeInMs, 0, pf::Easing::Linear, [weak] {
                                                                             if (auto self = weak.lock())
                                                                               self->pulse(self->glow_, false);
                                                                           }});
}

// Grows then shrinks, for as long as it runs; the glow starts shrinking, so the two beat against each other.
void Number::pulse(Part& part, bool growing) {
  // Fades end in callbacks that may arrive after the count has begun; the stage test keeps an
  // endless pulse from starting then.
  if (!part.picture || removed() || (stage_ != Stage::Started && stage_ != Stage::Waiting)) return;
  part.transition = pf::transitions().to(part.picture, pf::Props().scale(growing ? kPulseBig : kPulseSmall),
                                         {.time = kPulseMs,
                                          .easing = growing ? pf::Easing::OutQuad : pf::Easing::InQuad,
                                          .repeat = pf::kForever,
                                          .yoyo = true,
                                          .repeatFrom = pf::Props().scale(growing ? kPulseSmall : kPulseBig)});
}

void Number::listenForTouch() {
  if (removed() || stage_ != Stage::Started) return;
  stage_ = Stage::Waiting;
  std::weak_ptr<Number> weak = std::static_pointer_cast<Number>(shared_from_this());
  // Returns true only for a touch it uses. The weak pointer keeps the registered listener from
  // holding the number alive.
  touchListener_ = pf::input().addScreenListener([weak](const pf::TouchEvent&) {
    auto self = weak.lock();
    if (!self || self->removed()) return false;
    self->startCount();
    return true;
  });
}

void Number::startCount() {
  if (stage_ != Stage::Waiting) return;
  stage_ = Stage::Counting;
  // Reached from inside the listener's own callback; taking the listener out here leaves later
  // touches to others.
  pf::input().removeScreenListener(touchListener_);
  touchListener_ = 0;
  auto& tr = pf::transitions();
  tr.cancel(glow_.transition);
  if (glow_.picture) glow_.picture->removeSelf();
  // Emptying the part makes pulse() and remove() pass over the glow from now on.
  glow_ = {};

  const double w = pf::display().contentWidth();
  if (numeral_.picture) {
    // The pulse repeats forever and would fight the glide over the scale if it were left running.
    tr.cancel(numeral_.transition);
    // The vertical scale keeps whatever the pulse had reached; the glide evens both out.
    numeral_.picture->xScale = 1;
    numeral_.transition = tr.to(numeral_.picture, pf::Props().x(-w / 4).y(0).scale(kSlidScale),
                                {kGlideMs, 0, pf::Easing::OutQuad, {}});
  }
  // The apples are fully visible 1000 ms after the touch, when the glide ends too. For n = 3 the
  // counts come at 2000, 3000 and 4000 ms, the fade-out at 6000 and the end at 7000.
  for (size_t i = 0; i < apples_.size(); ++i) {
    apples_[i].transition =
        tr.to(apples_[i].picture, pf::Props().alpha(1), {kFadeMs, kAppleFadeDelayMs, pf::Easing::Linear, {}});
    apples_[i].timer = after(countAtMs(int(i) + 1), [i](Number& self) { self.countApple(i); });
  }
  after(fadeOutAtMs(n_), [](Number& self) { self.fadeOut(); });
  // The stage is set to Over before the call, so onDone already sees the presentation as ended.
  after(doneAtMs(n_), [](Number& self) {
    self.stage_ = Stage::Over;
    if (auto done = self.onDone_) done();
  });
}

void Number::countApple(size_t i) {
  Part& apple = apples_[i];
  apple.timer = 0;
  int counted = int(i) + 1;
  // With n_ = 3, indexes 0 and 1 say the names of 1 and 2, and index 2 says the closing clip of 3.
  if (counted == n_) say(n_, kClosing);
  else say(counted, kName);
  std::weak_ptr<pf::ImageObject> picture = apple.picture;
  std::weak_ptr<Number> weak = std::static_pointer_cast<Number>(shared_from_this());
  // The bounce waits 200 ms, grows for 500 and shrinks for 500, so it lasts 200 ms into the next
  // apple's turn.
  apple.transition = pf::transitions().to(
      apple.picture, pf::Props().scale(kAppleBig),
      {kAppleGrowMs, kAppleGrowDelayMs, pf::Easing::OutQuad, [weak, i] {
         auto self = weak.lock();
         if (!self || self->removed() || i >= self->apples_.size()) return;
         Part& a = self->apples_[i];
         a.transition = pf::transitions().to(a.picture, pf::Props().scale(1), {kAppleGrowMs, 0, pf::Easing::InQuad, {}});
       }});
}

// The 500 ms fade fits within the 1000 ms between fadeOutAtMs and doneAtMs, so the pictures are
// gone before onDone runs.
void Number::fadeOut() {
  stage_ = Stage::FadingOut;
  auto& tr = pf::transitions();
  if (numeral_.picture) {
    tr.cancel(numeral_.transition);
    numeral_.transition = tr.to(numeral_.picture, pf::Props().alpha(0), {kFadeMs, 0, pf::Easing::Linear, {}});
  }
  // An apple's bounce may still be running; the fade runs beside it.
  for (Part& apple : apples_)
    apple.transition = tr.to(apple.picture, pf::Props().alpha(0), {kFadeMs, 0, pf::Easing::Linear, {}});
}

void Number::remove() {
  if (removed()) return;
  if (touchListener_) pf::input().removeScreenListener(touchListener_);
  touchListener_ = 0;
  auto& timers = pf::timers();
  for (pf::TimerHandle h : timers_) timers.cancel(h);
  timers_.clear();
  // The caller's start timer is cancelled as well, so a number removed early is not started later.
  timers.cancel(timer);
  timer = 0;
  // removeSelf cancels every animation of a picture, the pulse, glide and fades alike.
  for (Part* part : {&numeral_, &glow_})
    if (part->picture) part->picture->removeSelf();
  for (Part& apple : apples_) apple.picture->removeSelf();
  appleGroup_->removeSelf();
  removeSelf();
}

}  // namespace pieces
