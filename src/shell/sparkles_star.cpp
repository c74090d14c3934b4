#include "shell/sparkles_star.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/log.h"
#include "platform/render_context.h"
#include "shell/sheet_pair.h"

namespace shell {

std::shared_ptr<const StarFrames> StarFrames::get() {
  // Kept once loaded, as the sheet's description is; a failed load is tried again at the next burst.
  static std::shared_ptr<const StarFrames> loaded;
  if (loaded) return loaded;
  loaded = [] {
    SheetPair sheet = SheetPair::load(kSheet);
    if (!sheet) return std::shared_ptr<const StarFrames>();
    auto f = std::shared_ptr<StarFrames>(new StarFrames());
    f->pictures_.resize(static_cast<size_t>(sheet.img->frameCount()) + 1);
    for (const auto& [name, number] : sheet.info->frameIndex()) {
      int fade = 0, turn = 0;
      if (std::sscanf(name.c_str(), "fade %d turn %d", &fade, &turn) != 2 || fade < 1) continue;
      if (f->byFade_.size() <= size_t(fade)) f->byFade_.resize(size_t(fade) + 1);
      f->byFade_[size_t(fade)].push_back({turn, number});
      f->pictures_[size_t(number)] = pf::ImageObject::fromSheet(sheet.img, number);
    }
    for (auto& turns : f->byFade_) std::sort(turns.begin(), turns.end());
    if (f->byFade_.empty() || f->byFade_.back().empty()) {
      pf::log(std::string("sheet ") + kSheet + ": no frame \"fade N turn T\"");
      return std::shared_ptr<const StarFrames>();
    }
    f->upright_ = f->pictures_[size_t(f->frameFor(0, 1))];
    return std::shared_ptr<const StarFrames>(f);
  }();
  return loaded;
}

int StarFrames::frameFor(double rotation, double alpha) const {
  const int top = fades();
  const long fade = std::lround(std::clamp(alpha, 0.0, 1.0) * top);
  if (fade < 1) return 0;
  // A step bakes only the turns an eased burst shows at that fade; one further is drawn at its end.
  const auto& turns = byFade_[size_t(fade)].empty() ? byFade_.back() : byFade_[size_t(fade)];
  auto above = std::lower_bound(turns.begin(), turns.end(), rotation,
                                [](const std::pair<int, int>& t, double r) { return t.first < r; });
  if (above == turns.end()) return turns.back().second;
  if (above == turns.begin()) return above->second;
  auto below = std::prev(above);
  return rotation - below->first <= above->first - rotation ? below->second : above->second;
}

std::shared_ptr<SparklesStar> SparklesStar::create(std::shared_ptr<const StarFrames> frames, double starScale) {
  auto s = std::shared_ptr<SparklesStar>(new SparklesStar());
  s->frames_ = std::move(frames);
  s->name = "star";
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
  pf::Affine upright = toContent * localTransform().inverse() * pf::Affine::translate(x, y) *
                       pf::Affine::scale(xScale, yScale) * pf::Affine::translate(-r.x, -r.y);
  frames_->picture(frame).draw(rc, upright, a / alpha);
}

void SparklesStar::keepResources(pf::RenderContext& rc) {
  if (frames_) rc.keep(frames_->path());
}

void SparklesStar::addDrawnState(pf::StateHash& h) const {
  h.add(reinterpret_cast<uintptr_t>(typeName()));
  for (double v : {x, y, xScale, yScale}) h.add(v);
  h.add(uint64_t(frameNumber()));
  h.add(uint64_t(blendMode));
}

}  // namespace shell
