#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/listener_list.h"

namespace pf {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);

struct TouchEvent {
  int id = 1;
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // where the touch began
  DisplayObject* target = nullptr;  // the object whose listener receives it; null for screen-wide listeners
};

struct KeyEvent {
  std::string keyName;  // "back", ...
  std::string phase;    // "down" or "up"
};

using KeyListener = std::function<bool(const KeyEvent&)>;
using FrameListener = std::function<void(double nowMs)>;

// Routes touches front to back to object listeners until one consumes, then to the screen-wide
// listeners; keeps per-finger focus; routes keys to key listeners in the order they were added.
// An object's listener runs in the scope of the screen the object lies in (scopeOf: the scope of the
// scene whose view holds it), and not at all once that scope has ended; screen-wide and key listeners
// run in the scope they were added in.
class Input {
 public:
  explicit Input(std::function<GroupPtr()> stage, std::function<ScopeId(const DisplayObject&)> scopeOf = {})
      : stage_(std::move(stage)), scopeOf_(std::move(scopeOf)) {}

  // A touch from a host. x and y in content coordinates.
  void touch(int id, TouchPhase phase, double x, double y);
  bool key(const KeyEvent& e);

  // Every later event of the finger goes to the object (or, with nullptr, back to hit testing).
  void setFocus(const ObjectPtr& obj, int touchId);
  DisplayObject* focusOf(int touchId) const;
  void objectRemoved(const DisplayObject* obj);

  void setMultitouch(bool on);
  bool multitouch() const { return multitouch_; }

  // While set, only objects inside this group (and those stacked above it) take touches, and nothing
  // below it or on the screen-wide listeners sees them.
  void setModalLayer(const std::weak_ptr<DisplayObject>& layer) { modal_ = layer; }

  ListenerId addScreenListener(TouchListener l);
  void removeScreenListener(ListenerId id);
  ListenerId addKeyListener(KeyListener l);
  void removeKeyListener(ListenerId id);
  // Drops the screen-wide and key listeners of an ended scope.
  void dropScope(ScopeId scope);
  size_t screenListenerCount() const { return screen_.size(); }
  size_t keyListenerCount() const { return keys_.size(); }

  // Touches that have begun and not ended.
  size_t activeTouches() const { return fingers_.size(); }
  void cancelAllTouches();

 private:
  struct Finger {
    double xStart, yStart, x, y;
  };
  void dispatch(TouchEvent& e);
  // Delivers to the object's listener in its scope; false when it did not consume or its scope ended.
  bool deliver(DisplayObject& obj, TouchEvent& e);
  std::function<GroupPtr()> stage_;
  std::function<ScopeId(const DisplayObject&)> scopeOf_;
  std::map<int, Finger> fingers_;
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  bool multitouch_ = false;
  int followed_ = 0;  // the finger followed while several-finger touch is off; 0 when none
  std::weak_ptr<DisplayObject> modal_;
  ListenerList<TouchListener> screen_{"screen-wide touch listener"};
  ListenerList<KeyListener> keys_{"key listener"};
};

}  // namespace pf
