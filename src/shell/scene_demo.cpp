/*
 * Shows a pulsing star that spins on each tap of a button, and a line that grows into a wave frame
 * by frame. onEnter starts the touch listener, the pulse and the frame callback, all of which hold
 * a bare this. onExit ends the listener and the callback, and onDidExit the star's transitions,
 * before onDestroy drops the objects.
 */
#include "shell/scene_demo.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/shapes.h"
#include "platform/text.h"

namespace shell {

namespace {
class SceneDemo : public pf::Scene {
 public:
  void onCreate() override {
    auto& d = pf::display();
    double w = d.contentWidth(), h = d.contentHeight();

    button_ = pf::Group::create("demoButton");
    auto face = pf::RectObject::create(160, 56, pf::Color{255, 170, 40, 255});
    face->stroke = pf::Color{120, 60, 0, 255};
    face->strokeWidth = 4;
    button_->insert(face);
    auto label = pf::TextObject::create("Tap me!", "ComicSansMS-Bold", 26);
    label->setColor(pf::Color{255, 255, 255, 255});
    button_->insert(label);
    button_->setPosition(w / 2, h - 60);
    view()->insert(button_);

    star_ = pf::ImageObject::fromFile("gfx/star.png", 219, 287);
    star_->setScale(0.3);
    star_->setPosition(w / 2, h / 2 - 30);
    view()->insert(star_);

    line_ = pf::LineObject::create({0, 0}, {1, 0}, pf::Color{60, 140, 255, 255}, 6);
    line_->setPosition(20, 70);
    view()->insert(line_);
  }

  void onEnter() override {
    button_->setTouchListener([this](const pf::TouchEvent& e) {
      if (e.phase == pf::TouchPhase::Began) button_->setScale(0.9);
      // Cancelled is handled like Ended, or an interrupted touch would leave the button shrunk.
      if (e.phase == pf::TouchPhase::Ended || e.phase == pf::TouchPhase::Cancelled) {
        button_->setScale(1);
        // The target counts from the rotation at this moment, so a tap during a spin turns the
        // star a full 360 from where it is.
        pf::transitions().to(star_, pf::Props().rotation(star_->rotation + 360),
                             {.time = 800, .easing = pf::Easing::OutQuint});
      }
      return true;
    });
    pulse();
    grow_ = pf::engine().addEnterFrame([this](double) {
      // The point count doubles as the clock, 3 units for each point: with 50 points x is 150 and
      // y is 20 * sin(6), about -5.6.
      double x = double(line_->points.size()) * 3;
      // The line's origin is at 20, so stopping at the width less 40 leaves a margin of 20 on the
      // right.
      if (x > pf::display().contentWidth() - 40) return;
      line_->append({x, 20 * std::sin(x / 25)});
    });
  }

  void onExit() override {
    button_->clearTouchListener();
    pf::engine().removeEnterFrame(grow_);
  }

  // Cancelling also breaks the chain in pulse, whose completion callbacks would otherwise start
  // another beat on this scene.
  void onDidExit() override { pf::transitions().cancelAll(star_.get()); }

  void onDestroy() override {
    button_.reset();
    star_.reset();
    line_.reset();
  }

 private:
  void pulse() {
    // One beat swells the star from 0.3 to 0.36 and back, then the inner callback starts the next,
    // so the pulse runs until it is cancelled.
    pf::transitions().to(star_, pf::Props().scale(0.36), {.time = 500, .easing = pf::Easing::OutQuad, .onComplete = [this] {
      pf::transitions().to(star_, pf::Props().scale(0.3), {.time = 500, .easing = pf::Easing::InQuad, .onComplete = [this] { pulse(); }});
    }});
  }

  pf::GroupPtr button_;
  std::shared_ptr<pf::ImageObject> star_;
  std::shared_ptr<pf::LineObject> line_;
  // The id from addEnterFrame, kept because onExit needs it to remove the callback.
  pf::ListenerId grow_ = 0;
};
}  // namespace

void registerDemoScene() {
  // The class is local to this source, so other code reaches the scene through its registered
  // name.
  pf::scenes().registerScene(kDemoScene, [] { return std::make_shared<SceneDemo>(); });
}

}  // namespace shell
