/*
 * Builds the field from flat shapes, a text object and a caret, and edits its text as input
 * arrives. A touch asks TextInput for the focus; typed text and keys then change text_, and
 * changed() redraws the label, moves the caret and tells the listener, in that order. Once the
 * field is removed, input, focus requests and new listeners are ignored.
 */
#include "platform/numeric_field.h"

#include <algorithm>

#include "platform/fault_guard.h"
#include "platform/input.h"
#include "platform/text_input.h"

namespace pf {

namespace {
constexpr double kPadding = 6;
constexpr Color kBorder{150, 150, 150, 255};
constexpr Color kFill{255, 255, 255, 255};
constexpr Color kInk{0, 0, 0, 255};

// A box with rounded corners of radius r, its top-left corner at (left, top) of the group.
void addRoundedBox(Group& g, double left, double top, double w, double h, double r, Color c) {
  // At most half the shorter side, so neither bar below gets a negative size. With r at 0 each bar
  // already covers the whole box and no corner circles are needed.
  r = std::clamp(r, 0.0, std::min(w, h) / 2);
  auto across = RectObject::create(w, h - 2 * r, c);
  across->setPosition(left + w / 2, top + h / 2);
  g.insert(across);
  auto down = RectObject::create(w - 2 * r, h, c);
  down->setPosition(left + w / 2, top + h / 2);
  g.insert(down);
  if (r <= 0) return;
  for (double cx : {left + r, left + w - r})
    for (double cy : {top + r, top + h - r}) {
      auto corner = CircleObject::create(r, c);
      corner->setPosition(cx, cy);
      g.insert(corner);
    }
}
}  // namespace

std::shared_ptr<NumericField> NumericField::create(double left, double top, double width, double height,
                                                   size_t maxLength, const std::string& font) {
  auto f = std::shared_ptr<NumericField>(new NumericField());
  f->name = "numericField";
  f->x = left;
  f->y = top;
  // At least 2 each way, since the fill is 2 smaller than the border box.
  f->width_ = std::max(2.0, width);
  f->height_ = std::max(2.0, height);
  f->maxLength_ = maxLength;
  // A height of 20 gives a border radius of 5 and a fill radius of 4 inset by 1: the corners share
  // their centres, and the border shows 1 wide all round.
  double r = std::min(6.0, f->height_ / 4);
  addRoundedBox(*f, 0, 0, f->width_, f->height_, r, kBorder);
  addRoundedBox(*f, 1, 1, f->width_ - 2, f->height_ - 2, std::max(0.0, r - 1), kFill);
  f->label_ = TextObject::create("", font, f->height_ * 0.6);
  f->label_->name = "fieldText";
  f->label_->setColor(kInk);
  f->label_->setAlign(TextAlign::Left);
  f->label_->setReferencePoint(RefPoint::CenterLeft);
  f->label_->setPosition(kPadding, f->height_ / 2);
  f->insert(f->label_);
  f->caret_ = RectObject::create(1.5, f->height_ * 0.6, kInk);
  f->caret_->name = "fieldCaret";
  f->caret_->isVisible = false;
  f->insert(f->caret_);
  f->placeCaret();
  // A plain pointer: a shared one held by the field's own listener would keep the field alive for
  // good.
  NumericField* self = f.get();
  f->setTouchListener([self](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) self->focus();
    return true;
  });
  return f;
}

void NumericField::setInputListener(FieldInputListener l) {
  if (!removed()) listener_ = std::move(l);
}

void NumericField::focus() {
  if (removed()) return;
  textInput().focus(std::static_pointer_cast<NumericField>(shared_from_this()));
}

void NumericField::blur() { textInput().blur(this); }

void NumericField::focusChanged(bool has) {
  if (!removed()) caret_->isVisible = has;
}

bool NumericField::focused() const { return !removed() && textInput().focused().get() == this; }

void NumericField::receiveText(const std::string& utf8) {
  if (removed()) return;
  bool any = false;
  for (char c : utf8) {
    // Going byte by byte is fine, as no byte of a multi-byte UTF-8 character falls in the digit
    // range. With "12" held and a maximum of 3, "a345" leaves "123" and notifies once.
    if (c < '0' || c > '9' || text_.size() >= maxLength_) continue;
    text_ += c;
    any = true;
  }
  if (any) changed();
}

void NumericField::receiveKey(const std::string& key) {
  if (removed()) return;
  if (key == "backspace") {
    if (text_.empty()) return;
    text_.pop_back();
    changed();
  } else if (key == "enter") {
    notify("submitted");
  }
}

void NumericField::changed() {
  label_->setText(text_);
  placeCaret();
  notify("editing");
}

void NumericField::notify(const char* phase) {
  if (!listener_) return;
  auto keep = shared_from_this();  // the listener may remove the field
  // Called through a copy, so the listener may replace or clear listener_ while it runs.
  auto l = listener_;
  FieldInputEvent e{phase, text_};
  guard("text field listener", [&] { l(e); });
}

void NumericField::placeCaret() {
  double w = text_.empty() ? 0 : label_->localBounds().width();
  caret_->setPosition(kPadding + w + 1.5, height_ / 2);
}

void NumericField::onRemoved() {
  // Cleared before the blur, so nothing the blur sets off can reach the listener.
  listener_ = nullptr;
  textInput().blur(this);
}

}  // namespace pf
