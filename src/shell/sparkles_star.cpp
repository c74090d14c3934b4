/*
 * Indexes pre-rendered star poses by fade step and turn, and draws for each star the pose nearest
 * its current rotation and alpha. The frames are loaded once and shared by the stars; frame 0
 * means nothing to draw. As a pose already contains turn and fade, drawing takes both back out of
 * the transform and alpha it is given.
 */
#include "shell/sparkles_star.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/log.h"
#include "platform/render_context.h"
#include "shell/sheet_pair.h"

namespace shell {

std::shared_ptr<const StarFrames> StarFrames::get() {
  // Kept once loaded, as the sheets' descriptions are; a failed load is tried again at the next burst.
  static std::shared_ptr<const StarFrames> loaded;
  if (loaded) return loaded;
  auto f = std::shared_ptr<StarFrames>(new StarFrames());
  // One extra entry lets a fade step be its own index; step 0 stays empty.
  f->byFade_.resize(kFades + 1);
  // Index 0 holds an empty pointer, so real frames start at 1 and 0 is free to mean none.
  f->pictures_.resize(1);
  for (int k = 1; k <= kFades; ++k) {
    SheetPair sheet = SheetPair::load(kSheetPrefix + std::to_string(k));
    if (!sheet) continue;
    for (const auto& [name, number] : sheet.info->frameIndex()) {
      int fade = 0, turn = 0;
      // Frames with another kind of name, or of another sheet's fade, are passed over.
      if (std::sscanf(name.c_str(), "fade %d turn %d", &fade, &turn) != 2 || fade != k) continue;
      auto picture = pf::ImageObject::fromSheet(sheet.img, number);
      if (!picture) continue;
      picture->name = name;
      f->byFade_[size_t(k)].push_back({turn, int(f->pictures_.size())});
      f->pictures_.push_back(picture);
    }
    // frameFor() searches by turn with lower_bound, which needs this order.
    std::sort(f->byFade_[size_t(k)].begin(), f->byFade_[size_t(k)].end());
  }
  // The full fade step is the one frameFor() falls back on, so it may not be empty; the other
  // steps may.
  if (f->byFade_.back().empty()) {
    pf::log(std::string("sheet ") + kSheetPrefix + std::to_string(kFades) + ": no frame \"fade N turn T\"");
    return nullptr;
  }
  f->upright_ = f->pictures_[size_t(f->frameFor(0, 1))];
  loaded = f;
  return loaded;
}

void StarFrames::readAhead() const {
  // One frame's path is enough for each step, since its frames come from one sheet.
  for (const auto& fade : byFade_)
    if (!fade.empty()) pf::readAhead(pictures_[size_t(fade.front().second)]->path());
}

int StarFrames::frameFor(double rotation, double alpha) const {
  const int top = fades();
  // With 8 steps, alpha 0.5 gives step 4, while 0.06 gives 0.48, which rounds to 0 and draws
  // nothing.
  const long fade = std::lround(std::clamp(alpha, 0.0, 1.0) * top);
  if (fade < 1) return 0;
  // A step bakes only the turns an eased burst shows at that fade; one further is drawn at its end.
  const auto& turns = byFade_[size_t(fade)].empty() ? byFade_.back() : byFade_[size_t(fade)];
  auto above = std::lower_bound(turns.begin(), turns.end(), rotation,
                                [](const std::pair<int, int>& t, double r) { return t.first < r; });
  // A rotation outside the baked turns takes the nearest end, so the neighbours below both exist.
  if (above == turns.end()) return turns.back().second;
  if (above == turns.begin()) return above->second;
  auto below = std::prev(above);
  // Between turns 10 and 15, a rotation of 12 takes 10 (2 against 3); a tie goes to the lower
  // turn.
  return rotation - below->first <= above->first - rotation ? below->second : above->second;
}

std::shared_ptr<SparklesStar> SparklesStar::create(std::shared_ptr<const StarFrames> frames, double starScale) {
  auto s = std::shared_ptr<SparklesStar>(new SparklesStar());
  s->frames_ = std::move(frames);
  s->name = "star";
  // A star asked for at 0.28 draws its frames at twice their size, as they are baked at 0.14.
  s->setScale(starScale / StarFrames::kBakedScale);
  return s;
}

pf::Bounds SparklesStar::localBounds() const {
  if (!frames_) return {};
  double hw = frames_->width() / 2, hh = frames_->height() / 2;
  return {-hw, -hh, hw, hh, false};
}

void SparklesStar::draw(pf::RenderContext& rc, const pf::Affine& toContent, double a) {
  int frame = frameNumber();
  if (frame == 0 || alpha <= 0) return;
  // toContent turns the star by its rotation, which the frame holds already, as it holds the fade.
  pf::Point r = referenceOffset();
  // Undoes the star's whole local transform to get back to its parent's space, then applies place,
  // scale and reference offset again without the rotation.
  pf::Affine upright = toContent * localTransform().inverse() * pf::Affine::translate(x, y) *
                       pf::Affine::scale(xScale, yScale) * pf::Affine::translate(-r.x, -r.y);
  // The alpha passed in includes the star's own, so 0.4 with a star at 0.5 draws at 0.8. The early
  // return rules out dividing by zero.
  frames_->picture(frame).draw(rc, upright, a / alpha);
}

void SparklesStar::keepResources(pf::RenderContext& rc) {
  if (int frame = frameNumber()) rc.keep(frames_->picture(frame).path());
}

void SparklesStar::addDrawnState(pf::StateHash& h) const {
  h.add(reinterpret_cast<uintptr_t>(typeName()));
  for (double v : {x, y, xScale, yScale}) h.add(v);
  // Hashed in place of rotation and alpha, which may change without changing the picture.
  h.add(uint64_t(frameNumber()));
  h.add(uint64_t(blendMode));
}

}  // namespace shell
