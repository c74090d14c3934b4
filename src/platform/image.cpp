/*
 * Makes and draws images, either a whole picture file or one frame of a sheet. Both kinds hold a
 * path and a size in content units; a sheet image also holds its sheet and frame number, from
 * which draw() works out the part of the texture to show. The texture is asked for by path at each
 * draw, so the objects themselves own no pixels.
 */
#include "platform/image.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/picture_decoder.h"
#include "platform/render_context.h"
#include "platform/shapes.h"

namespace pf {

void readAhead(const std::string& path) {
  if (Engine* e = Engine::current(); e && e->renderContext()) e->renderContext()->readAhead(path);
}

std::shared_ptr<ImageSheet> ImageSheet::create(const std::string& picturePath, SheetOptions options) {
  auto s = std::shared_ptr<ImageSheet>(new ImageSheet());
  s->path_ = picturePath;
  s->options_ = std::move(options);
  const SheetOptions& o = s->options_;
  if (o.sheetContentWidth > 0 && o.sheetContentHeight > 0) {
    int right = 0, bottom = 0;
    for (const SheetFrame& f : o.frames) right = std::max(right, f.x + f.width), bottom = std::max(bottom, f.y + f.height);
    // The share of the sheet, from its top left corner, that the frames reach: with a 1024 x 1024
    // sheet whose frames end at 512 and 256 it is 0.5 by 0.25. Capped at 1 for frames that reach
    // past the stated size.
    s->used_ = {std::min(1.0, double(right) / o.sheetContentWidth), std::min(1.0, double(bottom) / o.sheetContentHeight)};
  }
  return s;
}

const SheetFrame* ImageSheet::frame(int number) const {
  if (number < 1 || number > frameCount()) return nullptr;
  return &options_.frames[static_cast<size_t>(number - 1)];
}

void ImageSheet::wantFor(std::weak_ptr<const void> by) const {
  wantPicture(path_, std::move(by));
  readAhead(path_);
}

std::shared_ptr<ImageObject> ImageObject::fromFile(const std::string& path, double width, double height) {
  auto img = std::shared_ptr<ImageObject>(new ImageObject());
  img->path_ = path;
  img->width = width;
  img->height = height;
  auto slash = path.rfind('/');
  img->name = slash == std::string::npos ? path : path.substr(slash + 1);
  readAhead(path);
  return img;
}

std::shared_ptr<ImageObject> ImageObject::fromSheet(const ImageSheetPtr& sheet, int frameNumber) {
  if (!sheet) return nullptr;
  const SheetFrame* f = sheet->frame(frameNumber);
  // A sheet image therefore always has a valid frame, which drawnBounds() and draw() rely on when
  // they dereference it unchecked.
  if (!f) return nullptr;
  auto img = std::shared_ptr<ImageObject>(new ImageObject());
  img->sheet_ = sheet;
  img->frame_ = frameNumber;
  img->path_ = sheet->path();
  img->width = f->fullWidth();
  img->height = f->fullHeight();
  img->name = "frame" + std::to_string(frameNumber);
  return img;
}

double ImageObject::getProp(Prop p) const {
  if (p == Prop::Width) return width;
  if (p == Prop::Height) return height;
  return DisplayObject::getProp(p);
}

void ImageObject::setProp(Prop p, double v) {
  if (p == Prop::Width) width = v;
  else if (p == Prop::Height) height = v;
  else DisplayObject::setProp(p, v);
}

void ImageObject::addDrawnState(StateHash& h) const {
  DisplayObject::addDrawnState(h);
  h.add(width);
  h.add(height);
  h.add(tint);
  h.add(path_);
  // The address tells apart two sheets that share a picture but cut it into different frames.
  h.add(reinterpret_cast<uintptr_t>(sheet_.get()));
  h.add(uint64_t(frame_));
}

void ImageObject::keepResources(RenderContext& rc) { rc.keep(path_); }

// The part of the untrimmed box that holds pixels, in local units.
Bounds ImageObject::drawnBounds() const {
  Bounds b = localBounds();
  if (!sheet_) return b;
  const SheetFrame& f = *sheet_->frame(frame_);
  // Scales from frame units to the current size. A 30 x 40 frame stored at 10, 5 of a 50 x 50 box
  // and shown at 100 x 100 has scale 2, so it covers x from -30 to 30 and y from -40 to 40.
  const double sx = width / f.fullWidth(), sy = height / f.fullHeight();
  if (f.trimmed) {
    b.xMin += f.sourceX * sx;
    b.yMin += f.sourceY * sy;
  }
  b.xMax = b.xMin + f.width * sx;
  b.yMax = b.yMin + f.height * sy;
  return b;
}

void ImageObject::draw(RenderContext& rc, const Affine& m, double alpha) {
  TexturePtr t = rc.picture(path_, sheet_ ? sheet_->used() : PicturePart{});
  if (!t || width <= 0 || height <= 0) return;
  // Its source rectangle in pixels.
  const Bounds b = drawnBounds();
  const double lx0 = b.xMin, ly0 = b.yMin, lx1 = b.xMax, ly1 = b.yMax;
  double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (sheet_) {
    const SheetFrame& f = *sheet_->frame(frame_);
    const SheetOptions& o = sheet_->options();
    // Turns sheet units into picture pixels: a 2048 wide picture for a 1024 wide sheet gives 2, so
    // a frame at x 128, 64 wide, spans pixels 256 to 384. The division below uses the texture's
    // own pixelWidth; at 1024 that gives u from 0.25 to 0.375.
    double kx = o.sheetContentWidth > 0 ? double(t->pictureWidth) / o.sheetContentWidth : t->variantScale;
    double ky = o.sheetContentHeight > 0 ? double(t->pictureHeight) / o.sheetContentHeight : t->variantScale;
    u0 = f.x * kx / t->pixelWidth;
    v0 = f.y * ky / t->pixelHeight;
    u1 = (f.x + f.width) * kx / t->pixelWidth;
    v1 = (f.y + f.height) * ky / t->pixelHeight;
  }
  // Corners run from top left through top right and bottom right to bottom left; uv must keep the
  // same order or the picture is twisted.
  Point q[4] = {m.apply({lx0, ly0}), m.apply({lx1, ly0}), m.apply({lx1, ly1}), m.apply({lx0, ly1})};
  SDL_FPoint uv[4] = {{float(u0), float(v0)}, {float(u1), float(v0)}, {float(u1), float(v1)}, {float(u0), float(v1)}};
  SDL_Color c = toSdl(tint, alpha);
  // Blending is skipped only when nothing can show through: an opaque texture at full alpha in
  // normal mode. A fading image falls back to its own mode.
  BlendMode mode = blendMode == BlendMode::Normal && t->opaque && c.a == 255 ? BlendMode::Opaque : blendMode;
  rc.picture(*t, mode, q, uv, c);
}

}  // namespace pf
