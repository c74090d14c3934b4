#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/picture_decoder.h"

namespace pf {

// A frame's rectangle in the base picture; trimmed frames also give their untrimmed size and where the
// stored rectangle sat inside it.
struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
  bool trimmed = false;
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  int fullWidth() const { return trimmed ? sourceWidth : width; }
  int fullHeight() const { return trimmed ? sourceHeight : height; }
};

struct SheetOptions {
  std::vector<SheetFrame> frames;
  int sheetContentWidth = 0, sheetContentHeight = 0;
};

// Starts reading a picture the screen is about to draw, off the frame (nothing while no frame loop
// draws, nor for one loaded). A sheet's frames are made with their screen, often long before they
// show, and a sheet is large: held read, it would add to the screen's peak; the piece that shows them
// reads it ahead when it knows (a burst as it starts) or wants it kept (ImageSheet::wantFor).
void readAhead(const std::string& path);

// One atlas picture with its frames; frames are numbered from 1.
class ImageSheet {
 public:
  static std::shared_ptr<ImageSheet> create(const std::string& picturePath, SheetOptions options);
  const std::string& path() const { return path_; }
  const SheetOptions& options() const { return options_; }
  int frameCount() const { return static_cast<int>(options_.frames.size()); }
  const SheetFrame* frame(int number) const;
  // For a piece that shows the sheet's frames later than it is made: its picture is read now and kept
  // loaded while `by` lives.
  void wantFor(std::weak_ptr<const void> by) const;
  // The part of the picture its frames cover.
  PicturePart used() const { return used_; }

 private:
  std::string path_;
  SheetOptions options_;
  PicturePart used_;
};
using ImageSheetPtr = std::shared_ptr<ImageSheet>;

// A picture from a file drawn at a given content size, or a frame of an image sheet drawn at its
// untrimmed size (one base pixel to one content unit).
class ImageObject : public DisplayObject {
 public:
  static std::shared_ptr<ImageObject> fromFile(const std::string& path, double width, double height);
  // Nullptr when the sheet has no such frame.
  static std::shared_ptr<ImageObject> fromSheet(const ImageSheetPtr& sheet, int frameNumber);

  double width = 0, height = 0;
  Color tint;

  double getProp(Prop p) const override;
  void setProp(Prop p, double v) override;
  Bounds localBounds() const override { return {-width / 2, -height / 2, width / 2, height / 2, false}; }
  Bounds drawnBounds() const override;
  void draw(RenderContext& rc, const Affine& m, double alpha) override;
  void keepResources(RenderContext& rc) override;
  const char* typeName() const override { return sheet_ ? "sprite" : "image"; }
  void addDrawnState(StateHash& h) const override;

  const std::string& path() const { return path_; }
  int frameNumber() const { return frame_; }

 private:
  std::string path_;
  ImageSheetPtr sheet_;
  int frame_ = 0;
};

}  // namespace pf
