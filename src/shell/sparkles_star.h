#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display_object.h"
#include "platform/image.h"

namespace shell {

// The burst's star as the asset generator bakes it: turned in steps of a few degrees and faded in a
// few steps, each pose a frame of its own, so that a burst draws plain copies. One sheet for each fade
// step ("gfx.starBurst1" to "gfx.starBurst8"), so that a burst loads them one by one as its stars fade,
// not all in its first frame.
class StarFrames {
 public:
  static constexpr const char* kSheetPrefix = "gfx.starBurst";
  static constexpr int kFades = 8;  // the art's "fades"
  // The star picture's scale in the frames: a star at another scale draws them scaled.
  static constexpr double kBakedScale = 0.14;

  // Loaded once; nullptr (with a console line) when the sheets are missing.
  static std::shared_ptr<const StarFrames> get();

  // The frame baked nearest a turn (degrees) and an alpha, or 0 for a star faded out.
  int frameFor(double rotation, double alpha) const;
  // The frame (1 and up, across the sheets), drawn at its untrimmed size about its centre and named
  // as its sheet names it ("fade 8 turn -35").
  pf::ImageObject& picture(int frame) const { return *pictures_[static_cast<size_t>(frame)]; }
  int frameCount() const { return static_cast<int>(pictures_.size()) - 1; }
  double width() const { return upright_->width; }
  double height() const { return upright_->height; }
  int fades() const { return kFades; }
  // A burst shows one sheet after another as it fades: all start being read as it starts.
  void readAhead() const;

 private:
  std::vector<std::vector<std::pair<int, int>>> byFade_;     // [fade step]: (turn, frame), by turn
  std::vector<std::shared_ptr<pf::ImageObject>> pictures_;  // by frame, from 1
  std::shared_ptr<pf::ImageObject> upright_;                 // unturned, unfaded: the size of them all
};

// One star of a burst. Its place, scale, rotation and alpha animate as any object's do; it draws the
// baked frame of that rotation and alpha upright and unfaded, at the alpha of what holds it. Without
// frames (a resource tree that lacks them) it animates all the same and draws nothing.
class SparklesStar : public pf::DisplayObject {
 public:
  static std::shared_ptr<SparklesStar> create(std::shared_ptr<const StarFrames> frames, double starScale);

  // The frame drawn now, 0 for none.
  int frameNumber() const { return frames_ ? frames_->frameFor(rotation, alpha) : 0; }
  const StarFrames* frames() const { return frames_.get(); }

  pf::Bounds localBounds() const override;
  void draw(pf::RenderContext& rc, const pf::Affine& toContent, double alpha) override;
  void keepResources(pf::RenderContext& rc) override;
  const char* typeName() const override { return "star"; }
  // The frame stands for the rotation and the alpha: a step between two frames changes nothing seen.
  void addDrawnState(pf::StateHash& h) const override;

 private:
  SparklesStar() = default;
  std::shared_ptr<const StarFrames> frames_;
};

}  // namespace shell
