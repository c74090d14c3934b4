/*
 * Builds the display object that a tile half shows: a picture, a sheet frame, an item or a group
 * of apples. Each call makes a new object and leaves placing it to the caller, who must expect
 * nullptr where a sheet lacks the frame.
 */
#include "pieces/tile_content.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/log.h"

namespace pieces {

namespace {

constexpr double kFrameScale = 0.5;
constexpr double kAppleGroupScale = 0.5;
constexpr double kItemBoxWidth = 130, kItemBoxHeight = 185;

}  // namespace

pf::ObjectPtr pictureContent(const TilePicture& picture) {
  return pf::ImageObject::fromFile(picture.img, picture.width, picture.height);
}

pf::ObjectPtr frameContent(const FrameRef& frame) {
  auto picture = pf::ImageObject::fromSheet(frame.img, frame.index);
  if (!picture) {
    pf::log("tile: no frame " + std::to_string(frame.index) + " in " + (frame.img ? frame.img->path() : "no sheet"));
    return nullptr;
  }
  picture->setScale(kFrameScale);
  return picture;
}

pf::ObjectPtr frameContent(const shell::SheetPair& sheet, const std::string& frameName) {
  auto picture = sheet.frame(frameName);
  if (!picture) return nullptr;
  picture->setScale(kFrameScale);
  return picture;
}

pf::ObjectPtr itemContent(const PuzzleItem& item) {
  auto size = pf::display().pictureSize(item.img);
  // Without a known size the picture is drawn 130 square.
  if (!size) return pf::ImageObject::fromFile(item.img, kItemBoxWidth, kItemBoxWidth);
  // The smaller ratio keeps the proportions: 260 x 200 gives min(0.5, 0.925) and becomes 130 x
  // 100. A small picture grows by the same rule, 65 x 50 also becoming 130 x 100.
  double f = std::min(kItemBoxWidth / size->width, kItemBoxHeight / size->height);
  return pf::ImageObject::fromFile(item.img, size->width * f, size->height * f);
}

pf::ObjectPtr appleContent(const AppleLayouts& layouts, int count) {
  auto apples = pf::Group::create("apples");
  auto it = layouts.find(count);
  size_t have = it == layouts.end() ? 0 : it->second.size();
  if (count < 0 || have < size_t(count)) pf::log("tile: no layout for " + std::to_string(count) + " apples");
  // A short layout still shows the apples it has places for; a negative count shows none.
  for (size_t i = 0; i < std::min(have, size_t(std::max(count, 0))); ++i) {
    auto apple = pf::ImageObject::fromFile(kApplePicture, kAppleWidth, kAppleHeight);
    apple->setPosition(it->second[i].x * kAppleWidth, it->second[i].y * kAppleHeight);
    apples->insert(apple);
  }
  apples->setScale(kAppleGroupScale);
  return apples;
}

}  // namespace pieces
