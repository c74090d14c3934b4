/*
 * Turns a display tree into JSON by walking it depth first, children in drawing order from the
 * bottom up. A null object yields JSON null, and keys such as bounds, listening and text appear
 * only where they apply.
 */
#include "platform/dump.h"

#include <cmath>

#include "platform/text.h"

namespace pf {

namespace {
double r2(double v) { return std::round(v * 100) / 100; }
}  // namespace

nlohmann::json dumpTree(const ObjectPtr& o) {
  nlohmann::json j;
  if (!o) return j;
  j["type"] = o->typeName();
  j["name"] = o->name;
  // An object's x and y are in its parent's space, so the parent does the mapping; a root's are
  // used unchanged.
  Point at = o->parent() ? o->parent()->localToContent({o->x, o->y}) : Point{o->x, o->y};
  j["x"] = r2(at.x);
  j["y"] = r2(at.y);
  Bounds b = o->contentBounds();
  if (!b.empty) j["bounds"] = {r2(b.xMin), r2(b.yMin), r2(b.xMax), r2(b.yMax)};
  j["xScale"] = r2(o->xScale);
  j["yScale"] = r2(o->yScale);
  j["rotation"] = r2(o->rotation);
  j["alpha"] = r2(o->alpha);
  j["visible"] = o->isVisible;
  if (o->hasTouchListener()) j["listening"] = true;
  if (auto t = std::dynamic_pointer_cast<TextObject>(o)) j["text"] = t->text();
  if (auto g = std::dynamic_pointer_cast<Group>(o)) {
    auto& kids = j["children"] = nlohmann::json::array();
    for (auto& c : g->children()) kids.push_back(dumpTree(c));
  }
  return j;
}

}  // namespace pf
