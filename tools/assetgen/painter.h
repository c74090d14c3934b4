#pragma once
#include <cairo.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "font_table.h"

namespace assetgen {

using json = nlohmann::json;

// The fonts that text ops draw with: the very files the app ships. One per thread, since
// FreeType faces must not be shared between threads.
class FontBook {
 public:
  explicit FontBook(const std::vector<FontEntry>& table);
  ~FontBook();
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;
  cairo_font_face_t* face(const std::string& name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Named drawings that sources reuse ("car", "gameCard", ...): each has a box and default vars.
struct Recipes {
  std::map<std::string, json> byName;
  std::string fingerprint;  // changes whenever any recipe changes
};

Recipes loadRecipes(const std::vector<std::string>& files);

// Interprets a list of drawing ops (JSON) onto a cairo context. Errors name the op.
class Painter {
 public:
  Painter(cairo_t* cr, const Recipes& recipes, FontBook& fonts) : cr_(cr), recipes_(recipes), fonts_(fonts) {}
  void run(const json& ops);

 private:
  void op(const json& o);
  void shape(const json& o);
  bool buildPath(const json& o);
  void text(const json& o);
  void group(const json& o);
  void use(const json& o);
  void repeat(const json& o);
  void scatter(const json& o);
  void blur(const json& o);
  void applyTransform(const json& o);
  void setPaint(const json& paint, double x0, double y0, double x1, double y1);

  json resolve(const json& v) const;
  double num(const json& o, const char* key, double fallback) const;
  double num(const json& v) const;
  std::string str(const json& v) const;
  const json* get(const json& o, const char* key) const;

  cairo_t* cr_;
  const Recipes& recipes_;
  FontBook& fonts_;
  std::vector<json> vars_;  // innermost last
  int depth_ = 0;
};

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};
Rgba parseColor(const std::string& s);

}  // namespace assetgen
