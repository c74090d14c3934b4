#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace pf {

class NumericField;

// Where typed text goes: the one field that has the keyboard focus. Hosts feed it from their event
// pump (the window host from SDL's text input and key events; tests and the headless host directly)
// and connect start and stop to raising and lowering the on-screen keyboard.
class TextInput {
 public:
  static TextInput& instance();

  // The field with the keyboard focus; nullptr when none.
  std::shared_ptr<NumericField> focused() const;
  bool active() const { return focused() != nullptr; }

  // Gives the field the focus (raising the keyboard when none had it); blur takes it from the field if it
  // has it, and lowers the keyboard.
  void focus(const std::shared_ptr<NumericField>& field);
  void blur(const NumericField* field);

  // Text typed, as UTF-8; ignored when no field has the focus.
  void typeText(const std::string& utf8);
  // "backspace" or "enter"; returns whether a field took it, so that an unclaimed key can mean
  // something else (the window host's Backspace is also the back key).
  bool pressKey(const std::string& key);

  // Called when the keyboard should come up and go away.
  void setHooks(std::function<void()> start, std::function<void()> stop);

 private:
  TextInput() = default;
  struct Pending {
    bool isKey;
    std::string value;
  };
  void deliver(Pending p);
  void callHook(const std::function<void()>& hook);

  std::weak_ptr<NumericField> focused_;
  std::function<void()> start_, stop_;
  // What arrives while a field's listener runs waits for it to return: fields never hear input
  // inside their own listener.
  bool delivering_ = false;
  std::deque<Pending> queue_;
};

inline TextInput& textInput() { return TextInput::instance(); }

}  // namespace pf
