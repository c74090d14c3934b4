#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game_moves.h"
#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/input.h"

namespace pf {
class HeadlessHost;
}

namespace harness {

// A seeded stream of what careless small hands do: touches of one to three fingers (taps, drags, long
// presses; mostly on and near objects that listen, some anywhere, margins included), the back key
// pressed and released in any order, digits typed while a field has the keyboard, and waits; and, when
// it is given an aim, gestures at what the screen offers to play. It runs the host's frames itself, one
// at a time, while fingers are down and while it waits.
class Monkey {
 public:
  Monkey(pf::HeadlessHost& host, uint64_t seed);

  // Sends the next event or runs a few frames.
  void step();
  // Puts a finger of its own through the aimed gesture, running frames until it is lifted.
  void perform(const Aim& a);
  // Lifts every finger still down.
  void liftAll();
  void runFrames(int n);

  struct Counts {
    long touches = 0, keys = 0, texts = 0, waits = 0;
    long total() const { return touches + keys + texts + waits; }
  };
  const Counts& counts() const { return counts_; }
  int fingersDown() const { return int(fingers_.size()); }

  // Called after every frame the monkey runs.
  std::function<void()> afterFrame;
  // Asked now and then for what a game does by itself, such as reaching a checkpoint; the soak decides.
  std::function<void(std::mt19937_64&)> sometimes;
  // Asked, for three new gestures in four, for one aimed at the screen; none: a gesture of chance.
  std::function<std::optional<Aim>(std::mt19937_64&)> aim;
  // What touches of chance mostly leave alone, such as the way out of a game being played.
  std::function<bool(const pf::DisplayObject&)> spared;
  // The share of steps that press the back key.
  double backKeyShare = 0.06;
  // Called for every event counted, as it is sent.
  std::function<void()> onEvent;
  // Aimed gestures started, by what they aimed at.
  const std::map<std::string, long>& aimed() const { return aimed_; }

 private:
  enum class Gesture { Tap, Drag, LongPress };
  struct Finger {
    Gesture kind;
    pf::Point from, to;
    double startMs, durationMs;
    bool cancel;
    std::vector<pf::Point> via;  // an aimed drag's course between from and to
    double holdMs = 0;           // kept still at `to` before the lift
  };
  void startGesture();
  void startAimed(int id, const Aim& a);
  pf::Point along(const Finger& f, double t) const;
  void counted();
  void pressBackKey();
  void type();
  void wait();
  void progressFingers();
  void touch(int id, pf::TouchPhase phase, pf::Point p);
  // The content bounds of what shows on the screen and listens (or of the scroll views).
  std::vector<pf::Bounds> onScreen(bool scrollViewsOnly, bool spare = false) const;
  pf::Point pickPoint();
  pf::Point anywhere();
  pf::Point clampToScreen(pf::Point p) const;
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  bool chance(double p) { return uniform(0, 1) < p; }

  pf::HeadlessHost& host_;
  std::mt19937_64 rng_;
  std::map<int, Finger> fingers_;
  Counts counts_;
  std::map<std::string, long> aimed_;
};

}  // namespace harness
