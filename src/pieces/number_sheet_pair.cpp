/*
 * Loads the numeral sheet into the pair's base part and the glow sheet into the two separate glow
 * fields.
 */
#include "pieces/number_sheet_pair.h"

namespace pieces {

NumberSheetPair NumberSheetPair::load() {
  NumberSheetPair pair;
  static_cast<shell::SheetPair&>(pair) = shell::SheetPair::load("gfx.numbers.numberSheet");
  shell::SheetPair glow = shell::SheetPair::load("gfx.numbers.numberSheetGlow");
  pair.glowInfo.info = glow.info;
  pair.glow = glow.img;
  return pair;
}

}  // namespace pieces
