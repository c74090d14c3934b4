/*
 * Types text and presses keys through the shared text input service and checks what a numeric
 * field keeps, shows and reports. Input goes to the field that has the focus; the field filters
 * it, updates its text and then calls its listener with a phase and the resulting text. The
 * fixture logs these events and the keyboard's ups and downs, so tests can compare whole
 * sequences. The last tests cover listeners that type, remove the field or throw while being
 * called.
 */
#include "platform/numeric_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_input.h"
#include "support/host_fixture.h"
#include "support/fault_watch.h"

using namespace pf;

// A three-digit field like the parental gate's, focused, with its events and the keyboard's ups and
// downs logged.
class NumericFieldTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Set before the first focus(), so every test starts with one "up" in the log.
    textInput().setHooks([this] { keyboard.push_back("up"); }, [this] { keyboard.push_back("down"); });
    field = make(205, 92);
    field->focus();
  }
  void TearDown() override {
    HostTest::TearDown();
    // The hooks capture this fixture and the service is reached through textInput(), so they are
    // cleared before the fixture is destroyed. They stay set during the base teardown, while the
    // log they write to still exists.
    textInput().setHooks(nullptr, nullptr);
  }
  // left and top give the field's top-left corner, unlike a rect's centred position. The field
  // holds three digits and does not have the focus yet.
  std::shared_ptr<NumericField> make(double left, double top) {
    auto f = NumericField::create(left, top, 80, 30, 3);
    engine().stage()->insert(f);
    f->setInputListener([this](const FieldInputEvent& e) { events.push_back(e.phase + ":" + e.text); });
    return f;
  }
  std::shared_ptr<NumericField> field;
  std::vector<std::string> events;
  std::vector<std::string> keyboard;
};

TEST_F(NumericFieldTest, KeepsDigitsUpToItsLength) {
  // One typeText call gives at most one event, however many characters it holds: "7a8" reports
  // only "78", and "345" after "12" adds just the 3 that fits. Input that leaves the text
  // unchanged gives no event.
  struct Case {
    std::vector<std::string> typed;
    std::string text;
    std::vector<std::string> events;
  } cases[] = {
      {{"4", "2"}, "42", {"editing:4", "editing:42"}},
      {{"7a8"}, "78", {"editing:78"}},
      {{"abc", " ", "-", "+1"}, "1", {"editing:1"}},
      {{"12", "345"}, "123", {"editing:12", "editing:123"}},
      {{"\xd9\xa3", "\xef\xbc\x95"}, "", {}},  // digits of other scripts are not decimal digits here
      {{""}, "", {}},
  };
  for (const auto& c : cases) {
    // A new field for each case, since text left from the last one would use up the three digits.
    field->remove();
    field = make(205, 92);
    field->focus();
    events.clear();
    for (const auto& t : c.typed) textInput().typeText(t);
    EXPECT_EQ(field->text(), c.text) << c.typed.front();
    EXPECT_EQ(events, c.events) << c.typed.front();
  }
}

TEST_F(NumericFieldTest, BackspaceAndEnter) {
  textInput().typeText("56");
  EXPECT_TRUE(textInput().pressKey("backspace"));
  EXPECT_EQ(field->text(), "5");
  // Submitting neither clears the text nor drops the focus, so the next backspace still removes
  // the 5.
  EXPECT_TRUE(textInput().pressKey("enter"));
  EXPECT_TRUE(textInput().pressKey("backspace"));
  EXPECT_TRUE(textInput().pressKey("backspace"));  // on an empty field: no change, no event
  EXPECT_TRUE(textInput().pressKey("enter"));
  // A key the field does not handle is reported as not consumed, unlike backspace on an empty
  // field.
  EXPECT_FALSE(textInput().pressKey("back"));
  EXPECT_EQ(events, (std::vector<std::string>{"editing:56", "editing:5", "submitted:5", "editing:",
                                              "submitted:"}));
}

