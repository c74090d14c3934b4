#pragma once
#include <map>
#include <optional>
#include <string>

namespace pf {

struct PictureSize {
  int width = 0, height = 0;
};

// The letter-boxed content area: a fixed content size scaled uniformly to the largest fit on the screen
// and centred. All values but the pixel sizes and the scale are content units.
class Display {
 public:
  void configure(double contentWidth, double contentHeight, int pixelWidth, int pixelHeight);

  double contentWidth() const { return cw_; }
  double contentHeight() const { return ch_; }
  // The screen's top-left corner in content units: zero or negative.
  double screenOriginX() const { return ox_; }
  double screenOriginY() const { return oy_; }
  // The whole screen, margins included.
  double visibleWidth() const { return cw_ - 2 * ox_; }
  double visibleHeight() const { return ch_ - 2 * oy_; }
  // Screen pixels per content unit.
  double contentScale() const { return scale_; }
  int pixelWidth() const { return pw_; }
  int pixelHeight() const { return ph_; }

  // Content scale from which the "@2x" and "@4x" twins of pictures are loaded.
  double twin2xFrom = 2, twin4xFrom = 3;
  // The factor of the twin a picture should use at the current scale: 1, 2 or 4.
  int twinFactor() const;

  // Folder of the packaged resources; picture and data paths are relative to it.
  std::string resourceRoot;
  std::string resourcePath(const std::string& relative) const;
  // The pixel size of a packaged picture's base file (not a twin), as SDL_image reads it; nothing, with
  // one console line per file, when the file is missing or no picture. Answers are remembered.
  std::optional<PictureSize> pictureSize(const std::string& path) const;

 private:
  double cw_ = 480, ch_ = 320, ox_ = 0, oy_ = 0, scale_ = 1;
  int pw_ = 480, ph_ = 320;
  mutable std::map<std::string, std::optional<PictureSize>> sizes_;
};

}  // namespace pf
