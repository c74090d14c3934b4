/*
 * Routes typed text and keys to the one focused field, in order of arrival. Both kinds of input go
 * through deliver(), which queues them and drains the queue in a loop. The focus is a weak
 * reference, so a destroyed field counts as no focus.
 */
#include "platform/text_input.h"

#include "platform/fault_guard.h"
#include "platform/numeric_field.h"

namespace pf {

TextInput& TextInput::instance() {
  static TextInput hub;
  return hub;
}

std::shared_ptr<NumericField> TextInput::focused() const {
  // Other owners can keep a removed field alive, so a successful lock is not enough.
  auto f = focused_.lock();
  return f && !f->removed() ? f : nullptr;
}

void TextInput::focus(const std::shared_ptr<NumericField>& field) {
  if (!field || field->removed()) return;
  auto old = focused();
  if (old == field) return;
  // Set before the callbacks, so that they already see the new focus.
  focused_ = field;
  if (old) old->focusChanged(false);
  field->focusChanged(true);
  if (!old) callHook(start_);
}

void TextInput::blur(const NumericField* field) {
  // Locks directly, not through focused(), so that a field already removed can still be blurred
  // and the stop hook run.
  auto f = focused_.lock();
  if (!field || f.get() != field) return;
  focused_.reset();
  queue_.clear();
  f->focusChanged(false);
  callHook(stop_);
}

void TextInput::setHooks(std::function<void()> start, std::function<void()> stop) {
  start_ = std::move(start);
  stop_ = std::move(stop);
}

void TextInput::callHook(const std::function<void()>& hook) {
  if (hook) guard("text input hook", hook);
}

void TextInput::typeText(const std::string& utf8) {
  if (!utf8.empty()) deliver({false, utf8});
}

bool TextInput::pressKey(const std::string& key) {
  if (!active() || (key != "backspace" && key != "enter")) return false;
  deliver({true, key});
  return true;
}

void TextInput::deliver(Pending p) {
  if (!active()) return;
  queue_.push_back(std::move(p));
  // A nested call only queues; the outer loop delivers its input.
  if (delivering_) return;
  delivering_ = true;
  while (!queue_.empty()) {
    Pending next = std::move(queue_.front());
    queue_.pop_front();
    // The focus may have moved, or the field gone, in the listener of the previous input.
    if (auto f = focused()) {
      if (next.isKey) f->receiveKey(next.value);
      else f->receiveText(next.value);
    }
  }
  delivering_ = false;
}

}  // namespace pf
