#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/display_object.h"
#include "platform/fonts.h"
#include "platform/shapes.h"
#include "platform/text.h"

namespace pf {

struct FieldInputEvent {
  std::string phase;  // "editing" after each change of the text, "submitted" on Enter
  std::string text;
};
using FieldInputListener = std::function<void(const FieldInputEvent&)>;

// A box that takes digits from the keyboard: a white box with the typed text, placed by its top-left
// corner. It gets typed input only while it has the keyboard focus (TextInput); tapping it gives it
// the focus.
class NumericField : public Group {
 public:
  static std::shared_ptr<NumericField> create(double left, double top, double width, double height,
                                              size_t maxLength = 3, const std::string& font = kSystemFontBold);

  void setInputListener(FieldInputListener l);
  void clearInputListener() { listener_ = nullptr; }

  void focus();
  void blur();
  bool focused() const;

  const std::string& text() const { return text_; }
  size_t maxLength() const { return maxLength_; }
  // Takes the focus away if it has it, then removes the field.
  void remove() { removeSelf(); }

  // From TextInput: digits are kept up to the maximum length, everything else is dropped.
  void receiveText(const std::string& utf8);
  void receiveKey(const std::string& key);
  // From TextInput when the field gains or loses the focus: shows or hides the caret.
  void focusChanged(bool has);

  const char* typeName() const override { return "numericField"; }

 protected:
  NumericField() = default;
  void onRemoved() override;

 private:
  void changed();
  void notify(const char* phase);
  void placeCaret();

  std::string text_;
  size_t maxLength_ = 3;
  double width_ = 0, height_ = 0;
  std::shared_ptr<TextObject> label_;
  std::shared_ptr<RectObject> caret_;
  FieldInputListener listener_;
};

}  // namespace pf
