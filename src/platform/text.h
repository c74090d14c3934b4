/*
 * Declares a display object for a string, created through a factory and held by shared pointer.
 * Its measurements and its texture are kept as members beside the text and style they depend on.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/display_object.h"
#include "platform/render_context.h"

namespace pf {

enum class TextAlign { Left, Center, Right };

// Text in a named font and size (content units). With a wrap width the text breaks into lines.
class TextObject : public DisplayObject {
 public:
  static std::shared_ptr<TextObject> create(const std::string& text, const std::string& font, double size,
                                            double wrapWidth = 0);

  void setText(const std::string& t);
  // The reference points into the object, so it must not outlive it, and a later setText() may
  // change what it reads.
  const std::string& text() const { return text_; }
  void setColor(Color c);
  Color color() const { return color_; }
  void setAlign(TextAlign a);
  const std::string& font() const { return font_; }
  double size() const { return size_; }

  Bounds localBounds() const override;
  void draw(RenderContext& rc, const Affine& m, double alpha) override;
  void keepResources(RenderContext& rc) override;
  const char* typeName() const override { return "text"; }
  void addDrawnState(StateHash& h) const override;

 private:
  void measure() const;
  std::string text_, font_;
  double size_ = 12, wrap_ = 0;
  Color color_{0, 0, 0, 255};
  TextAlign align_ = TextAlign::Center;
  // Mutable, like w_ and h_, so that the const measure() can store its result.
  mutable bool measured_ = false;
  mutable double w_ = 0, h_ = 0;
  TexturePtr tex_;
  // A plain pointer: it does not keep the context alive.
  const RenderContext* texOwner_ = nullptr;
  double texScale_ = 0;
};

}  // namespace pf
