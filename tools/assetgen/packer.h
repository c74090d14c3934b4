#pragma once
#include <optional>
#include <vector>

namespace assetgen {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool inside(int W, int H) const { return x >= 0 && y >= 0 && x + w <= W && y + h <= H; }
};

// The part of a frame that a trimmed frame stores, in base pixels: what shows in the base drawing
// (`one`) or in its twin (`two`, in twin pixels: drawn sharper, it may reach a little further), so
// that the twin keeps the whole drawing too.
Rect storedPart(const Rect& one, const Rect& two);

// MaxRects packing into a fixed content size. Every frame keeps `padding` pixels of clear space
// to its neighbours and to the picture's edge, so linear filtering never bleeds between frames.
class Packer {
 public:
  Packer(int width, int height, int padding);
  // Marks a rectangle as taken (frames whose place is fixed).
  void reserve(const Rect& r);
  // Places every size; a nullopt entry did not fit.
  std::vector<std::optional<Rect>> pack(const std::vector<std::pair<int, int>>& sizes);

 private:
  void occupy(const Rect& used);
  int width_, height_, pad_;
  std::vector<Rect> free_;
};

}  // namespace assetgen
