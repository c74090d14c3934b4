#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <optional>


namespace views::numbers {

// The game's places: 1..9 the numbers taught, 10..12 the random reviews.
inline constexpr int kFirst = 1, kLastTaught = 9, kLast = 12;

// Where a visit begins: the stored place, or 1 when there is none or it is not a place of the game.
int startingNumber(const std::optional<nlohmann::json>& lvl);

// 3, 6 and 9 close their block with a review of the last three numbers.
inline bool closesBlock(int n) { return n == 3 || n == 6 || n == 9; }

// The share of the game done once number n (or the random review at n) is through.
inline double shareAfter(int n) { return n / 12.0 * 100; }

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

// The checkpoint after the review that closes n (3, 6, 9) or the random review at n (10, 11, 12).
Checkpoint checkpointAfter(int n);

// Three different numbers 1..9 for a random match.
std::array<int, 3> drawNumbers();

}  // namespace views::numbers
