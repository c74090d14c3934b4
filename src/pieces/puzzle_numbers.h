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
  // numerals: the number sheet pair, whose frame "nb_" + count shows the numeral.
  static std::shared_ptr<PuzzleNumbers> create(bool showNumeral, pf::Point leftPlace, TileShadowPtr leftShade,
                                               pf::Point rightPlace, TileShadowPtr rightShade,
                                               std::function<void()> onJoined, double scale,
                                               const shell::SheetPair& tileSheet, const AppleLayouts& appleLayouts,
                                               int count, const shell::SheetPair& numerals,
                                               TilePairs tilePairs = nullptr, bool speak = false);

  static TileTraits traits();

 private:
  PuzzleNumbers() : MatchingTile(traits()) {}
};

}  // namespace pieces
