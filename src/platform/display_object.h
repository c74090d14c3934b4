#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace pf {

class Group;
class RenderContext;
struct TouchEvent;

// Properties that transitions can animate.
enum class Prop { X, Y, XScale, YScale, Rotation, Alpha, Width, Height, StrokeWidth, Count };

// Where an object's position sits within it.
enum class RefPoint { Center, TopLeft, TopCenter, TopRight, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

// Opaque: drawn without blending; the renderer picks it for opaque pictures at full alpha.
enum class BlendMode { Normal, Add, Screen, Opaque };

using TouchListener = std::function<bool(const TouchEvent&)>;

// Folds what a display tree draws into one number: a host compares it with the number of the frame it
// last drew and presents only when the screen changed.
class StateHash {
 public:
  void add(uint64_t v) { h_ = (h_ ^ v) * 0x100000001b3ULL + (h_ >> 29); }
  void add(double v);
  void add(const std::string& s);
  void add(Color c) { add(uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24); }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject();

  std::string name;
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;  // degrees, clockwise on screen
  double alpha = 1;
  bool isVisible = true;
  BlendMode blendMode = BlendMode::Normal;
  // A piece the child drags: it takes a touch before whatever else lies there, a button included, even
  // where that is drawn above it.
  bool takesTouchFirst = false;

  virtual double getProp(Prop p) const;
  virtual void setProp(Prop p, double v);

  void setScale(double s) { xScale = yScale = s; }
  void setPosition(double px, double py) { x = px; y = py; }

  // Keeps the object where it is on screen and moves its position to the given point of it.
  // A group takes the point from the bounds of its children at the time of the call.
  virtual void setReferencePoint(RefPoint rp);

  // Detaches the object, cancels its transitions, drops its listeners and touch focus, and marks it
  // (and everything inside it) removed. Idempotent; a removed object ignores every later call.
  void removeSelf();
  bool removed() const { return removed_; }
  // Never reused within a run, unlike the object's address: what a frame drew is matched by it.
  uint64_t id() const { return id_; }

  Group* parent() const { return parent_; }
  void toFront();
  void toBack();

  // One touch listener per object; it returns whether it consumed the event.
  void setTouchListener(TouchListener l);
  void clearTouchListener() { touch_ = nullptr; }
  bool hasTouchListener() const { return static_cast<bool>(touch_); }
  bool deliverTouch(const TouchEvent& e);

  // Geometry. Local space is the object's own units (a group: its children's space).
  virtual Bounds localBounds() const = 0;
  // Everything draw() may touch, in local units: the bounds and what a stroke adds around them.
  virtual Bounds drawnBounds() const { return localBounds(); }
  Affine localTransform() const;       // local -> parent
  Affine contentTransform() const;     // local -> content
  Bounds contentBounds() const;
  Point localToContent(Point p) const;
  Point contentToLocal(Point p) const;
  // Product of alpha values up the tree; zero when this or an ancestor is hidden.
  double effectiveAlpha() const;
  bool onStage() const;

  virtual bool hitTest(Point local) const { return localBounds().contains(local); }
  virtual void draw(RenderContext& rc, const Affine& toContent, double alpha) = 0;
  // In a frame that shows the object without drawing it (it lies in a kept backdrop): keeps what its
  // drawing needs loaded, as a draw would.
  virtual void keepResources(RenderContext&) {}
  virtual const char* typeName() const = 0;
  // Adds everything draw() reads: every class that draws state of its own adds it here too.
  virtual void addDrawnState(StateHash& h) const;

 protected:
  DisplayObject() = default;
  // The local point that the position names.
  virtual Point referenceOffset() const;
  virtual void onRemoved() {}

  double refFx_ = 0.5, refFy_ = 0.5;  // leaf objects: reference point as fractions of their size

 private:
  friend class Group;
  void markRemoved();

  Group* parent_ = nullptr;
  bool removed_ = false;
  uint64_t id_ = ++lastId_;
  static inline uint64_t lastId_ = 0;
  TouchListener touch_;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  static std::shared_ptr<Group> create(const std::string& name = "group");

  // Appends on top; an object that sits in another group moves here.
  void insert(const ObjectPtr& child);
  // 0 is the bottom; an index past the end appends.
  void insertAt(size_t index, const ObjectPtr& child);
  // Keeps the child above every other one inserted or brought to the front later, as a view of the
  // system's lies over the whole app; nullptr, or the child leaving, lets that go.
  void keepOnTop(const ObjectPtr& child) { onTop_ = child; }
  size_t numChildren() const { return children_.size(); }
  const ObjectPtr& child(size_t i) const { return children_[i]; }
  const std::vector<ObjectPtr>& children() const { return children_; }
  int indexOf(const DisplayObject* o) const;

  void setReferencePoint(RefPoint rp) override;
  Bounds localBounds() const override;
  bool hitTest(Point local) const override;
  void draw(RenderContext& rc, const Affine& toContent, double alpha) override;
  void keepResources(RenderContext& rc) override;
  const char* typeName() const override { return "group"; }
  void addDrawnState(StateHash& h) const override;

 protected:
  Point referenceOffset() const override { return {refX_, refY_}; }

 private:
  friend class DisplayObject;
  void detach(DisplayObject* child);
  std::vector<ObjectPtr> children_;
  std::weak_ptr<DisplayObject> onTop_;
  double refX_ = 0, refY_ = 0;
};

using GroupPtr = std::shared_ptr<Group>;

// Finds the first object with the name in the subtree, depth first (tests and the dump use names).
ObjectPtr findByName(const ObjectPtr& root, const std::string& name);

}  // namespace pf
