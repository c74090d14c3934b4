#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/random.h"
#include "views/color_pictures.h"

namespace views {

// Picture numbers of a colour: its splash, its three objects, the splash's glow. A picture's number is
// also the number of its voice clip.
inline constexpr int kSplash = 1, kGlow = 5;

enum class ColorLevelKind { SingleColour, Triple, Random };

// What follows a finished level.
struct ColorLevelEnd {
  std::string next;  // the level that follows, and the game's place from now on
  // A level followed by a checkpoint ends at the overlay; its replay starts `replay`, its next `next`.
  bool checkpoint = false;
  bool hasNext = true;  // false after the last level: the overlay offers replay only
  std::string replay;
};

// The game's levels: its sequence in "data/levelSequences.json", a checkpoint after each triple and
// each random level, and its colours, the levels that have pictures in "data/colorPictures.json", in the
// order they are played (the order the random levels draw from). A finished level at place p (1-based)
// completes p / count() of the game.
class ColorLevels {
 public:
  static constexpr const char* kSequenceName = "SceneColors";

  ColorLevels() = default;
  ColorLevels(std::vector<std::string> sequence, const std::vector<std::string>& pictured);
  // {"SceneColors": [...], ...} and the picture table; empty when either lacks its part.
  static ColorLevels fromJson(const pf::Json& sequences, const pf::Json& pictures);
  // From the resource files (loadLevelSequence); empty, with a console line, without the sequence.
  static ColorLevels load(const ColorPictures& pictures);

  bool empty() const { return names_.empty(); }
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<std::string>& colours() const { return colours_; }
  int count() const { return static_cast<int>(names_.size()); }
  bool isColour(std::string_view name) const;
  // A name that is neither a colour nor a triple plays as a random level.
  ColorLevelKind kind(std::string_view name) const;
  // 1..count(); a name outside the sequence counts as the first random level.
  int position(std::string_view name) const;
  ColorLevelEnd after(std::string_view finished) const;

 private:
  std::vector<std::string> sequence_, names_, colours_;
};

// One tile pair of a colour: the pictures of its left and right half.
struct ColorPair {
  std::string colour;
  int left = 0, right = 0;
};

// The triples' levels by name, and the three pairs each shows.
bool isTriple(std::string_view name);
std::array<ColorPair, 3> triplePairs(std::string_view triple);
// A single-colour level's pair: the splash and the object that reads best beside it, by the colour's
// place among the colours.
ColorPair singleColourPair(std::string_view colour, const std::vector<std::string>& colours);

// Where a picture is shown; its drawn size depends on it.
enum class ColorShowing { Introduction, SinglePair, Triple, Random };
// The drawn size as a share of the natural size.
double drawnScale(std::string_view colour, int picture, ColorShowing where);

// A random level's pairs: three different colours, two different pictures in each (the splash may be one).
std::array<ColorPair, 3> drawRandomPairs(pf::Random& random, const std::vector<std::string>& colours);
}  // namespace views
