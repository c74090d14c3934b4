#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/display_object.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/scroll_view.h"
#include "shell/sheet_pair.h"

namespace shell {

// A tappable picture: shrinks to 0.9 of its base scale while a finger holds it and runs its action when
// the finger is lifted (or the touch cancelled) over it. Its one child is the picture, centred on the
// group's position. Inert until activate(); while listening it consumes every touch that reaches it.
class PushButton : public pf::Group {
 public:
  // Starts listening to touches.
  void activate();
  // Stops listening; a touch it holds is let go without acting.
  void deactivate();
  // Removes the picture, then the group; the button is gone for good.
  void remove();

  bool listening() const { return hasTouchListener(); }
  bool pressed() const { return pressed_; }
  double baseScale() const { return baseScale_; }
  // Nullptr when the picture could not be made (a frame the atlas lacks).
  const std::shared_ptr<pf::ImageObject>& picture() const { return picture_; }

  // Marks a screen hangs on its button, such as the overlay's "active" or a store button's "addr".
  std::map<std::string, std::any> fields;
  // The field as a T, or nullptr when it is missing or of another type.
  template <class T>
  const T* field(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : std::any_cast<T>(&it->second);
  }

 protected:
  PushButton(const std::string& name, std::shared_ptr<pf::ImageObject> picture, double baseScale,
             std::function<void()> action);
  // Whether a finger dx, dy content units from the centre counts as off the button.
  virtual bool isOff(double dx, double dy) const;
  // Called when a held finger goes off.
  virtual void wentOff(const pf::TouchEvent& e) {}
  // The size of the picture in the group's units, before the group's scale.
  double halfWidth() const;
  double halfHeight() const;
  // Gives the touch back to hit testing and forgets it, without acting.
  void letGo();

 private:
  bool onTouch(const pf::TouchEvent& e);
  void press(bool on);
  bool holdsFocus() const;

  std::shared_ptr<pf::ImageObject> picture_;
  double baseScale_ = 1;
  std::function<void()> action_;
  bool pressed_ = false;
  bool focus_ = false;
  int touchId_ = 0;
};

// A button of a picture file drawn at a given size; base scale 0.5 unless given.
class ButtonBuy : public PushButton {
 public:
  static std::shared_ptr<ButtonBuy> create(const std::string& path, double width, double height,
                                           std::function<void()> onRelease, double scale = 0.5);

 private:
  using PushButton::PushButton;
};

// A button of a frame of an atlas; base scale 1 unless given.
class ButtonImage : public PushButton {
 public:
  static std::shared_ptr<ButtonImage> create(const SheetPair& sheetPair, const std::string& frameName,
                                             std::function<void()> onRelease, double scale = 1);

 private:
  using PushButton::PushButton;
};

// The menu's game button inside the shelf's scroll view: its action gets the frame name, and a finger
// that goes more than 20 units across (or off the picture down) becomes a scroll of the shelf. Base
// scale 1 unless given.
class ButtonMenu : public PushButton {
 public:
  static std::shared_ptr<ButtonMenu> create(const SheetPair& sheetPair, const std::string& frameName,
                                            std::function<void(const std::string&)> onRelease,
                                            const std::shared_ptr<pf::ScrollView>& scrollView, double scale = 1);
  static constexpr double kSlack = 20;

 protected:
  bool isOff(double dx, double dy) const override;
  void wentOff(const pf::TouchEvent& e) override;

 private:
  using PushButton::PushButton;
  // The view holds the button, so the button does not hold the view.
  std::weak_ptr<pf::ScrollView> scrollView_;
};

}  // namespace shell
