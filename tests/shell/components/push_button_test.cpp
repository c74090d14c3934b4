/*
 * Drives the shell's buttons with simulated touches and checks when they look pressed, when they
 * act and who else hears the touch. A button takes the focus of a touch that begins on it, shrinks
 * to 0.9 of its scale while pressed and acts if the touch ends while it is pressed. ButtonBuy
 * shows a picture, ButtonImage a sheet frame, and ButtonMenu a frame inside a scroll view that
 * takes the touch over once the finger drifts too far. The fixture loads the sheet before each
 * test and counts actions in a member, which the table tests reset for each row.
 */
#include "shell/push_button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scroll_view.h"
#include "platform/shapes.h"
#include "shell/components/components_fixture.h"
#include "support/fault_watch.h"

using namespace shell;
using components::ComponentsTest;
using pf::TouchPhase;

namespace {
constexpr double kX = 240, kY = 160;  // where the buttons stand

// One touch event and the state expected straight after it.
struct Step {
  TouchPhase phase;
  double dx, dy;  // from the button's centre
  bool pressedAfter;
};

// A whole touch from first contact to lift, with the number of times the button must act over all
// its steps.
struct Script {
  const char* label;
  std::vector<Step> steps;
  int actions;
};

// An 84 x 41 frame "b_parent_settings" and the game frame "animals", trimmed from 97 x 134.
const char* kSheet = R"({"sheet": {"frames": [{"x": 0, "y": 0, "width": 84, "height": 41},
  {"x": 0, "y": 50, "width": 90, "height": 120, "sourceX": 3, "sourceY": 10, "sourceWidth": 97, "sourceHeight": 134}],
  "sheetContentWidth": 128, "sheetContentHeight": 256}, "frameIndex": {"b_parent_settings": 1, "animals": 2}})";
}  // namespace

class PushButtonTest : public ComponentsTest {
 protected:
  // The sheet's text has to be in the resource folder before load looks for it. No picture file is
  // written: the sizes used below come from this text and from the arguments to create.
  void SetUp() override {
    ComponentsTest::SetUp();
    res.put("gfx/main_menu/mainMenuSheet.json", kSheet);
    pair = SheetPair::load("gfx.main_menu.mainMenuSheet");
    ASSERT_TRUE(pair);
  }

  // A ButtonBuy of a 100 x 100 picture at its default scale: 50 x 50 on screen.
  std::shared_ptr<ButtonBuy> buy(bool activate = true) {
    // Inserted last, the button stands above whatever is on the stage, so it is offered a touch
    // before the rectangle from below().
    auto b = ButtonBuy::create("gfx/main_menu/home.png", 100, 100, [this] { ++actions; });
    b->setPosition(kX, kY);
    engine().stage()->insert(b);
    if (activate) b->activate();
    return b;
  }

  // Something below the buttons that takes every touch it is given.
  std::shared_ptr<pf::RectObject> below() {
    auto r = pf::RectObject::create(300, 300);
    r->setPosition(kX, kY);
    r->setTouchListener([this](const pf::TouchEvent&) {
      ++belowHeard;
      return true;
    });
    // Index 0 is the bottom of the stage, so the rectangle lies under the buttons whichever was
    // made first.
    engine().stage()->insertAt(0, r);
    return r;
  }

  // Offsets are in content units from the spot where the buttons stand. Id 1 is the single finger
  // of most tests, the one focusOf(1) asks about.
  void at(TouchPhase phase, double dx, double dy, int id = 1) { host->touch(id, phase, kX + dx, kY + dy); }

  SheetPair pair;
  int actions = 0;
  int belowHeard = 0;
};

