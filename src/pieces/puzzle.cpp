/*
 * Builds a tile with a picture or a sheet frame on its left half and a picture on its right, lets
 * assemble() place them, then loads and attaches the voices. Each half plays its own clip id of
 * one colour or letter.
 */
#include "pieces/puzzle.h"

#include "pieces/tile_content.h"
#include "platform/log.h"
#include "shell/sound/sound_module.h"

namespace pieces {

TileTraits Puzzle::traits() { return TileTraits{}; }

std::shared_ptr<Puzzle> Puzzle::create(Options o) {
  auto tile = std::shared_ptr<Puzzle>(new Puzzle());
  pf::ObjectPtr left;
  // A picture wins over a frame. With neither, left stays null, which assemble() accepts.
  if (o.leftPicture)
    left = pictureContent(*o.leftPicture);
  else if (o.leftFrame)
    left = frameContent(*o.leftFrame);
  else
    pf::log("tile: its left half has neither a picture nor a frame");
  tile->assemble(std::move(o.tile), left, pictureContent(o.rightPicture));

  const std::optional<TileVoice>& voice = o.voice;
  if (!voice) return tile;
  // Plain names, not a structured binding: lambdas capture them below.
  int leftClip = voice->id[0], rightClip = voice->id[1];
  // A colour wins over a letter; with neither, no voices are set.
  if (!voice->color.empty()) {
    std::string color = voice->color;
    shell::loadSoundModule().colors.load(color, {leftClip, rightClip});
    tile->setVoices([color, leftClip] { shell::loadSoundModule().colors.play(color, leftClip); },
                    [color, rightClip] { shell::loadSoundModule().colors.play(color, rightClip); });
  } else if (!voice->letter.empty()) {
    std::string letter = voice->letter;
    shell::loadSoundModule().letters.load({letter}, {leftClip, rightClip});
    tile->setVoices([letter, leftClip] { shell::loadSoundModule().letters.play(letter, leftClip); },
                    [letter, rightClip] { shell::loadSoundModule().letters.play(letter, rightClip); });
  }
  return tile;
}

}  // namespace pieces
