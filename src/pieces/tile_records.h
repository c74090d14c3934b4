#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace pieces {

// The places of one tile's halves on a screen of several tiles. The tile rewrites its own entry as its
// halves move, so the other tiles always see where its halves stand.
struct TilePair {
  pf::Point l, r;
  bool active = true;
};
// One list per screen, shared by all its tiles; a screen with a single tile has none.
using TilePairs = std::shared_ptr<std::vector<TilePair>>;

// A picture file drawn at width x height, before the half's scale.
struct TilePicture {
  std::string img;
  double width = 0, height = 0;
};

// A frame of an image sheet, drawn at half its own size.
struct FrameRef {
  pf::ImageSheetPtr img;
  int index = 0;
};

// What a tile's halves say when held. Puzzle: {color, id} or {letter, id}, id holding the clips of the
// left and the right half; Puzzle2: {c, n}, a sound category and an item name.
struct TileVoice {
  std::string color;
  std::string letter;
  std::array<int, 2> id{};
  std::string c, n;

  static TileVoice ofColor(std::string color, std::array<int, 2> id) {
    TileVoice v;
    v.color = std::move(color);
    v.id = id;
    return v;
  }
  static TileVoice ofLetter(std::string letter, std::array<int, 2> id) {
    TileVoice v;
    v.letter = std::move(letter);
    v.id = id;
    return v;
  }
  static TileVoice ofItem(std::string category, std::string name) {
    TileVoice v;
    v.c = std::move(category);
    v.n = std::move(name);
    return v;
  }
};

}  // namespace pieces
