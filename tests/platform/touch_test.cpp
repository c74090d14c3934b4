/*
 * Sends synthetic touches and keys through the host and checks which listeners hear them, and in
 * what order. Most tests put named rects on the stage whose listeners append "name:phase" to a
 * shared log, so one comparison covers both routing and order. A touch goes to the object holding
 * its finger's focus, or else is hit tested from front to back until a listener returns true;
 * screen listeners get what no object consumed. Later cases change that route with a modal layer,
 * multitouch or removal during dispatch.
 */
#include <gtest/gtest.h>

#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

namespace {
// A rect that logs what reaches it and consumes or not as told.
struct Probe {
  std::shared_ptr<RectObject> rect;
  std::vector<std::string>* log;
  bool consume = true;
};
}  // namespace

class TouchTest : public HostTest {
 protected:
  std::vector<std::string> log;
  // Adds a square centred on (x, y), in front of what its parent already holds, so the order of
  // calls sets the drawing order. Without a group it goes on the stage.
  std::shared_ptr<RectObject> probe(const std::string& name, double x, double y, double size, bool consume,
                                    const GroupPtr& into = nullptr) {
    auto r = RectObject::create(size, size);
    r->name = name;
    r->setPosition(x, y);
    (into ? into : engine().stage())->insert(r);
    r->setTouchListener([this, name, consume](const TouchEvent& e) {
      log.push_back(name + ":" + phaseName(e.phase));
      return consume;
    });
    return r;
  }
  void screenListener() {
    input().addScreenListener([this](const TouchEvent& e) {
      log.push_back(std::string("screen:") + phaseName(e.phase));
      return true;
    });
  }
};

TEST_F(TouchTest, FrontToBackUntilConsumedThenScreen) {
  probe("back", 100, 100, 50, true);
  probe("middle", 100, 100, 50, false);
  probe("front", 100, 100, 50, false);
  screenListener();
  host->tap(100, 100);
  // The ended phase is hit tested again and passes the two non-consuming probes just as began did.
  // "back" consumes both phases, so the screen listener hears nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"front:began", "middle:began", "back:began", "front:ended",
                                           "middle:ended", "back:ended"}));
  log.clear();
  host->tap(300, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"screen:began", "screen:ended"}));
}

TEST_F(TouchTest, APieceTakesTheTouchBeforeAButtonDrawnOverIt) {
  auto lower = probe("lowerPiece", 100, 100, 50, true);
  auto piece = probe("piece", 110, 100, 50, true);
  probe("button", 130, 100, 50, true);
  // The button is inserted last and so lies in front, but flagged objects are asked before
  // unflagged ones. At x = 112 all three overlap (75..125, 85..135 and 105..155) and the upper
  // flagged one wins; x = 150 is inside the button alone.
  lower->takesTouchFirst = piece->takesTouchFirst = true;
  // Where both pieces and the button lie: the upper piece; where only the button is: the button.
  host->tap(112, 100);
  host->tap(150, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"piece:began", "piece:ended", "button:began", "button:ended"}));
}

TEST_F(TouchTest, HiddenAndTransparentObjectsTakeNothing) {
  auto hidden = probe("hidden", 100, 100, 50, true);
  auto clear = probe("clear", 100, 100, 50, true);
  hidden->isVisible = false;
  clear->alpha = 0;
  auto group = Group::create();
  engine().stage()->insert(group);
  // This probe is itself visible and opaque; only its parent's hidden state keeps the touch from
  // it.
  probe("inHiddenGroup", 100, 100, 50, true, group);
  group->isVisible = false;
  screenListener();
  host->tap(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"screen:began", "screen:ended"}));
}

TEST_F(TouchTest, GroupListenerHearsTouchesOnItsChildren) {
  auto g = Group::create("g");
  g->setPosition(200, 100);
  g->setScale(2);
  g->rotation = 90;
  engine().stage()->insert(g);
  // Scale 2 makes the child 40 x 20 and the quarter turn makes it 20 wide and 40 tall around (200,
  // 100). Without the rotation both taps below would give the opposite result: y 119 would miss
  // and x 215 would hit.
  auto child = RectObject::create(20, 10);  // rotated: 20 tall, 40 wide before rotation... scaled by 2
  g->insert(child);
  g->setTouchListener([&](const TouchEvent&) {
    log.push_back("g");
    return true;
  });
  host->tap(200, 119);  // the rotated child spans y 80..120 and x 190..210
  host->tap(215, 100);  // outside across
  EXPECT_EQ(log, (std::vector<std::string>{"g", "g"}));
}

