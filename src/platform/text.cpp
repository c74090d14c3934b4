/*
 * Draws a string as a textured quad, rendered by SDL_ttf and kept between frames. Layout size is
 * measured once at the font's nominal size, while the texture is rendered at the screen's scale,
 * so zooming sharpens the glyphs without moving the layout. The setters drop whatever their change
 * makes stale, and the next measure() or draw() rebuilds it.
 */
#include "platform/text.h"

#include <cmath>

#include "platform/font_cache.h"
#include "platform/shapes.h"

namespace pf {

std::shared_ptr<TextObject> TextObject::create(const std::string& text, const std::string& font, double size,
                                               double wrapWidth) {
  auto t = std::shared_ptr<TextObject>(new TextObject());
  t->text_ = text;
  t->font_ = font;
  t->size_ = size;
  t->wrap_ = wrapWidth;
  t->name = text.size() > 24 ? text.substr(0, 24) : text;
  return t;
}

void TextObject::setText(const std::string& t) {
  // Setting the same text again keeps the measurement and the texture.
  if (t == text_) return;
  text_ = t;
  measured_ = false;
  tex_.reset();
}

// Colour does not alter the layout, so the measurement stays.
void TextObject::setColor(Color c) {
  color_ = c;
  tex_.reset();
}

void TextObject::setAlign(TextAlign a) {
  align_ = a;
  tex_.reset();
}

namespace {
// The caller frees the surface. Null comes back for empty text, a missing font or a failed render.
SDL_Surface* renderText(const std::string& text, const std::string& font, int px, double wrapPx, Color c,
                        TextAlign align) {
  TTF_Font* f = fontFor(font, px);
  if (!f || text.empty()) return nullptr;
  // Glyphs are rendered opaque; draw() applies the colour's alpha through the tint.
  SDL_Color col{c.r, c.g, c.b, 255};
  if (wrapPx > 0) {
    // Alignment is a setting of the font, not of the render call, so it is set before each wrapped
    // render.
    TTF_SetFontWrappedAlign(f, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), col, static_cast<Uint32>(std::lround(wrapPx)));
  }
  return TTF_RenderUTF8_Blended(f, text.c_str(), col);
}
}  // namespace

void TextObject::measure() const {
  if (measured_) return;
  measured_ = true;
  w_ = h_ = 0;
  int px = std::max(1, static_cast<int>(std::lround(size_)));
  if (wrap_ > 0) {
    SDL_Surface* s = renderText(text_, font_, px, wrap_, color_, align_);
    if (s) {
      w_ = wrap_;
      h_ = s->h;
      SDL_FreeSurface(s);
    }
    return;
  }
  TTF_Font* f = fontFor(font_, px);
  if (!f) return;
  int w = 0, h = 0;
  if (!text_.empty() && TTF_SizeUTF8(f, text_.c_str(), &w, &h) == 0) {
    w_ = w;
    h_ = h;
  } else {
    // Empty text keeps one line's height but no width, so draw() skips it.
    h_ = TTF_FontHeight(f);
  }
}

Bounds TextObject::localBounds() const {
  measure();
  return {-w_ / 2, -h_ / 2, w_ / 2, h_ / 2, false};
}

void TextObject::addDrawnState(StateHash& h) const {
  DisplayObject::addDrawnState(h);
  h.add(text_);
  h.add(font_);
  h.add(size_);
  h.add(wrap_);
  h.add(color_);
  h.add(uint64_t(align_));
}

void TextObject::keepResources(RenderContext& rc) {
  // A texture made for another context is not this one's to keep.
  if (tex_ && texOwner_ == &rc) rc.keep(*tex_);
}

void TextObject::draw(RenderContext& rc, const Affine& m, double alpha) {
  measure();
  if (w_ <= 0 || h_ <= 0) return;
  // At 2 pixels per unit and no further scaling, size 20 renders at 40 pixels and a wrap of 100 at
  // 200. Scale changes of up to 0.25 reuse the texture.
  double scale = std::max(1.0, rc.pixelsPerUnit() * std::max(std::abs(m.a) + std::abs(m.b), 1e-3));
  if (!tex_ || texOwner_ != &rc || std::abs(scale - texScale_) > 0.25) {
    int px = std::max(1, static_cast<int>(std::lround(size_ * scale)));
    SDL_Surface* s = renderText(text_, font_, px, wrap_ * scale, color_, align_);
    tex_ = rc.fromSurface(s);
    if (s) SDL_FreeSurface(s);
    texOwner_ = &rc;
    texScale_ = scale;
  }
  if (!tex_) return;
  double hw = w_ / 2, hh = h_ / 2;
  Point q[4] = {m.apply({-hw, -hh}), m.apply({hw, -hh}), m.apply({hw, hh}), m.apply({-hw, hh})};
  SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // White leaves the colour already in the glyphs unchanged.
  rc.picture(*tex_, blendMode, q, uv, toSdl(Color{255, 255, 255, color_.a}, alpha));
}

}  // namespace pf
