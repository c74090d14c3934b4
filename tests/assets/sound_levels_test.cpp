// Every clip of the tree against its source row: how it was made, how loud it is, how much
// silence it carries and whether it lasts as long as what it says or plays.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "../../tools/assetgen/levels.h"
#include "assets/decoded_clip.h"

namespace assets_test {
namespace {

namespace lv = assetgen::levels;

struct Source {
  std::string path;
  std::vector<std::string> cols;
};

std::vector<Source> readTable(const std::string& name) {
  std::vector<Source> rows;
  std::istringstream in(readFile(fs::path(LL_SOURCE_DIR) / "art" / "audio" / name));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Source s;
    std::stringstream cols(line);
    std::string c;
    while (std::getline(cols, c, '\t')) s.cols.push_back(c);
    s.path = s.cols.at(0);
    rows.push_back(s);
  }
  return rows;
}

// The second line of a clip's stamp in the generator's cache: how the clip was made.
std::string madeBy(const std::string& key) {
  std::string safe = key;
  for (char& c : safe)
    if (c == '/' || c == '\\' || c == ' ') c = '_';
  std::istringstream in(readFile(fs::path(resources().string() + "-cache") / (safe + ".hash")));
  std::string hash, made;
  std::getline(in, hash);
  std::getline(in, made);
  return made;
}

// Where a row's notes end: the latest start + duration.
double notesEnd(const std::string& notes) {
  std::istringstream in(notes);
  std::string tok;
  double end = 0;
  while (in >> tok) {
    const std::size_t at = tok.find('@'), sep = tok.find(':', at);
    end = std::max(end, std::stod(tok.substr(at + 1, sep - at - 1)) + std::stod(tok.substr(sep + 1)));
  }
  return end;
}

// Seconds of silence before the first and after the last sound. Measured 10 dB under where the
// generator cuts: a slowly dying bell crosses a threshold some ms earlier or later once encoded.
std::pair<double, double> margins(const DecodedClip& c) {
  float peak = 0;
  for (float v : c.s) peak = std::max(peak, std::fabs(v));
  const double floor = peak * std::pow(10.0, (lv::kTrimBelowPeakDb - 10) / 20);
  std::size_t first = 0, last = c.s.size();
  while (first < c.s.size() && std::fabs(c.s[first]) < floor) ++first;
  while (last > first && std::fabs(c.s[last - 1]) < floor) --last;
  return {static_cast<double>(first) / c.rate, static_cast<double>(c.s.size() - last) / c.rate};
}

lv::Measure measured(const DecodedClip& c) { return lv::measure(c.s.data(), c.s.size(), c.rate); }

class SoundLevels : public DecodingTest {
 protected:
  // Loudness in its window, the true peak under the ceiling, and (not for a loop) short margins.
  static void checkLevels(const std::string& rel, const DecodedClip& c, double targetLufs, bool trimmed) {
    const auto m = measured(c);
    EXPECT_NEAR(m.lufs, targetLufs, lv::kWindowLu) << rel << " is not at its loudness";
    EXPECT_LE(m.truePeakDb, lv::kPeakCeilingDb) << rel << " peaks too high";
    if (!trimmed) return;
    // The codec adds up to a frame (26 ms at 44.1 kHz, 36 at 32) and its delay (12 ms) of its own.
    constexpr double kCodec = 0.05;
    const auto [lead, trail] = margins(c);
    EXPECT_LE(lead, lv::kMarginSeconds + kCodec) << rel << " starts late";
    EXPECT_LE(trail, lv::kMarginSeconds + kCodec) << rel << " ends in silence";
  }
};

// The sounds no General MIDI instrument or drum gives, which our own synthesis plays: a glide, water,
// the tabla, a drawbar organ at its keys' pitch, the vehicles and the animals' calls. Everything else
// comes from the soundfont.
const std::set<std::string> kOwnSynthesis{
    "sweep",   "splash", "tabla", "organ", "engine", "diesel", "horn",  "rotor", "roar",   "jet",  "bikebell",
    "shipbell", "sonar", "catroar", "grunt", "growl", "rasp",  "chirp", "purr",  "trunk",  "hum",  "wheeze",
    "bark",    "hoot",   "scream", "breath", "snort", "hiss",  "snap"};

// The groups' targets as a listener hears them side by side.
static_assert(lv::kVoiceLufs - lv::kEffectLufs >= 1 && lv::kVoiceLufs - lv::kEffectLufs <= 6,
              "effects sit a little under the voices");
static_assert(lv::kPictureLufs - lv::kVoiceLufs <= 2 && lv::kVoiceLufs - lv::kPictureLufs <= 2,
              "a picture's own sound is as loud as a voice, near enough");
static_assert(lv::kVoiceLufs - lv::kThemeHeardLufs >= 2 && lv::kVoiceLufs - lv::kThemeHeardLufs <= 6,
              "the theme, as the app plays it, is heard a few LU under the voices");

// Every instrument of a clip's record is the soundfont's, or one of ours that the soundfont lacks.
void checkInstruments(const std::string& key, const std::string& made) {
  std::istringstream in(made);
  std::string entry;
  int count = 0;
  while (in >> entry) {
    ++count;
    const std::size_t eq = entry.find('=');
    const std::string name = entry.substr(0, eq), how = eq == std::string::npos ? "" : entry.substr(eq + 1);
    if (kOwnSynthesis.count(name))
      EXPECT_EQ(how, "synth") << key << ": " << entry;
    else
      EXPECT_TRUE(how.rfind("gm:", 0) == 0 || how == "gm-drums") << key << ": " << entry << " is not from the soundfont";
  }
  EXPECT_GT(count, 0) << key << " has no record of how it was made";
}

TEST_F(SoundLevels, SpokenLinesAreFestivalsAtTheVoiceLevelAndLastAsLongAsTheirWords) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  const auto rows = readTable("voices.tsv");
  ASSERT_GT(rows.size(), 100u);
  for (const auto& r : rows) {
    EXPECT_EQ(madeBy(r.path), "festival voice_cmu_us_slt_arctic_hts") << r.path << " is not in the Festival voice";
    DecodedClip c;
    if (!decodeOrFail(r.path, c)) continue;
    checkLevels(r.path, c, lv::targetLufs(lv::groupOf(r.path, true)), true);
    // A line cut short or padded out: against a generous pace of its letters.
    std::size_t letters = 0;
    for (char ch : r.cols.at(1)) letters += std::isalpha(static_cast<unsigned char>(ch)) ? 1 : 0;
    EXPECT_GE(c.seconds(), 0.15 + 0.025 * static_cast<double>(letters)) << r.path << " is cut short";
    EXPECT_LE(c.seconds(), 1.0 + 0.15 * static_cast<double>(letters)) << r.path << " runs long";
  }
}

