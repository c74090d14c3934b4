/*
 * Turns font names into open SDL_ttf fonts: a name gives a resource path, and each path and size
 * is opened once, then served from a cache until closeFonts() empties it. The cache owns the
 * fonts, so callers must not close them.
 */
#include "platform/fonts.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/engine.h"
#include "platform/font_cache.h"
#include "platform/log.h"

namespace pf {

namespace {
std::map<std::string, std::string>& registry() {
  static std::map<std::string, std::string> r;
  return r;
}
std::map<std::pair<std::string, int>, TTF_Font*>& opened() {
  static std::map<std::pair<std::string, int>, TTF_Font*> f;
  return f;
}
}  // namespace

void registerFont(const std::string& name, const std::string& resourcePath) { registry()[name] = resourcePath; }

TTF_Font* fontFor(const std::string& name, int pixelSize) {
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  pixelSize = std::max(1, pixelSize);
  auto& reg = registry();
  auto it = reg.find(name);
  if (it == reg.end()) {
    static std::set<std::string> warned;
    if (warned.insert(name).second) log("Unknown font: " + name);
    it = reg.find(kSystemFontBold);
    if (it == reg.end()) it = reg.begin();
    if (it == reg.end()) return nullptr;
  }
  // The key holds the path, not the name, so names registered for one file share a font.
  auto key = std::make_pair(it->second, pixelSize);
  auto& cache = opened();
  if (auto f = cache.find(key); f != cache.end()) return f->second;
  std::string path = it->second;
  if (Engine* e = Engine::current()) path = e->display().resourcePath(path);
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) log("Cannot open font: " + it->second);
  // A failed open is kept as nullptr too, so a missing file is tried and logged once per size, not
  // at each call.
  cache[key] = font;
  return font;
}

void closeFonts() {
  for (auto& [k, f] : opened())
    if (f) TTF_CloseFont(f);
  opened().clear();
}

}  // namespace pf
