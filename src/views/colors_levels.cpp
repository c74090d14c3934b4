#include "views/colors_levels.h"

#include <algorithm>

namespace views {

const std::array<ColorLevel, 15> kColorLevels{{
    {"yellow", ColorLevelKind::SingleColour},
    {"blue", ColorLevelKind::SingleColour},
    {"red", ColorLevelKind::SingleColour},
    {"ybr", ColorLevelKind::Triple},
    {"orange", ColorLevelKind::SingleColour},
    {"green", ColorLevelKind::SingleColour},
    {"purple", ColorLevelKind::SingleColour},
    {"ogp", ColorLevelKind::Triple},
    {"brown", ColorLevelKind::SingleColour},
    {"black", ColorLevelKind::SingleColour},
    {"white", ColorLevelKind::SingleColour},
    {"bbw", ColorLevelKind::Triple},
    {"rand1", ColorLevelKind::Random},
    {"rand2", ColorLevelKind::Random},
    {"rand3", ColorLevelKind::Random},
}};

namespace {

const ColorLevel* find(std::string_view name) {
  auto it = std::find_if(kColorLevels.begin(), kColorLevels.end(), [&](const ColorLevel& l) { return l.name == name; });
  return it == kColorLevels.end() ? nullptr : &*it;
}

// Draws 1..n again while the draw is one of those taken.
int drawOther(pf::Random& random, int n, std::initializer_list<int> taken) {
  int v = random.range(1, n);
  while (std::find(taken.begin(), taken.end(), v) != taken.end()) v = random.range(1, n);
  return v;
}

}  // namespace

bool isColour(std::string_view name) { return std::find(kColours.begin(), kColours.end(), name) != kColours.end(); }

ColorLevelKind colorLevelKind(std::string_view name) {
  const ColorLevel* l = find(name);
  return l ? l->kind : ColorLevelKind::Random;
}

int colorLevelPosition(std::string_view name) {
  const ColorLevel* l = find(name);
  if (!l) l = find("rand1");
  return static_cast<int>(l - kColorLevels.data()) + 1;
}

ColorLevelEnd afterColorLevel(std::string_view finished) {
  int p = colorLevelPosition(finished);
  const ColorLevel& done = kColorLevels[size_t(p - 1)];
  if (p == static_cast<int>(kColorLevels.size())) return {"yellow", true, false, std::string(done.name)};
  ColorLevelEnd end;
  end.next = kColorLevels[size_t(p)].name;
  if (done.kind == ColorLevelKind::SingleColour) return end;
  end.checkpoint = true;
  // A triple replays its block from the block's first colour; a random level replays itself.
  end.replay = done.kind == ColorLevelKind::Triple ? kColorLevels[size_t(p - 4)].name : done.name;
  return end;
}

std::array<ColorPair, 3> triplePairs(std::string_view triple) {
  if (triple == "ybr") return {{{"yellow", 2, 3}, {"red", 4, 3}, {"blue", 2, 3}}};
  if (triple == "ogp") return {{{"purple", 4, 3}, {"green", 4, 3}, {"orange", 4, 3}}};
  return {{{"black", 2, 3}, {"brown", 2, 3}, {"white", 2, 3}}};
}

ColorPair singleColourPair(std::string_view colour) {
  // The object that reads best beside its splash.
  static constexpr std::array<int, 9> kObject{4, 4, 2, 4, 2, 4, 2, 4, 2};
  auto it = std::find(kColours.begin(), kColours.end(), colour);
  int object = it == kColours.end() ? 2 : kObject[size_t(it - kColours.begin())];
  return {std::string(colour), kSplash, object};
}

double drawnScale(std::string_view colour, int picture, ColorShowing where) {
  bool splash = picture == kSplash || picture == kGlow;
  if (where == ColorShowing::Random) return splash ? 1.0 / 6 : 1.0 / 3;
  if (splash) return colour == "yellow" ? 1.0 / 3 : 2.0 / 9;
  if (where == ColorShowing::SinglePair && colour == "blue" && picture == 4) return 0.35;
  return 1.0 / 3;
}

std::array<ColorPair, 3> drawRandomPairs(pf::Random& random) {
  const int n = static_cast<int>(kColours.size());
  int c1 = random.range(1, n);
  int c2 = drawOther(random, n, {c1});
  int c3 = drawOther(random, n, {c1, c2});
  std::array<ColorPair, 3> pairs;
  int colours[3] = {c1, c2, c3};
  for (int i = 0; i < 3; ++i) {
    int left = random.range(1, 4);
    int right = drawOther(random, 4, {left});
    pairs[size_t(i)] = {std::string(kColours[size_t(colours[i] - 1)]), left, right};
  }
  return pairs;
}

}  // namespace views
