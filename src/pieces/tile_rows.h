#pragma once
#include <vector>

#include "pieces/tile_records.h"
#include "platform/random.h"

namespace pieces {

// A screen of two or three tiles: each side's halves stand in rows that share out the content height,
// the left rows and the right rows shuffled apart, each half a random 1..50 further in from its edge.
struct TileRows {
  int count = 3;
  double width = 0, height = 0;  // the content area
  double inset = 90;             // from the edge, before the random part
  double lift = 50;              // above the bottom of its row
};

// A random order of the rows 1..n: each row but the last drawn from 1..n again until it is one not yet
// taken, the last the one left.
std::vector<int> drawRowOrder(int n, pf::Random& random = pf::random());

// The halves' homes, one entry per tile; drawn in this order: the left rows, the right rows, then each
// tile's left and right insets, tile by tile, so that a seeded run lays out the same screen.
TilePairs layTileRows(const TileRows& rows, pf::Random& random = pf::random());

}  // namespace pieces
