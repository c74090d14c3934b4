#pragma once
#include <memory>
#include <vector>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/transitions.h"
#include "shell/sparkles_star.h"

namespace shell {

// The reward burst: stars that fly in from random spots, spinning, and fade out where they land. A group
// centred on its origin; the caller places it, plays it with animate() and ends it with remove().
class Sparkles : public pf::Group {
 public:
  // Degrees either way at the start of a burst. The baked frames cover it: the asset generator's
  // "cone" of "gfx.starBurst" is this.
  static constexpr int kMaxTurn = 100;

  // Makes count stars at home spots drawn now, unseen, each the star picture at starScale. A spot lies in -width/2..width/2 across and
  // -height/2..height/2 down, in whole units; a bound that is not whole is truncated towards zero, so
  // every spot stays inside the area.
  static std::shared_ptr<Sparkles> create(double width, double height, int count, double starScale, double time);

  // One burst: each star jumps to a new random spot and turn, fully seen, and glides back to where it
  // stood at this call over the burst time.
  void animate();
  // Cancels every star's animation, removes the stars, then the group.
  void remove();

  const std::vector<std::shared_ptr<SparklesStar>>& stars() const { return stars_; }
  const std::vector<pf::Point>& homes() const { return homes_; }
  double time() const { return time_; }

 private:
  Sparkles() = default;
  pf::Point randomSpot() const;

  int halfWidth_ = 0, halfHeight_ = 0;
  double time_ = 0;
  std::vector<std::shared_ptr<SparklesStar>> stars_;
  std::vector<pf::Point> homes_;
  std::vector<pf::TransitionHandle> running_;
};

}  // namespace shell
