/*
 * Asks a multiplication question over the scene below and leaves the verdict in app().adult.
 * onCreate clears that flag, draws two numbers and builds the board; onEnter wakes the buttons and
 * adds the answer field. check writes the flag before close asks for the fade, so whoever opened
 * the gate can read it once the overlay has closed. Dismissing the gate leaves the flag false, and
 * closing_ lets only the first answer or dismissal count.
 */
#include "shell/parental_popup.h"

#include <charconv>

#include "platform/engine.h"
#include "platform/random.h"
#include "shell/app_state.h"

namespace shell {

namespace {
constexpr pf::Color kInk{0, 0, 0, 255};
constexpr double kBoardCentreY = 90;

std::shared_ptr<pf::TextObject> boardText(const std::string& text, double size, double x, double y) {
  auto t = pf::TextObject::create(text, "ComicSansMS-Bold", size);
  t->setColor(kInk);
  t->setPosition(x, y);
  return t;
}

// Falls back on an empty line when no texts are loaded or "Adults" is missing or not a string, so
// the board is built either way.
std::string adultsLine() {
  const auto& strings = app().l10n.strings;
  if (strings && strings->is_object()) {
    auto it = strings->find("Adults");
    if (it != strings->end() && it->is_string()) return it->get<std::string>();
  }
  return "";
}
}  // namespace

bool ParentalPopup::isAnswer(const std::string& text, int answer) {
  long value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that is no digit, so ptr must reach the end: "42"
  // passes for 42, while "42a" and "42 " do not. A number too big for long sets ec and is refused
  // as well.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end && value == answer;
}

void ParentalPopup::onCreate() {
  app().adult = false;
  closing_ = false;
  const pf::Display& d = pf::display();

  dim_ = pf::RectObject::create(d.visibleWidth(), d.visibleHeight(), kInk);
  dim_->name = "parentalDim";
  dim_->alpha = 100.0 / 255;
  dim_->setPosition(d.screenOriginX() + d.visibleWidth() / 2, d.screenOriginY() + d.visibleHeight() / 2);
  // Nothing below the gate may be touched, the letterbox margins included.
  dim_->setTouchListener([](const pf::TouchEvent&) { return true; });
  view()->insert(dim_);

  first_ = pf::random().range(1, 10);
  second_ = pf::random().range(1, 10);
  buildBoard();
}

void ParentalPopup::buildBoard() {
  board_ = pf::Group::create("parentalBoard");
  boardPicture_ = pf::ImageObject::fromFile("gfx/parental_gate/bg.png", 352, 98);
  board_->insert(boardPicture_);
  line_ = boardText(adultsLine(), 13, 0, -27);
  line_->name = "parentalLine";
  board_->insert(line_);
  question_ = boardText(std::to_string(first_) + " x " + std::to_string(second_) + " =", 20, -80, 8);
  question_->name = "parentalQuestion";
  board_->insert(question_);
  // The picture's file name starts with the language code, as in "en_enter_btn.png". At
  // ButtonBuy's default scale of 0.5 the 180 x 60 picture is drawn 90 x 30.
  enterButton_ = ButtonBuy::create("gfx/parental_gate/" + app().l10n.lang + "_enter_btn.png", 180, 60,
                                   [this] { check(); });
  enterButton_->setPosition(100, 12);
  board_->insert(enterButton_);
  closeButton_ = ButtonBuy::create("gfx/parental_gate/close_btn.png", 80, 88, [this] { close(); });
  closeButton_->setPosition(168, -41);
  board_->insert(closeButton_);
  view()->insert(board_);

  // The close button juts out, so the board's box is not centred on its origin.
  pf::Bounds b = board_->contentBounds();
  // Shifts by the difference between the wanted middle and the box's present one. A box from -176
  // to 188 has its middle at 6, so the origin ends up 6 left of the content's middle.
  board_->x += pf::display().contentWidth() / 2 - (b.xMin + b.xMax) / 2;
  board_->y += kBoardCentreY - (b.yMin + b.yMax) / 2;
}

void ParentalPopup::onEnter() {
  closeButton_->activate();
  enterButton_->activate();
  field_ = pf::NumericField::create(pf::display().contentWidth() / 2 - 35, 92, 80, 30);
  field_->name = "parentalAnswer";
  // The listener holds a bare this, which is why onExit clears it before the field goes.
  // Submitting takes the same path as the enter button.
  field_->setInputListener([this](const pf::FieldInputEvent& e) {
    if (e.phase == "submitted") check();
  });
  view()->insert(field_);
  field_->focus();
}

void ParentalPopup::check() {
  if (closing_) return;
  // Without a field the answer counts as wrong.
  app().adult = field_ && isAnswer(field_->text(), answer());
  close();
}

void ParentalPopup::close() {
  if (closing_) return;
  // Set before the blur and the fade, so that a submit or tap arriving during either can neither
  // change the verdict nor close the overlay twice.
  closing_ = true;
  if (field_) field_->blur();
  pf::scenes().closeOverlay(pf::Effect::Fade, 150);
}

void ParentalPopup::onExit() {
  if (closeButton_) closeButton_->deactivate();
  if (enterButton_) enterButton_->deactivate();
  if (field_) {
    field_->clearInputListener();
    field_->blur();
    field_->remove();
    // From here field() is null again; the next onEnter makes a new field.
    field_.reset();
  }
}

void ParentalPopup::onDidExit() {
  // The dimmer goes on swallowing touches through onExit and gives up its listener only here, so
  // taps during the fade do not reach the scene below.
  if (dim_) dim_->clearTouchListener();
}

void ParentalPopup::onDestroy() {
  if (closeButton_) closeButton_->remove();
  if (dim_) dim_->removeSelf();
  if (boardPicture_) boardPicture_->removeSelf();
  if (line_) line_->removeSelf();
  if (question_) question_->removeSelf();
  if (enterButton_) enterButton_->remove();
  if (board_) board_->removeSelf();
  closeButton_.reset();
  dim_.reset();
  boardPicture_.reset();
  line_.reset();
  question_.reset();
  enterButton_.reset();
  board_.reset();
}

}  // namespace shell