TEST_F(PushButtonTest, PressSlideAndLiftFollowTheTable) {
  // A press slides off and comes back as long as it began on the button; a touch that began beside
  // it never presses. A cancelled touch counts as a lift: it acts if the button is pressed at that
  // moment, and not if the finger is off.
  const std::vector<Script> scripts = {
      {"tap", {{TouchPhase::Began, 0, 0, true}, {TouchPhase::Ended, 0, 0, false}}, 1},
      {"slide off, lift off", {{TouchPhase::Began, 0, 0, true}, {TouchPhase::Moved, 60, 0, false}, {TouchPhase::Ended, 60, 0, false}}, 0},
      {"slide off and back on, lift on",
       {{TouchPhase::Began, 0, 0, true}, {TouchPhase::Moved, 60, 0, false}, {TouchPhase::Moved, 10, 5, true}, {TouchPhase::Ended, 10, 5, false}},
       1},
      {"back on, then off again down",
       {{TouchPhase::Began, 0, 0, true}, {TouchPhase::Moved, -60, 0, false}, {TouchPhase::Moved, 0, 0, true}, {TouchPhase::Moved, 0, 70, false},
        {TouchPhase::Ended, 0, 70, false}},
       0},
      {"beyond the picture seen but within its unscaled size",
       {{TouchPhase::Began, 0, 0, true}, {TouchPhase::Moved, 40, -40, true}, {TouchPhase::Ended, 40, -40, false}},
       1},
      {"cancelled while pressed", {{TouchPhase::Began, 0, 0, true}, {TouchPhase::Cancelled, 0, 0, false}}, 1},
      {"cancelled while off", {{TouchPhase::Began, 0, 0, true}, {TouchPhase::Moved, 0, -80, false}, {TouchPhase::Cancelled, 0, -80, false}}, 0},
      {"begins beside, ends on",
       {{TouchPhase::Began, -100, 0, false}, {TouchPhase::Moved, -10, 0, false}, {TouchPhase::Moved, 0, 0, false}, {TouchPhase::Ended, 0, 0, false}},
       0},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.label);
    actions = 0;
    auto b = buy();
    for (size_t i = 0; i < script.steps.size(); ++i) {
      const Step& s = script.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1));
      at(s.phase, s.dx, s.dy);
      EXPECT_EQ(b->pressed(), s.pressedAfter);
      // 0.45 is 0.9 of the default scale 0.5. State and scale are checked before the frame runs,
      // so they must change with the touch itself, not at the next frame.
      EXPECT_DOUBLE_EQ(b->xScale, s.pressedAfter ? 0.45 : 0.5);
      EXPECT_DOUBLE_EQ(b->yScale, b->xScale);
      host->frames(1);
    }
    EXPECT_EQ(actions, script.actions);
    EXPECT_EQ(pf::input().focusOf(1), nullptr);
    // Taken away so that the next row's button is alone at the same spot.
    b->remove();
  }
}

// At 0.5 a 100 x 100 picture shows 50 x 50 but keeps the press within 50 units of its centre.
TEST_F(PushButtonTest, AHalfScaleButtonKeepsThePressWithinItsUnscaledSize) {
  // The limit is inclusive, 50 keeps and 50.5 does not, and it is a rectangle, not a circle: (-50,
  // -50) is about 70.7 from the centre and still keeps the press.
  struct Case {
    double dx, dy;
    bool keeps;
  };
  for (Case c : {Case{50, 0, true}, Case{0, 50, true}, Case{-50, -50, true}, Case{50.5, 0, false},
                 Case{0, -50.5, false}, Case{-50.5, 10, false}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    actions = 0;
    auto b = buy();
    at(TouchPhase::Began, 0, 0);
    at(TouchPhase::Moved, c.dx, c.dy);
    EXPECT_EQ(b->pressed(), c.keeps);
    at(TouchPhase::Ended, c.dx, c.dy);
    EXPECT_EQ(actions, c.keeps ? 1 : 0);
    b->remove();
  }
}

TEST_F(PushButtonTest, AListeningButtonConsumesEveryTouchThatReachesIt) {
  below();
  int screenHeard = 0;
  // Counts the touches that nothing on the stage consumed; it must hear none.
  pf::input().addScreenListener([&](const pf::TouchEvent&) {
    ++screenHeard;
    return true;
  });
  auto b = buy();
  host->tap(kX, kY);
  // Begins on what lies below, then crosses the button: the button takes the rest without acting.
  at(TouchPhase::Began, 100, 0);
  at(TouchPhase::Moved, 0, 0);
  at(TouchPhase::Ended, 0, 0);
  // The only touch to reach the rectangle is the one that begins 100 to the side: that is inside
  // its half width of 150 but outside the 25 of the visible button. The tap, the move and the lift
  // all go to the button.
  EXPECT_EQ(belowHeard, 1);
  EXPECT_EQ(screenHeard, 0);
  EXPECT_EQ(actions, 1);
}

TEST_F(PushButtonTest, AButtonThatDoesNotListenLetsTouchesThrough) {
  struct Case {
    const char* label;
    std::function<void(PushButton&)> make;
  };
  // The last row activates the button after its removal, which must not bring it back to life.
  const std::vector<Case> cases = {
      {"never activated", [](PushButton&) {}},
      {"deactivated", [](PushButton& b) { b.activate(), b.deactivate(); }},
      {"removed", [](PushButton& b) { b.activate(), b.remove(), b.activate(); }},
  };
  auto r = below();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    belowHeard = actions = 0;
    auto b = buy(false);
    c.make(*b);
    host->tap(kX, kY);
    // Two touches, the beginning and the end of the tap, both pass through to the rectangle.
    EXPECT_EQ(belowHeard, 2);
    EXPECT_EQ(actions, 0);
    EXPECT_DOUBLE_EQ(b->xScale, 0.5);
    // In the "removed" row this is a second remove(), which has to be harmless.
    b->remove();
  }
}

