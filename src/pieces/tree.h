#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "pieces/number_sheet_pair.h"
#include "platform/display_object.h"
#include "platform/image.h"
#include "platform/timers.h"
#include "platform/transitions.h"
#include "platform/value_tween.h"

namespace pieces {

// Where the apples hang: x from the tree picture's x, y in the tree group.
struct AppleSpot {
  double x, y;
};
inline constexpr std::array<AppleSpot, 9> kAppleSpots{{
    {-75, -50}, {-45, -100}, {-25, -20}, {-25, -60}, {0, -110}, {15, -30}, {35, -80}, {65, -20}, {75, -90}}};
inline constexpr int kTreeSpots = int(kAppleSpots.size());

// The spot an apple that drew r (1..9) takes: r, or the next free one upward, 1 following 9. 0 when every
// spot is taken.
int freeSpotFrom(const std::array<bool, kTreeSpots>& used, int r);

// The tree picture's x in the tree group (its origin at the screen's centre): W/4, pulled in on narrow
// screens so that its right edge stays 10 units inside.
double treeX(double contentWidth, double contentHeight);

// The counting step of each number: n blinking apples in a tree; each lift of a finger over one drops it
// with a bounce, and a numeral on the left shows how many have dropped while the voice counts. onDone
// runs 2000 ms after the last apple is tapped.
class Tree : public pf::Group {
 public:
  // nullptr for a count outside 1..9 (there are nine spots), with a console line.
  static std::shared_ptr<Tree> create(const NumberSheetPair& numberSheets, int n, std::function<void()> onDone);

  // The apples start blinking and listening, and the voice asks for them. Takes and ignores anything, so
  // that it can be a transition's end as it stands.
  template <class... Args>
  void activate(Args&&...) {
    start();
  }
  // In any state; nothing of the tree runs afterwards and onDone is not called.
  void remove();

  // The caller's fade of the tree.
  pf::TransitionHandle transition = 0;

  struct Apple {
    std::shared_ptr<pf::ImageObject> picture;
    int spot = 0;  // 1..9
    pf::TransitionHandle transition = 0;  // blinking
    std::shared_ptr<pf::ValueTween> tween;  // the fall
    bool dropped = false;
  };
  const std::vector<Apple>& apples() const { return apples_; }
  int number() const { return n_; }
  int count() const { return count_; }
  const std::shared_ptr<pf::ImageObject>& treePicture() const { return tree_; }
  const std::shared_ptr<pf::ImageObject>& countNumeral() const { return numeral_; }

  static constexpr double kTreeWidth = 313, kTreeHeight = 338, kTreeShare = 0.85;
  static constexpr double kAppleShrink = 2.4;
  static constexpr double kDoneAfterMs = 2000, kFallSeconds = 1;

 private:
  Tree() = default;
  void start();
  void blink(Apple& apple);
  void drop(size_t i);
  void showCount();

  shell::SheetPair numerals_;
  int n_ = 0, count_ = 0;
  std::function<void()> onDone_;
  std::shared_ptr<pf::ImageObject> background_, tree_, numeral_;
  std::vector<std::shared_ptr<pf::ImageObject>> fadingNumerals_;
  std::vector<Apple> apples_;
  std::vector<pf::TimerHandle> timers_;
  bool started_ = false;
};

using TreePtr = std::shared_ptr<Tree>;

}  // namespace pieces
