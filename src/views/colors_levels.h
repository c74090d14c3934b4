#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/random.h"

namespace views {

// The nine colours, in the order the random levels draw from.
inline constexpr std::array<std::string_view, 9> kColours{"yellow", "blue",  "red",   "orange", "green",
                                                          "purple", "brown", "black", "white"};

// Picture numbers of a colour: its splash, its three objects, the splash's glow. A picture's number is
// also the number of its voice clip.
inline constexpr int kSplash = 1, kGlow = 5;

enum class ColorLevelKind { SingleColour, Triple, Random };

struct ColorLevel {
  std::string_view name;
  ColorLevelKind kind;
};

// The fifteen levels in play order; a finished level at position p (1-based) completes p / 15 of the game.
extern const std::array<ColorLevel, 15> kColorLevels;

bool isColour(std::string_view name);
// A name that is neither a colour nor a triple plays as a random level.
ColorLevelKind colorLevelKind(std::string_view name);
// 1..15; a name outside the table counts as the first random level.
int colorLevelPosition(std::string_view name);

// What follows a finished level.
struct ColorLevelEnd {
  std::string next;  // the level that follows, and the game's place from now on
  // Triples and random levels end at the overlay; its replay starts `replay`, its next `next`.
  bool checkpoint = false;
  bool hasNext = true;  // false after the last level: the overlay offers replay only
  std::string replay;
};
ColorLevelEnd afterColorLevel(std::string_view finished);

// One tile pair of a colour: the pictures of its left and right half.
struct ColorPair {
  std::string colour;
  int left = 0, right = 0;
};

// The three pairs of "ybr", "ogp" or "bbw".
std::array<ColorPair, 3> triplePairs(std::string_view triple);
// A single-colour level's pair: the splash and this object.
ColorPair singleColourPair(std::string_view colour);

// Where a picture is shown; its drawn size depends on it.
enum class ColorShowing { Introduction, SinglePair, Triple, Random };
// The drawn size as a share of the natural size.
double drawnScale(std::string_view colour, int picture, ColorShowing where);

// A random level's pairs: three different colours, two different pictures in each (the splash may be one).
std::array<ColorPair, 3> drawRandomPairs(pf::Random& random);
}  // namespace views
