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
  struct Options {
    TileOptions tile{};
    std::optional<TilePicture> leftPicture{};
    std::optional<FrameRef> leftFrame{};  // stands in for a missing leftPicture
    TilePicture rightPicture{};
    std::optional<TileVoice> voice{};    // {color, id} or {letter, id}
  };
  static std::shared_ptr<Puzzle> create(Options options);

  static TileTraits traits();

 private:
  Puzzle() : MatchingTile(traits()) {}
};

}  // namespace pieces
