/*
 * Checks the numbers game's steps once, on construction, and then answers questions about places
 * by translating them to steps. A refused sequence becomes an empty one with a count of 0, so the
 * queries need no separate error state.
 */
#include "views/numbers_sequence.h"

#include <cmath>

#include "platform/log.h"
#include "platform/random.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"

namespace views::numbers {

Sequence::Sequence(std::vector<std::string> steps) : steps_(std::move(steps)) {
  for (int place = 1; place <= placeCount(steps_); ++place) {
    const std::string& step = steps_[size_t(stepOfPlace(steps_, place) - 1)];
    // Places count without checkpoints: in 1, 2, 3, checkpoint, 4 the step "4" is at place 4. A
    // "5" there would empty the sequence.
    if (step != "random" && step != std::to_string(place)) {
      pf::log("numbers: refused the sequence: step " + step + " is at place " + std::to_string(place));
      steps_.clear();
      break;
    }
  }
  count_ = placeCount(steps_);
}

Sequence Sequence::load() { return Sequence(loadLevelSequence(kName).value_or(LevelSequence{})); }

int Sequence::startingPlace(const std::optional<nlohmann::json>& lvl) const {
  if (!lvl || !lvl->is_number()) return 1;
  double v = lvl->get<double>();
  // Compared as a double before the cast, so a huge stored value never reaches int. 2.5, 0 and
  // count_ + 1 all give 1.
  if (v != std::floor(v) || v < 1 || v > count_) return 1;
  return int(v);
}

bool Sequence::isRandom(int place) const {
  const int step = stepOfPlace(steps_, place);
  return step > 0 && steps_[size_t(step - 1)] == "random";
}

bool Sequence::checkpointFollows(int place) const {
  const int step = stepOfPlace(steps_, place);
  // `step` is 1-based, so as an index it already means the step after this one.
  return step > 0 && step < static_cast<int>(steps_.size()) && stepKind(steps_[size_t(step)]) == StepKind::Checkpoint;
}

bool Sequence::closesBlock(int place) const { return !isRandom(place) && checkpointFollows(place); }

// Place 6 gives 6, 5, 4. Nothing is checked here, so a place below 3 would yield numbers below 1.
std::array<int, 3> Sequence::review(int place) const { return {place, place - 1, place - 2}; }

Checkpoint Sequence::checkpointAfter(int place) const {
  // replayStart takes the checkpoint's own step, one past this place's, and its answer is turned
  // back into a place.
  const int from = placeOf(steps_, replayStart(steps_, stepOfPlace(steps_, place) + 1));
  // After the last place the current number returns to 1 while `next` stays empty.
  Checkpoint cp{place < count_ ? place + 1 : 1, {from, isRandom(from)}, std::nullopt};
  if (place < count_) cp.next = Start{place + 1, isRandom(place + 1)};
  return cp;
}

std::array<int, 3> drawNumbers() {
  auto& rnd = pf::random();
  int a = rnd.range(1, 9);
  int b = rnd.range(1, 9);
  while (b == a) b = rnd.range(1, 9);
  int c = rnd.range(1, 9);
  while (c == a || c == b) c = rnd.range(1, 9);
  return {a, b, c};
}

}  // namespace views::numbers
