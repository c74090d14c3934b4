#include "views/scene_shapes2.h"

#include "platform/engine.h"

namespace views {

// The card, times from the call:
//   0       the card, invisible, starts to pulse; a touch that begins anywhere dismisses it
//   500     it fades in (500 ms)
//   1000    the voice names the shape
//   touch   the card fades out from +500 to +1000 and goes; the next step starts at +1000
void SceneShapes2::showShapeIntro(const std::string& shape) {
  removeCard();
  const pf::Display& d = pf::display();
  card_ = pf::ImageObject::fromFile("gfx/shapes2/" + shape + "Intro.png", kCardSize, kCardSize);
  if (!card_) return;
  card_->name = "intro card " + shape;
  card_->setPosition(d.contentWidth() / 2, d.contentHeight() / 2);
  card_->alpha = 0;
  view()->insert(card_);
  if (auto& home = homeButton()) home->toFront();
  appear(card_, kCardFadeAfterMs);

  std::string voice = shape + "Intro";
  group().load(voice);
  later(kCardVoiceAtMs, [this, voice] { group().play(voice); });
  pulse();

  stopListening(cardListener_);
  cardListener_ = listenToScreen([this](const pf::TouchEvent& e) { return onCardTouch(e); });
}

// From its full size down to kPulseDown easing in, then between kPulseDown and kPulseUp.
void SceneShapes2::pulse() {
  if (!card_) return;
  pulse_ = animate(card_, pf::Props().scale(kPulseDown),
                   {.time = kPulseHalfMs,
                    .easing = pf::Easing::InQuad,
                    .repeat = pf::kForever,
                    .yoyo = true,
                    .repeatFrom = pf::Props().scale(kPulseUp)});
}

bool SceneShapes2::onCardTouch(const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began || !card_) return false;
  stopListening(cardListener_);
  pf::transitions().cancelAll(card_.get());  // the pulse and a fade-in still running
  pulse_ = 0;
  disappear(card_, kCardGoesAfterMs);
  card_.reset();
  setStep(step() + 1);
  later(kNextAfterMs, [this] { startStep(); });
  return true;
}

void SceneShapes2::removeCard() {
  stopListening(cardListener_);
  if (card_) card_->removeSelf();  // its pulse and fade go with it
  card_.reset();
  pulse_ = 0;
}

void SceneShapes2::loadPictureVoices(const std::string&, const PictureConfig& entry) {
  if (entry.category) group().load(*entry.category + "Prompt");
}

void SceneShapes2::playPicturePrompt(const PictureConfig& entry) {
  if (entry.category) group().play(*entry.category + "Prompt");
}

}  // namespace views
