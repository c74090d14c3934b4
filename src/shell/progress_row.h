#pragma once
#include <functional>
#include <memory>

#include "platform/display_object.h"
#include "platform/image.h"
#include "platform/shapes.h"
#include "platform/text.h"
#include "shell/game_progress.h"
#include "shell/push_button.h"
#include "shell/sheet_pair.h"

namespace shell {

// One game's line in the parent zone: its reset button, its icon, a framed bar of the share done and
// the share as text. Placed by the caller; the row's own coordinates put the icon left of the bar.
class ProgressRow : public pf::Group {
 public:
  // Row idx (1..10) of the game, with its icon, bar and reset frames from the sheet pair.
  static std::shared_ptr<ProgressRow> create(int idx, GameKey key, const SheetPair& sheet,
                                             std::function<void()> onReset);

  // A whole share 0..100: none hides the bar; the text always follows.
  void showProgress(int share);
  // Removes the reset button, then every other member, then the row.
  void remove();

  int idx() const { return idx_; }
  GameKey key() const { return key_; }
  const std::shared_ptr<ButtonImage>& resetButton() const { return resetButton_; }
  const std::shared_ptr<pf::ImageObject>& bar() const { return bar_; }
  const std::shared_ptr<pf::TextObject>& desc() const { return desc_; }
  // The frame's width, which the bar spans at 100 before its across scale; 0 without the frame.
  double barFrameWidth() const { return bar_ ? bar_->width : 0; }

  // The bar and its frame are drawn at these scales; a full bar spans the inside of the frame.
  static constexpr double kBarXScale = 0.95, kBarYScale = 0.85;

 private:
  ProgressRow() = default;

  int idx_ = 0;
  GameKey key_ = GameKey::shapes;
  std::shared_ptr<ButtonImage> resetButton_;
  std::shared_ptr<pf::ImageObject> icon_, bar_;
  std::shared_ptr<pf::RectObject> back_, front_;
  std::shared_ptr<pf::TextObject> desc_;
};

}  // namespace shell
