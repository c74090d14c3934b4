/*
 * Reads the kind of a step from its name and converts between steps and places, where a place is a
 * step's number with the checkpoints left out. Both count from 1, and 0 means none.
 */
#include "views/picture_steps.h"

namespace views {

namespace {
// False for a k outside the sequence.
bool isCheckpoint(const std::vector<std::string>& sequence, int k) {
  return k >= 1 && k <= static_cast<int>(sequence.size()) && checkpointReplay(sequence[size_t(k - 1)]);
}
}  // namespace

std::optional<Replay> checkpointReplay(const std::string& step) {
  if (step == "pause") return Replay::Block;
  if (step == "pause_previousBlock") return Replay::PreviousBlock;
  if (step == "pause_fromStart") return Replay::FromStart;
  return std::nullopt;
}

// Any name without a known form is taken for a picture.
StepKind stepKind(const std::string& step) {
  if (checkpointReplay(step)) return StepKind::Checkpoint;
  if (step.rfind("puz_", 0) == 0) return StepKind::Tiles;
  if (step.rfind("intro_", 0) == 0) return StepKind::Intro;
  return StepKind::Picture;
}

std::string tilesSet(const std::string& step) { return step.rfind("puz_", 0) == 0 ? step.substr(4) : step; }

// Walks back to the checkpoint that closes the block before the wanted one. For a, pause, b,
// pause, c, pause_previousBlock and i = 6, it passes step 4, stops at step 2 and returns 3; a
// plain pause there would return 5.
int replayStart(const std::vector<std::string>& sequence, int i) {
  const Replay replay =
      i >= 1 && i <= static_cast<int>(sequence.size()) ? checkpointReplay(sequence[size_t(i - 1)]).value_or(Replay::Block)
                                                       : Replay::Block;
  if (replay == Replay::FromStart) return 1;
  int blocks = replay == Replay::PreviousBlock ? 2 : 1;
  for (int k = i - 1; k >= 1; --k)
    if (isCheckpoint(sequence, k) && --blocks == 0) return k + 1;
  return 1;
}

// A checkpoint gets the place of the step before it: a, pause, b give 1, 1, 2.
int placeOf(const std::vector<std::string>& sequence, int i) {
  int place = 0;
  for (int k = 1; k <= i && k <= static_cast<int>(sequence.size()); ++k)
    if (!isCheckpoint(sequence, k)) ++place;
  return place;
}

int stepOfPlace(const std::vector<std::string>& sequence, int place) {
  if (place < 1) return 0;
  for (int k = 1; k <= static_cast<int>(sequence.size()); ++k)
    if (!isCheckpoint(sequence, k) && --place == 0) return k;
  return 0;
}

int placeCount(const std::vector<std::string>& sequence) {
  return placeOf(sequence, static_cast<int>(sequence.size()));
}

std::vector<std::string> placeNames(const std::vector<std::string>& sequence) {
  std::vector<std::string> out;
  for (const auto& s : sequence)
    if (!checkpointReplay(s)) out.push_back(s);
  return out;
}

}  // namespace views
