/*
 * Builds a shadow group that carries its frame's name even when the sheet yields no picture for
 * it.
 */
#include "pieces/tile_shadow.h"

namespace pieces {

std::shared_ptr<TileShadow> TileShadow::create(const shell::SheetPair& tileSheet, const std::string& frameName) {
  auto shadow = std::shared_ptr<TileShadow>(new TileShadow());
  shadow->name = frameName;
  if (auto picture = tileSheet.frame(frameName)) shadow->insert(picture);
  return shadow;
}

}  // namespace pieces