TEST_F(SoundLevels, EffectsAndPicturesSoundsAreAtTheirLevelsAndPlayTheirWholeScore) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  const auto rows = readTable("effects.tsv");
  ASSERT_GT(rows.size(), 20u);
  for (const auto& r : rows) {
    DecodedClip c;
    if (!decodeOrFail(r.path, c)) continue;
    checkInstruments(r.path, madeBy(r.path));
    checkLevels(r.path, c, lv::targetLufs(lv::groupOf(r.path, false)), true);
    // The trimmed start may take a few ms off the first note's lead-in, not the notes themselves.
    EXPECT_GE(c.seconds(), 0.8 * notesEnd(r.cols.at(2))) << r.path << " is cut short";
  }
}

TEST_F(SoundLevels, ThemeIsFromTheSoundfontHeardUnderTheVoicesAndLoopsOverItsWholeScore) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  std::istringstream score(readFile(fs::path(LL_SOURCE_DIR) / "art" / "audio" / "theme.score"));
  std::string line, file;
  double tempo = 0;
  std::size_t bars = 0;
  while (std::getline(score, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string first;
    in >> first;
    if (first == "file") in >> file;
    else if (first == "tempo") in >> tempo;
    else if (bars == 0 && line.find('|') != std::string::npos) {
      // The first track sets the length: its bars stand between | signs.
      std::stringstream segments(line.substr(line.find('|') + 1));
      std::string bar;
      while (std::getline(segments, bar, '|')) bars += bar.find_first_not_of(" \t") != std::string::npos ? 1 : 0;
    }
  }
  ASSERT_GT(tempo, 0);
  ASSERT_GT(bars, 0u);
  DecodedClip c;
  ASSERT_TRUE(decode(file, c)) << Mix_GetError();
  checkInstruments(file, madeBy("theme/" + fs::path(file).filename().string()));
  checkLevels(file, c, lv::kThemeLufs, false);
  EXPECT_NEAR(measured(c).lufs + 20 * std::log10(lv::kThemeVolume), lv::kThemeHeardLufs, lv::kWindowLu)
      << "the theme as the app plays it";
  const double expected = static_cast<double>(bars) * 4 * 60 / tempo;
  EXPECT_NEAR(c.seconds(), expected, 0.1) << file;
}

}  // namespace
}  // namespace assets_test
