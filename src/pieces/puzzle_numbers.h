#pragma once
#include <functional>
#include <memory>

#include "pieces/apple_layouts.h"
#include "pieces/matching_tile.h"
#include "pieces/tile_records.h"

namespace pieces {

// The tile of the numbers game: a numeral or apples on the left, apples on the right. Built at home, it
// crosses its halves when the intro starts and glides them back; with speak, each half says its number
// after being held still for 500 ms.
class PuzzleNumbers : public MatchingTile {
 public:
  struct Options {
    TileOptions tile{};
    bool showNumeral = true;
    int count = 1;
    std::reference_wrapper<const AppleLayouts> appleLayouts = pieces::appleLayouts();
    shell::SheetPair numerals{};  // the number sheet pair, whose frame "nb_" + count shows the numeral
    bool speak = false;
  };
  static std::shared_ptr<PuzzleNumbers> create(Options options);

  static TileTraits traits();

 private:
  PuzzleNumbers() : MatchingTile(traits()) {}
};

}  // namespace pieces
