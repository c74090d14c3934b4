#pragma once
#include <memory>
#include <string>

#include "platform/image.h"
#include "platform/listener_list.h"
#include "views/picture_game_scene.h"

namespace views {

// The shapes2 game: each family of pictures opens with a card of its shape that pulses while the voice
// names it, until a touch anywhere; every picture asks for its shape by the entry's category.
class SceneShapes2 : public PictureGameScene {
 public:
  SceneShapes2() : PictureGameScene(shapes2Member()) {
    static_assert(kCardFadeMs == kPictureFadeMs, "the card fades in as the pictures do");
  }

  static constexpr double kCardSize = 200;  // 400 x 0.5
  static constexpr double kCardFadeAfterMs = 500, kCardFadeMs = 500, kCardVoiceAtMs = 1000;
  static constexpr double kPulseHalfMs = 500, kPulseUp = 1.05, kPulseDown = 0.95;
  static constexpr double kCardGoesAfterMs = 500, kNextAfterMs = 1000;

  const std::shared_ptr<pf::ImageObject>& card() const { return card_; }

 protected:
  void showShapeIntro(const std::string& shape) override;
  void loadPictureVoices(const std::string& p, const PictureConfig& entry) override;
  void playPicturePrompt(const PictureConfig& entry) override;
  void onExitExtras() override { stopListening(cardListener_); }
  void onDidExitExtras() override { removeCard(); }

 private:
  void pulse();
  bool onCardTouch(const pf::TouchEvent& e);
  void removeCard();

  std::shared_ptr<pf::ImageObject> card_;
  pf::TransitionHandle pulse_ = 0;
  pf::ListenerId cardListener_ = 0;
};

}  // namespace views
