#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pieces/puzzle_item.h"
#include "platform/json.h"
#include "shell/game_progress.h"

namespace pieces {

// Three items of a tiles level, the game whose step it advances and the scene it returns to.
struct PuzzleSet {
  PuzzleItem a, b, c;
  shell::GameProgress* matter = nullptr;  // the records live as long as the process
  std::string returnScene;
  std::string category;  // the sound category and pool key
};

// A category's items in their current order; a draw reorders them in place and makes the pool's
// own a, b and c the level's set.
struct PuzzlePool : PuzzleSet {
  std::vector<PuzzleItem> items;
};

// The fixed sets and the pools of the picture games' tiles level, read from "data/puzzleSets.json".
class PuzzleSets {
 public:
  static constexpr const char* kFile = "data/puzzleSets.json";

  // Nothing, with one console line, when the file cannot be read or breaks its form.
  static std::optional<PuzzleSets> load();
  static std::optional<PuzzleSets> fromJson(const pf::Json& data, std::string* error = nullptr);

  // The set of a step's key: the fixed set of that key, or, for a category followed by "F", three items
  // drawn from the category's pool. Nullptr for any other key.
  const PuzzleSet* choose(const std::string& key);

  const PuzzleSet* fixedSet(const std::string& key) const;
  PuzzlePool* pool(const std::string& category);
  const std::map<std::string, PuzzleSet>& fixedSets() const { return fixed_; }
  const std::map<std::string, PuzzlePool>& pools() const { return pools_; }

 private:
  std::map<std::string, PuzzleSet> fixed_;
  std::map<std::string, PuzzlePool> pools_;
};

// Draws three different items: for i = 0, 1, 2, r is drawn from 1..N - i and the items at positions r
// and N - i (counted from 1) change places; a, b and c are then the items at N, N - 1 and N - 2.
void drawThree(PuzzlePool& pool);

}  // namespace pieces
