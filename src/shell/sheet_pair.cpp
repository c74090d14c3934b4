/*
 * Joins an atlas description with its image sheet so that screens can ask for pictures by name.
 * load fills the sheet only after the description was accepted; frame looks up the number in the
 * description and takes that picture from the sheet.
 */
#include "shell/sheet_pair.h"

#include "platform/log.h"

namespace shell {

SheetPair SheetPair::load(const std::string& name) {
  SheetPair pair;
  pair.info = SheetDescription::load(name);
  if (pair.info) pair.img = pf::ImageSheet::create(pair.info->picturePath(), pair.info->getSheet());
  return pair;
}

std::shared_ptr<pf::ImageObject> SheetPair::frame(const std::string& frameName) const {
  // An empty pair has already told the console why.
  if (!*this) return nullptr;
  std::optional<int> number = info->getFrameIndex(frameName);
  if (!number) {
    pf::log("sheet " + info->name() + ": no frame \"" + frameName + "\"");
    return nullptr;
  }
  auto picture = pf::ImageObject::fromSheet(img, *number);
  if (picture) picture->name = frameName;
  return picture;
}

}  // namespace shell
