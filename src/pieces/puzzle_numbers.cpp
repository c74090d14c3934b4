/*
 * Builds a numbers tile whose right half shows count apples and whose left half shows the numeral
 * or the same apples, then attaches the voices if asked.
 */
#include "pieces/puzzle_numbers.h"

#include "pieces/tile_content.h"
#include "shell/sound/sound_module.h"

namespace pieces {

TileTraits PuzzleNumbers::traits() {
  TileTraits t;
  t.intro = TileTraits::Intro::CrossedAtIntro;
  return t;
}

std::shared_ptr<PuzzleNumbers> PuzzleNumbers::create(Options o) {
  const int count = o.count;
  const AppleLayouts& appleLayouts = o.appleLayouts;
  auto tile = std::shared_ptr<PuzzleNumbers>(new PuzzleNumbers());
  pf::ObjectPtr left =
      o.showNumeral ? frameContent(o.numerals, "nb_" + std::to_string(count)) : appleContent(appleLayouts, count);
  tile->assemble(std::move(o.tile), left, appleContent(appleLayouts, count));
  // Variants 1 and 2 are the ones the left and right voices play below.
  shell::loadSoundModule().numbers.load({count}, {1, 2});
  if (o.speak)
    tile->setVoices([count] { shell::loadSoundModule().numbers.play(count, 1); },
                    [count] { shell::loadSoundModule().numbers.play(count, 2); });
  return tile;
}

}  // namespace pieces
