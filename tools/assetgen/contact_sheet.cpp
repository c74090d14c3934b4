/*
 * Draws pictures onto one large PNG so that they can be judged by eye. One entry point tiles the
 * pictures found under the gfx folder into a grid, labelled with path and size; the other reads a
 * game's JSON configuration and gives each chosen entry a row of four panels composed from its
 * sprite sheet. Both gather their input first, because the sheet's height follows from the count,
 * then draw with cairo, write the PNG and throw std::runtime_error if writing fails. For the
 * panels, a SheetView holds one row's sprite sheet and drawFrame places its frames in board units,
 * which the panel's transform turns into pixels.
 */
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
  // Directory iteration has no set order; sorting keeps the cells in the same order from run to
  // run.
  std::sort(files.begin(), files.end());
  if (files.empty()) throw std::runtime_error("no pictures under " + (resources / "gfx").string());

  const int cellW = 340, cellH = 250, picW = 320, picH = 210, cols = 6;
  // Rounds up so that a part-filled last row gets its space: 13 files in 6 columns give (13 + 5) /
  // 6 = 3 rows.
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
      // The cap at 1 keeps small pictures at their own size; larger ones shrink to fit both ways.
      // A 640 x 840 picture gets min(1, 0.5, 0.25) = 0.25 and is drawn 160 x 210.
      double s = std::min({1.0, static_cast<double>(picW) / w, static_cast<double>(picH) / h});
      // A checkerboard behind, so transparent parts show as such.
      for (int cy = 0; cy < static_cast<int>(std::ceil(h * s)); cy += 8)
        for (int cx = 0; cx < static_cast<int>(std::ceil(w * s)); cx += 8) {
          double g = ((cx / 8 + cy / 8) % 2) ? 0.82 : 0.97;
          cairo_set_source_rgb(cr, g, g, g);
          // The last squares are cut at the picture's edge: at a drawn width of 20, the square
          // starting at 16 is 4 wide.
          cairo_rectangle(cr, x + cx, y + cy, std::min(8.0, w * s - cx), std::min(8.0, h * s - cy));
          cairo_fill(cr);
        }
      // Saved and restored so that this picture's offset and scale don't carry over to the label
      // and the next cells.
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
  // The status is already held in st, so the surface can be released before the throw.
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + target.string());
}

}  // namespace assetgen

#include <nlohmann/json.hpp>

