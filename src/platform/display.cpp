#include "platform/display.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/picture_file.h"

namespace pf {

void Display::configure(double contentWidth, double contentHeight, int pixelWidth, int pixelHeight) {
  cw_ = contentWidth;
  ch_ = contentHeight;
  pw_ = std::max(1, pixelWidth);
  ph_ = std::max(1, pixelHeight);
  scale_ = std::min(pw_ / cw_, ph_ / ch_);
  ox_ = -(pw_ / scale_ - cw_) / 2;
  oy_ = -(ph_ / scale_ - ch_) / 2;
  // Rounding can leave a hair of positive origin; the screen never starts inside the content area.
  if (ox_ > 0) ox_ = 0;
  if (oy_ > 0) oy_ = 0;
}

int Display::twinFactor() const {
  if (scale_ >= twin4xFrom) return 4;
  if (scale_ >= twin2xFrom) return 2;
  return 1;
}

std::string Display::resourcePath(const std::string& relative) const {
  if (resourceRoot.empty()) return relative;
  return resourceRoot + "/" + relative;
}

std::optional<PictureSize> Display::pictureSize(const std::string& path) const {
  std::string full = resourcePath(path);
  // A file that could not be read is remembered too, so that it is reported once.
  if (auto it = sizes_.find(full); it != sizes_.end()) return it->second;
  // From the file's header where it has one: a sheet is not decoded whole to learn its size.
  std::optional<PictureSize> size = readPictureSize(full);
  if (size && (size->width <= 0 || size->height <= 0)) size.reset();
  if (!size) log("cannot read the size of the picture " + path);
  sizes_.emplace(full, size);
  return size;
}

}  // namespace pf
