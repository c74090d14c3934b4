// Frame time of the letters game in the software renderer at 1136 x 640 pixels while a child plays its
// first block: each letter pulsing, breaking, scattering, dragged home, rewarded with its burst and
// picture, then its tile, and the review of three tiles. Median and 99th percentile of the update step
// and of the whole frame (update, then drawing what changed, as the window does).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app_run.h"
#include "pieces/letter_puzzle.h"
#include "pieces/matching_tile.h"
#include "platform/display_object.h"
#include "views/scene_letters.h"

namespace {

constexpr double kFrameTarget = 8.0, kUpdateTarget = 1.0;

struct Timing {
  std::vector<double> update, frame;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

class Player {
 public:
  explicit Player(benchapp::App& app) : app_(app) {}

  void frames(int n) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < n; ++i) {
      auto t0 = Clock::now();
      app_.host->frames(1);
      auto t1 = Clock::now();
      app_.host->drawIfChanged();  // what the window does after a frame
      auto t2 = Clock::now();
      t_.update.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      t_.frame.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
  }
  void drag(pf::Point from, pf::Point to, int steps = 12) {
    app_.host->touch(1, pf::TouchPhase::Began, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
      frames(1);
      const double t = double(i) / steps;
      app_.host->touch(1, pf::TouchPhase::Moved, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    app_.host->touch(1, pf::TouchPhase::Ended, to.x, to.y);
  }

  views::SceneLetters* game() { return dynamic_cast<views::SceneLetters*>(app_.scenes().currentScene().get()); }

  void playLetter() {
    auto puzzle = std::dynamic_pointer_cast<pieces::LetterPuzzle>(game()->levelObjects().front());
    frames(60);
    app_.host->touch(1, pf::TouchPhase::Began, 15, 15);
    app_.host->touch(1, pf::TouchPhase::Ended, 15, 15);
    frames(130);
    const pf::Point c = puzzle->localToContent({0, 0});
    for (const auto& p : puzzle->pieces()) {
      const pf::Point at = p.img->localToContent({0, 0});
      drag(at, {c.x + p.dest.x, c.y + p.dest.y});
      frames(15);
    }
    frames(60 * 3 + 10);  // the reward, to the callback
    frames(60 * 3 + 10);  // the tile fades in and glides home
    joinTiles();
  }
  void joinTiles() {
    for (const auto& obj : game()->levelObjects()) {
      auto tile = std::dynamic_pointer_cast<pf::Group>(obj);
      pf::ObjectPtr left, right;
      for (const auto& ch : tile->children()) (ch->name == "tileLeft" ? left : right) = ch;
      drag({right->x, right->y}, {left->x + 100 * right->xScale, left->y});
      frames(30);
    }
    frames(120);
  }

  const Timing& timing() const { return t_; }

 private:
  benchapp::App& app_;
  Timing t_;
};

}  // namespace

int main() {
  benchapp::App app;
  app.until(shell::SceneMainMenu::kName);
  Player player(app);
  app.scenes().changeScene(views::SceneLetters::kName, pf::Effect::Fade, 200);
  player.frames(30);
  for (int letter = 0; letter < 3; ++letter) player.playLetter();
  player.frames(60 * 4);  // the review's tiles come and glide home
  player.joinTiles();
  player.frames(60 * 5);  // rewards, up to the checkpoint

  const Timing& t = player.timing();
  const double um = percentile(t.update, 0.5), up = percentile(t.update, 0.99);
  const double fm = percentile(t.frame, 0.5), fp = percentile(t.frame, 0.99);
  std::printf("Letters game, software renderer, 1136 x 640 pixels, %zu frames of play (a, b, c and their review):\n",
              t.frame.size());
  std::printf("FIGURE update step, letters game played: median %.3f ms, p99 %.3f ms (target p99 < %.0f ms: %s)\n", um,
              up, kUpdateTarget, up < kUpdateTarget ? "met" : "NOT MET");
  std::printf("FIGURE frame letters game played: median %.2f ms, p99 %.2f ms (target p99 < %.0f ms: %s)\n", fm, fp,
              kFrameTarget, fp < kFrameTarget ? "met" : "NOT MET");
  std::printf("reached step %s\n", player.game() ? player.game()->currentStep().c_str() : "(left the game)");
  return 0;
}