TEST_F(PushButtonTest, DeactivatingWhilePressedLetsTheTouchGoWithoutActing) {
  auto b = buy();
  at(TouchPhase::Began, 0, 0);
  EXPECT_EQ(pf::input().focusOf(1), b.get());
  // Letting go means all three at once: not pressed, back at full scale, focus freed. Otherwise
  // the lift that follows would still find its way to the button and act.
  b->deactivate();
  EXPECT_FALSE(b->pressed());
  EXPECT_DOUBLE_EQ(b->xScale, 0.5);
  EXPECT_EQ(pf::input().focusOf(1), nullptr);
  at(TouchPhase::Ended, 0, 0);
  EXPECT_EQ(actions, 0);
  b->activate();
  host->tap(kX, kY);
  EXPECT_EQ(actions, 1);
}

TEST_F(PushButtonTest, AButtonFollowsOnlyTheTouchThatBeganOnIt) {
  pf::input().setMultitouch(true);
  auto b = buy();
  at(TouchPhase::Began, 0, 0, 1);
  // A second finger on the held button, and a third that begins beside it and ends on it.
  at(TouchPhase::Began, 5, 5, 2);
  at(TouchPhase::Ended, 5, 5, 2);
  at(TouchPhase::Began, -100, 0, 3);
  at(TouchPhase::Moved, 0, 0, 3);
  at(TouchPhase::Ended, 0, 0, 3);
  // Finger 2 lifted on the button and finger 3 ended there, yet neither acted nor ended the press
  // of finger 1; only the lift of finger 1 does.
  EXPECT_EQ(actions, 0);
  EXPECT_TRUE(b->pressed());
  at(TouchPhase::Ended, 0, 0, 1);
  EXPECT_EQ(actions, 1);
}

TEST_F(PushButtonTest, AnActionMayRemoveItsOwnButton) {
  // Declared before it is assigned so that the action can capture it by reference; the action runs
  // at the tap, when it holds the button. remove() is then called from inside the button's own
  // touch handling.
  std::shared_ptr<ButtonBuy> b;
  b = ButtonBuy::create("gfx/main_menu/home.png", 100, 100, [&] {
    ++actions;
    b->remove();
  });
  b->setPosition(kX, kY);
  engine().stage()->insert(b);
  b->activate();
  // Fetched beforehand, so that the picture can still be examined once the button is removed.
  auto picture = b->picture();
  host->tap(kX, kY);
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(b->removed());
  EXPECT_TRUE(picture->removed());
  EXPECT_EQ(b->parent(), nullptr);
  // Drops the test's own reference. The tap and the frames after it must not reach a button that
  // is gone.
  b.reset();
  host->tap(kX, kY);
  host->frames(2);
  EXPECT_EQ(actions, 1);
}

