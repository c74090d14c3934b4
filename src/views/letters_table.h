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

// The letters game's data: its sequence in "data/levelSequences.json" (letters, a review of each
// block's letters and three random reviews, a checkpoint after each review) and the letter table of
// "data/letters.json", from which the asset generator cuts the letter sheets' pieces.
struct LettersTable {
  static constexpr const char* kSequenceName = "SceneLetters";

  std::vector<std::string> sequence;       // the steps, checkpoints among them
  std::vector<std::string> levelSequence;  // the steps without the checkpoints: the game's places
  std::map<std::string, LetterEntry> letters;

  // Empty (with one console line) when a file is missing or does not decode.
  static LettersTable load();
  // Position 1..n of a step among the places; 0 when it is not in the sequence.
  int positionOf(const std::string& step) const;
};

}  // namespace views
