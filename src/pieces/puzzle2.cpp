#include "pieces/puzzle2.h"

#include "pieces/tile_content.h"
#include "platform/log.h"
#include "shell/sound/sound_module.h"

namespace pieces {

TileTraits Puzzle2::traits() {
  TileTraits t;
  t.leftShadeDelta = t.rightShadeDelta = {-10, -10};
  t.voiceDelayMs = 200;
  t.touchCancelsVoice = false;
  t.intro = TileTraits::Intro::InPlace;
  t.burstOffset = 600.0 / 17;
  return t;
}

std::shared_ptr<Puzzle2> Puzzle2::create(Options o) {
  auto tile = std::shared_ptr<Puzzle2>(new Puzzle2());
  tile->assemble(std::move(o.tile), itemContent(o.leftItem), itemContent(o.rightItem));
  const std::optional<TileVoice>& voice = o.voice;
  if (!voice) return tile;
  shell::PictureSounds* group = shell::loadSoundModule().groupForCategory(voice->c);
  if (!group) {
    pf::log("tile: no sound group for the category \"" + voice->c + "\"");
    return tile;
  }
  group->load(voice->n);
  // The group is looked up again at each play, so that a module bound anew is the one that speaks.
  auto speak = [category = voice->c, item = voice->n] {
    if (auto* g = shell::loadSoundModule().groupForCategory(category)) g->play(item);
  };
  tile->setVoices(speak, speak);
  return tile;
}

}  // namespace pieces
