/*
 * Works out which levels the colours game plays, what follows each one, and which pictures a level
 * shows at what size. The constructor splits the step sequence into places without checkpoints and
 * picks out the colours among them; position() and after() then move between 1-based places and
 * steps. The free functions below choose tile pairs: fixed ones for triples, one by colour order
 * for a single colour, and drawn ones for random levels.
 */
#include "views/colors_levels.h"

#include <algorithm>
#include <map>

#include "views/picture_config.h"
#include "views/picture_steps.h"

namespace views {

namespace {

// Draws 1..n again while the draw is one of those taken.
int drawOther(pf::Random& random, int n, std::initializer_list<int> taken) {
  // Ends only if 1..n holds a number that is not taken, so n must be larger than the count of
  // different taken values.
  int v = random.range(1, n);
  while (std::find(taken.begin(), taken.end(), v) != taken.end()) v = random.range(1, n);
  return v;
}

}  // namespace

// names_ is built from the member sequence_, not from the parameter, which has been moved from by
// then. This relies on sequence_ being declared before names_ in the class.
ColorLevels::ColorLevels(std::vector<std::string> sequence, const std::vector<std::string>& pictured)
    : sequence_(std::move(sequence)), names_(placeNames(sequence_)) {
  // Walks the names rather than `pictured`, whose order is alphabetical when it comes from the
  // picture table. The order matters: singleColourPair chooses its object by it.
  for (const auto& name : names_)
    if (std::find(pictured.begin(), pictured.end(), name) != pictured.end()) colours_.push_back(name);
}

ColorLevels ColorLevels::fromJson(const pf::Json& sequences, const pf::Json& pictures) {
  auto all = parseLevelSequences(sequences);
  if (!all || !all->count(kSequenceName) || !pictures.is_object()) return {};
  std::vector<std::string> pictured;
  for (const auto& [colour, records] : pictures.items()) pictured.push_back(colour);
  return {all->at(kSequenceName), pictured};
}

ColorLevels ColorLevels::load(const ColorPictures& pictures) {
  return {loadLevelSequence(kSequenceName).value_or(LevelSequence{}), pictures.colours()};
}

bool ColorLevels::isColour(std::string_view name) const {
  return std::find(colours_.begin(), colours_.end(), name) != colours_.end();
}

ColorLevelKind ColorLevels::kind(std::string_view name) const {
  if (isColour(name)) return ColorLevelKind::SingleColour;
  return isTriple(name) ? ColorLevelKind::Triple : ColorLevelKind::Random;
}

int ColorLevels::position(std::string_view name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  // With no random level in the sequence either, the answer is place 1, even for an empty
  // sequence; after() therefore tests empty() before it indexes.
  if (it == names_.end())
    it = std::find_if(names_.begin(), names_.end(), [this](const std::string& n) { return kind(n) == ColorLevelKind::Random; });
  return it == names_.end() ? 1 : static_cast<int>(it - names_.begin()) + 1;
}

ColorLevelEnd ColorLevels::after(std::string_view finished) const {
  ColorLevelEnd end;
  if (empty()) return end;
  // Places skip checkpoints and steps count them. With steps A, B, checkpoint, C, place 2 is step
  // 2 and `following` is 3, the checkpoint; place 3 is step 4 and `following` is 5, past the end.
  const int p = position(finished);
  const int following = stepOfPlace(sequence_, p) + 1;
  end.hasNext = p < count();
  // The 1-based place p is also the 0-based index of the place after it. After the last level the
  // next one is the first level again.
  end.next = names_[size_t(end.hasNext ? p : 0)];
  end.checkpoint = following <= static_cast<int>(sequence_.size()) &&
                   stepKind(sequence_[size_t(following - 1)]) == StepKind::Checkpoint;
  if (end.checkpoint) end.replay = sequence_[size_t(replayStart(sequence_, following) - 1)];
  return end;
}

namespace {
const std::map<std::string, std::array<ColorPair, 3>, std::less<>>& triples() {
  static const std::map<std::string, std::array<ColorPair, 3>, std::less<>> t{
      {"ybr", {{{"yellow", 2, 3}, {"red", 4, 3}, {"blue", 2, 3}}}},
      {"ogp", {{{"purple", 4, 3}, {"green", 4, 3}, {"orange", 4, 3}}}},
      {"bbw", {{{"black", 2, 3}, {"brown", 2, 3}, {"white", 2, 3}}}},
  };
  return t;
}
}  // namespace

bool isTriple(std::string_view name) { return triples().count(name) > 0; }

std::array<ColorPair, 3> triplePairs(std::string_view triple) {
  auto it = triples().find(triple);
  // A name that is not a triple gets the pairs of "bbw" instead of failing.
  return it != triples().end() ? it->second : triples().at("bbw");
}

ColorPair singleColourPair(std::string_view colour, const std::vector<std::string>& colours) {
  static constexpr std::array<int, 9> kObject{4, 4, 2, 4, 2, 4, 2, 4, 2};
  auto it = std::find(colours.begin(), colours.end(), colour);
  const size_t at = size_t(it - colours.begin());
  // The third colour, at index 2, gets object 2; a colour outside the list or beyond the ninth
  // gets 2 as well.
  int object = it == colours.end() || at >= kObject.size() ? 2 : kObject[at];
  return {std::string(colour), kSplash, object};
}

double drawnScale(std::string_view colour, int picture, ColorShowing where) {
  bool splash = picture == kSplash || picture == kGlow;
  // Tested first, so the exceptions for yellow and blue below do not reach random levels. A splash
  // 180 wide is drawn 30 wide here, but 40 elsewhere, or 60 when yellow.
  if (where == ColorShowing::Random) return splash ? 1.0 / 6 : 1.0 / 3;
  if (splash) return colour == "yellow" ? 1.0 / 3 : 2.0 / 9;
  if (where == ColorShowing::SinglePair && colour == "blue" && picture == 4) return 0.35;
  return 1.0 / 3;
}

std::array<ColorPair, 3> drawRandomPairs(pf::Random& random, const std::vector<std::string>& colours) {
  const int n = static_cast<int>(colours.size());
  // Also keeps drawOther from looping for ever, since the third draw needs a colour besides the
  // two taken.
  if (n < 3) return {};  // without its colours a random level shows tiles without pictures
  int c1 = random.range(1, n);
  int c2 = drawOther(random, n, {c1});
  int c3 = drawOther(random, n, {c1, c2});
  std::array<ColorPair, 3> pairs;
  int drawn[3] = {c1, c2, c3};
  for (int i = 0; i < 3; ++i) {
    // Draws from 1 to 4 leave out the glow, picture 5.
    int left = random.range(1, 4);
    int right = drawOther(random, 4, {left});
    pairs[size_t(i)] = {colours[size_t(drawn[i] - 1)], left, right};
  }
  return pairs;
}

}  // namespace views
