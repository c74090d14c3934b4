#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "pieces/matching_tile.h"
#include "pieces/tile_records.h"

namespace pieces {

// The tile of the colours and letters games: pictures, or a letter frame on the left; the halves start
// crossed and glide home in the intro; each half speaks after being held still for 500 ms.
class Puzzle : public MatchingTile {
 public:
  // leftFrame stands in for a missing leftPicture. voice: {color, id} or {letter, id}, or none.
  static std::shared_ptr<Puzzle> create(const std::optional<TilePicture>& leftPicture, pf::Point leftPlace,
                                        TileShadowPtr leftShade, const TilePicture& rightPicture, pf::Point rightPlace,
                                        TileShadowPtr rightShade, std::function<void()> onJoined, double scale,
                                        const shell::SheetPair& tileSheet,
                                        const std::optional<FrameRef>& leftFrame = std::nullopt,
                                        const std::optional<TileVoice>& voice = std::nullopt,
                                        TilePairs tilePairs = nullptr);

  static TileTraits traits();

 private:
  Puzzle() : MatchingTile(traits()) {}
};

}  // namespace pieces
