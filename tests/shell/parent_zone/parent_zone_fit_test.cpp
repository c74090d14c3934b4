/*
 * Measures the parent zone on different device presets, editions and languages, and fails when a
 * text or button leaves the screen or covers another. `collect` flattens the current scene's
 * object tree into lists of named quads, and `expectEverythingFits` compares those with the
 * visible screen, with each other and with the board. `enter` has to come first, because it starts
 * the app that the checks and `reenterOnDay` work on. The lists hold plain pointers into the
 * scene, so they are built again for each check.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/resource_tree.h"
#include "platform/engine.h"
#include "platform/headless/fixed_device_info.h"
#include "platform/text.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "shell/push_button.h"
#include "shell/scene_parent_zone.h"
#include "support/app_fixture.h"
#include "support/quads.h"

namespace {

using testsupport::Quad;
using testsupport::quadOf;

// Whether two quads share more than a sliver.
bool meet(const Quad& a, const Quad& b) { return testsupport::quadsMeet(a, b, 0.25); }

// Hiding is inherited: one invisible or fully transparent ancestor hides everything below it, so
// the walk goes up to the root.
bool shown(const pf::DisplayObject* o) {
  for (; o; o = o->parent())
    if (!o->isVisible || o->alpha <= 0) return false;
  return true;
}

// The walk starts at the object itself, so an object counts as inside itself.
bool inside(const pf::DisplayObject* o, const pf::DisplayObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// The name is for failure messages and the pointer for the ancestry test. The pointer owns nothing
// and is good only while the scene lives.
struct Item {
  std::string name;
  const pf::DisplayObject* object;
  Quad quad;
};

// The shown texts and buttons (a button by its picture) of the parent zone.
void collect(const pf::ObjectPtr& o, std::vector<Item>& texts, std::vector<Item>& buttons) {
  if (!shown(o.get())) return;
  if (auto t = std::dynamic_pointer_cast<pf::TextObject>(o); t && !t->text().empty())
    texts.push_back({t->name + " \"" + t->text() + "\"", t.get(), quadOf(*t)});
  // A button already listed here can still be walked as a group below, which is how its own label
  // gets into the texts.
  if (auto b = std::dynamic_pointer_cast<shell::PushButton>(o); b && b->picture())
    buttons.push_back({b->name, b.get(), quadOf(*b->picture())});
  if (auto g = std::dynamic_pointer_cast<pf::Group>(o))
    for (const pf::ObjectPtr& c : g->children()) collect(c, texts, buttons);
}

// The real app over the generated resource tree: every language file, tips file and picture as the
// build makes them.
class ParentZoneFitTest : public apptest::AppFixture {
 protected:
  void enter(const std::string& device, const std::string& edition, const std::string& lang) {
    start({.device = device, .edition = edition, .lang = lang});
    pf::scenes().changeScene(shell::SceneParentZone::kName, pf::Effect::None, 0);
    ASSERT_TRUE(waitForScene(shell::SceneParentZone::kName));
    // Without this check a fallback to another language would pass, though the texts of `lang`
    // were never measured.
    ASSERT_EQ(shell::app().l10n.lang, lang);
  }
  // The parent zone entered anew on another day, so with another tip.
  void reenterOnDay(int day) {
    // The app keeps running with its language and edition; just the device service is exchanged.
    // That must happen before the scene change, since the new scene picks its tip while it is
    // built.
    pf::HostConfig config;
    ASSERT_TRUE(shell::applyDevicePreset("iphone4", config));
    config.dayOfYear = day;
    host().services().device = std::make_unique<pf::FixedDeviceInfo>(config);
    pf::scenes().changeScene(shell::SceneParentZone::kName, pf::Effect::None, 0);
    ASSERT_TRUE(waitForScene(shell::SceneParentZone::kName));
  }

  // Every shown text and button inside the screen; no button over a text it does not hold; no two
  // buttons over each other; the switches and notes on the board, inside its frame.
  void expectEverythingFits() {
    std::vector<Item> texts, buttons;
    collect(pf::scenes().currentScene()->view(), texts, buttons);
    // These two floors keep the loops below from passing because there was nothing to compare.
    ASSERT_FALSE(texts.empty());
    ASSERT_GE(buttons.size(), 10u);
    const pf::Display& d = pf::display();
    // The visible screen need not start at (0, 0), so the limits are taken from its origin and
    // visible size.
    double left = d.screenOriginX(), top = d.screenOriginY();
    double right = left + d.visibleWidth(), bottom = top + d.visibleHeight();
    for (const std::vector<Item>* items : {&texts, &buttons})
      for (const Item& i : *items)
        for (pf::Point p : i.quad)
          EXPECT_TRUE(p.x >= left - 1e-6 && p.x <= right + 1e-6 && p.y >= top - 1e-6 && p.y <= bottom + 1e-6)
              << i.name << " reaches (" << p.x << ", " << p.y << ") off the screen [" << left << ", " << top
              << ", " << right << ", " << bottom << "]";
    // A button's own label lies on it by design, so texts inside the button are skipped.
    for (const Item& b : buttons)
      for (const Item& t : texts)
        if (!inside(t.object, b.object)) { EXPECT_FALSE(meet(b.quad, t.quad)) << b.name << " covers " << t.name; }
    // Starting at i + 1 compares each pair once and never a button with itself.
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(meet(buttons[i].quad, buttons[j].quad)) << buttons[i].name << " covers " << buttons[j].name;
    // The board's frame is 13.5 units wide.
    pf::Bounds board = find("board")->contentBounds();
    for (const Item& b : buttons) {
      static const std::set<std::string> kOnTheBoard{"soundSwitch", "voiceSwitch", "musicSwitch",
                                                     "rateButton",  "socialButton", "removeAdsButton"};
      // Filtering the buttons found, instead of looking up each name, allows for the link button
      // that the current edition does not have.
      if (!kOnTheBoard.count(b.name)) continue;
      for (pf::Point p : b.quad)
        EXPECT_TRUE(p.x >= board.xMin + 13.5 && p.x <= board.xMax - 13.5 && p.y >= board.yMin + 13.5 &&
                    p.y <= board.yMax - 13.5)
            << b.name << " reaches (" << p.x << ", " << p.y << ") past the board's frame";
    }
    // A switch's label stays on its switch.
    for (const char* name : {"soundSwitch", "voiceSwitch", "musicSwitch"}) {
      auto sw = std::dynamic_pointer_cast<shell::PushButton>(find(name));
      ASSERT_TRUE(sw && sw->picture());
      pf::ObjectPtr label = pf::findByName(sw, "label");
      ASSERT_TRUE(label);
      // Both boxes are in content coordinates, and a label that just touches the edge still
      // passes.
      pf::Bounds card = sw->picture()->contentBounds(), text = label->contentBounds();
      EXPECT_TRUE(text.xMin >= card.xMin && text.xMax <= card.xMax && text.yMin >= card.yMin && text.yMax <= card.yMax)
          << name << "'s label \"" << std::static_pointer_cast<pf::TextObject>(label)->text() << "\" leaves it";
    }
  }

  std::vector<std::string> languages() {
    std::vector<std::string> out;
    for (const std::string& f : assets_test::filesUnder("data", ".json"))
      if (f.rfind("data/lang_", 0) == 0) out.push_back(f.substr(10, f.size() - 15));
    return out;
  }

};

TEST_F(ParentZoneFitTest, EveryTextAndButtonFitsOnEveryDeviceClassEditionAndLanguage) {
  // With no languages found, the loops below would check nothing and still pass.
  ASSERT_GE(languages().size(), 2u);
  for (const char* device : {"ipad", "iphone5", "iphone4", "android-wide", "android"})
    for (const char* edition : {"ADS", "FULL"})
      for (const std::string& lang : languages()) {
        SCOPED_TRACE(testing::Message() << device << " " << edition << " " << lang);
        enter(device, edition, lang);
        expectEverythingFits();
        // Both labels of every switch: on and off.
        for (const char* name : {"soundSwitch", "voiceSwitch", "musicSwitch"}) {
          // The bounds are read just before each tap, whose target is their centre. The frame
          // after it lets the switch change before the next step.
          pf::Bounds b = find(name)->contentBounds();
          host().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
          host().frames(1);
        }
        expectEverythingFits();
      }
}

// The app starts once per language; after that just the scene is entered again for each day.
TEST_F(ParentZoneFitTest, EveryTipOfEveryLanguageStaysClearOfTheButtons) {
  for (const std::string& lang : languages()) {
    enter("iphone4", "ADS", lang);
    // The tip's index is the day modulo the number of tips, so 32 days in a row reach every tip of
    // a list of up to 32.
    for (int day = 1; day <= 32; ++day) {
      SCOPED_TRACE(testing::Message() << lang << " day " << day);
      reenterOnDay(day);
      expectEverythingFits();
    }
  }
}

}  // namespace