TEST_F(TouchTest, FocusKeepsAFingerOnItsObject) {
  auto a = probe("a", 100, 100, 50, true);
  auto b = RectObject::create(50, 50);
  b->setPosition(300, 100);
  engine().stage()->insert(b);
  b->setTouchListener([&](const TouchEvent& e) {
    // Focus is taken only on began, so finger 2, which arrives over b with a moved, stays without
    // focus and is hit tested to the end.
    if (e.phase == TouchPhase::Began) input().setFocus(b, e.id);
    log.push_back(std::string("b:") + phaseName(e.phase) + ":" + std::to_string(e.id));
    return true;
  });
  input().setMultitouch(true);
  host->touch(1, TouchPhase::Began, 300, 100);
  host->touch(2, TouchPhase::Began, 100, 100);
  host->touch(1, TouchPhase::Moved, 100, 100);  // over a, but b has finger 1
  host->touch(2, TouchPhase::Moved, 300, 100);  // over b, but finger 2 has no focus: hit test
  host->touch(1, TouchPhase::Ended, 100, 100);
  host->touch(2, TouchPhase::Ended, 300, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"b:began:1", "a:began", "b:moved:1", "b:moved:2", "b:ended:1",
                                           "b:ended:2"}));
  // The ended phase releases the focus, with no call from the listener.
  EXPECT_EQ(input().focusOf(1), nullptr);
}

TEST_F(TouchTest, MultitouchOffFollowsOneFinger) {
  probe("a", 100, 100, 50, true);
  host->touch(1, TouchPhase::Began, 100, 100);
  host->touch(2, TouchPhase::Began, 100, 100);
  host->touch(2, TouchPhase::Ended, 100, 100);
  host->touch(1, TouchPhase::Ended, 100, 100);
  // Finger 2 was ignored, its ended included, while finger 1 was down. Now that finger 1 is up it
  // is followed, so the rule is one finger at a time and not a fixed id.
  host->touch(2, TouchPhase::Began, 100, 100);
  host->touch(2, TouchPhase::Ended, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:ended", "a:began", "a:ended"}));
  log.clear();
  input().setMultitouch(true);
  host->touch(1, TouchPhase::Began, 100, 100);
  host->touch(2, TouchPhase::Began, 100, 100);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TouchTest, ModalLayerBlocksEverythingBelowIncludingMargins) {
  probe("below", 100, 100, 50, true);
  screenListener();
  auto modal = Group::create("modal");
  engine().stage()->insert(modal);
  probe("button", 300, 100, 20, true, modal);
  input().setModalLayer(modal);
  host->tap(100, 100);
  host->tap(-50, 100);  // a margin
  host->tap(300, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:ended"}));
  // An object with alpha 0 normally takes no touches, but as the modal layer it must still block,
  // or taps would reach what is below during a fade.
  modal->alpha = 0;  // fading in: still blocking
  host->tap(100, 100);
  EXPECT_EQ(log.size(), 2u);
  // Removing the layer is enough to end the blocking; setModalLayer is not called again.
  modal->removeSelf();
  log.clear();
  host->tap(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended"}));
}

TEST_F(TouchTest, RemovingItselfInsideItsHandlerIsSafe) {
  probe("below", 100, 100, 50, true);
  auto r = RectObject::create(50, 50);
  r->setPosition(100, 100);
  engine().stage()->insert(r);
  int calls = 0;
  r->setTouchListener([&](const TouchEvent& e) {
    ++calls;
    // Focus is set before the removal, so the later phases start from a focus whose object is
    // gone. They must neither call this listener again nor get lost: "below" gets moved and ended,
    // but no began, as that was consumed here.
    input().setFocus(r, e.id);
    r->removeSelf();
    r.reset();
    return true;
  });
  host->touch(1, TouchPhase::Began, 100, 100);
  host->touch(1, TouchPhase::Moved, 101, 100);
  host->touch(1, TouchPhase::Ended, 101, 100);
  EXPECT_EQ(calls, 1);
  // Focus on a removed object falls back to hit testing.
  EXPECT_EQ(log, (std::vector<std::string>{"below:moved", "below:ended"}));
}

TEST_F(TouchTest, KeysGoToListenersUntilConsumed) {
  std::vector<std::string> seen;
  input().addKeyListener([&](const KeyEvent& e) {
    seen.push_back("first:" + e.keyName + ":" + e.phase);
    // Consumes only "up", so "down" goes on to the second listener and host->key reports false for
    // it.
    return e.phase == "up";
  });
  input().addKeyListener([&](const KeyEvent& e) {
    seen.push_back("second:" + e.phase);
    return false;
  });
  EXPECT_FALSE(host->key("back", "down"));
  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_EQ(seen, (std::vector<std::string>{"first:back:down", "second:down", "first:back:up"}));
}
