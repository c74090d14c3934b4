#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace views::numbers {

// What a checkpoint's replay or next starts: the presentation of a number, or a random review with the
// current number set to it.
struct Start {
  int number;
  bool randomReview;
  bool operator==(const Start&) const = default;
};

struct Checkpoint {
  int becomes;  // the current number from the checkpoint on, and what is stored
  Start replay;
  std::optional<Start> next;  // none after the last review: the overlay offers replay and home only
};

// The game's steps in "data/levelSequences.json": the numbers taught, each named by its place, and the
// random reviews ("random"), a checkpoint after each block. A block of numbers ends with a review
// before its checkpoint. The game's place (`lvl`) counts the steps that are not checkpoints.
class Sequence {
 public:
  static constexpr const char* kName = "SceneNumbers";

  Sequence() = default;
  // Empty, with one console line, when a number step is not named by its place.
  explicit Sequence(std::vector<std::string> steps);
  static Sequence load();

  int count() const { return count_; }
  // Where a visit begins: the stored place, or 1 when there is none or it is not a place of the game.
  int startingPlace(const std::optional<nlohmann::json>& lvl) const;
  bool isRandom(int place) const;
  // A number followed by a checkpoint closes its block with a review of the last three numbers.
  bool closesBlock(int place) const;
  // The numbers of that review, the last first.
  std::array<int, 3> review(int place) const;
  // The share of the game done once the place is through.
  double shareAfter(int place) const { return count_ > 0 ? place / static_cast<double>(count_) * 100 : 0; }
  // The checkpoint after the review that closes a block, or after a random review.
  Checkpoint checkpointAfter(int place) const;

 private:
  bool checkpointFollows(int place) const;
  std::vector<std::string> steps_;
  int count_ = 0;
};

// Three different numbers 1..9 for a random match.
std::array<int, 3> drawNumbers();

}  // namespace views::numbers