TEST_F(PushButtonTest, AnActionThatThrowsStopsAtTheButton) {
  testsupport::ExpectedFaults faults;
  auto b = ButtonBuy::create("gfx/main_menu/home.png", 100, 100, [] { throw std::runtime_error("no shop today"); });
  b->setPosition(kX, kY);
  engine().stage()->insert(b);
  b->activate();
  host->tap(kX, kY);
  // The exception ends in a console line instead of leaving host->tap, and the button has already
  // returned to its resting state.
  EXPECT_TRUE(host->consoleHas("no shop today"));
  EXPECT_FALSE(b->pressed());
  EXPECT_DOUBLE_EQ(b->xScale, 0.5);
}

TEST_F(PushButtonTest, AnImageButtonIsItsFrameAtItsScale) {
  for (double scale : {1.0, 0.85}) {
    SCOPED_TRACE(scale);
    actions = 0;
    // For 1.0 the scale argument is left out, so this row also checks the default.
    auto b = scale == 1.0 ? ButtonImage::create(pair, "b_parent_settings", [this] { ++actions; })
                          : ButtonImage::create(pair, "b_parent_settings", [this] { ++actions; }, scale);
    b->setPosition(kX, kY);
    engine().stage()->insert(b);
    b->activate();
    ASSERT_TRUE(b->picture());
    EXPECT_EQ(b->picture()->name, "b_parent_settings");
    ASSERT_EQ(b->numChildren(), 1u);
    EXPECT_DOUBLE_EQ(b->xScale, scale);
    // The press holds within half the 84 x 41 frame, whatever the scale.
    at(TouchPhase::Began, 0, 0);
    EXPECT_DOUBLE_EQ(b->xScale, 0.9 * scale);
    // Half of 84 x 41 is 42 x 20.5, and that very edge still counts as on. At scale 0.85 the
    // visible half width is just 35.7, so a limit taken from the scaled picture would fail here.
    at(TouchPhase::Moved, 42, 20.5);
    EXPECT_TRUE(b->pressed());
    at(TouchPhase::Moved, 42.5, 0);
    EXPECT_FALSE(b->pressed());
    at(TouchPhase::Moved, 0, 21);
    EXPECT_FALSE(b->pressed());
    // Back within the limit the button is pressed again, so this lift is the one that acts.
    at(TouchPhase::Moved, -42, -20);
    at(TouchPhase::Ended, -42, -20);
    EXPECT_EQ(actions, 1);
    b->remove();
  }
}

TEST_F(PushButtonTest, AButtonOfAMissingFrameShowsNothingAndTakesNothing) {
  auto r = below();
  size_t lines = consoleLines();
  // Frame names are case-sensitive and this one begins with a capital B. The result is still a
  // button, only without a picture, and the failed lookup prints one console line.
  auto b = ButtonImage::create(pair, "B_parent_settings", [this] { ++actions; });
  EXPECT_EQ(consoleLines(), lines + 1);
  EXPECT_EQ(b->picture(), nullptr);
  b->setPosition(kX, kY);
  engine().stage()->insert(b);
  b->activate();
  host->tap(kX, kY);
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(belowHeard, 2);
  b->remove();
}

// The menu's game button in a shelf: the content of a 480 x 160 view at the bottom, wider than the view.
class ButtonMenuTest : public PushButtonTest {
 protected:
  void SetUp() override {
    PushButtonTest::SetUp();
    shelf = pf::ScrollView::create(0, 160, 480, 160, 882);
    engine().stage()->insert(shelf);
    button = ButtonMenu::create(pair, "animals", [this](const std::string& key) { heard.push_back(key); }, shelf);
    // The shelf's view begins at y = 160, so positions inside it are 160 less than on screen.
    button->setPosition(kX, kY - 160);  // at (kX, kY) on screen
    shelf->insert(button);
    button->activate();
  }
  std::shared_ptr<pf::ScrollView> shelf;
  std::shared_ptr<ButtonMenu> button;
  std::vector<std::string> heard;
};

