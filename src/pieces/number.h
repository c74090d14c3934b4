#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "pieces/apple_layouts.h"
#include "pieces/number_sheet_pair.h"
#include "platform/display_object.h"
#include "platform/listener_list.h"
#include "platform/timers.h"
#include "platform/transitions.h"

namespace pieces {

// Introduces a number 1..9: the numeral pulses with its glow and says its name; the first touch that
// nothing else takes slides it left, its apples fade in on the right and are counted aloud one a
// second; then everything fades out and onDone runs. Used once; the caller removes it.
class Number : public pf::Group {
 public:
  // Everything is built invisible and the count's clips start loading; nothing runs until activate().
  static std::shared_ptr<Number> create(const NumberSheetPair& numberSheets, int n, std::function<void()> onDone,
                                        const AppleLayouts& layouts);

  // Takes and ignores anything, so that a timer can call it as it stands.
  template <class... Args>
  void activate(Args&&...) {
    start();
  }
  // Stops and removes everything, in any stage; onDone is not called afterwards.
  void remove();

  enum class Stage { Made, Started, Waiting, Counting, FadingOut, Over };
  Stage stage() const { return stage_; }
  int number() const { return n_; }

  // The caller's timer that starts the presentation.
  pf::TimerHandle timer = 0;

  // A picture with its current animation, and an apple's count timer.
  struct Part {
    std::shared_ptr<pf::ImageObject> picture;
    pf::TransitionHandle transition = 0;
    pf::TimerHandle timer = 0;
  };
  const Part& numeral() const { return numeral_; }
  const Part& glow() const { return glow_; }
  const std::vector<Part>& apples() const { return apples_; }
  const pf::GroupPtr& appleGroup() const { return appleGroup_; }

  // The parts of the count, in ms from the touch that starts it.
  static constexpr double kGlideMs = 1000, kAppleFadeDelayMs = 500, kFadeMs = 500;
  static double countAtMs(int i) { return 1000 + 1000.0 * i; }
  static double fadeOutAtMs(int n) { return 3000 + 1000.0 * n; }
  static double doneAtMs(int n) { return 4000 + 1000.0 * n; }

 private:
  Number() : pf::Group() {}
  void start();
  void listenForTouch();
  void startCount();
  void countApple(size_t i);
  void fadeOut();
  void pulse(Part& part, bool growing);
  pf::TimerHandle after(double ms, std::function<void(Number&)> fn);

  int n_ = 0;
  std::function<void()> onDone_;
  Part glow_, numeral_;
  pf::GroupPtr appleGroup_;
  std::vector<Part> apples_;
  std::vector<pf::TimerHandle> timers_;
  pf::ListenerId touchListener_ = 0;
  Stage stage_ = Stage::Made;
};

using NumberPtr = std::shared_ptr<Number>;

}  // namespace pieces