TEST_F(NumericFieldTest, ShowsWhatIsTyped) {
  auto shown = std::dynamic_pointer_cast<TextObject>(findByName(field, "fieldText"));
  ASSERT_TRUE(shown);
  textInput().typeText("81");
  EXPECT_EQ(shown->text(), "81");
  textInput().pressKey("backspace");
  EXPECT_EQ(shown->text(), "8");
  Bounds box = field->contentBounds();
  EXPECT_NEAR(box.xMin, 205, 1e-9);
  EXPECT_NEAR(box.yMin, 92, 1e-9);
  EXPECT_NEAR(box.width(), 80, 1e-9);
  EXPECT_NEAR(box.height(), 30, 1e-9);
}

TEST_F(NumericFieldTest, BlurStopsInputAndLowersTheKeyboard) {
  EXPECT_EQ(keyboard, (std::vector<std::string>{"up"}));
  textInput().typeText("3");
  field->blur();
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(textInput().focused(), nullptr);
  textInput().typeText("4");
  EXPECT_FALSE(textInput().pressKey("enter"));
  EXPECT_FALSE(textInput().pressKey("backspace"));
  EXPECT_EQ(field->text(), "3");
  EXPECT_EQ(events, (std::vector<std::string>{"editing:3"}));
  EXPECT_EQ(keyboard, (std::vector<std::string>{"up", "down"}));
  // Blurring a field without focus must not lower the keyboard a second time.
  field->blur();
  EXPECT_EQ(keyboard, (std::vector<std::string>{"up", "down"}));
}

TEST_F(NumericFieldTest, RemovedFieldReceivesNothing) {
  auto other = make(205, 150);  // a field that never had the focus stays out of it
  other->remove();
  EXPECT_TRUE(field->focused());
  textInput().typeText("1");
  field->remove();
  EXPECT_EQ(textInput().focused(), nullptr);
  EXPECT_EQ(keyboard, (std::vector<std::string>{"up", "down"}));
  textInput().typeText("2");
  EXPECT_FALSE(textInput().pressKey("enter"));
  // A removed field refuses the focus, so the 3 typed next goes nowhere.
  field->focus();
  textInput().typeText("3");
  EXPECT_EQ(textInput().focused(), nullptr);
  EXPECT_EQ(field->text(), "1");
  EXPECT_EQ(events, (std::vector<std::string>{"editing:1"}));
}

TEST_F(NumericFieldTest, TappingAFieldGivesItTheFocus) {
  auto other = make(205, 150);
  // The centre of the second field, which covers 205..285 by 150..180.
  host->tap(245, 165);
  EXPECT_TRUE(other->focused());
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(findByName(field, "fieldCaret")->isVisible);
  EXPECT_TRUE(findByName(other, "fieldCaret")->isVisible);
  textInput().typeText("9");
  EXPECT_EQ(other->text(), "9");
  EXPECT_EQ(field->text(), "");
  EXPECT_EQ(keyboard, (std::vector<std::string>{"up"}));  // moving the focus keeps the keyboard up
  host->tap(245, 107);
  EXPECT_TRUE(field->focused());
}

TEST_F(NumericFieldTest, InputArrivingInsideTheListenerWaitsForItToReturn) {
  std::vector<std::string> order;
  field->setInputListener([&](const FieldInputEvent& e) {
    order.push_back("in:" + e.phase + ":" + e.text);
    // Typed while the listener is running, so it is held back: "out:1" comes before
    // "in:editing:12". Delivering it at once would nest the calls.
    if (e.text == "1") textInput().typeText("2");
    if (e.phase == "submitted") {
      // The field goes away inside its own listener, and the 5 typed after that must be dropped:
      // the text stays "12".
      field->remove();
      textInput().typeText("5");
    }
    order.push_back("out:" + e.text);
  });
  textInput().typeText("1");
  EXPECT_EQ(order, (std::vector<std::string>{"in:editing:1", "out:1", "in:editing:12", "out:12"}));
  textInput().pressKey("enter");
  EXPECT_EQ(field->text(), "12");
  EXPECT_TRUE(field->removed());
}

TEST_F(NumericFieldTest, AThrowingListenerStopsAtTheBoundary) {
  testsupport::ExpectedFaults faults;
  field->setInputListener([](const FieldInputEvent&) { throw std::runtime_error("bad listener"); });
  textInput().typeText("7");
  // The digit is kept although the listener threw; the exception does not leave typeText, and its
  // message goes to the console.
  EXPECT_EQ(field->text(), "7");
  EXPECT_TRUE(host->consoleHas("bad listener"));
}
