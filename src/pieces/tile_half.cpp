/*
 * Creates a half that knows its side and name; other fields keep their defaults.
 */
#include "pieces/tile_half.h"

namespace pieces {

std::shared_ptr<TileHalf> TileHalf::create(bool isLeft) {
  auto half = std::shared_ptr<TileHalf>(new TileHalf());
  half->isLeft = isLeft;
  half->name = isLeft ? "tileLeft" : "tileRight";
  return half;
}

}  // namespace pieces
