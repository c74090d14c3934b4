#include "views/picture_steps.h"

namespace views {

StepKind stepKind(const std::string& step) {
  if (step == "pause") return StepKind::Checkpoint;
  if (step.rfind("puz_", 0) == 0) return StepKind::Tiles;
  if (step.rfind("intro_", 0) == 0) return StepKind::Intro;
  return StepKind::Picture;
}

std::string tilesSet(const std::string& step) { return step.rfind("puz_", 0) == 0 ? step.substr(4) : step; }

int replayStart(const std::vector<std::string>& sequence, int i) {
  for (int k = i - 1; k >= 1; --k)
    if (k <= static_cast<int>(sequence.size()) && sequence[size_t(k - 1)] == "pause") return k + 1;
  return 1;
}

}  // namespace views
