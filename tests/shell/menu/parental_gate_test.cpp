/*
 * Tests the multiplication question that stands between the menu and the parent zone on models
 * beginning with "iP". Tapping the parent-zone button stores the destination and opens the gate as
 * an overlay over the menu. A right answer sets the shared adult flag, the gate fades out, and the
 * menu then uses up the flag and changes scene. Any other way out leaves the flag false and the
 * menu in place. The questions come from the shared random generator, so tests foretell them from
 * a copy or fix them with a seed.
 */
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/numeric_field.h"
#include "shell/go_home.h"
#include "shell/parental_popup.h"
#include "shell/scene_main_menu.h"

namespace {

using menutest::MenuShellTest;
using menutest::Screen;

// Null when no overlay is open or the overlay is something else.
std::shared_ptr<shell::ParentalPopup> gate() {
  return std::dynamic_pointer_cast<shell::ParentalPopup>(pf::scenes().overlayScene());
}
// The gate is an overlay, so the menu stays the current scene beneath it. Once another scene is
// current this gives null, which expectBackOnTheMenu relies on.
std::shared_ptr<shell::SceneMainMenu> menu() {
  return std::dynamic_pointer_cast<shell::SceneMainMenu>(pf::scenes().currentScene());
}

// A seed whose first two draws in 1..10 are a and b.
uint32_t seedFor(int a, int b) {
  // Each candidate seed gets a fresh generator, so a skipped second draw cannot affect the next
  // try. The loop ends only on a match, so both numbers must lie in 1..10.
  for (uint32_t seed = 0;; ++seed) {
    pf::Random r;
    r.seed(seed);
    if (r.range(1, 10) == a && r.range(1, 10) == b) return seed;
  }
}

class ParentalGateTest : public MenuShellTest {
 protected:
  void SetUp() override {
    MenuShellTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // start would run with no resource folder.
    if (!HasFatalFailure()) start("iPhone5,2");
  }
  // Taps the parent-zone button and waits out the gate's 250 ms fade.
  void openGate() {
    tapOn("ButtonImage:b_parent_settings");
    host->advance(270);
    // A fatal assertion leaves just this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE so
    // that the test stops too.
    ASSERT_EQ(overlay(), "ParentalPopup");
    ASSERT_TRUE(gate()->field());
  }
  // Text goes through the shared text input and names no field, so the gate's field must hold the
  // focus.
  void type(const std::string& text) { pf::textInput().typeText(text); }
  // Waits out the gate's 150 ms fade and the menu's 200 ms one.
  void settle() { host->advance(400); }
  // The state after a refused answer. The parent zone's log must be empty, so a test that has
  // already been there has to clear it first.
  void expectBackOnTheMenu() {
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(current(), "SceneMainMenu");
    EXPECT_FALSE(pf::scenes().busy());
    EXPECT_FALSE(shell::app().adult);
    auto m = menu();
    ASSERT_TRUE(m) << "not on the menu";
    // A refusal leaves the destination set; it is the adult flag that decides whether the menu
    // goes there.
    EXPECT_EQ(m->pendingDestination(), "SceneParentZone");
    EXPECT_TRUE(parentZone->calls.empty());
  }
};

TEST_F(ParentalGateTest, AsksAProductAndRaisesTheKeyboard) {
  // Drawing from a copy tells the next two numbers without using them up, so it has to be taken
  // before the gate opens.
  pf::Random probe = pf::random();
  int a = probe.range(1, 10), b = probe.range(1, 10);
  ASSERT_NO_FATAL_FAILURE(openGate());
  EXPECT_EQ(gate()->firstNumber(), a);
  EXPECT_EQ(gate()->secondNumber(), b);
  auto question = std::dynamic_pointer_cast<pf::TextObject>(find("parentalQuestion"));
  ASSERT_TRUE(question);
  EXPECT_EQ(question->text(), std::to_string(a) + " x " + std::to_string(b) + " =");
  EXPECT_EQ(pf::textInput().focused(), gate()->field());
  EXPECT_FALSE(shell::app().adult);
  EXPECT_EQ(menu()->pendingDestination(), "SceneParentZone");
}

TEST_F(ParentalGateTest, BoardDimLayerAndFieldFollowTheLayout) {
  ASSERT_NO_FATAL_FAILURE(openGate());
  const pf::Display& d = pf::display();
  pf::Bounds board = find("parentalBoard")->contentBounds();
  EXPECT_NEAR((board.xMin + board.xMax) / 2, d.contentWidth() / 2, 1e-6);
  EXPECT_NEAR((board.yMin + board.yMax) / 2, 90, 1e-6);
  pf::Bounds dim = find("parentalDim")->contentBounds();
  // The dim layer covers the visible screen and not merely the content area, so margins are
  // darkened as well.
  EXPECT_NEAR(dim.xMin, d.screenOriginX(), 1e-9);
  EXPECT_NEAR(dim.yMin, d.screenOriginY(), 1e-9);
  EXPECT_NEAR(dim.width(), d.visibleWidth(), 1e-9);
  EXPECT_NEAR(dim.height(), d.visibleHeight(), 1e-9);
  auto field = gate()->field();
  // On the 480-wide default screen this is x = 205, left of the middle.
  EXPECT_DOUBLE_EQ(field->x, d.contentWidth() / 2 - 35);
  EXPECT_DOUBLE_EQ(field->y, 92);
  EXPECT_NEAR(field->contentBounds().width(), 80, 1e-9);
  EXPECT_NEAR(field->contentBounds().height(), 30, 1e-9);
}

TEST_F(ParentalGateTest, RightAnswerGoesOnToTheParentZone) {
  for (bool byKeyboard : {false, true}) {
    SCOPED_TRACE(byKeyboard ? "submit key" : "enter button");
    // The second pass starts in the parent zone, where the first one ended.
    if (current() != "SceneMainMenu") {
      shell::goHome();
      host->advance(220);
    }
    // The same recording object serves both visits, so its log has to be emptied for the
    // comparison below.
    parentZone->calls.clear();
    ASSERT_NO_FATAL_FAILURE(openGate());
    type(std::to_string(gate()->answer()));
    if (byKeyboard) pf::textInput().pressKey("enter");
    else tapOn("ButtonBuy:en_enter_btn.png");
    EXPECT_TRUE(shell::app().adult);
    EXPECT_EQ(pf::textInput().focused(), nullptr) << "the keyboard goes at once";
    // 100 ms falls inside the gate's 150 ms fade and 70 more pass its end. The menu's own 200 ms
    // fade starts after that, hence the further 220.
    host->advance(100);
    EXPECT_EQ(overlay(), "ParentalPopup") << "closing with a 150 ms fade";
    host->advance(70);
    EXPECT_EQ(overlay(), "");
    EXPECT_FALSE(shell::app().adult) << "the menu acted on the answer";
    host->advance(220);
    EXPECT_EQ(current(), "SceneParentZone");
    EXPECT_EQ(parentZone->calls, (std::vector<std::string>{"create", "enter"}));
  }
}

TEST_F(ParentalGateTest, WrongEmptyOrClosedLeavesTheMenuAndKeepsTheDestination) {
  // wrong types the product plus one and empty types nothing. With neither, the right product is
  // typed, so the close button is seen to refuse even then.
  struct Case {
    const char* label;
    bool wrong, empty, closeButton, submitKey;
  };
  for (Case c : {Case{"wrong product", true, false, false, false}, Case{"wrong, submit key", true, false, false, true},
                 Case{"empty field", false, true, false, false}, Case{"close button", false, false, true, false}}) {
    SCOPED_TRACE(c.label);
    ASSERT_NO_FATAL_FAILURE(openGate());
    if (c.wrong) type(std::to_string(gate()->answer() + 1));
    if (!c.wrong && !c.empty) type(std::to_string(gate()->answer()));  // the close button ignores the field
    if (c.closeButton) tapOn("ButtonBuy:close_btn.png");
    else if (c.submitKey) pf::textInput().pressKey("enter");
    else tapOn("ButtonBuy:en_enter_btn.png");
    settle();
    expectBackOnTheMenu();
    EXPECT_EQ(find("parentalAnswer"), nullptr) << "the field goes with the gate";
    EXPECT_EQ(pf::textInput().focused(), nullptr);
  }
  // Then a right answer, after a new tap, goes on.
  ASSERT_NO_FATAL_FAILURE(openGate());
  type(std::to_string(gate()->answer()));
  tapOn("ButtonBuy:en_enter_btn.png");
  settle();
  EXPECT_EQ(current(), "SceneParentZone");
}

TEST_F(ParentalGateTest, EveryOpeningDrawsANewQuestion) {
  std::vector<std::pair<int, int>> asked, expected;
  for (int i = 0; i < 2; ++i) {
    pf::Random probe = pf::random();
    // Drawn in a statement of its own because C++ does not fix the order in which function
    // arguments are evaluated.
    int a = probe.range(1, 10);
    expected.emplace_back(a, probe.range(1, 10));
    ASSERT_NO_FATAL_FAILURE(openGate());
    asked.emplace_back(gate()->firstNumber(), gate()->secondNumber());
    tapOn("ButtonBuy:close_btn.png");
    settle();
  }
  // Two openings in a row must follow the generator's sequence. The two questions need not differ.
  EXPECT_EQ(asked, expected);
}

TEST_F(ParentalGateTest, ExtremeQuestionsExpectTheirProducts) {
  struct Case {
    int a, b;
    const char* wrong;
    const char* right;
  };
  // The wrong texts overlap the right ones: "10" is the start of "100", and "11" begins with "1".
  // An answer that matches in part must not pass.
  for (Case c : {Case{10, 10, "10", "100"}, Case{1, 1, "11", "1"}}) {
    SCOPED_TRACE(c.right);
    parentZone->calls.clear();
    pf::random().seed(seedFor(c.a, c.b));
    ASSERT_NO_FATAL_FAILURE(openGate());
    ASSERT_EQ(gate()->answer(), c.a * c.b);
    type(c.wrong);
    pf::textInput().pressKey("enter");
    settle();
    expectBackOnTheMenu();

    // The first opening used up the seeded draws, so the same question needs the seed again.
    pf::random().seed(seedFor(c.a, c.b));
    ASSERT_NO_FATAL_FAILURE(openGate());
    type(c.right);
    pf::textInput().pressKey("enter");
    settle();
    EXPECT_EQ(current(), "SceneParentZone");
    shell::goHome();
    host->advance(220);
  }
}

// Over every question the gate can ask, no near miss opens it: the sum, either factor, the product off
// by one or with its digits swapped, nothing, zero, or a very long number.
TEST_F(ParentalGateTest, EveryWrongAnswerToEveryQuestionKeepsTheGateShut) {
  for (int a = 1; a <= 10; ++a) {
    for (int b = 1; b <= 10; ++b) {
      int p = a * b;
      std::string product = std::to_string(p);
      std::vector<std::string> wrongs = {std::to_string(a + b), std::to_string(a), std::to_string(b),
                                         std::to_string(p + 1), std::to_string(p - 1), "", "0",
                                         "98765432109876543210"};
      // Swapping needs two different end digits: 12 gives "21", and 100 gives "001", which reads
      // as 1.
      if (product.size() > 1 && product.front() != product.back())
        wrongs.push_back(std::string(product.rbegin(), product.rend()));
      for (const std::string& wrong : wrongs) {
        // It also happens when a factor is 1, as in 7 x 1, where the factor 7 is itself the
        // product.
        if (wrong == product) continue;  // 2 x 2 = 2 + 2
        SCOPED_TRACE(std::to_string(a) + " x " + std::to_string(b) + ", answered \"" + wrong + "\"");
        pf::random().seed(seedFor(a, b));
        ASSERT_NO_FATAL_FAILURE(openGate());
        ASSERT_EQ(gate()->answer(), p);
        type(wrong);
        pf::textInput().pressKey("enter");
        settle();
        // Stops at the first failure, since the next round can open the gate only from an idle
        // menu.
        ASSERT_NO_FATAL_FAILURE(expectBackOnTheMenu());
      }
    }
  }
}

TEST(ParentalGateAnswer, ReadsTheTextAsADecimalNumber) {
  EXPECT_TRUE(shell::ParentalPopup::isAnswer("56", 56));
  // Leading zeros do not change the value, but a space, sign or letter anywhere makes the text no
  // answer.
  EXPECT_TRUE(shell::ParentalPopup::isAnswer("056", 56));
  for (const char* text : {"", "57", "5 6", "56a", "abc", " 56", "-56"}) EXPECT_FALSE(shell::ParentalPopup::isAnswer(text, 56)) << text;
}

TEST_F(ParentalGateTest, BackKeyWhileTheGateIsUpAsksToCloseTheApp) {
  ASSERT_NO_FATAL_FAILURE(openGate());
  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_EQ(quitRequests(), 1);
  // Closing is only requested; the gate is not dismissed by the key.
  EXPECT_EQ(overlay(), "ParentalPopup");
}

// Does not build on ParentalGateTest, whose SetUp already starts the shell on the default screen.
class ParentalGateMarginTest : public MenuShellTest {};

TEST_F(ParentalGateMarginTest, NothingBelowTheGateTakesATouchMarginsIncluded) {
  // 1000 x 640 pixels put 10 units of margin left and right of a 480 x 320 area.
  start("iPhone5,2", Screen{480, 320, 1000, 640});
  ASSERT_LT(pf::display().screenOriginX(), 0);
  int screenTouches = 0;
  pf::input().addScreenListener([&](const pf::TouchEvent&) {
    ++screenTouches;
    return true;
  });
  // The left margin, clear of every button.
  host->touch(1, pf::TouchPhase::Began, -5, 100);
  host->touch(1, pf::TouchPhase::Ended, -5, 100);
  // One for the press and one for the release. This count is the baseline that must not grow once
  // the gate is up.
  ASSERT_EQ(screenTouches, 2) << "without the gate a margin touch reaches the screen";

  tapOn("ButtonImage:b_parent_settings");
  host->advance(270);
  ASSERT_EQ(overlay(), "ParentalPopup");
  pf::Point game = centreOf("ButtonMenu:tracing");
  // One point in each margin (the right one spans 480 to 490), a game button and the parent-zone
  // button. The drags would scroll the shelf if they got through.
  for (pf::Point p : {pf::Point{-5, 100}, pf::Point{486, 300}, game, centreOf("ButtonImage:b_parent_settings")}) {
    host->tap(p.x, p.y);
    host->drag(p.x, p.y, p.x - 100, p.y, 200);
  }
  host->advance(400);
  EXPECT_EQ(screenTouches, 2);
  EXPECT_EQ(current(), "SceneMainMenu");
  EXPECT_EQ(overlay(), "ParentalPopup");
  EXPECT_DOUBLE_EQ(menu()->scrollView()->scrollX(), 0);
}

}  // namespace
