#include "contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "image_io.h"
#include "painter.h"

namespace assetgen {

void writeContactSheet(const fs::path& resources, const fs::path& target, const std::vector<FontEntry>& fonts) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(resources / "gfx")) {
    if (!e.is_regular_file()) continue;
    const auto& p = e.path();
    if ((p.extension() == ".png" || p.extension() == ".jpg") && p.stem().string().find("@2x") == std::string::npos)
      files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) throw std::runtime_error("no pictures under " + (resources / "gfx").string());

  const int cellW = 340, cellH = 250, picW = 320, picH = 210, cols = 6;
  const int rows = static_cast<int>((files.size() + cols - 1) / cols);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cellW, rows * cellH);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
  cairo_paint(cr);
  FontBook book(fonts);
  cairo_set_font_face(cr, book.face("SegoeUI-Bold"));
  cairo_set_font_size(cr, 12);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const double x = static_cast<double>(i % cols) * cellW + 10, y = static_cast<double>(i / cols) * cellH + 8;
    cairo_surface_t* pic = loadPicture(files[i]);
    std::string label = fs::relative(files[i], resources).string();
    if (pic) {
      int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
      double s = std::min({1.0, static_cast<double>(picW) / w, static_cast<double>(picH) / h});
      // A checkerboard behind, so transparent parts show as such.
      for (int cy = 0; cy < static_cast<int>(std::ceil(h * s)); cy += 8)
        for (int cx = 0; cx < static_cast<int>(std::ceil(w * s)); cx += 8) {
          double g = ((cx / 8 + cy / 8) % 2) ? 0.82 : 0.97;
          cairo_set_source_rgb(cr, g, g, g);
          cairo_rectangle(cr, x + cx, y + cy, std::min(8.0, w * s - cx), std::min(8.0, h * s - cy));
          cairo_fill(cr);
        }
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_scale(cr, s, s);
      cairo_set_source_surface(cr, pic, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      label += "  " + std::to_string(w) + " x " + std::to_string(h);
      cairo_surface_destroy(pic);
    } else {
      label += "  (unreadable)";
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    cairo_move_to(cr, x, y + picH + 24);
    cairo_show_text(cr, label.c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(sheet);
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  cairo_status_t st = cairo_surface_write_to_png(sheet, target.c_str());
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + target.string());
}

}  // namespace assetgen
