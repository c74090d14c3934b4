#pragma once
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/numeric_field.h"
#include "platform/scene.h"
#include "platform/shapes.h"
#include "platform/text.h"
#include "shell/push_button.h"

namespace shell {

// The modal question that keeps children out of the parent zone: a product of two numbers 1..10 typed
// into a numeric field. Its only result is app().adult; it closes itself whatever the answer.
class ParentalPopup : public pf::Scene {
 public:
  static constexpr const char* kName = "ParentalPopup";

  void onCreate() override;
  void onEnter() override;
  void onExit() override;
  void onDidExit() override;
  void onDestroy() override;

  // The question of the current opening.
  int firstNumber() const { return first_; }
  int secondNumber() const { return second_; }
  int answer() const { return first_ * second_; }
  // The field exists while the gate is up (between onEnter and onExit).
  const std::shared_ptr<pf::NumericField>& field() const { return field_; }

  // Whether a typed text is the product; an empty text or one that is no number is not.
  static bool isAnswer(const std::string& text, int answer);

 private:
  void buildBoard();
  void check();
  void close();

  int first_ = 1, second_ = 1;
  bool closing_ = false;
  std::shared_ptr<pf::RectObject> dim_;
  pf::GroupPtr board_;
  std::shared_ptr<pf::ImageObject> boardPicture_;
  std::shared_ptr<pf::TextObject> line_, question_;
  std::shared_ptr<ButtonBuy> enterButton_, closeButton_;
  std::shared_ptr<pf::NumericField> field_;
};

}  // namespace shell
