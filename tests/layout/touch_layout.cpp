/*
 * Walks the tree of display objects, gathers those that take touches, and reports as lines of text
 * the ones that break the layout rules. touchablesOnScreen picks the root, and collect goes down
 * from it, handing each scroll view's area to what lies inside it. layoutFaults then tests each
 * box on its own before it compares the touchables in pairs. The scene is read afresh at each
 * call, so it must be laid out before.
 */
#include "layout/touch_layout.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "platform/engine.h"
#include "platform/scroll_view.h"
#include "shell/ads_controller.h"
#include "shell/parental_popup.h"
#include "support/quads.h"

namespace layouttest {

namespace {

// Layers that take what nothing above them takes: the gate's dim layer, the tracing game's touch area
// and the more-apps picture. The menu's shelf is the band its buttons scroll in.
const std::set<std::string> kUnderEverything{"parentalDim", "touchRect", "moreAppsPicture"};

// Boxes computed through transforms may touch by a rounding error.
constexpr double kSliver = 0.01, kEdge = 1e-6;

// Both walks turn back at an object that fails this, so a hidden or fully transparent group takes
// its children out with it.
bool shown(const pf::DisplayObject& o) { return o.isVisible && o.alpha > 0; }

void partsOf(const pf::ObjectPtr& o, std::vector<Quad>& out) {
  if (!shown(*o)) return;
  if (auto g = std::dynamic_pointer_cast<pf::Group>(o)) {
    for (const auto& c : g->children()) partsOf(c, out);
    return;
  }
  if (!o->localBounds().empty) out.push_back(testsupport::quadOf(*o));
}

void collect(const pf::ObjectPtr& o, const std::optional<pf::Bounds>& shelf, std::vector<Touchable>& out) {
  if (!shown(*o)) return;
  std::optional<pf::Bounds> inside = shelf;
  // A scroll view gets no entry itself, even if it listens; it only replaces the area for what
  // lies below it.
  if (auto view = std::dynamic_pointer_cast<pf::ScrollView>(o)) {
    // Across, the width it scrolls over; down, the screen (the buttons stand on the shelf's plank,
    // taller than the band, and hand a sideways drag to it).
    const pf::Display& d = pf::display();
    pf::Point from = view->localToContent({0, 0});
    inside = pf::Bounds{from.x, d.screenOriginY(), from.x + std::max(view->scrollWidth(), view->viewWidth()),
                        d.screenOriginY() + d.visibleHeight(), false};
  } else if (o->hasTouchListener() && !kUnderEverything.count(o->name)) {
    Touchable t{o->name, {}, {}, shelf};
    partsOf(o, t.quads);
    // The box is upright around the turned quads: a 10 by 10 square turned by 45 degrees gets one
    // about 14.1 wide. Edges are tested with the box, overlaps with the quads.
    for (const Quad& q : t.quads)
      for (pf::Point p : q) t.box.add(p);
    if (!t.quads.empty()) out.push_back(std::move(t));
  }
  if (auto g = std::dynamic_pointer_cast<pf::Group>(o))
    for (const auto& c : g->children()) collect(c, inside, out);
}

bool overlap(const Touchable& a, const Touchable& b) {
  for (const Quad& qa : a.quads)
    for (const Quad& qb : b.quads)
      if (testsupport::quadsMeet(qa, qb, kSliver)) return true;
  return false;
}

bool within(const pf::Bounds& b, const pf::Bounds& area) {
  return b.xMin >= area.xMin - kEdge && b.xMax <= area.xMax + kEdge && b.yMin >= area.yMin - kEdge &&
         b.yMax <= area.yMax + kEdge;
}

std::string text(const pf::Bounds& b) {
  std::ostringstream s;
  // Five significant digits, so 133.456 prints as 133.46.
  s.precision(5);
  s << "[" << b.xMin << ", " << b.yMin << " .. " << b.xMax << ", " << b.yMax << "]";
  return s.str();
}

}  // namespace

std::vector<Touchable> touchablesOnScreen() {
  auto overlay = pf::scenes().overlayScene();
  bool gate = overlay && overlay->sceneName() == shell::ParentalPopup::kName;
  std::vector<Touchable> out;
  collect(gate ? pf::ObjectPtr(overlay->view()) : pf::ObjectPtr(pf::engine().stage()), std::nullopt, out);
  return out;
}

std::vector<std::string> layoutFaults(bool bannerShown) {
  const pf::Display& d = pf::display();
  const pf::Bounds screen{d.screenOriginX(), d.screenOriginY(), d.screenOriginX() + d.visibleWidth(),
                          d.screenOriginY() + d.visibleHeight(), false};
  // With a screen that starts at -20 and a banner 32 high, top is 32.
  const double top = bannerShown ? std::max(screen.yMin, shell::AdsController::kBannerHeight) : screen.yMin;
  std::vector<std::string> faults;
  const std::vector<Touchable> all = touchablesOnScreen();
  for (const Touchable& t : all) {
    // The else makes this at most one line for a touchable: one that is out of its area is not
    // tested against the banner.
    if (!within(t.box, t.shelf.value_or(screen)))
      faults.push_back(t.name + " " + text(t.box) + (t.shelf ? " leaves the shelf " : " runs off the screen ") +
                       text(t.shelf.value_or(screen)));
    else if (t.box.yMin < top - kEdge)
      faults.push_back(t.name + " " + text(t.box) + " lies under the banner");
  }
  // Starting j at i + 1 names each pair once and compares nothing with itself.
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j)
      if (overlap(all[i], all[j]))
        faults.push_back(all[i].name + " " + text(all[i].box) + " and " + all[j].name + " " + text(all[j].box) +
                         " overlap");
  return faults;
}

}  // namespace layouttest
