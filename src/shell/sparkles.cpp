/*
 * Builds a group of hidden stars and replays a burst on them by sending each to a random spot and
 * tweening it back to its earlier state. Stars, homes and running transitions are parallel lists,
 * so one index means the same star in all three.
 */
#include "shell/sparkles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/random.h"

namespace shell {

namespace {
int wholeBound(double size) {
  // Kept well inside int so that no size, however odd, overflows the draw.
  double half = std::min(std::abs(size) / 2, 1e9);
  // A size of 101 gives 50. An infinite size is already capped by the minimum, so this test
  // catches NaN, which gives 0.
  return std::isfinite(half) ? static_cast<int>(std::trunc(half)) : 0;
}
}  // namespace

std::shared_ptr<Sparkles> Sparkles::create(double width, double height, int count, double starScale, double time) {
  auto s = std::shared_ptr<Sparkles>(new Sparkles());
  s->name = "sparkles";
  s->halfWidth_ = wholeBound(width);
  s->halfHeight_ = wholeBound(height);
  s->time_ = time;
  // Without stars to draw, the sheets are not loaded.
  std::shared_ptr<const StarFrames> frames = count > 0 ? StarFrames::get() : nullptr;
  for (int i = 0; i < count; ++i) {
    auto star = SparklesStar::create(frames, starScale);
    pf::Point home = s->randomSpot();
    star->setPosition(home.x, home.y);
    star->alpha = 0;
    s->insert(star);
    s->stars_.push_back(star);
    s->homes_.push_back(home);
  }
  // Zero stands for no transition yet, so the first animate() can cancel every entry alike.
  s->running_.assign(s->stars_.size(), 0);
  return s;
}

pf::Point Sparkles::randomSpot() const {
  double x = pf::random().range(-halfWidth_, halfWidth_);
  double y = pf::random().range(-halfHeight_, halfHeight_);
  return {x, y};
}

void Sparkles::animate() {
  if (removed()) return;
  if (!stars_.empty() && stars_.front()->frames()) stars_.front()->frames()->readAhead();
  for (size_t i = 0; i < stars_.size(); ++i) {
    auto& star = stars_[i];
    // A burst in flight is caught where it is: that becomes the end of the new one.
    pf::transitions().cancel(running_[i]);
    // Taken before the jump below overwrites it. At rest the alpha is 0, so the star fades out as
    // it glides; a star caught at alpha 0.4 ends the new burst at 0.4.
    pf::Props back = pf::Props().x(star->x).y(star->y).alpha(star->alpha).rotation(star->rotation);
    pf::Point start = randomSpot();
    star->setPosition(start.x, start.y);
    star->rotation = pf::random().range(-kMaxTurn, kMaxTurn);
    star->alpha = 1;
    pf::TweenOptions glide;
    glide.time = time_;
    glide.easing = pf::Easing::OutQuint;
    running_[i] = pf::transitions().to(star, back, glide);
  }
}

void Sparkles::remove() {
  // Makes a second call harmless, as animate() after removal is.
  if (removed()) return;
  for (size_t i = 0; i < stars_.size(); ++i) {
    // Cancelled first, so that no transition goes on driving a star that has left the group.
    pf::transitions().cancel(running_[i]);
    stars_[i]->removeSelf();
  }
  removeSelf();
}

}  // namespace shell