TEST_F(ButtonMenuTest, TheActionGetsTheFrameName) {
  host->tap(kX, kY);
  EXPECT_EQ(heard, std::vector<std::string>{"animals"});
  EXPECT_DOUBLE_EQ(button->xScale, 1);
}

TEST_F(ButtonMenuTest, ADriftWithinTheSlackKeepsThePress) {
  // Across, the slack is a flat 20 and not half the frame's width. Down, it follows the untrimmed
  // height: 134 / 2 = 67, where the stored 120 would give 60.
  struct Case {
    double dx, dy;
  };
  // 20 across; down, half the 134 untrimmed height.
  for (Case c : {Case{20, 0}, Case{-20, 0}, Case{0, 67}, Case{-20, -67}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    heard.clear();
    at(TouchPhase::Began, 0, 0);
    at(TouchPhase::Moved, c.dx, c.dy);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(pf::input().focusOf(1), button.get());
    at(TouchPhase::Ended, c.dx, c.dy);
    EXPECT_EQ(heard.size(), 1u);
    // As long as the button holds the touch, the shelf must not move under the finger.
    EXPECT_DOUBLE_EQ(shelf->scrollX(), 0);
  }
}

TEST_F(ButtonMenuTest, ADriftBeyondTheSlackBecomesAScrollOfTheShelf) {
  struct Case {
    double dx, dy;
  };
  for (Case c : {Case{21, 0}, Case{-21, 0}, Case{0, 67.5}}) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    heard.clear();
    // The row before left the shelf scrolled, which would have carried the button away from (kX,
    // kY).
    shelf->scrollToLeft();
    host->frames(1);
    at(TouchPhase::Began, 0, 0);
    at(TouchPhase::Moved, c.dx, c.dy);
    EXPECT_FALSE(button->pressed());
    EXPECT_DOUBLE_EQ(button->xScale, 1);
    // The focus passes to the shelf within the same move event, so the touch is never without an
    // owner.
    EXPECT_EQ(pf::input().focusOf(1), shelf.get());
    // The shelf follows the finger from the hand-over on; back over the button and lifted, nothing acts.
    host->frames(1);
    at(TouchPhase::Moved, c.dx - 60, c.dy);
    // Scrolling is measured from the point of the hand-over, not from where the finger first came
    // down. For dx = 21 the finger is now 39 left of its start, yet the shelf has moved by the
    // full 60.
    EXPECT_DOUBLE_EQ(shelf->scrollX(), -60);
    host->frames(1);
    at(TouchPhase::Moved, -60, 0);
    host->advance(200);
    at(TouchPhase::Ended, -60, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(button->pressed());
    host->advance(1000);
  }
  // The button is not left holding anything: the next tap on it acts.
  shelf->scrollToLeft();
  host->frames(1);
  host->tap(kX, kY);
  EXPECT_EQ(heard, std::vector<std::string>{"animals"});
}

TEST_F(ButtonMenuTest, WithoutItsShelfAButtonGoingOffOnlyLetsGo) {
  // The fixture still holds the shelf, so the pointer given to the button is not null; what
  // matters is that the shelf has left the stage.
  shelf->removeSelf();
  auto loose = ButtonMenu::create(pair, "animals", [this](const std::string& key) { heard.push_back(key); }, shelf);
  loose->setPosition(kX, kY);
  engine().stage()->insert(loose);
  loose->activate();
  at(TouchPhase::Began, 0, 0);
  // 30 is beyond the slack of 20. With no shelf to take over, the focus is simply freed, and
  // coming back over the button does not press it again.
  at(TouchPhase::Moved, 30, 0);
  EXPECT_EQ(pf::input().focusOf(1), nullptr);
  at(TouchPhase::Moved, 0, 0);
  at(TouchPhase::Ended, 0, 0);
  EXPECT_TRUE(heard.empty());
}
