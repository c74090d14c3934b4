#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/listener_list.h"
#include "platform/text.h"
#include "platform/timers.h"
#include "platform/transitions.h"
#include "shell/play_area.h"
#include "shell/sheet_pair.h"
#include "shell/sparkles.h"

namespace pieces {

// A piece of a letter: its frame and its home place about the letter's centre.
struct LetterPieceRecord {
  std::string name;
  pf::Point dest;
};

// A picture file drawn at exactly width x height content units.
struct LetterPicture {
  std::string name;
  double width = 0, height = 0;
};

// One lowercase letter that pulses whole until a touch breaks it into its pieces; the child drags
// them home, and the rebuilt letter slides left for its picture and word. The group's origin is the
// letter's centre; the caller places it (the scatter spots count on the centre of the content area),
// activates it once and removes it.
class LetterPuzzle : public pf::Group {
 public:
  static constexpr double kHomeDistance = 30;  // per axis, strictly
  static constexpr double kShadowOffset = 5;
  static constexpr double kHeldScale = 1.1;
  static constexpr double kBreakDelayMs = 100;
  static constexpr double kScatterMs = 2000;
  static constexpr double kReturnMs = 1000;
  static constexpr double kHomeGlideMs = 200;
  static constexpr double kPulseMs = 500;
  static constexpr double kGlowAlpha = 0.75;
  static constexpr double kWordSize = 40;
  static constexpr const char* kWordFont = "Biko";
  static constexpr pf::Color kWordRestColor{106, 145, 122, 255};

  enum class Stage { Built, Active, Broken, Rebuilt, Done };

  struct Piece {
    std::shared_ptr<pf::ImageObject> img, shade;
    pf::Point dest, target;
    int touchId = 0;
    bool isFocus = false;
    pf::Point delta;
    pf::TransitionHandle transition = 0, shadeTransition = 0;
    bool placed = false;
  };

  struct Options {
    shell::SheetPair letterSheet{};  // every frame of the puzzle
    std::vector<LetterPieceRecord> pieces{};
    std::string letter{};      // its key in the letters sound group and the outline frame's prefix
    std::string glyphFrame{};  // the glyph's and the glow's frame; the letter's own when empty
    std::function<void()> onAssembled{};
    LetterPicture picture{};
    std::string word{};
    pf::Color initialColor{};  // of the word's first character
  };
  // Built and inert: the glyph and its glow show, everything else is hidden. Loads the letter's
  // three voice clips.
  static std::shared_ptr<LetterPuzzle> create(Options options);

  // Names the letter, starts the pulse and waits for the touch that breaks it.
  void activate();
  // Ends the puzzle in any state: nothing of it sounds, moves or calls back afterwards. Removing the
  // group (or a group holding it) does the same.
  void remove();

  // The scatter spots of two or three pieces on a W x H content area, about its centre, in the order
  // the pieces get them.
  static std::vector<pf::Point> scatterSpots(int count, double W, double H);
  // A spot moved inward in steps of 10 until a w x h piece there lies inside the area (in the puzzle's
  // coordinates).
  static pf::Point pullInside(pf::Point spot, double w, double h, const pf::Bounds& area);
  // Where the pieces scatter, in content units: pulled onto the content area, then into the area's box
  // and clear of what it holds and of one another.
  void scatterWithin(shell::PlayArea area) { scatterArea_ = std::move(area); }
  static bool isHome(pf::Point at, pf::Point dest) {
    return std::abs(at.x - dest.x) < kHomeDistance && std::abs(at.y - dest.y) < kHomeDistance;
  }

  Stage stage() const { return stage_; }
  int piecesLeft() const { return piecesLeft_; }
  const std::vector<Piece>& pieces() const { return pieces_; }
  const std::shared_ptr<pf::ImageObject>& glyph() const { return glyph_; }
  const std::shared_ptr<pf::ImageObject>& glow() const { return glow_; }
  const std::shared_ptr<pf::ImageObject>& outline() const { return outline_; }
  const std::shared_ptr<pf::ImageObject>& picture() const { return picture_; }
  const pf::GroupPtr& word() const { return word_; }
  const std::shared_ptr<shell::Sparkles>& particles() const { return particles_; }

 protected:
  void onRemoved() override;

 private:
  LetterPuzzle() = default;
  std::weak_ptr<LetterPuzzle> weakSelf() { return std::static_pointer_cast<LetterPuzzle>(shared_from_this()); }
  void later(double ms, std::function<void()> fn);
  void pulse(const std::shared_ptr<pf::ImageObject>& obj, pf::TransitionHandle& slot, bool grow);
  bool onScreenTouch(const pf::TouchEvent& e);
  void breakApart();
  bool onPieceTouch(std::size_t k, const pf::TouchEvent& e);
  void dropPiece(Piece& p);
  void onPiecePlaced();
  void reward();

  shell::SheetPair sheet_;
  std::optional<shell::PlayArea> scatterArea_;
  std::string letter_;
  std::function<void()> onAssembled_;
  std::vector<Piece> pieces_;
  std::shared_ptr<pf::ImageObject> outline_, glyph_, glow_, picture_;
  pf::TransitionHandle glyphTransition_ = 0, glowTransition_ = 0, outlineTransition_ = 0, pictureTransition_ = 0;
  pf::TransitionHandle wordTransition_ = 0;
  pf::GroupPtr word_;
  std::shared_ptr<pf::TextObject> first_, second_;
  std::shared_ptr<shell::Sparkles> particles_;
  std::vector<pf::TimerHandle> timers_;
  pf::ListenerId screenListener_ = 0;
  int piecesLeft_ = 0;
  Stage stage_ = Stage::Built;
};

}  // namespace pieces
