#include "pieces/puzzle_numbers.h"

#include "pieces/tile_content.h"
#include "shell/sound/sound_module.h"

namespace pieces {

TileTraits PuzzleNumbers::traits() {
  TileTraits t;
  t.intro = TileTraits::Intro::CrossedAtIntro;
  return t;
}

std::shared_ptr<PuzzleNumbers> PuzzleNumbers::create(
    bool showNumeral, pf::Point leftPlace, TileShadowPtr leftShade, pf::Point rightPlace, TileShadowPtr rightShade,
    std::function<void()> onJoined, double scale, const shell::SheetPair& tileSheet, const AppleLayouts& appleLayouts,
    int count, const shell::SheetPair& numerals, TilePairs tilePairs, bool speak) {
  auto tile = std::shared_ptr<PuzzleNumbers>(new PuzzleNumbers());
  pf::ObjectPtr left =
      showNumeral ? frameContent(numerals, "nb_" + std::to_string(count)) : appleContent(appleLayouts, count);
  tile->assemble(tileSheet, left, appleContent(appleLayouts, count), leftPlace, std::move(leftShade), rightPlace,
                 std::move(rightShade), std::move(onJoined), scale, std::move(tilePairs));
  shell::loadSoundModule().numbers.load({count}, {1, 2});
  if (speak)
    tile->setVoices([count] { shell::loadSoundModule().numbers.play(count, 1); },
                    [count] { shell::loadSoundModule().numbers.play(count, 2); });
  return tile;
}

}  // namespace pieces
