#pragma once
#include <map>
#include <string>
#include <vector>

#include "pieces/letter_puzzle.h"
#include "platform/geometry.h"

namespace views {

// One row of the letter table: the pieces of its puzzle, its picture at the listed size, its word
// and the colour of the word's first character.
struct LetterEntry {
  std::vector<pieces::LetterPieceRecord> pieces;
  pieces::LetterPicture picture;
  std::string word;
  pf::Color initialColor;
};

// "data/letters.json": the 38 steps of the letters game and the letter table. The asset generator
// cuts the letter sheets' pieces from the same file.
struct LettersTable {
  std::vector<std::string> levelSequence;
  std::map<std::string, LetterEntry> letters;

  // Empty (with one console line) when the file is missing or does not decode.
  static LettersTable load();
  // Position 1..38 of a step; 0 when it is not in the sequence.
  int positionOf(const std::string& step) const;
};

}  // namespace views
