#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "pieces/matching_tile.h"
#include "pieces/puzzle_item.h"
#include "pieces/tile_records.h"

namespace pieces {

// The tile of the picture games' tiles level: an item's picture on both halves, which start at home;
// each half says the item's name 200 ms after every grab.
class Puzzle2 : public MatchingTile {
 public:
  struct Options {
    TileOptions tile{};
    PuzzleItem leftItem{}, rightItem{};
    // {c, n}: the sound category ("shapes" speaks through shapes2) and the item name.
    std::optional<TileVoice> voice{};
  };
  static std::shared_ptr<Puzzle2> create(Options options);

  static TileTraits traits();

 private:
  Puzzle2() : MatchingTile(traits()) {}
};

}  // namespace pieces