namespace assetgen {

namespace {

// Owns the picture and releases it when the row ends, also when an exception leaves the row. Pass
// it by reference, since a copy would destroy the same surface twice. The picture stays null until
// a sheet has loaded; index maps a frame's name to its position in frames, counted from one.
struct SheetView {
  cairo_surface_t* picture = nullptr;
  nlohmann::json frames;
  nlohmann::json index;
  ~SheetView() {
    if (picture) cairo_surface_destroy(picture);
  }
};

// Draws a frame with its untrimmed centre at (cx, cy), scaled per axis, as the app places it.
void drawFrame(cairo_t* cr, const SheetView& s, const std::string& name, double cx, double cy, double sx, double sy) {
  // An unknown name leaves a red dot where the frame belongs, so the gap shows on the sheet and
  // the drawing goes on.
  if (!s.index.contains(name)) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_arc(cr, cx, cy, 6, 0, 6.3);
    cairo_fill(cr);
    return;
  }
  const auto& f = s.frames[s.index[name].get<int>() - 1];
  const double w = f["width"], h = f["height"];
  // A frame without source fields counts as untrimmed: its own size and no offset.
  const double sw = f.value("sourceWidth", w), sh = f.value("sourceHeight", h);
  const double ox = f.value("sourceX", 0.0), oy = f.value("sourceY", 0.0);
  cairo_save(cr);
  // Finds the untrimmed corner from the centre, then adds the trimmed margin. With a source width
  // of 100, sourceX 30, cx 200 and sx 0.5, the left edge is 200 - 25 + 15 = 190.
  cairo_translate(cr, cx - sw / 2 * sx + ox * sx, cy - sh / 2 * sy + oy * sy);
  cairo_scale(cr, sx, sy);
  // The clip keeps neighbouring frames out, as the whole sheet is the source, shifted so that this
  // frame's corner lies at the origin.
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, s.picture, -f["x"].get<double>(), -f["y"].get<double>());
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

// Throws on an unknown configuration, or one that doesn't parse, before anything is drawn; a
// sprite sheet that fails to load costs only its own row.
void writePictureContactSheet(const fs::path& resources, const std::string& config, const fs::path& target,
                              const std::vector<FontEntry>& fonts, const std::string& only) {
  using nlohmann::json;
  // Each game's folder and what lies behind its board: its backdrop, drawn at the given width centred
  // on the board, and the picture's own background (the entry's `bg` with the suffix, unless it is
  // the game's default name).
  struct Game {
    std::string folder, backdrop;
    double backdropW;
    std::string defaultBg, bgSuffix;
  };
  static const std::map<std::string, Game> games = {
      {"SceneAnimalsConfig", {"animals", "grass_background.png", 683, "animal", "_background.png"}},
      {"SceneMusicConfig", {"music", "music_background.png", 683, "music", "_background.jpg"}},
      {"SceneVehiclesConfig", {"vehicles", "sky_background.jpg", 683, "vehicle", "_background.jpg"}},
      {"SceneSportsConfig", {"sports", "field_background.jpg", 683, "field", "_background.jpg"}},
      {"SceneShapes2Config", {"shapes2", "shapesBG.jpg", 683, "shapes", "_background.jpg"}},
      {"TemplateShapes", {"shapes", "shapesBG.jpg", 1366, "", ""}}};
  auto game = games.find(config);
  if (game == games.end()) throw std::runtime_error("no picture game has the configuration " + config);
  const Game& g = game->second;
  auto backdrop = [&](cairo_t* cr, const fs::path& file, double w) {
    cairo_surface_t* pic = loadPicture(resources / "gfx" / g.folder / file);
    if (!pic) return;
    const double s = w / cairo_image_surface_get_width(pic);
    cairo_save(cr);
    // (256, 192) is the centre of the 512 x 384 board. At width 683 the left edge falls at -85.5,
    // and the panel's clip cuts the overhang.
    cairo_translate(cr, 256 - w / 2, 192 - cairo_image_surface_get_height(pic) * s / 2);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, pic, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pic);
  };
  json all = json::parse(readText(resources / "data" / (config + ".json")));
  json entries = json::object();
  // Commas around both sides make whole names match: "cat" isn't found in "bobcat,dog". The list
  // must have no spaces after its commas; an empty one takes every entry.
  for (auto& [name, e] : all.items())
    if (only.empty() || ("," + only + ",").find("," + name + ",") != std::string::npos) entries[name] = e;
  const double b = 0.6;  // panel pixels per board unit
  const int panelW = static_cast<int>(512 * b), panelH = static_cast<int>(384 * b), gap = 10, labelH = 22;
  const int cols = 4, rowH = panelH + labelH + gap;
  const int W = cols * (panelW + gap) + gap, H = static_cast<int>(entries.size()) * rowH + gap;
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.85, 0.86, 0.88);
  cairo_paint(cr);
  FontBook book(fonts);
  int row = 0;
  for (auto& [name, e] : entries.items()) {
    const double top = gap + row++ * rowH;
    SheetView s;
    const fs::path base = resources / "gfx" / g.folder / e["sheet"].get<std::string>();
    std::string label = name + " (" + e["sheet"].get<std::string>() + ")";
    // The picture is loaded last, so a failure in the JSON leaves it null and the row's panels
    // stay white.
    try {
      json d = json::parse(readText(fs::path(base.string() + ".json")));
      s.frames = d["sheet"]["frames"];
      s.index = d["frameIndex"];
      s.picture = loadPicture(fs::path(base.string() + ".png"));
    } catch (const std::exception&) {
      label += "  MISSING SHEET";
    }
    const double ps = e.value("scale", 1.0);
    for (int c = 0; c < cols; ++c) {
      const double left = gap + c * (panelW + gap);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, left, top, panelW, panelH);
      cairo_fill(cr);
      if (!s.picture) continue;
      cairo_save(cr);
      cairo_rectangle(cr, left, top, panelW, panelH);
      cairo_clip(cr);
      cairo_translate(cr, left, top);
      cairo_scale(cr, b, b);
      backdrop(cr, g.backdrop, g.backdropW);
      if (e.contains("bg") && e["bg"] != g.defaultBg) backdrop(cr, e["bg"].get<std::string>() + g.bgSuffix, 683);
      const double mx = e["main"]["x"], my = e["main"]["y"];
      if (c <= 1) drawFrame(cr, s, e["main"]["image"], mx, my, 0.75 * ps, 0.75 * ps);
      if (c == 2) drawFrame(cr, s, "full", mx, my, 0.75 * ps, 0.75 * ps);
      for (const auto& kind : e["shapes"]) {
        const double ksx = kind.contains("scale") ? kind["scale"]["x"].get<double>() : 1.0;
        const double ksy = kind.contains("scale") ? kind["scale"]["y"].get<double>() : 1.0;
        if (c == 1)
          for (const auto& t : kind["targets"]) {
            // A target's own scale replaces its kind's, not multiplies it: kind 0.5 and target 0.8
            // give 0.8.
            const double lx = t.contains("scale") ? t["scale"]["x"].get<double>() : ksx;
            const double ly = t.contains("scale") ? t["scale"]["y"].get<double>() : ksy;
            drawFrame(cr, s, t["image"], t["x"], t["y"], 0.75 * ps * lx, 0.75 * ps * ly);
          }
        if (c == 3) {
          drawFrame(cr, s, e["main"]["image"], mx, my, 0.75 * ps, 0.75 * ps);
          for (const auto& p : kind["coords"]) drawFrame(cr, s, kind["shape"], p["x"], p["y"], 0.75 * ps * ksx, 0.75 * ps * ksy);
        }
      }
      cairo_restore(cr);
    }
    cairo_set_font_face(cr, book.face("SegoeUI-Bold"));
    cairo_set_font_size(cr, 14);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    cairo_move_to(cr, gap, top + panelH + 16);
    // The caption names the panels from left to right, so it must follow the order of the cases on
    // c above.
    cairo_show_text(cr, (label + "   outline | outline with every piece landed | full | pieces waiting").c_str());
  }
  cairo_destroy(cr);
  cairo_surface_flush(sheet);
  if (target.has_parent_path()) fs::create_directories(target.parent_path());
  cairo_status_t st = cairo_surface_write_to_png(sheet, target.c_str());
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + target.string());
}

}  // namespace assetgen
