#pragma once
#include <memory>
#include <string>

#include "shell/sheet_pair.h"

namespace pieces {

// The numbers game's two sheets: the numerals ("nb_1" .. "nb_9") as the pair itself, and their glows
// ("nb_1_glow" .. "nb_9_glow").
struct NumberSheetPair : shell::SheetPair {
  struct {
    std::shared_ptr<const shell::SheetDescription> info;
  } glowInfo;
  pf::ImageSheetPtr glow;

  static NumberSheetPair load();
  shell::SheetPair glowPair() const { return {glowInfo.info, glow}; }

  // The numeral of n or its glow, at their untrimmed sizes; nullptr (with a console line) for a number
  // the sheets lack.
  std::shared_ptr<pf::ImageObject> numeral(int n) const { return frame(numeralFrame(n)); }
  std::shared_ptr<pf::ImageObject> glowOf(int n) const { return glowPair().frame(numeralFrame(n) + "_glow"); }

  static std::string numeralFrame(int n) { return "nb_" + std::to_string(n); }
};

}  // namespace pieces
