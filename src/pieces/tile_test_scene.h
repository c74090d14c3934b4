#pragma once

namespace pieces {

// A scene for trying the tiles before the games exist: one, two or three tiles of one member of the
// family, drawn with generated test pictures. Its "next" button walks through every member and count;
// a screen whose pairs are all joined starts again.
inline constexpr const char* kTileTestScene = "SceneTileTest";

enum class TileMember { Puzzle, Puzzle2, PuzzleNumbers };

// Optional params of the scene; without them it opens on one Puzzle tile.
struct TileTestParams {
  TileMember member = TileMember::Puzzle;
  int tiles = 1;  // 1..3
};

void registerTileTestScene();

}  // namespace pieces
