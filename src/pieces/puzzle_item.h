#pragma once
#include <string>

namespace pieces {

// An item of a picture game's tiles level: its picture file and its name, which is also the key of its
// voice clip in the game's sound group.
struct PuzzleItem {
  std::string img;
  std::string name;
};

}  // namespace pieces
