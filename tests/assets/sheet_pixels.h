#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "assets/resource_tree.h"

namespace assets_test {

// A decoded picture, RGBA with straight alpha; transparent outside.
class Pixels {
 public:
  Pixels() = default;
  explicit Pixels(const fs::path& file) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return;
    pixels_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0));
    SDL_FreeSurface(raw);
  }
  bool loaded() const { return pixels_ != nullptr; }
  int w() const { return pixels_ ? pixels_->w : 0; }
  int h() const { return pixels_ ? pixels_->h : 0; }
  std::array<int, 4> at(int x, int y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= pixels_->w || y >= pixels_->h) return {0, 0, 0, 0};
    const auto* p = static_cast<const uint8_t*>(pixels_->pixels) + y * pixels_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, Free> pixels_;
};

// A sheet's description and one of its pictures (scale 1: the base picture, 2: its "@2x" twin);
// frames are read in untrimmed coordinates of that picture.
class Sheet {
 public:
  struct Rect {
    int x, y, w, h;   // the stored part in the atlas
    int ox, oy;       // where it sits in the untrimmed frame
    int fw, fh;       // the untrimmed frame
  };

  explicit Sheet(const fs::path& base, int scale = 1)
      : description_(readJson(fs::path(base.string() + ".json"))),
        pixels_(fs::path(base.string() + (scale == 2 ? "@2x.png" : ".png"))),
        scale_(scale) {}
  bool loaded() const { return pixels_.loaded(); }
  int scale() const { return scale_; }
  const nlohmann::json& description() const { return description_; }
  bool has(const std::string& name) const { return description_["frameIndex"].contains(name); }
  const nlohmann::json& frame(const std::string& name) const {
    return description_["sheet"]["frames"][description_["frameIndex"][name].get<int>() - 1];
  }
  // Untrimmed size of a frame, in pixels of this picture.
  std::pair<int, int> size(const std::string& name) const {
    const Rect& r = rect(name);
    return {r.fw, r.fh};
  }
  // RGBA of a frame's pixel in untrimmed coordinates; transparent outside what is stored.
  std::array<int, 4> at(const std::string& name, int x, int y) const {
    const Rect& f = rect(name);
    x -= f.ox;
    y -= f.oy;
    if (x < 0 || y < 0 || x >= f.w || y >= f.h) return {0, 0, 0, 0};
    return pixels_.at(f.x + x, f.y + y);
  }
  // The stored part of a frame, in pixels of this picture.
  const Rect& rect(const std::string& name) const {
    auto it = rects_.find(name);
    if (it != rects_.end()) return it->second;
    const nlohmann::json& f = frame(name);
    const int k = scale_, w = f["width"], h = f["height"];
    return rects_[name] = {k * f["x"].get<int>(), k * f["y"].get<int>(), k * w, k * h,
                           k * f.value("sourceX", 0), k * f.value("sourceY", 0),
                           k * f.value("sourceWidth", w), k * f.value("sourceHeight", h)};
  }

 private:
  mutable std::map<std::string, Rect> rects_;
  nlohmann::json description_;
  Pixels pixels_;
  int scale_;
};

}  // namespace assets_test
