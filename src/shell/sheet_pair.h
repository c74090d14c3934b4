#pragma once
#include <memory>
#include <string>

#include "platform/image.h"
#include "shell/sheet_description.h"

namespace shell {

// What a screen keeps for a loaded atlas: its description and the image sheet made from its picture.
struct SheetPair {
  std::shared_ptr<const SheetDescription> info;
  pf::ImageSheetPtr img;

  // The description by dotted name and the sheet of the picture of the same path. Empty when the
  // description is refused (which has said so on the console).
  static SheetPair load(const std::string& name);
  explicit operator bool() const { return info && img; }

  // A picture of the named frame at its untrimmed size, centred on its position and named after the
  // frame. Nullptr for a name the atlas lacks (one console line) or on an empty pair.
  std::shared_ptr<pf::ImageObject> frame(const std::string& frameName) const;
};

}  // namespace shell
