#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/image.h"
#include "platform/json.h"

namespace shell {

// The frames of one atlas picture and the names of its frames, as the asset generator writes them
// beside the picture. Immutable once loaded.
class SheetDescription {
 public:
  // By dotted name: "gfx.main_menu.mainMenuSheet" is the resource "gfx/main_menu/mainMenuSheet.json".
  // Nothing, with one console line, when the file cannot be read or breaks the format. A description
  // loaded once is kept, so loading it again gives the same one.
  static std::shared_ptr<const SheetDescription> load(const std::string& name);
  // The same checks on data already decoded; the reason for a refusal goes to *error.
  static std::shared_ptr<const SheetDescription> fromJson(const std::string& name, const pf::Json& data,
                                                          std::string* error = nullptr);

  const std::string& name() const { return name_; }
  // The atlas picture: "gfx/main_menu/mainMenuSheet.png".
  std::string picturePath() const;

  const pf::SheetOptions& getSheet() const { return sheet_; }
  // The frame number (from 1) of a name, compared exactly; nothing for a name the atlas lacks.
  std::optional<int> getFrameIndex(const std::string& frameName) const;
  const std::map<std::string, int>& frameIndex() const { return frameIndex_; }

 private:
  SheetDescription() = default;
  std::string name_;
  pf::SheetOptions sheet_;
  std::map<std::string, int> frameIndex_;
};

// The resource path of a dotted name with the extension: ("gfx.puzzleSheet", ".png") is "gfx/puzzleSheet.png".
std::string sheetResourcePath(const std::string& name, const std::string& extension);

}  // namespace shell
