/*
 * Builds one game's row from atlas frames and drawn shapes, then shows a percentage as bar and
 * text. create inserts frame, track, bar and text in that order, so each lies over the one before,
 * and ends with showProgress(0) to start the row empty. A missing icon or bar frame is left out
 * while the rest of the row is still made.
 */
#include "shell/progress_row.h"

#include <algorithm>
#include <string>

namespace shell {

namespace {
constexpr double kIconScale = 0.6, kResetScale = 0.85;
// A full bar is 218 x 0.95 = 207.1 wide; from -20 its middle falls at 83.55, which is why
// kBarMiddle lies at 84.
constexpr pf::Point kResetAt{204, 13}, kIconAt{-50, 15}, kBarMiddle{84, 13}, kBarLeft{-20, 13};
// Both sheets draw the bar this size; the frame around it is sized from it even if the frame is lost.
constexpr double kBarWidth = 218, kBarHeight = 19;
const pf::Color kFrameColor{75, 200, 184, 255}, kTrackColor{238, 238, 238, 255};
}  // namespace

std::shared_ptr<ProgressRow> ProgressRow::create(int idx, GameKey key, const SheetPair& sheet,
                                                 std::function<void()> onReset) {
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<ProgressRow> row(new ProgressRow());
  row->name = "row" + std::to_string(idx);
  row->idx_ = idx;
  row->key_ = key;

  row->resetButton_ = ButtonImage::create(sheet, "reset", std::move(onReset), kResetScale);
  row->resetButton_->name = "reset" + std::to_string(idx);
  // Stored as an int, so it must be read back with field<int>; another type yields nullptr.
  row->resetButton_->fields["idx"] = idx;
  row->resetButton_->setPosition(kResetAt.x, kResetAt.y);
  row->insert(row->resetButton_);

  row->icon_ = sheet.frame(std::string(keyName(key)));
  if (row->icon_) {
    row->icon_->setScale(kIconScale);
    row->icon_->setPosition(kIconAt.x, kIconAt.y);
    row->insert(row->icon_);
  }

  auto bar = sheet.frame("progressbarBackground");
  double barW = bar ? bar->width : kBarWidth, barH = bar ? bar->height : kBarHeight;
  // A bar of 218 x 19 gets a frame of 220 x 21 and a track of 216 x 17, which leaves a border 2
  // wide before scaling.
  row->back_ = pf::RectObject::create(barW + 2, barH + 2, kFrameColor);
  row->front_ = pf::RectObject::create(barW - 2, barH - 2, kTrackColor);
  for (auto& r : {row->back_, row->front_}) {
    r->xScale = kBarXScale;
    r->yScale = kBarYScale;
    r->setPosition(kBarMiddle.x, kBarMiddle.y);
    row->insert(r);
  }
  row->back_->name = "barFrame";
  row->front_->name = "barTrack";

  if (bar) {
    row->bar_ = bar;
    bar->name = "bar";
    // Grows to the right from its left edge.
    bar->setReferencePoint(pf::RefPoint::CenterLeft);
    // With the reference point on the left edge, this fixes that edge at -20, and showProgress
    // need only change xScale.
    bar->setPosition(kBarLeft.x, kBarLeft.y);
    bar->yScale = kBarYScale;
    row->insert(bar);
  }

  row->desc_ = pf::TextObject::create("0%", "ComicSansMS", 8);
  row->desc_->name = "desc";
  row->desc_->setColor({0, 0, 0, 255});
  row->desc_->setPosition(kBarMiddle.x, kBarMiddle.y);
  row->insert(row->desc_);

  row->showProgress(0);
  return row;
}

void ProgressRow::showProgress(int share) {
  // Out-of-range shares are pulled to the nearest end. A share of 50 gives an xScale of 0.475, or
  // 103.55 units of a bar 218 wide.
  share = std::clamp(share, 0, 100);
  if (bar_) {
    bar_->isVisible = share > 0;
    // A hidden bar keeps its last width rather than a scale of zero.
    if (share > 0) bar_->xScale = kBarXScale * share / 100.0;
  }
  desc_->setText(std::to_string(share) + "%");
}

void ProgressRow::remove() {
  if (removed()) return;
  // The button goes through its own remove, which also lets go of a finger still holding it.
  if (resetButton_) resetButton_->remove();
  for (pf::ObjectPtr o : {pf::ObjectPtr(icon_), pf::ObjectPtr(back_), pf::ObjectPtr(front_), pf::ObjectPtr(bar_),
                          pf::ObjectPtr(desc_)})
    if (o) o->removeSelf();
  removeSelf();
}

}  // namespace shell
