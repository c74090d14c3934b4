// The picture games' level configurations and templates, and every game's level sequences: any bytes
// either decode to records that keep the form the scenes rely on (every kind has start places, at least
// as many targets, finite numbers, no slot marked filled; every checkpoint ends a block and its replay
// starts at a step to play) or are refused with a reason; never a crash.
#include <cmath>

#include "fuzz_support.h"
#include "platform/json.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"

namespace {
void checkKinds(const std::vector<views::ShapeKind>& kinds, bool templates) {
  using fuzzing::require;
  require(!kinds.empty(), "a picture has kinds");
  for (const auto& k : kinds) {
    require(!k.coords.empty() && k.targets.size() >= k.coords.size(), "targets for every start place");
    require(!templates || (k.targets.size() == k.coords.size() && !k.scale), "templates: one start per slot, no scale");
    for (const auto& p : k.coords) require(std::isfinite(p.x) && std::isfinite(p.y), "finite start places");
    for (const auto& t : k.targets) {
      require(std::isfinite(t.x) && std::isfinite(t.y) && !t.filled, "finite, unfilled targets");
      require(!templates || !t.scale, "templates: no landing scale");
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<pf::Json> decoded = pf::decodeJson(fuzzing::bytes(data, size));
  if (!decoded) return 0;
  std::string why;
  if (auto c = views::parseLevelConfiguration(*decoded, &why)) {
    for (const auto& [name, e] : *c) {
      checkKinds(e.shapes, false);
      fuzzing::require(!e.scale || *e.scale > 0, "a positive picture scale");
    }
  } else {
    fuzzing::require(!why.empty(), "a refusal says why");
  }
  why.clear();
  if (auto t = views::parsePictureTemplates(*decoded, &why)) {
    for (const auto& [name, e] : *t) checkKinds(e.shapes, true);
  } else {
    fuzzing::require(!why.empty(), "a refusal says why");
  }
  why.clear();
  if (auto all = views::parseLevelSequences(*decoded, &why)) {
    for (const auto& [scene, seq] : *all)
      for (int i = 1; i <= int(seq.size()); ++i) {
        if (views::stepKind(seq[size_t(i - 1)]) != views::StepKind::Checkpoint) continue;
        fuzzing::require(i > 1 && views::stepKind(seq[size_t(i - 2)]) != views::StepKind::Checkpoint,
                         "a checkpoint ends a block");
        const int from = views::replayStart(seq, i);
        fuzzing::require(from >= 1 && from < i && views::stepKind(seq[size_t(from - 1)]) != views::StepKind::Checkpoint,
                         "a replay starts at a step to play");
      }
  } else {
    fuzzing::require(!why.empty(), "a refusal says why");
  }
  return 0;
}
