/*
 * Places rectangles in a fixed area by keeping a list of free rectangles, which may overlap one
 * another. Fixed frames are reserved first, then pack finds room for the rest; both cut their
 * boxes out of the list through occupy. The list outlives a call, so what was placed before stays
 * taken. storedPart stands apart from this and only joins the boxes of one frame at two scales.
 */
#include "packer.h"

#include <algorithm>
#include <climits>

namespace assetgen {

Packer::Packer(int width, int height, int padding) : width_(width), height_(height), pad_(padding) {
  // A frame's box is its size plus the padding to its right and below; the free area starts
  // `padding` in from the top-left edge, so every frame ends at least `padding` short of the far edges.
  free_.push_back({pad_, pad_, width_ - pad_, height_ - pad_});
}

// Halves the twin's box outward, start down and end up, so no twin pixel is lost: {3, 5, 4, 4}
// becomes {1, 2, 3, 3}. A width of 0 marks an empty box, and the other one then decides alone. The
// rounding counts on coordinates of 0 or more.
Rect storedPart(const Rect& one, const Rect& two) {
  if (two.w == 0) return one;
  const int x0 = two.x / 2, y0 = two.y / 2, x1 = (two.x + two.w + 1) / 2, y1 = (two.y + two.h + 1) / 2;
  if (one.w == 0) return {x0, y0, x1 - x0, y1 - y0};
  const int ux = std::min(one.x, x0), uy = std::min(one.y, y0);
  return {ux, uy, std::max(one.x + one.w, x1) - ux, std::max(one.y + one.h, y1) - uy};
}

void Packer::reserve(const Rect& r) { occupy({r.x, r.y, r.w + pad_, r.h + pad_}); }

void Packer::occupy(const Rect& used) {
  std::vector<Rect> next;
  for (const Rect& f : free_) {
    if (!f.overlaps(used)) {
      next.push_back(f);
      continue;
    }
    // The strips keep the full height or width of f and so overlap at the corners: cutting {4, 4,
    // 2, 2} from {0, 0, 10, 10} leaves {0, 0, 4, 10}, {6, 0, 4, 10}, {0, 0, 10, 4} and {0, 6, 10,
    // 4}.
    if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
    if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
    if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
    if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
  }
  std::vector<Rect> pruned;
  for (std::size_t i = 0; i < next.size(); ++i) {
    bool contained = false;
    for (std::size_t j = 0; j < next.size() && !contained; ++j) {
      if (i == j) continue;
      const Rect &a = next[i], &b = next[j];
      bool inB = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
      // Of two equal rectangles keep the first.
      bool equal = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
      // Without the index test two equal rectangles would each count as contained in the other,
      // and that space would be lost.
      contained = inB && (!equal || j < i);
    }
    if (!contained && next[i].w > 0 && next[i].h > 0) pruned.push_back(next[i]);
  }
  free_ = std::move(pruned);
}

namespace {

int bestFit(const std::vector<Rect>& freeRects, int w, int h, Rect& where, int& shortSide, int& longSide) {
  int found = 0;
  for (const Rect& f : freeRects) {
    if (w > f.w || h > f.h) continue;
    // The smallest leftover on the tighter side wins: a 10 x 10 box goes into 12 x 30 (leftover 2)
    // rather than 15 x 15 (leftover 5).
    int s = std::min(f.w - w, f.h - h), l = std::max(f.w - w, f.h - h);
    if (!found || s < shortSide || (s == shortSide && l < longSide)) {
      shortSide = s, longSide = l, where = {f.x, f.y, w, h};
      found = 1;
    }
  }
  return found;
}

}  // namespace

std::vector<std::optional<Rect>> Packer::pack(const std::vector<std::pair<int, int>>& sizes) {
  // Several orders are tried, each with best-short-side-fit; the first that places every
  // frame wins, else the one that placed most.
  const std::vector<Rect> start = free_;
  std::vector<std::vector<std::size_t>> orders;
  std::vector<std::size_t> base(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) base[i] = i;
  auto area = [&](std::size_t i) { return sizes[i].first * sizes[i].second; };
  auto maxSide = [&](std::size_t i) { return std::max(sizes[i].first, sizes[i].second); };
  auto add = [&](auto less) {
    auto o = base;
    // A stable sort keeps frames of equal rank in input order, so the same input gives the same
    // layout.
    std::stable_sort(o.begin(), o.end(), less);
    orders.push_back(o);
  };
  add([&](std::size_t a, std::size_t b) { return area(a) > area(b); });
  add([&](std::size_t a, std::size_t b) { return maxSide(a) > maxSide(b); });
  add([&](std::size_t a, std::size_t b) { return sizes[a].second > sizes[b].second; });
  add([&](std::size_t a, std::size_t b) { return sizes[a].first > sizes[b].first; });

  std::vector<std::optional<Rect>> best;
  std::vector<Rect> bestFree = start;
  std::size_t bestCount = 0;
  for (const auto& order : orders) {
    // Each order starts from the same list, which drops the last attempt but keeps the reserved
    // places.
    free_ = start;
    std::vector<std::optional<Rect>> out(sizes.size());
    std::size_t placed = 0;
    for (std::size_t i : order) {
      Rect where;
      int s = 0, l = 0;
      if (!bestFit(free_, sizes[i].first + pad_, sizes[i].second + pad_, where, s, l)) continue;
      occupy(where);
      // The box taken includes the padding; the frame handed back does not.
      out[i] = Rect{where.x, where.y, sizes[i].first, sizes[i].second};
      ++placed;
    }
    if (best.empty() || placed > bestCount) {
      best = out, bestCount = placed, bestFree = free_;
    }
    if (placed == sizes.size()) break;
  }
  // The list must match the layout returned, which need not be the last one tried, or a later call
  // could place frames over it.
  free_ = bestFree;
  if (best.empty()) best.resize(sizes.size());
  return best;
}

}  // namespace assetgen
